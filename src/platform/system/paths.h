#pragma once
// Turning the engine's file names into Linux paths.
//
// The engine names files the way its data was authored: relative to the working
// folder, with "\" or "/" between components and no regard for letter case. The
// Linux disk is case-sensitive, so every component is matched against the
// directory without regard to case (an exact match wins). This is the only
// place where engine names become real paths.
#include <string>
#include <string_view>

namespace platform {

// The Linux path for an engine file name. Separators become "/"; each existing
// component is matched without regard to ASCII case; components that do not
// exist yet (a file about to be created) are kept as written. An empty name
// gives an empty path.
std::string NativePath(std::string_view engineName);

// Drops every cached directory listing. Called when the program creates,
// renames or deletes files; listings are also re-read whenever a directory's
// modification time changes.
void InvalidatePathCache();

// Whether a native path names an existing directory / regular file.
bool IsDirectory(const std::string& nativePath);
bool IsRegularFile(const std::string& nativePath);
// Whether anything (a file, folder, link or memory file) stands at the path,
// or may: a path whose folders cannot be looked into (no permission, a file
// where a folder should be, a loop of links) is not known to be free.
bool PathPresent(const std::string& nativePath);

// What stands at a native path, following links, for saying why it was not
// read. kBrokenLink: a symbolic link whose target is not there; kLinkLoop:
// links that lead round in a circle (or too deep); kUnreachable: a folder on
// the way cannot be looked into (`error` gets its errno).
enum class PathKind {
  kNothing,
  kRegularFile,
  kFolder,
  kNamedPipe,
  kDevice,
  kSocket,
  kBrokenLink,
  kLinkLoop,
  kUnreachable,
};
PathKind KindOfPath(const std::string& nativePath, int* error = nullptr);

}  // namespace platform
