#include "game/rules/progress/player_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/files/ini_cache.h"
#include "engine/core/files/ini_name_index.h"
#include "engine/core/files/log.h"
#include "engine/core/settings/player_store.h"
#include "engine/core/settings/settings.h"
#include "engine/core/sound/sound.h"
#include "game/rules/developer_flags.h"
#include "game/rules/profiler/profiler.h"
#include "game/rules/progress/scores.h"

namespace {

// Room for a stored number as a log line shows it.
constexpr size_t kStoredTextBytes = 64;
// The range of the stored ints that have no range of their own.
constexpr int kWide = 1048575;
constexpr int kMaxAchievementProgress = 60000001;
// A level's stars, score and time as a level can give them.
constexpr int kMaxLevelStars = 3;
constexpr int kMaxStoredLevelScore = kMaxLevelScore;
constexpr int kLastOrdinaryLevel = kFirstBonusLevel - 1;
constexpr float kMusicOnVolume = 0.7f;
// The total stars that open the bonus levels 46 to 50.
constexpr int kStarsForBonusLevel[] = {30, 60, 90, 120, 147};

bool gGameCursorOn = true;

// The least levelMax the levels won show: see SetLevelLabelLookup.
LevelLabelLookup gLevelLabelLookup = nullptr;

// The side of the int's range a whole decimal number lies past (blanks
// around it, an optional sign, digits): -1 below, 1 above, 0 for a text
// that is no such number.
int SidePastIntRange(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  const int side = !text.empty() && text.front() == '-' ? -1 : 1;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return side;
}

// The keys of one profile.ini section (the current one in the player store).
struct Section {
  std::string name;

  // The stored text of the key, cut to the buffer; false when the key is
  // missing. `whole`, when given, tells whether the buffer held all of it.
  bool Stored(const std::string& key, char (&text)[kStoredTextBytes], bool* whole = nullptr) const {
    if (!GetStoredPlayerString(name.c_str(), key.c_str(), text, sizeof text)) return false;
    if (whole) *whole = std::char_traits<char>::length(text) + 1 < sizeof text;
    return true;
  }

  // An option (or a value only stored): a missing value gives the default.
  // A stored value that is empty, no number or outside min..max is damage,
  // not a choice: it takes the default, with a log line, and the default is
  // stored in its place (saved with the load's batch), so that the next
  // start finds nothing to repair. The file as it was is kept aside first,
  // so that the value stays there for whoever wants it back (the log, when
  // there is one, holds only this start's lines).
  int Int(const std::string& key, int min, int max, int defaultValue) const {
    char text[kStoredTextBytes] = {};
    if (!Stored(key, text)) return defaultValue;
    int value = 0;
    if (ParseIniIntWhole(text, &value) && value >= min && value <= max) return value;
    Repaired(key, text, std::to_string(defaultValue));
    SetPlayerInt(name.c_str(), key.c_str(), defaultValue, true);
    return defaultValue;
  }
  float Float(const char* key, float defaultValue) const {
    char text[kStoredTextBytes] = {};
    if (!Stored(key, text)) return defaultValue;
    float value = 0.0f;
    if (ParseIniFloatWhole(text, &value) && value >= 0.0f && value <= 1.0f) return value;
    char shown[128];
    FormatIniFloat(defaultValue, shown);
    Repaired(key, text, shown);
    SetPlayerFloat(name.c_str(), key, defaultValue, true);
    return defaultValue;
  }
  // A value of the player's progress. A repair never lowers it below what
  // the rest of the file shows (`least()`, at least `fresh`, the value of a
  // profile that has played nothing): a number past min..max takes the
  // nearest end of the range, a text that is no number (or none at all)
  // the least the file allows; a missing value is that least, said when it
  // is more than `fresh`. `least` is asked only for a repair.
  template <class Least>
  int Progress(const std::string& key, int min, int max, int fresh, Least least) const {
    char text[kStoredTextBytes] = {};
    bool whole = true;
    if (!Stored(key, text, &whole)) {
      const int used = std::max(fresh, least());
      if (used != fresh) {
        Repaired(key, nullptr, std::to_string(used));
        SetPlayerInt(name.c_str(), key.c_str(), used, true);
      }
      return used;
    }
    int value = 0;
    const bool number = ParseIniIntWhole(text, &value);
    if (number && value >= min && value <= max) return value;
    int used = std::max(fresh, least());
    const int side = number ? (value < min ? -1 : 1) : whole ? SidePastIntRange(text) : 0;
    if (side != 0) used = std::max(side < 0 ? min : max, used);
    Repaired(key, text, std::to_string(used));
    SetPlayerInt(name.c_str(), key.c_str(), used, true);
    return used;
  }
  // The log line of a repaired value (`stored` null: a missing one), the
  // file kept aside. (A copy that cannot be made is said; the value is
  // stored all the same, since any later save of the profile writes it,
  // and a value left unrepaired would be repaired and said again at its
  // every read.)
  void Repaired(const std::string& key, const char* stored, const std::string& kept) const {
    std::string whyNot;
    const std::string aside = KeepIniFileAside(GetProfileIniPath().c_str(), &whyNot);
    const std::string what =
        stored ? "holds \"" + std::string(stored) + "\", which no play gives"
               : std::string("is missing, though the rest of the file shows more");
    LogPrintf("profile.ini [%s] %s %s: %s is used; the file as it was %s", name.c_str(),
              PlayerValueKey(name.c_str(), key.c_str()).c_str(), what.c_str(), kept.c_str(),
              SayKeptAside(aside, whyNot).c_str());
  }
  // A flag text: "1" sets the flag of its level, any other character clears
  // it; a short text changes only the flags it covers.
  template <class Flag>
  void Flags(const char* key, Flag (&flags)[kLevelCount]) const {
    char text[kLevelCount + 1] = {};
    GetPlayerString(name.c_str(), key, text, sizeof text);
    for (int i = 0; i < kLevelCount && text[i]; ++i) flags[i] = text[i] == '1' ? 1 : 0;
  }

  void SetInt(const std::string& key, int value) const {
    SetPlayerInt(name.c_str(), key.c_str(), value, false);
  }
  void SetFloat(const char* key, float value) const {
    SetPlayerFloat(name.c_str(), key, value, false);
  }
  template <class Flag>
  void SetFlags(const char* key, const Flag (&flags)[kLevelCount]) const {
    char text[kLevelCount + 1] = {};
    for (int i = 0; i < kLevelCount; ++i) text[i] = flags[i] ? '1' : '0';
    SetPlayerString(name.c_str(), key, text, false);
  }
};

// The least levelMax the rest of a mode's progress shows: the button the
// player's marker stands at, and the button after each one whose level is
// won (a win opens the next button; the last ordinary one stays the
// highest).
int LeastLevelMax(const ModeProgress& m) {
  int least = m.levelLabel >= 1 && m.levelLabel <= kLastOrdinaryLevel ? m.levelLabel : 1;
  if (!gLevelLabelLookup) return least;
  for (int level = 1; level <= kLevelCount; ++level) {
    if (!m.lw[level - 1]) continue;
    const int label = gLevelLabelLookup(level);
    if (label >= 1 && label <= kLastOrdinaryLevel)
      least = std::max(least, std::min(label + 1, kLastOrdinaryLevel));
  }
  return least;
}

std::string Numbered(const char* key, int n, const char* suffix = "") {
  return key + std::to_string(n) + suffix;
}

std::string ModeSectionName(const std::string& player, int mode) {
  return player + "_" + GetGameModeName(mode);
}

bool ValidMode(int mode) {
  return mode >= 0 && mode < kGameModeCount;
}

// A stored value as its reader reads it: one leading double quote skipped.
std::string_view Unquoted(std::string_view value) {
  if (!value.empty() && value.front() == '"') value.remove_prefix(1);
  return value;
}

// The field is `prefix` + a number + `suffix`, letter case aside.
bool IsNumberedField(std::string_view field, std::string_view prefix, std::string_view suffix) {
  if (field.size() <= prefix.size() + suffix.size()) return false;
  if (!IniNameEquals(field.substr(0, prefix.size()), prefix) ||
      !IniNameEquals(field.substr(field.size() - suffix.size()), suffix))
    return false;
  const std::string_view digits =
      field.substr(prefix.size(), field.size() - prefix.size() - suffix.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The last of the values whose number `keep` takes.
template <class Keep>
const std::string* LastNumberWhere(const std::vector<std::string>& values, Keep keep) {
  for (size_t i = values.size(); i-- > 0;) {
    int value = 0;
    if (ParseIniIntWhole(Unquoted(values[i]), &value) && keep(value)) return &values[i];
  }
  return nullptr;
}

// The highest value in min..max (the last of equal ones); the last value
// when none is in range (its reader then repairs it, with its own line).
std::string Highest(const std::vector<std::string>& values, int min, int max) {
  const std::string* kept = nullptr;
  int best = 0;
  for (const std::string& text : values) {
    int value = 0;
    if (!ParseIniIntWhole(Unquoted(text), &value) || value < min || value > max) continue;
    if (!kept || value >= best) {
      kept = &text;
      best = value;
    }
  }
  return kept ? *kept : values.back();
}

// Every level flag set in any of the texts.
std::string JoinedFlags(const std::vector<std::string>& values) {
  std::string joined;
  for (const std::string& text : values) {
    const std::string_view flags = Unquoted(text);
    if (flags.size() > joined.size()) joined.resize(flags.size(), '0');
    for (size_t i = 0; i < flags.size(); ++i)
      if (flags[i] == '1') joined[i] = '1';
  }
  return joined;
}

}  // namespace

std::string KeptOfRepeatedProfileValue(std::string_view field,
                                       const std::vector<std::string>& values) {
  if (values.empty()) return std::string();
  const struct {
    const char* prefix;
    const char* suffix;  // null: the field is the prefix alone
    int min, max;
  } kProgress[] = {
      {"level", nullptr, 1, kLevelCount},          {"levelLabel", nullptr, 1, kLevelCount},
      {"levelMax", nullptr, 1, kLevelCount},       {"lp", "", 0, kMaxLevelStars},
      {"sl", "", 0, kMaxStoredLevelScore},         {"t", "", 0, kWide},
      {"achiv", "_v", 0, kMaxAchievementProgress},
  };
  for (const auto& p : kProgress) {
    if (p.suffix ? IsNumberedField(field, p.prefix, p.suffix) : IniNameEquals(field, p.prefix))
      return Highest(values, p.min, p.max);
  }
  if (IniNameEquals(field, "lft") || IniNameEquals(field, "lw")) return JoinedFlags(values);
  if (IsNumberedField(field, "achiv", "_n")) {
    const std::string* reached = LastNumberWhere(
        values, [](int rank) { return rank != 0 && rank >= -kWide && rank <= kWide; });
    return reached ? *reached : values.back();
  }
  if (IniNameEquals(field, "version")) {
    // Any other version empties the section: a line of this one keeps it.
    for (size_t i = values.size(); i-- > 0;)
      if (Unquoted(values[i]).empty()) return values[i];
    const std::string* current = LastNumberWhere(values, [](int version) { return version == 0; });
    return current ? *current : values.back();
  }
  return values.back();
}

void SetLevelLabelLookup(LevelLabelLookup lookup) {
  gLevelLabelLookup = lookup;
}

bool OpenProfileSection(const char* section) {
  if (!section || !*section) return false;
  IniSaveBatch batch;
  // A false answer with the section current only says that profile.ini
  // cannot be saved: its values still read, and the failure shows when the
  // profile is saved.
  const auto open = [section] {
    SetCurrentPlayer(section);
    return GetCurrentPlayer() == section;
  };
  if (!open()) return false;
  int version = 0;
  GetPlayerInt(section, "version", &version, -kWide, kWide, 0);
  if (version != 0) {
    DeletePlayer(section);
    if (!open()) return false;
  }
  SetPlayerInt(section, "version", 0, true);
  return true;
}

bool IsIniFileSaved(const std::string& path) {
  const gINI* ini = FindIni(path.c_str());
  return !ini || !ini->IsModified();
}

void SetGameCursorSwitch(bool on) {
  gGameCursorOn = on;
}

bool GetGameCursorSwitch() {
  return gGameCursorOn;
}

ModeProgress ModeProgress::Zeroed() {
  ModeProgress zero;
  zero.levelLabel = zero.level = zero.returnLevel = zero.returnLevelLabel = zero.levelMax = 0;
  return zero;
}

ModeProgress& PlayerProfile::Mode(int which) {
  if (ValidMode(which)) return modes_[which];
  static ModeProgress scratch;
  scratch = ModeProgress::Zeroed();
  return scratch;
}

bool PlayerProfile::ProfileLoad(int part) {
  IniSaveBatch batch;
  return ReadProfile(part);
}

bool PlayerProfile::SaveProfile(int part) {
  ProfilerScope scope(kProfileSave);
  return WriteProfileOnce([&] { return WriteProfile(part); });
}

bool PlayerProfile::LoadModeProgress(int which) {
  IniSaveBatch batch;
  return ReadModeProgress(which);
}

bool PlayerProfile::SaveModeProgress(int which) {
  return WriteProfileOnce([&] { return WriteModeProgress(which); });
}

bool PlayerProfile::ReadProfile(int part) {
  ProfilerScope scope(kProfileLoad);
  if (!ReadOptions(part)) return false;
  if (ValidMode(mode) && part != kProfileOptions) ReadModeProgress(mode);
  if (AchievementTable* table = GetAchievementTable()) table->LoadFromList(Current().achievements);
  return true;
}

bool PlayerProfile::ReadOptions(int part) {
  if (!stored) return !name.empty();
  if (!OpenProfileSection(name.c_str())) return false;
  const Section player{name};
  if (part == kProfileAll) {
    music = player.Float("music", kMusicOnVolume);
    sound = player.Float("sound", 1.0f);
    isSound = player.Int("isSound", 0, 1, 1) != 0;
    isMusic = player.Int("isMusic", 0, 1, 1) != 0;
    tipsOn = player.Int("tips", 0, 1, 1) != 0;
    cursor = player.Int("cursor", -255, 255, 1) != 0;
    voices = player.Int("voices", -255, 255, 1) != 0;
    mode = player.Int("mode", 0, kNoGameMode, kGameModeNormal);
    isChooseMode = player.Int("isChooseMode", -kWide, kWide, 0) != 0;
  }
  for (int n = 1; n <= kTipFlagCount; ++n)
    tips[n - 1] = player.Int(Numbered("tips", n), -kWide, kWide, 0) != 0;
  for (int n = 1; n <= kExactTipCount; ++n)
    exacttip[n - 1] = player.Int(Numbered("exacttip", n), -kWide, kWide, 0) != 0;
  return true;
}

bool PlayerProfile::WriteProfile(int part) {
  if (!WriteOptions(part)) return false;
  if (const AchievementTable* table = GetAchievementTable())
    table->CopyToList(Current().achievements);
  if (ValidMode(mode) && part != kProfileOptions) WriteModeProgress(mode);
  return true;
}

bool PlayerProfile::WriteOptions(int part) {
  if (!stored) return !name.empty();
  if (!OpenProfileSection(name.c_str())) return false;
  const Section player{name};
  if (part == kProfileAll || part == kProfileOptions) {
    player.SetInt("isChooseMode", isChooseMode);
    player.SetFloat("music", music);
    player.SetFloat("sound", sound);
    player.SetInt("isSound", isSound);
    player.SetInt("isMusic", isMusic);
    player.SetInt("tips", tipsOn);
    player.SetInt("cursor", cursor);
    player.SetInt("voices", voices);
  }
  for (int n = 1; n <= kTipFlagCount; ++n) player.SetInt(Numbered("tips", n), tips[n - 1]);
  for (int n = 1; n <= kExactTipCount; ++n) player.SetInt(Numbered("exacttip", n), exacttip[n - 1]);
  return true;
}

bool PlayerProfile::ReadStored() {
  IniSaveBatch batch;
  if (!ReadOptions(kProfileAll)) return false;
  for (int which = 0; which < kGameModeCount; ++which) ReadModeProgress(which);
  return true;
}

bool PlayerProfile::WriteStored() {
  return WriteProfileOnce([&] {
    if (!WriteOptions(kProfileAll)) return false;
    for (int which = 0; which < kGameModeCount; ++which)
      if (which != mode) WriteModeProgress(which);
    // The current mode last: its save stores "mode".
    if (ValidMode(mode)) WriteModeProgress(mode);
    return true;
  });
}

bool PlayerProfile::ReadModeProgress(int which) {
  if (!ValidMode(which)) return false;
  if (!stored) return !name.empty();
  const Section section{ModeSectionName(name, which)};
  if (name.empty() || !OpenProfileSection(section.name.c_str())) return false;
  ModeProgress& m = modes_[which];
  // The levels started and won first: a repaired value of the others is
  // no less than they show.
  section.Flags("lft", m.lft);
  section.Flags("lw", m.lw);
  section.Flags("lgms", m.lgms);
  const auto none = [] { return 0; };
  const auto first = [] { return 1; };
  m.level = section.Progress("level", 1, kLevelCount, 1, first);
  m.levelLabel = section.Progress("levelLabel", 1, kLevelCount, 1, first);
  m.levelMax = section.Progress("levelMax", 1, kLevelCount, 1, [&m] { return LeastLevelMax(m); });
  // Every win in time gives a star at least, and a win without time three.
  const int starsOfAWin = which == kGameModeNoTime ? kMaxLevelStars : 1;
  for (int n = 1; n <= kLevelCount; ++n) {
    m.lp[n - 1] = section.Progress(Numbered("lp", n), 0, kMaxLevelStars, 0,
                                   [&] { return m.lw[n - 1] ? starsOfAWin : 0; });
  }
  for (int n = 1; n <= kLevelCount; ++n)
    m.s[n - 1] = section.Int(Numbered("s", n), -kWide, kWide, 0);
  for (int n = 1; n <= kLevelCount; ++n)
    m.sl[n - 1] = section.Progress(Numbered("sl", n), 0, kMaxStoredLevelScore, 0, none);
  for (int n = 1; n <= kLevelCount; ++n)
    m.t[n - 1] = section.Progress(Numbered("t", n), 0, kWide, 0, none);
  for (int n = 0; n < kAchievementCount; ++n) {
    AchievementEntry& entry = m.achievements.entries[n];
    entry.index = n;
    entry.progress =
        section.Progress(Numbered("achiv", n, "_v"), 0, kMaxAchievementProgress, 0, none);
    entry.unlockNumber = section.Progress(Numbered("achiv", n, "_n"), -kWide, kWide, 0, none);
  }
  return true;
}

bool PlayerProfile::WriteModeProgress(int which) {
  if (!ValidMode(which)) return false;
  if (!stored) return !name.empty();
  if (!OpenProfileSection(name.c_str())) return false;
  Section{name}.SetInt("mode", which);
  const Section section{ModeSectionName(name, which)};
  if (!OpenProfileSection(section.name.c_str())) return false;
  const ModeProgress& m = modes_[which];
  section.SetInt("level", m.level);
  section.SetInt("levelLabel", m.levelLabel);
  section.SetInt("levelMax", m.levelMax);
  section.SetFlags("lft", m.lft);
  section.SetFlags("lw", m.lw);
  section.SetFlags("lgms", m.lgms);
  for (int n = 1; n <= kLevelCount; ++n) section.SetInt(Numbered("lp", n), m.lp[n - 1]);
  for (int n = 1; n <= kLevelCount; ++n) section.SetInt(Numbered("s", n), m.s[n - 1]);
  for (int n = 1; n <= kLevelCount; ++n) section.SetInt(Numbered("sl", n), m.sl[n - 1]);
  for (int n = 1; n <= kLevelCount; ++n) section.SetInt(Numbered("t", n), m.t[n - 1]);
  for (int n = 0; n < kAchievementCount; ++n) {
    const AchievementEntry& entry = m.achievements.entries[n];
    section.SetInt(Numbered("achiv", n, "_v"), entry.progress);
    section.SetInt(Numbered("achiv", n, "_n"), entry.unlockNumber);
  }
  return true;
}

bool PlayerProfile::SelectMode(int which) {
  if (which < 0 || which > kNoGameMode) return false;
  return WriteProfileOnce([&] {
    bool written = true;
    if (!isChooseMode) {
      isChooseMode = true;
      written = WriteProfile(kProfileOptions);
    }
    if (which != mode) {
      written = WriteProfile(kProfileAll) && written;
      mode = which;
      ReadProfile(kProfileModeProgress);
      // The choice is kept at once, as every other option: a run that ends
      // before a level closes starts the next one in this mode.
      if (stored) {
        written = OpenProfileSection(name.c_str()) && written;
        Section{name}.SetInt("mode", mode);
      }
    }
    return written;
  });
}

void PlayerProfile::ApplyAudio() {
  sndSetGroupVolume(music, 1);
  sndSetGroupVolume(sound, 0);
  if (!isSound) {
    sndSetGroupVolume(0.0f, 0);
    sound = 0.0f;
  }
  if (!isMusic) {
    sndSetGroupVolume(0.0f, 1);
    music = 0.0f;
  }
  SetGameCursorSwitch(cursor);
  if (IsDeveloperFlagSet(Game_Open_All_Levels))
    for (ModeProgress& m : modes_) m.levelMax = kLevelCount;
}

void PlayerProfile::SetSoundOn(bool on) {
  if (on && !isSound) sound = 1.0f;
  isSound = on;
  sound = on ? sound : 0.0f;
  sndSetGroupVolume(sound, 0);
}

void PlayerProfile::SetMusicOn(bool on) {
  if (on && !isMusic) music = kMusicOnVolume;
  isMusic = on;
  music = on ? music : 0.0f;
  sndSetGroupVolume(music, 1);
}

void PlayerProfile::SetSoundVolume(float volume) {
  sndSetGroupVolume(volume, 0);
  sound = volume;
}

void PlayerProfile::SetMusicVolume(float volume) {
  sndSetGroupVolume(volume, 1);
  music = volume;
}

void PlayerProfile::SetCursorOption(bool on) {
  cursor = on;
  SetGameCursorSwitch(on);
}

void PlayerProfile::SetLevel(int level, bool remember) {
  if (!IsLevelNumber(level)) return;
  ModeProgress& m = Current();
  m.level = level;
  if (!remember) return;
  m.lft[level - 1] = 1;
  m.returnLevel = level;
}

void PlayerProfile::SetLevelLabel(int label, bool remember) {
  if (!IsLevelNumber(label)) return;
  ModeProgress& m = Current();
  m.levelLabel = label;
  if (label <= kLastOrdinaryLevel && m.levelMax < label) m.levelMax = label;
  if (remember) m.returnLevelLabel = label;
}

void PlayerProfile::MarkLevelFlag(int level) {
  if (IsLevelNumber(level)) Current().lw[level - 1] = 1;
}

bool PlayerProfile::IsFirstLevelUnplayed() {
  return Current().lft[0] == 0;
}

void PlayerProfile::SetLevelScore(int level, int score) {
  if (IsLevelNumber(level)) Current().sl[level - 1] = score;
}

void PlayerProfile::SetLevelTime(int level, int seconds) {
  if (IsLevelNumber(level)) Current().t[level - 1] = seconds;
}

void PlayerProfile::SetLevelStars(int level, int stars) {
  if (!IsLevelNumber(level)) return;
  int32_t& best = Current().lp[level - 1];
  if (stars > best) best = stars;
}

int PlayerProfile::GetTotalStars() {
  int total = 0;
  for (int32_t stars : Current().lp) total += stars;
  return total;
}

int PlayerProfile::GetTotalScore() {
  int total = 0;
  for (int32_t score : Current().sl) total += score;
  return total;
}

bool PlayerProfile::IsLevelOpen(int level) {
  if (!IsLevelNumber(level)) return false;
  if (IsDeveloperFlagSet(Game_Open_All_Levels)) return true;
  if (level <= kLastOrdinaryLevel) return level <= Current().levelMax;
  return HasStarsForLevel(level);
}

bool PlayerProfile::HasStarsForLevel(int level) {
  return GetTotalStars() >= GetStarsForBonusLevel(level);
}

int PlayerProfile::GetStarsForBonusLevel(int level) {
  const int bonus = level - kFirstBonusLevel;
  constexpr int count = sizeof kStarsForBonusLevel / sizeof kStarsForBonusLevel[0];
  return bonus >= 0 && bonus < count ? kStarsForBonusLevel[bonus] : 0;
}
