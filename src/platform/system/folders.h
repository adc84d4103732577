#pragma once
// The user's application-data folders and folder operations on the disk.
// Paths here are native Linux paths (see paths.h for engine names).
#include <string>

namespace platform {

// Roaming application data: $XDG_DATA_HOME, else $HOME/.local/share.
// Local application data: $XDG_CACHE_HOME, else $HOME/.cache.
// Empty when neither the variable nor HOME is set.
std::string RoamingAppDataFolder();
std::string LocalAppDataFolder();
// The process's working folder as an absolute path; empty when it cannot be
// had (removed, or too long).
std::string AbsoluteWorkingFolder();

// Creates the folder and every missing parent. True when the folder was
// created; false when it already existed or could not be made.
bool CreateFolderTree(const std::string& nativePath);

// Deletes every file directly inside the folder; subfolders and their
// contents stay. Returns the number of files deleted.
int ClearFolder(const std::string& nativePath);

}  // namespace platform
