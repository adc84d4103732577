// Every level of the sample entered as a developer opens it (Game_Test_Level),
// undrawn and for a few steps each, in one process: its entry writes nothing
// to the engine log nor the terminal (no unknown type, missing file, sound,
// effect or text), and the HUD names the level entered as the global map's
// button that starts it names it for a player. The files the levels
// share name each section once and each key once in its section: a reader
// takes the first, so a second one is a text or an effect some level's
// generator wanted and does not get. No text of the menus and the HUD is
// drawn in the font's disabled look (grey, hard to read on the boards).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "campaign_level_test.h"
#include "engine/core/files/log.h"
#include "game/rules/progress/game_modes.h"
#include "game/screens/hud/hud_root.h"

namespace {

class SampleLevels : public campaign_test::CampaignLevelTest {
 protected:
  bool HasMap(int level) const {
    const std::string dir = Path("data/maps/" + std::to_string(level) + "/");
    return std::filesystem::exists(dir + "map.ini") || std::filesystem::exists(dir + "map.bin");
  }
};

TEST_F(SampleLevels, EachEntersWithoutAWordInTheLogsAndTheHudNamesIt) {
  const std::vector<int> buttons = MapButtonLevels();
  int entered = 0;
  for (int level = 1; level <= kLevelCount; ++level) {
    if (!HasMap(level)) continue;
    SCOPED_TRACE("level " + std::to_string(level));
    // The first button that starts it.
    int label = 0;
    for (int i = kLevelCount; i >= 1; --i)
      if (buttons[i] == level) label = i;
    EXPECT_GT(label, 0) << "no button of the global map starts it";
    ForgetPlayers();
    Flags(level);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    draw = false;
    pace = entry_test::kNoFrames;
    std::u16string caption;
    std::vector<std::string> engineLog;
    // The engine log of this entry alone: a log still open from the entry
    // before writes into that run's folder, removed since.
    LogClose();
    StartGame();
    const bool shown = StepUntil([] { return IsLevelViewShown(); }, 400);
    Steps(20);
    if (Interface::UIInterface* hud = GetGameInterface())
      if (UIWnd* label = hud->FindChild("Level")) caption = label->Text();
    engineLog = EngineLogLines();
    StopGame();
    const std::string terminal =
        ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shown);
    for (const std::string& line : engineLog) ADD_FAILURE() << "engine log: " << line;
    EXPECT_EQ(terminal, "");
    if (label > 0) {
      EXPECT_TRUE(caption == ButtonTitle(label)) << std::string(caption.begin(), caption.end());
    }
    ++entered;
  }
  EXPECT_EQ(entered, kLevelCount);
}

// "[section]" or "[section] key" for each name the ini text gives twice.
std::vector<std::string> NamedTwice(const std::string& text) {
  std::vector<std::string> twice;
  std::map<std::string, int> seen;
  std::string section;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == ';') continue;
    line = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
    std::string name;
    if (line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
      name = "[" + section + "]";
    } else if (const size_t equals = line.find('='); equals != std::string::npos) {
      name = "[" + section + "] " + line.substr(0, line.find_last_not_of(" \t", equals - 1) + 1);
    } else {
      continue;
    }
    if (++seen[name] == 2) twice.push_back(name);
  }
  return twice;
}

// The sections of an ini text, each a map of its keys (the first of each).
std::vector<std::pair<std::string, std::map<std::string, std::string>>> Sections(
    const std::string& text) {
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> sections(1);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      sections.push_back({line.substr(1, line.find(']') - 1), {}});
    } else if (const size_t equals = line.find('='); equals != std::string::npos) {
      sections.back().second.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
  }
  return sections;
}

TEST(SampleScreens, NoTextIsDrawnInTheFontsDisabledLook) {
  namespace fs = std::filesystem;
  int texts = 0;
  for (const char* folder : {"data/menu", "data/interface"}) {
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(QV_SAMPLE_DIR) / folder)) {
      const std::string name = entry.path().filename().string();
      // The widget demos show every state on purpose.
      if (entry.path().extension() != ".ini" || name.find("_demo") != std::string::npos) continue;
      for (const auto& [section, keys] : Sections(testing_support::ReadFile(entry.path()))) {
        const auto type = keys.find("type");
        if (type == keys.end() || (type->second != "text" && type->second != "label" &&
                                   type->second != "colorText" && type->second != "typingText"))
          continue;
        ++texts;
        const auto number = [&](const char* key) {
          const auto at = keys.find(key);
          return at == keys.end() ? 0 : std::atoi(at->second.c_str());
        };
        // The glyph page is the state plus the select value; page 0 is the
        // disabled look.
        EXPECT_NE((number("stage") + number("select")) % 4, 0)
            << folder << "/" << name << " [" << section << "]";
      }
    }
  }
  EXPECT_GT(texts, 40);
}

TEST(SampleSharedFiles, NameEachSectionAndKeyOnce) {
  namespace fs = std::filesystem;
  const std::regex levelFolder(R"(.*/data/maps/[0-9]+/.*)");
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(QV_SAMPLE_DIR)) {
    const std::string path = entry.path().generic_string();
    if (!entry.is_regular_file() || entry.path().extension() != ".ini" ||
        std::regex_match(path, levelFolder))
      continue;
    ++files;
    for (const std::string& name : NamedTwice(testing_support::ReadFile(path)))
      ADD_FAILURE() << path << ": " << name << " is given twice";
  }
  EXPECT_GT(files, 20);
}

}  // namespace
