#pragma once
// The engine's folders: working, user data (roaming), local data and
// temporary, and folder operations by engine path. Engine paths use "\" (or
// "/") and are turned into Linux paths only by the platform layer.
#include <string>
#include <string_view>

// The working folder as the engine writes it: a dot and a backslash.
std::string GetWorkingFolder();
std::u16string GetWorkingFolderW();

// The roaming application-data folder joined with the user sub-folder (see
// UserSubFolderName); created with its parents on first request.
std::string GetUserDataFolder();
std::u16string GetUserDataFolderW();
// The same on the local application-data folder; the user-data folder when no
// local folder can be had.
std::string GetLocalDataFolder();
std::u16string GetLocalDataFolderW();
// The local-data folder joined with the engine's own sub-folder; created on
// first request. Start-up empties it.
std::string GetTempFolder();

// The user sub-folder: `path` when not empty and it does not climb out with
// ".." components, else `name` with every character other than an ASCII
// letter or digit replaced by "_".
std::u16string UserSubFolderName(std::u16string_view path, std::u16string_view name);
// The user sub-folder comes from game.ini [main] `path` and `name` (read on
// the first folder request); this gives both values instead (tools, tests).
void SetUserFolderSettings(std::u16string_view path, std::u16string_view name);
// Forgets the folders worked out so far and any settings given (the next
// request works them out again from game.ini); for tests and for a changed
// setting.
void ResetFolders();

// Create the folder and its missing parents; true when it was created (false
// when it existed or creation failed).
bool CreateFolderTree(std::u16string_view path);
bool CreateFolderTreeUTF8(std::string_view path);
// Delete every file directly inside the folder; subfolders stay.
void ClearFolder(std::u16string_view path);
void ClearFolderUTF8(std::string_view path);

// The name alone when the folder is empty; folder + name when the folder ends
// with "/"; otherwise JoinPathW.
std::u16string JoinFolderPathW(std::u16string_view folder, std::u16string_view name);

// The engine's sub-folder of the local-data folder for temporary files.
inline constexpr const char* kEngineTempSubFolder = "com.qvengine.temp";
