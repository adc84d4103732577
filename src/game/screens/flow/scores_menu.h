#pragma once
// The high scores: eight names with their scores, kept in scores.ini in the
// user-data folder ("Score0" .. "Score7", keys "name" and "value") over the
// defaults of data/menu/default_scores.ini, and the dialog that lists them
// (data/menu/menu_scores.ini). The main menu opens the dialog from its
// "Scores" button with nothing to add, and after a won game with the
// player's total score, which enters the table when it reaches the lowest
// listed score. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/screens/hud/dialog.h"

namespace Menu {

inline constexpr char kScoresLayoutFile[] = "data/menu/menu_scores.ini";
inline constexpr char kDefaultScoresFile[] = "data/menu/default_scores.ini";
inline constexpr int kScoreRows = 8;
// The highest score a row of the default table may hold.
inline constexpr int kScoreValueMax = 99999999;
// Longest name an entry holds, in UTF-16 units.
inline constexpr int kScoreNameMax = 9;

struct ScoreEntry {
  std::u16string name;
  int32_t score = 0;
  bool operator==(const ScoreEntry&) const = default;
};

class ScoreTable {
 public:
  // Rows 0 to 7 of scores.ini; a missing or empty name anywhere (a missing
  // or incomplete file) gives the whole default table instead. A row given
  // twice (two tables merged by hand or by a sync tool) is its last header's
  // row, and each earlier header's name and score enter the table where the
  // score ranks, said in the log and saved at once: no high score is lost
  // for a merge.
  void Load();
  // Rows 0 to 7 of the defaults (a missing row: no name and 0).
  void LoadDefaults();
  // The whole table in one atomic save of scores.ini. False when the save
  // failed (the ini layer reports it).
  bool Save() const;
  // The score enters above the first entry it reaches (an equal score goes
  // above the old one) and the last entry falls off. Nothing for a null or
  // empty name, a score below 1, or a score below every entry. A score past
  // kScoreValueMax enters as kScoreValueMax, the most a row reads back as.
  // True when it entered.
  bool Insert(const char16_t* name, int score);

  const std::vector<ScoreEntry>& Entries() const { return entries_; }

  // The name as an entry keeps it, the same after a save and a load: blanks,
  // "=" and quotes at the start and blanks at the end dropped (the ini file
  // would drop them), line ends blank, other control characters (C0 but the
  // tab, DEL, C1: a zero would end the name the save writes) dropped, half
  // surrogate pairs replaced, then cut at 9 units on a whole character.
  static std::u16string FitName(std::u16string_view name);

 private:
  // The rows of earlier headers of rows given twice, entered where they rank.
  void TakeEarlierRows(const std::string& file);

  std::vector<ScoreEntry> entries_;
};

class UIScores : public UIDialog {
 public:
  // The score colour (alpha, red, green, blue).
  static constexpr uint32_t kScoreColour = 0xFF96FF96u;
  // The rows show one after another from 800 ms, 50 ms apart.
  static constexpr int kFirstRowDelay = 800, kRowDelay = 50;

  // The table loaded, the entry inserted, the layout loaded, the table saved.
  static UIScores* Create(const char16_t* name, int score);
  // The dialog base, the rows from the "PlayerScores" (name) and "PlayerStr"
  // (score) templates, "Scores", "ScoresOk", "Frame"; named "MenuScores".
  void Load(const char* iniFile, const char* section) override;
  // Enter and Escape press "ScoresOk".
  int OnKeyDown(uint32_t key, int64_t lParam) override;

  ScoreTable table;
  bool saved = false;
  // The rows' windows (children of the dialog), from the top.
  std::vector<UIWnd*> nameRows, scoreRows;
};

}  // namespace Menu
