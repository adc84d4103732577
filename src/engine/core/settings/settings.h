#pragma once
// Engine settings taken from layers of files: game.ini [section], then
// game.ini [section_win] (one section per platform suffix), then the user's
// profgame.ini [section]. A value comes from the last layer that has the key.
// Callers that read game.ini by its plain name "game.ini" get no layering.
#include <cstddef>
#include <string>

// Builds the per-user file paths (user-data folder, game.ini, profgame.ini,
// profile.ini, scores.ini), creates the user-data folder and removes the
// temporary files that saves killed midway left in it (not in a run that
// keeps out of the user's files). Start-up calls it before any settings call.
void InitSettingsPaths();

// The paths InitSettingsPaths built (empty before it ran).
const std::string& GetUserDataPath();
const std::string& GetGameIniPath();
const std::string& GetProfGameIniPath();
const std::string& GetProfileIniPath();
const std::string& GetScoresIniPath();

// "win" for index 0; null for every other index (the list ends there).
const char* GetPlatformSuffix(int index);

// game.ini [section] then [section_win]; the value also goes to `out` when
// it is not null.
int GetGameIniInt(const char* section, const char* key, int* out, int defaultValue);
bool GetGameIniBool(const char* section, const char* key, bool* out, bool defaultValue);
// The same for texts, copied into `buffer` (at most capacity - 1 bytes, and
// never more than 65,534, then a 0). Returns the buffer.
char* GetGameIniString(const char* section, const char* key, char* buffer, size_t capacity,
                       const char* defaultValue);
// The game.ini layers, then profgame.ini [section].
int GetSettingInt(const char* section, const char* key, int* out, int defaultValue);
char* GetSettingString(const char* section, const char* key, char* buffer, size_t capacity,
                       const char* defaultValue);

// SetIniInt / SetIniString on profgame.ini (true when stored, and saved when
// asked).
bool SetProfGameInt(const char* section, const char* key, int value, bool save);
bool SetProfGameString(const char* section, const char* key, const char* value, bool save);

// The values the start depends on, as the user's profgame.ini stores them.
// A stored value the start cannot use is damage, never a reason not to
// start: it is repaired, said in the log and saved, and the start goes on.
//
// The text profgame.ini [section] stores for the key, whole; empty when the
// key is missing there (the value then comes from game.ini).
std::string GetStoredSettingText(const char* section, const char* key);
// GetSettingInt with a range: a stored text that is not a whole number
// (ParseIniIntWhole) or lies outside min..max is repaired (RepairStoredSetting)
// to the fallback: game.ini's value when that is a whole number in range,
// else `builtIn` (an unusable game.ini value is said too).
int GetCheckedSettingInt(const char* section, const char* key, int min, int max, int builtIn);
// The repair of a stored value: the file as it was kept aside (once a run),
// a log line naming the key, what it held, why it cannot be used and what is
// used instead (`said`, else `used`), and `used` stored and saved in its
// place.
void RepairStoredSetting(const char* section, const char* key, const std::string& stored,
                         const char* why, const std::string& used, const char* said = nullptr);
