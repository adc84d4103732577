#include "engine/core/settings/player_store.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/base/text.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/core/settings/settings.h"

namespace {

struct PlayerState {
  std::string current;  // the real name
  std::string section;  // its section name in profile.ini
  std::optional<std::string> qvEngineIni;
};

PlayerState& State() {
  static PlayerState state;
  return state;
}

bool HasPlayer() {
  return !State().current.empty();
}

const char* Profile() {
  return GetProfileIniPath().c_str();
}
const char* Scores() {
  return GetScoresIniPath().c_str();
}

// Keys are at most 255 bytes. A prefix that leaves less room than this for
// the value's name is cut to leave it, the same in every key of the prefix,
// so that the keys of a long name stay as many as its values.
constexpr size_t kMaxKeyBytes = 255;
constexpr size_t kValueNameRoom = 32;

// At most `bytes` bytes of the UTF-8 text, cut before a whole character.
std::string_view CutWhole(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

// The key as it stands uncut: a file written by hand or by another tool may
// hold a long name's keys whole.
std::string WholeValueKey(const char* prefix, const char* name) {
  return EncodeIniName(std::string(prefix ? prefix : "") + "_" + (name ? name : ""));
}

// The stored value, or null when it is missing: the key as the store writes
// it, else the key uncut.
const char* PlayerValue(const char* prefix, const char* name) {
  const char* file = Profile();
  const char* section = State().section.c_str();
  const std::string key = PlayerValueKey(prefix, name);
  if (const char* value = GetIniString(file, section, key.c_str(), nullptr)) return value;
  const std::string whole = WholeValueKey(prefix, name);
  return whole == key ? nullptr : GetIniString(file, section, whole.c_str(), nullptr);
}

template <class Setter, class Value>
bool SetPlayerValue(Setter set, const char* prefix, const char* name, Value value, bool save) {
  if (!HasPlayer()) return false;
  return set(Profile(), State().section.c_str(), PlayerValueKey(prefix, name).c_str(), value, save);
}

// A decimal float as the C library reads it (leading blanks, sign, digits,
// fraction, exponent), without its dependence on the locale. 0 when nothing
// parses.
double ParseStandardFloat(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  double value = 0.0;
  std::from_chars(text, text + std::strlen(text), value);
  return negative ? -value : value;
}

}  // namespace

std::string PlayerValueKey(const char* prefix, const char* name) {
  std::string_view head = prefix ? prefix : "";
  if (head.size() > kMaxKeyBytes - 1 - kValueNameRoom)
    head = CutWhole(head, kMaxKeyBytes - 1 - kValueNameRoom);
  std::string key(head);
  key += '_';
  key += name ? name : "";
  // A value's name longer than its room.
  return EncodeIniName(CutWhole(key, kMaxKeyBytes));
}

bool SetCurrentPlayer(const char* name) {
  if (!name || !*name) return false;
  State().current = name;
  State().section = EncodeIniName(name);
  return SetPlayerString("main", "name", name, true);
}

const std::string& GetCurrentPlayer() {
  return State().current;
}

bool DeletePlayer(const char* name) {
  if (!name || !*name) return true;
  const bool saved = RemoveIniSection(Profile(), EncodeIniName(name).c_str()) > 0;
  if (CompareNoCase(State().current.c_str(), name) == 0) {
    State().current.clear();
    State().section.clear();
  }
  return saved;
}

bool GetPlayerInt(const char* prefix, const char* name, int* out, int min, int max,
                  int defaultValue) {
  if (!HasPlayer()) return false;
  const char* text = PlayerValue(prefix, name);
  int value = defaultValue;
  if (text && *text) {
    value = TextToInt(text);
    if (value < min || value > max) value = defaultValue;
  }
  if (out) *out = value;
  return true;
}

bool GetPlayerFloat(const char* prefix, const char* name, float* out, float min, float max,
                    float defaultValue) {
  if (!HasPlayer()) return false;
  const char* text = PlayerValue(prefix, name);
  float value = defaultValue;
  if (text && *text) {
    value = static_cast<float>(ParseStandardFloat(text));
    if (std::isnan(value) || value < min || value > max) value = defaultValue;
  }
  if (out) *out = value;
  return true;
}

char* GetPlayerString(const char* prefix, const char* name, char* buffer, size_t size) {
  if (!HasPlayer()) return nullptr;
  if (!buffer || size == 0) return buffer;
  const char* text = PlayerValue(prefix, name);
  StrCopyN(buffer, text ? text : "", size);
  return buffer;
}

bool GetStoredPlayerString(const char* prefix, const char* name, char* buffer, size_t size) {
  const char* text = HasPlayer() ? PlayerValue(prefix, name) : nullptr;
  if (buffer && size > 0) StrCopyN(buffer, text ? text : "", size);
  return text != nullptr;
}

bool SetPlayerInt(const char* prefix, const char* name, int value, bool save) {
  return SetPlayerValue(SetIniInt, prefix, name, value, save);
}

bool SetPlayerFloat(const char* prefix, const char* name, float value, bool save) {
  return SetPlayerValue(SetIniFloat, prefix, name, value, save);
}

bool SetPlayerString(const char* prefix, const char* name, const char* value, bool save) {
  return SetPlayerValue(SetIniString, prefix, name, value, save);
}

bool SaveProfileIfLoaded() {
  return !FindIni(Profile()) || SaveIniIfLoaded(Profile()) > 0;
}

int GetScoreInt(const char* section, const char* key, int* out, int defaultValue) {
  const int value = GetIniInt(Scores(), section, key, defaultValue);
  if (out) *out = value;
  return value;
}

char16_t* GetScoreWString(const char* section, const char* key, char16_t* buffer, size_t capacity,
                          const char16_t* defaultValue) {
  if (!buffer || capacity == 0) return buffer;
  const char16_t* text = GetIniWString(Scores(), section, key, defaultValue);
  WStrCopy(buffer, text ? text : u"", capacity);
  return buffer;
}

bool SetScoreInt(const char* section, const char* key, int value, bool save) {
  return SetIniInt(Scores(), section, key, value, save);
}

bool SetScoreWString(const char* section, const char* key, const char16_t* value, bool save) {
  return SetIniWString(Scores(), section, key, value, save);
}

std::string MakeQVEngineIniPath(const std::string& userDataFolder) {
  return userDataFolder + "/QVEngine.ini";
}

// The user folder may have been set again since the last call.
const std::string& GetQVEngineIniPath() {
  std::optional<std::string>& path = State().qvEngineIni;
  std::string now = MakeQVEngineIniPath(GetUserDataFolder());
  if (path != now) path = std::move(now);
  return *path;
}

int GetQVEngineIniInt(const char* key, int defaultValue) {
  return GetIniInt(GetQVEngineIniPath().c_str(), "QVEngine", key, defaultValue);
}

void InitVerboseLevel() {
  GetFileManager();  // the first engine singleton: start-up relies on this order
  if (GetVerboseLevel() != kVerboseLevelUnset) return;
  SetVerboseLevel(1);
  // QVEngine.ini lies among the user's files, which such a run leaves alone.
  SetVerboseLevel(IniUserFilesKeptOut() ? 0 : GetQVEngineIniInt("verbose", 0));
}
