#pragma once
// Rules for the engine's file names: data names are relative, compared after
// lowering ASCII letters, and use "\" between components.
#include <string>
#include <string_view>

// True for a path that the file manager uses as it is, without a search and
// without changing its case: one that starts with "/" or "\" (a Linux
// absolute path, in either separator), with a drive letter followed by ":"
// and a separator, or with a dot followed by a separator (the working
// folder). A null or empty text is not absolute.
bool IsAbsolutePath(const char* text);

// True for a relative name (or one that starts with the working folder, a
// dot and a separator) whose ".." components lead above the folder it starts
// in at any point: "..\x", "data/../../x". "data/fx/../x" stays inside.
// Absolute names are not relative to anything and give false.
bool ClimbsOutOfFolder(std::string_view name);

// ASCII letters lowered; bytes of 128 and above stay as they are.
std::string LowerAscii(std::string_view text);
// Every "/" turned into "\".
std::string WithBackslashes(std::string_view text);
// The name with the extension of its last component replaced by `extension`
// (given without the dot); a last component without a dot gets "." and the
// extension appended.
std::string ChangeFileExtension(std::string_view name, std::string_view extension);
