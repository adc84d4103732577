/*
 * Works out where the settings files lie and reads settings in layers: the caller's default,
 * game.ini's section, its platform section, then profgame.ini, with the later one winning.
 * InitSettingsPaths fills one shared set of paths that the reads and writes here use, so it has to
 * run before them. Settings are written to profgame.ini, not to game.ini. The checked read also
 * tests the range and has RepairStoredSetting replace a bad stored value.
 */
#include "engine/core/settings/settings.h"

#include <algorithm>
#include <cstring>

#include "engine/core/base/text.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/ini_whole.h"
#include "engine/core/files/log.h"
#include "platform/system/atomic_file.h"
#include "platform/system/paths.h"

namespace {

struct SettingsPaths {
  std::string userData, gameIni, profGameIni, profileIni, scoresIni;
};

// Built on the first call; the paths are empty until InitSettingsPaths fills them.
SettingsPaths& Paths() {
  static SettingsPaths paths;
  return paths;
}

std::string WithBackslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string SuffixedSection(const char* section, const char* suffix) {
  return std::string(section ? section : "") + "_" + suffix;
}

// Copies `text` into the caller's buffer; `text` may be that buffer.
char* CopyOut(const std::string& text, char* buffer, size_t capacity) {
  if (!buffer || capacity == 0) return buffer;
  // The smallest of three limits wins, one byte of the buffer being kept for the final 0: five
  // characters into a buffer of 4 give n = 3.
  const size_t n = std::min({text.size(), capacity - 1, kMaxCStringCopy});
  std::memmove(buffer, text.data(), n);
  buffer[n] = 0;
  return buffer;
}

std::string GameIniString(const char* section, const char* key, const char* defaultValue) {
  std::string value = defaultValue ? defaultValue : "";
  // A null default tells a missing key from an empty one: an empty value in the file still
  // replaces the default.
  const char* got = GetIniString(GetGameIniPath().c_str(), section, key, nullptr);
  if (got) value = got;
  // For the section "video" this looks in "video_win"; the loop ends at the null suffix.
  for (int i = 0; const char* suffix = GetPlatformSuffix(i); ++i) {
    got = GetIniString(GetGameIniPath().c_str(), SuffixedSection(section, suffix).c_str(), key,
                       nullptr);
    if (got) value = got;
  }
  return value;
}

}  // namespace

void InitSettingsPaths() {
  SettingsPaths& p = Paths();
  p.userData = GetUserDataFolder();
  p.profileIni = WithBackslashes(JoinPath(p.userData, "profile.ini"));
  p.scoresIni = WithBackslashes(JoinPath(p.userData, "scores.ini"));
  p.profGameIni = WithBackslashes(JoinPath(p.userData, "profgame.ini"));
  // Converted only after the three joins above, which take the folder as GetUserDataFolder gave
  // it.
  p.userData = WithBackslashes(p.userData);
  // Unlike the three user files, this one lies in the working folder and keeps its separators as
  // JoinPath returns them.
  p.gameIni = JoinPath(GetWorkingFolder(), "game.ini");
  CreateFolderTreeUTF8(p.userData);
  // What the user's play made is never written over without a word: a
  // damaged one is kept aside before its repair is saved.
  SetIniUserFiles({p.profGameIni, p.profileIni, p.scoresIni});
  // Saves killed midway (a crash, a power cut) left their temporary files
  // (a run that keeps out of the user's files leaves them for the next).
  if (!IniUserFilesKeptOut()) platform::RemoveStaleSaveTemps(platform::NativePath(p.userData));
}

const std::string& GetUserDataPath() {
  return Paths().userData;
}
const std::string& GetGameIniPath() {
  return Paths().gameIni;
}
const std::string& GetProfGameIniPath() {
  return Paths().profGameIni;
}
const std::string& GetProfileIniPath() {
  return Paths().profileIni;
}
const std::string& GetScoresIniPath() {
  return Paths().scoresIni;
}

// Any index but 0 gives null, and that ends the loops over the suffixes.
const char* GetPlatformSuffix(int index) {
  return index == 0 ? "win" : nullptr;
}

int GetGameIniInt(const char* section, const char* key, int* out, int defaultValue) {
  int value = GetIniInt(GetGameIniPath().c_str(), section, key, defaultValue);
  for (int i = 0; const char* suffix = GetPlatformSuffix(i); ++i) {
    // The value so far is the default here, so a missing key leaves it alone: 800 in [video] and
    // 1024 in [video_win] give 1024.
    value =
        GetIniInt(GetGameIniPath().c_str(), SuffixedSection(section, suffix).c_str(), key, value);
  }
  if (out) *out = value;
  return value;
}

bool GetGameIniBool(const char* section, const char* key, bool* out, bool defaultValue) {
  const bool value = GetGameIniInt(section, key, nullptr, defaultValue ? 1 : 0) != 0;
  if (out) *out = value;
  return value;
}

char* GetGameIniString(const char* section, const char* key, char* buffer, size_t capacity,
                       const char* defaultValue) {
  return CopyOut(GameIniString(section, key, defaultValue), buffer, capacity);
}

int GetSettingInt(const char* section, const char* key, int* out, int defaultValue) {
  int value = GetGameIniInt(section, key, nullptr, defaultValue);
  // profgame.ini is asked last, with game.ini's answer as the default, and its section takes no
  // platform suffix.
  value = GetIniInt(GetProfGameIniPath().c_str(), section, key, value);
  if (out) *out = value;
  return value;
}

char* GetSettingString(const char* section, const char* key, char* buffer, size_t capacity,
                       const char* defaultValue) {
  std::string value = GameIniString(section, key, defaultValue);
  if (const char* got = GetIniString(GetProfGameIniPath().c_str(), section, key, nullptr)) {
    value = got;
  }
  return CopyOut(value, buffer, capacity);
}

bool SetProfGameInt(const char* section, const char* key, int value, bool save) {
  return SetIniInt(GetProfGameIniPath().c_str(), section, key, value, save);
}

bool SetProfGameString(const char* section, const char* key, const char* value, bool save) {
  return SetIniString(GetProfGameIniPath().c_str(), section, key, value, save);
}

// A missing key and an empty value both give "", so GetCheckedSettingInt takes either as not
// stored.
std::string GetStoredSettingText(const char* section, const char* key) {
  return GetIniStringWhole(GetProfGameIniPath().c_str(), section, key, "");
}

// Say the range is 1 to 10 and builtIn is 5. With 7 in game.ini and 12 stored, fallback becomes 7,
// the 12 is logged and replaced by 7, and 7 is returned. With 20 in game.ini and nothing stored,
// the result is 5. builtIn itself is not checked against the range.
int GetCheckedSettingInt(const char* section, const char* key, int min, int max, int builtIn) {
  int fallback = builtIn;
  const std::string data = GameIniString(section, key, "");
  if (!data.empty()) {
    int value = 0;
    if (ParseIniIntWhole(data, &value) && value >= min && value <= max) {
      fallback = value;
    } else {
      LogPrintf(
          "game.ini [%s] %s holds \"%s\", which is no whole number from %d to %d: %d is "
          "used",
          section, key, data.c_str(), min, max, builtIn);
    }
  }
  const std::string stored = GetStoredSettingText(section, key);
  if (stored.empty()) return fallback;
  int value = 0;
  if (!ParseIniIntWhole(stored, &value)) {
    RepairStoredSetting(section, key, stored, "is no whole number", std::to_string(fallback));
    return fallback;
  }
  if (value < min || value > max) {
    const std::string why =
        "lies outside its range " + std::to_string(min) + " to " + std::to_string(max);
    RepairStoredSetting(section, key, stored, why.c_str(), std::to_string(fallback));
    return fallback;
  }
  return value;
}

void RepairStoredSetting(const char* section, const char* key, const std::string& stored,
                         const char* why, const std::string& used, const char* said) {
  std::string whyNot;
  // Must come before the save below, which writes over the file whose old content this keeps.
  const std::string aside = KeepIniFileAside(GetProfGameIniPath().c_str(), &whyNot);
  LogPrintf("profgame.ini [%s] %s holds \"%s\", which %s: %s is used; the file as it was %s",
            section, key, stored.c_str(), why, said ? said : used.c_str(),
            SayKeptAside(aside, whyNot).c_str());
  // Stores `used` even when `said` was given; `said` changes only the wording in the log.
  SetProfGameString(section, key, used.c_str(), true);
}
