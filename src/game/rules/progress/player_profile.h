#pragma once
// The current player's profile: options (volumes, switches), tutorial-tip
// flags and, for each of the three game modes, the level progress, per-level
// results and achievement progress. It is stored in profile.ini through the
// engine's player store: one section named by the player's name for the
// options and tips, and one per mode named name + "_" + the mode's name
// ("Anna_Normal"). Every key is the section's name, "_" and the value's key
// ("Anna_music", "Anna_Normal_level"). A missing option takes its default; a
// stored value no play gives is repaired with a log line, an option to its
// default, a value of the player's progress to no less than the rest of the
// file shows. A section whose stored "version" is not 0 holds data of
// another version: it is emptied and started again, not converted.
//
// Each load or save writes profile.ini at most once, whole, through the
// atomic ini save: the writes the player store would save one by one are
// held back and saved together at the end. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "engine/core/settings/settings.h"
#include "game/rules/progress/achievements.h"
#include "game/rules/progress/game_modes.h"

inline constexpr int kTipFlagCount = 52;   // one per level
inline constexpr int kExactTipCount = 15;  // one-shot flags of special tips

// What a profile load or save covers.
enum ProfilePart : int {
  kProfileAll = 0,           // options, tip flags, the current mode's progress
  kProfileOptions = 1,       // options and tip flags (a load reads the tip flags only)
  kProfileModeProgress = 2,  // tip flags and the current mode's progress
};

// One game mode's progress. Arrays are indexed by level - 1.
struct ModeProgress {
  int32_t levelLabel = 1;          // the level the player's marker stands at
  int32_t level = 1;               // the level played next
  int32_t returnLevel = 1;         // remembered when a level starts; not stored
  int32_t returnLevelLabel = 2;    // remembered when a level starts; not stored
  int32_t levelMax = 1;            // the highest ordinary level (1..45) opened
  int32_t lft[kLevelCount] = {};   // level started
  int32_t lw[kLevelCount] = {};    // level won
  uint8_t lgms[kLevelCount] = {};  // only stored and loaded
  int32_t s[kLevelCount] = {};     // only stored and loaded
  int32_t sl[kLevelCount] = {};    // score of the last win
  int32_t lp[kLevelCount] = {};    // best stars, never lowered
  int32_t t[kLevelCount] = {};     // seconds of the last win
  AchievementList achievements;

  // Every field 0: what "no mode" reads.
  static ModeProgress Zeroed();
};

class PlayerProfile {
 public:
  // The player's name in UTF-8, kept whole; also the name of its profile.ini
  // section. Empty means no player: loads and saves then do nothing.
  std::string name;
  // False for a profile that lives for the run only: its loads and saves
  // leave profile.ini alone (its values stay as they are in memory).
  bool stored = true;
  int32_t mode = kGameModeNormal;    // 0..3
  bool isChooseMode = false;         // a mode was chosen at least once
  int32_t tips[kTipFlagCount] = {};  // the tips of level n were shown
  uint8_t exacttip[kExactTipCount] = {};
  float music = 1.0f;
  float sound = 1.0f;
  bool isMusic = true;
  bool isSound = true;
  bool tipsOn = true;
  bool cursor = true;  // the game's animated cursor
  bool voices = true;

  // The progress of a mode; for any other mode a block of zeros whose changes
  // are lost.
  ModeProgress& Mode(int mode);
  ModeProgress& Current() { return Mode(mode); }

  // Reads the part (see ProfilePart) and gives the achievement table, when
  // it exists, the current mode's progress. False when there is no name.
  bool ProfileLoad(int part);
  // Writes the part, after taking the achievement table's progress into the
  // current mode. False when there is no name or profile.ini could not be
  // saved.
  bool SaveProfile(int part);
  // The mode's section alone ("mode" in the player's section too, on save).
  bool LoadModeProgress(int mode);
  bool SaveModeProgress(int mode);
  // The first choice of a mode saves the options; a different mode saves the
  // old mode's progress, loads the new one's and stores the new mode at
  // once. False when a save failed.
  bool SelectMode(int mode);

  // Sound is volume group 0, music group 1.
  void ApplyAudio();
  // Switching on from off starts at full volume (music at 0.7); off stores 0.
  void SetSoundOn(bool on);
  void SetMusicOn(bool on);
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);
  void SetCursorOption(bool on);

  // Level progress on the current mode; levels outside 1..52 change nothing.
  // SetLevel with `remember` marks the level started and remembers it;
  // SetLevelLabel ignores labels above 52, raises levelMax only for ordinary
  // levels, and with `remember` remembers the label.
  void SetLevel(int level, bool remember);
  void SetLevelLabel(int label, bool remember);
  void MarkLevelFlag(int level);  // won
  bool IsFirstLevelUnplayed();
  void SetLevelScore(int level, int score);
  void SetLevelTime(int level, int seconds);
  // Kept only when above the level's best.
  void SetLevelStars(int level, int stars);
  int GetTotalStars();
  int GetTotalScore();
  // Ordinary levels up to levelMax, bonus levels by total stars, every level
  // with the developer flag Game_Open_All_Levels.
  bool IsLevelOpen(int level);
  bool HasStarsForLevel(int level);
  // 30, 60, 90, 120 and 147 stars for levels 46 to 50; 0 for any other.
  static int GetStarsForBonusLevel(int level);

 private:
  friend class PlayerList;
  // The reads and writes without their own save, for callers that save once
  // around several of them.
  bool ReadProfile(int part);
  bool WriteProfile(int part);
  bool ReadModeProgress(int mode);
  bool WriteModeProgress(int mode);
  // The options and tip flags of the part, without the modes' progress.
  bool ReadOptions(int part);
  bool WriteOptions(int part);
  // Everything stored for the player: options, tips and every mode's
  // progress, without the achievement table; the write saves once.
  bool ReadStored();
  bool WriteStored();

  ModeProgress modes_[kGameModeCount];
};

// The value a profile.ini key given more than once keeps (a file merged by
// hand or by a sync tool), from the values of its lines in file order;
// `field` is the key without its section's name ("levelMax", "lp3"). The
// player's progress never goes back: levels reached, stars, scores, times of
// wins and achievement progress keep the highest value their reader takes;
// the level flags keep every level started or won; a reached achievement
// stays reached; a section stays when any line says it is of this version.
// Every other value (the options, the tips shown, values only stored) keeps
// the last line's, as the file reads.
std::string KeptOfRepeatedProfileValue(std::string_view field,
                                       const std::vector<std::string>& values);

// The global map's ordinary button (1..45) that starts the level, 0 for
// none: the game's map data says which, and a level's number need not be
// its button's. A repair of a damaged levelMax opens no fewer buttons than
// the levels the file shows won opened; without a lookup only the button
// the player's marker stands at counts. Null unsets it.
using LevelLabelLookup = int (*)(int level);
void SetLevelLabelLookup(LevelLabelLookup lookup);

// Makes the profile.ini section current (writing its name key), empties it
// when its stored version is not 0, and stores version 0. False for a null or
// empty name.
bool OpenProfileSection(const char* section);

// Whether the file is saved: not in the ini cache, or nothing in it is left
// unwritten (a failed save leaves its changes pending).
bool IsIniFileSaved(const std::string& path);

// Runs the writes with every save they ask for held back, so that each file
// they touch is written once, whole, when they are done. True when the writes
// gave true and profile.ini holds everything.
template <class Writes>
bool WriteProfileOnce(Writes&& writes) {
  bool written;
  {
    IniSaveBatch batch;
    written = writes();
  }
  return written && IsIniFileSaved(GetProfileIniPath());
}

// The game cursor switch the cursor draws by: true the game's animated cursor,
// false the system cursor. Set from the profile's cursor option.
void SetGameCursorSwitch(bool on);
bool GetGameCursorSwitch();
