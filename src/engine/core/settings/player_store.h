#pragma once
// The user's own files in the user-data folder: the players' values in
// profile.ini, the high scores in scores.ini and the engine's verbosity in
// QVEngine.ini. Paths come from InitSettingsPaths (settings.h).
//
// profile.ini holds one section per player, named by the player's name; a
// value is stored under prefix + "_" + name (a null prefix gives a key that
// starts with "_"). Keys hold at most 255 bytes: a prefix longer than 222
// bytes is cut (before a whole character) in every key, so that the keys
// of a long name stay distinct; a key the file holds uncut reads too. Player names are what people
// type, blanks and brackets included: the store takes and gives back the real
// name and writes section and key names through EncodeIniName (ini_file.h),
// so that every name reads back while names that always could keep their
// sections. Every player get and set does nothing while no player is current.
//
// Setters return true when the value was stored and, when a save was asked,
// saved; false when nothing was stored (no current player) or the save
// failed (profile.ini could not be written, or was not read to its end).
#include <cstddef>
#include <string>

// Null or empty: false, and nothing changes. Otherwise the player becomes
// current and its main_name key (the real name) is written and saved at once;
// false when that save failed (the player is current all the same: its
// values read, and changes stay in memory).
bool SetCurrentPlayer(const char* name);
// The current player's real name; empty when there is none.
const std::string& GetCurrentPlayer();
// Removes the player's section (saved at once); deleting the current player
// (in any letter case) leaves no player current. False when the save failed.
bool DeletePlayer(const char* name);

// The key a player value is stored under in profile.ini.
std::string PlayerValueKey(const char* prefix, const char* name);

// False when no player is current (`out` untouched). A missing or empty value,
// or one outside min..max, gives the default. Ints read as decimal (a text
// that does not parse is 0); floats as standard decimals with exponents (a
// value that is not a number is out of range).
bool GetPlayerInt(const char* prefix, const char* name, int* out, int min, int max,
                  int defaultValue);
bool GetPlayerFloat(const char* prefix, const char* name, float* out, float min, float max,
                    float defaultValue);
// Copies the value (empty when missing) into the buffer: at most size - 1
// bytes and a 0; size 0 writes nothing. Null when no player is current (the
// buffer is untouched), else the buffer.
char* GetPlayerString(const char* prefix, const char* name, char* buffer, size_t size);
// GetPlayerString for a reader that tells a missing value from an empty
// one: false when no player is current or the value is missing (a buffer
// of size 1 or more then holds an empty text).
bool GetStoredPlayerString(const char* prefix, const char* name, char* buffer, size_t size);
bool SetPlayerInt(const char* prefix, const char* name, int value, bool save);
bool SetPlayerFloat(const char* prefix, const char* name, float value, bool save);
bool SetPlayerString(const char* prefix, const char* name, const char* value, bool save);
// Saves profile.ini when it is loaded. False when a loaded profile could not
// be saved.
bool SaveProfileIfLoaded();

int GetScoreInt(const char* section, const char* key, int* out, int defaultValue);
// Copies at most capacity - 1 characters (and never more than 65,535), then a
// 0. Returns the buffer.
char16_t* GetScoreWString(const char* section, const char* key, char16_t* buffer, size_t capacity,
                          const char16_t* defaultValue);
bool SetScoreInt(const char* section, const char* key, int value, bool save);
bool SetScoreWString(const char* section, const char* key, const char16_t* value, bool save);

// Reads QVEngine.ini [QVEngine] verbose (default 0) into the verbose level of
// the log, unless a level was set already. The read itself runs at level 1 so
// that trouble with the file shows. The file is only read, never written; a
// run that keeps out of the user's files (SetIniUserFilesKeptOut) takes 0.
void InitVerboseLevel();
// The user-data folder (the current one), "/" and "QVEngine.ini" (a lone "/"
// before the name when the folder text is empty).
const std::string& GetQVEngineIniPath();
std::string MakeQVEngineIniPath(const std::string& userDataFolder);
int GetQVEngineIniInt(const char* key, int defaultValue);
