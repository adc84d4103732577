#pragma once
// The 64 achievements of data/interface/achievements.ini, counted per game
// mode for the current player. The table holds the texts and targets from the
// data files and the progress of the current player's current mode; the
// player's profile keeps one list per mode and stores it in profile.ini, and
// the achievements book reads the same list form. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kAchievementCount = 64;
// Longest text kept; longer texts are cut at a whole character.
inline constexpr int kAchievementTextMax = 127;
inline constexpr char kAchievementsFile[] = "data/interface/achievements.ini";

// One achievement in the list form.
struct AchievementEntry {
  std::u16string text;
  int32_t progress = 0;      // the amount counted so far
  int32_t unlockNumber = 0;  // 0 until reached, then its rank in this mode (1 for the first)
  int32_t valueToAchieve = 0;
  int32_t index = 0;  // 0..63

  int TextLength() const { return static_cast<int>(text.size()); }
  bool operator==(const AchievementEntry&) const = default;
};

struct AchievementList {
  std::array<AchievementEntry, kAchievementCount> entries;

  // Every entry empty: no text, every number 0.
  void Init() { entries.fill(AchievementEntry()); }
  static void Copy(AchievementList& to, const AchievementList& from) { to = from; }
  bool operator==(const AchievementList&) const = default;
};

// Shows a reached achievement's text in the in-level HUD. The screens install
// the hook; it shows nothing while the HUD's achievement window is missing or
// hidden. Null removes it.
using AchievementPopupHook = void (*)(const char16_t* text);
void SetAchievementPopupHook(AchievementPopupHook hook);

class AchievementTable {
 public:
  struct Record {
    AchievementEntry entry;
    bool visible = false;  // the text may be shown before it is reached
  };

  // Reads the 64 records ("ach0" .. "ach63": "text" is a key among the keys
  // before the first section of data/translation.ini, "valueToAchieve",
  // "visible"; missing ones give empty texts and zeros) and the hidden text
  // ([Main] "HiddenAchText", looked up the same way), then takes the progress
  // of the current player's current mode.
  void Load();
  // Counts progress on achievement `number`; true when this call reached it.
  // A reached achievement counts no further, one whose target is 0 or less is
  // never reached, and a number outside the table changes nothing. Reaching
  // one gives it the next unlock number and pops its own text up.
  bool AddProgress(int number, int amount);
  // Progress and unlock numbers to 0; the unlock counter keeps its value until
  // the next LoadFromList.
  void ResetProgress();
  // The list form: progress, unlock number, target and index of each record;
  // an invisible achievement not yet reached carries the hidden text.
  void CopyToList(AchievementList& list) const;
  // Takes progress and unlock numbers from the list; the unlock counter
  // becomes the largest unlock number in it. Texts, targets and visibility
  // stay those of the data files.
  void LoadFromList(const AchievementList& list);

  int Count() const { return static_cast<int>(records_.size()); }
  // The record, or an empty one for a number outside the table.
  const Record& At(int number) const;
  const std::u16string& HiddenText() const { return hiddenText_; }
  int UnlockCounter() const { return unlockCounter_; }

 private:
  std::vector<Record> records_;
  std::u16string hiddenText_;
  int32_t unlockCounter_ = 0;
};

// The game-wide table: null until the game data is loaded.
AchievementTable* GetAchievementTable();
// Creates the table (replacing any earlier one) and loads it.
AchievementTable* LoadAchievementTable();
void DestroyAchievementTable();
