#include "game/screens/flow/scores_menu.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/base/utf.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/ini_file.h"
#include "engine/core/files/ini_name_index.h"
#include "engine/core/files/ini_whole.h"
#include "engine/core/files/log.h"
#include "engine/core/files/repair_tally.h"
#include "engine/core/settings/player_store.h"
#include "engine/core/settings/settings.h"
#include "engine/ui/edit/wnd_manager.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "game/rules/data_values.h"
#include "game/rules/progress/player_profile.h"
#include "game/screens/flow/flow_common.h"

namespace Menu {

using flow::kEnter;
using flow::kEscape;

namespace {

std::string RowSection(int row) {
  return "Score" + std::to_string(row);
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

bool IsHigh(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLow(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  WideToUTF8(out, text.c_str());
  return out;
}

// A stored text as a log line shows it: at most 40 bytes, control
// characters as \xNN.
std::string ShownText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size() && i < 40; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > 40) out += "...";
  return out;
}

// Keeps the file as it now is aside, before a save writes a repaired row
// over it; what the log says of the copy, after "the file as it was".
std::string KeptAside(const std::string& file) {
  std::string whyNot;
  const std::string aside = KeepIniFileAside(file.c_str(), &whyNot);
  return SayKeptAside(aside, whyNot);
}

}  // namespace

std::u16string ScoreTable::FitName(std::u16string_view name) {
  std::u16string fitted;
  fitted.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    if (c == u'\r' || c == u'\n') c = u' ';
    if ((c < 0x20 && c != u'\t' && c != u' ') || (c >= 0x7F && c <= 0x9F)) continue;
    if (IsHigh(c) && i + 1 < name.size() && IsLow(name[i + 1])) {
      fitted += c;
      fitted += name[++i];
      continue;
    }
    if (IsHigh(c) || IsLow(c)) c = 0xFFFD;
    fitted += c;
  }
  size_t first = 0;
  while (first < fitted.size() &&
         (IsBlank(fitted[first]) || fitted[first] == u'=' || fitted[first] == u'"'))
    ++first;
  fitted.erase(0, first);
  if (fitted.size() > static_cast<size_t>(kScoreNameMax)) {
    size_t cut = kScoreNameMax;
    if (IsHigh(fitted[cut - 1])) --cut;
    fitted.resize(cut);
  }
  while (!fitted.empty() && IsBlank(fitted.back())) fitted.pop_back();
  return fitted;
}

void ScoreTable::Load() {
  entries_.clear();
  const std::string file = GetScoresIniPath();
  int missing = -1;  // the first row without a name
  for (int row = 0; row < kScoreRows; ++row) {
    const std::string section = RowSection(row);
    // Whole, so that a name cut to fit the row says so.
    const std::string stored = GetIniStringWhole(file.c_str(), section.c_str(), "name", "");
    std::u16string wide;
    AppendUTF8ToWideLenient(wide, stored.data(), stored.size());
    std::u16string name = FitName(wide);
    if (name.empty()) {
      if (missing < 0) missing = row;
      continue;
    }
    if (name != wide) {
      LogPrintf(
          "scores.ini [%s] name \"%s\" (%zu characters) does not fit a row: \"%s\" is used; the "
          "file as it was %s",
          section.c_str(), ShownText(stored).c_str(),
          static_cast<size_t>(
              std::count_if(wide.begin(), wide.end(), [](char16_t c) { return !IsLow(c); })),
          Utf8(name).c_str(), KeptAside(file).c_str());
    }
    // Every save writes a row's value beside its name: a missing value, or
    // one that is not a score a game gives, is damage.
    const std::string text = GetIniStringWhole(file.c_str(), section.c_str(), "value", "");
    int score = 0;
    if (!ParseIniIntWhole(text, &score) || score < 0 || score > kScoreValueMax) {
      LogPrintf(
          "scores.ini [%s] value \"%s\" is not a score a game gives: 0 is used; the file as it "
          "was %s",
          section.c_str(), ShownText(text).c_str(), KeptAside(file).c_str());
      score = 0;
    }
    entries_.push_back({std::move(name), score});
  }
  if (missing < 0) {
    TakeEarlierRows(file);
    return;
  }
  // A first start has no table yet. A table with some rows named and others
  // not is damaged: the defaults that replace it are saved over it, so the
  // table as it was is kept aside first.
  if (!entries_.empty()) {
    LogPrintf("scores.ini [%s] has no name: the default table is used; the file as it was %s",
              RowSection(missing).c_str(), KeptAside(file).c_str());
  }
  LoadDefaults();
}

void ScoreTable::TakeEarlierRows(const std::string& file) {
  gINI* ini = FindIni(file.c_str());
  if (!ini) return;
  RepairTally entered;
  for (int row = 0; row < kScoreRows; ++row) {
    const gIniSection* section = ini->FindSection(RowSection(row));
    if (!section) continue;
    // As the row reads them: one leading double quote skipped.
    std::vector<std::string> names, values;
    for (const auto& [key, value] : ini->ReplacedKeys(*section)) {
      std::vector<std::string>* to = IniNameEquals(key, "name")    ? &names
                                     : IniNameEquals(key, "value") ? &values
                                                                   : nullptr;
      if (to) to->push_back(value.substr(!value.empty() && value[0] == '"' ? 1 : 0));
    }
    // Only whole rows: a name or a value alone belongs to no score.
    if (names.size() != values.size()) continue;
    for (size_t i = 0; i < names.size(); ++i) {
      std::u16string wide;
      AppendUTF8ToWideLenient(wide, names[i].data(), names[i].size());
      const ScoreEntry entry{FitName(wide), 0};
      int score = 0;
      if (entry.name.empty() || !ParseIniIntWhole(values[i], &score) || score < 1 ||
          score > kScoreValueMax)
        continue;
      // The same row twice (a table merged with itself) is one entry.
      if (std::find(entries_.begin(), entries_.end(), ScoreEntry{entry.name, score}) !=
          entries_.end())
        continue;
      if (Insert(entry.name.c_str(), score))
        entered.Add(RowSection(row) + " \"" + Utf8(entry.name) + "\" " + std::to_string(score));
    }
  }
  if (entered.Empty()) return;
  LogPrintf("scores.ini %s; the file as it was %s",
            entered
                .Said(" rows of headers given more than once enter the table where their scores "
                      "rank")
                .c_str(),
            KeptAside(file).c_str());
  Save();
}

void ScoreTable::LoadDefaults() {
  entries_.clear();
  if (!FileExists(kDefaultScoresFile))
    LogPrintf("%s is missing: the high-score table starts with empty rows", kDefaultScoresFile);
  std::string firstNameless;
  int nameless = 0;
  for (int row = 0; row < kScoreRows; ++row) {
    const std::string section = RowSection(row);
    const char16_t* name = GetIniWString(kDefaultScoresFile, section.c_str(), "name", u"");
    ScoreEntry entry{FitName(name ? name : u""), 0};
    entry.score = ReadDataInt(kDefaultScoresFile, section.c_str(), "value", 0, 0, kScoreValueMax);
    if (entry.name.empty() && nameless++ == 0) firstNameless = section;
    entries_.push_back(std::move(entry));
  }
  // A damaged file leaves rows without a name: said once for the file.
  if (nameless > 0 && FileExists(kDefaultScoresFile))
    LogPrintf("%s [%s] name is missing or empty (%d of %d rows): those rows start empty",
              kDefaultScoresFile, firstNameless.c_str(), nameless, kScoreRows);
}

bool ScoreTable::Save() const {
  bool stored = true;
  {
    // One write of the whole file: a run ended midway leaves the old table
    // or the new one, never rows of both.
    IniSaveBatch batch;
    for (size_t row = 0; row < entries_.size(); ++row) {
      const std::string section = RowSection(static_cast<int>(row));
      stored &= SetScoreWString(section.c_str(), "name", entries_[row].name.c_str(), true);
      stored &= SetScoreInt(section.c_str(), "value", entries_[row].score, true);
    }
  }
  return stored && IsIniFileSaved(GetScoresIniPath());
}

bool ScoreTable::Insert(const char16_t* name, int score) {
  if (!name || !*name || score < 1) return false;
  // Load reads a greater value as damage (0), so a table saved with one
  // would not read back as it was.
  score = std::min(score, kScoreValueMax);
  std::u16string fitted = FitName(name);
  if (fitted.empty()) return false;
  const auto at = std::find_if(entries_.begin(), entries_.end(),
                               [score](const ScoreEntry& entry) { return entry.score <= score; });
  if (at == entries_.end()) return false;
  entries_.insert(at, ScoreEntry{std::move(fitted), score});
  entries_.pop_back();
  return true;
}

UIScores* UIScores::Create(const char16_t* name, int score) {
  auto* scores = new UIScores;
  scores->table.Load();
  scores->table.Insert(name, score);
  scores->Load(kScoresLayoutFile, "Main");
  scores->saved = scores->table.Save();
  if (Core::cWndManager* editor = Core::cWndManager::GetInstance())
    editor->RegisterWindow(scores, kScoresLayoutFile, 1, 0);
  return scores;
}

void UIScores::Load(const char* iniFile, const char* sectionName) {
  LoadDialog(iniFile, sectionName, "");
  const int deltaY = GetIniInt(iniFile, sectionName, "deltaY", 0);
  const int nameX = GetIniInt(iniFile, sectionName, "playerStrX", 0);
  const int nameY = GetIniInt(iniFile, sectionName, "playerStrY", 0);
  const int scoreX = GetIniInt(iniFile, sectionName, "playerScoresX", 0);
  const int scoreY = GetIniInt(iniFile, sectionName, "playerScoresY", 0);
  nameRows.clear();
  scoreRows.clear();
  const std::vector<ScoreEntry>& entries = table.Entries();
  const int rows = std::min(static_cast<int>(entries.size()), kScoreRows);
  for (int i = 0; i < rows; ++i) {
    const int delay = kFirstRowDelay + kRowDelay * i;
    if (UIWnd* line = LoadChildWindow(this, iniFile, "PlayerScores", 1)) {
      MoveWindowTo(line, x + nameX, y + nameY + i * deltaY);
      if (!entries[i].name.empty()) line->SetText(entries[i].name.c_str());
      line->Start(delay, 0, 0);
      nameRows.push_back(line);
    }
    if (UIWnd* line = LoadChildWindow(this, iniFile, "PlayerStr", 1)) {
      MoveWindowTo(line, x + scoreX, y + scoreY + i * deltaY);
      line->SetTextF("%d", entries[i].score);
      line->SetColor(kScoreColour);
      line->Start(delay, 0, 0);
      scoreRows.push_back(line);
    }
  }
  for (const char* name : {"Scores", "ScoresOk", "Frame"}) LoadChildWindow(this, iniFile, name, 1);
  SetName("MenuScores");
}

int UIScores::OnKeyDown(uint32_t key, int64_t lParam) {
  if ((key == kEnter || key == kEscape) && PressShown(FindChild("ScoresOk"))) return 0;
  return UIDialog::OnKeyDown(key, lParam);
}

}  // namespace Menu
