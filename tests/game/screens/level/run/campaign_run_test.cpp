// The whole campaign played headless through the game's entry, as a person
// plays it: the logos, the name typed, the mode chosen, then the global
// map's buttons in map order, each level chosen on the map (its button,
// Play) and won by its plan (campaign_plans.h), its statistics
// confirmed, the comics and story dialogs passed: the story's buttons up to
// its finale, then the bonus buttons, each once its star gate is met (three
// stars on every level reach the last gate). After each level the run
// checks the profile and what came between the level and the map: the
// comics of a chapter's last level, and after the finale alone its comics,
// the win screen and the main menu with the scores. The map after the first
// level opens the second button and nothing more of the story; each level
// is named on its loading screen and the HUD as its button names it. The
// progress is checked again by a fresh start in the same folder at the end.
// A second pass wins each level again in reverse task order. Levels are
// played undrawn (the menus, loading screens and statistics are drawn:
// their fades move on when drawn), but for a few.
//
// The run fails at the first button whose level has no plan or no map,
// naming it.
//
// Under the sanitizers (several times slower) only the first pass is
// played: the reverse orders are each level's own test's work there.
//
// Developer-only: QV_CAMPAIGN_LAST=<n> in the environment stops each pass
// after button n; past the finale's button the final screens are checked.
//   QV_CAMPAIGN_LAST=10 build/release/tests/game/screens/level/run/game_screens_level_run_tests
//       --gtest_filter='CampaignRun.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "campaign_level_test.h"
#include "campaign_plans.h"
#include "game/levels/model/game_model.h"
#include "game/rules/level_balance.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/comics.h"
#include "game/screens/flow/final_screens.h"
#include "game/screens/flow/level_menu.h"
#include "game/screens/flow/loading_screens.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/sample_menu_files.h"
#include "game/screens/flow/screen_access.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/level_statistics.h"
#include "game/screens/hud/sample_result_files.h"
#include "platform/system/paths.h"
#include "support/picture_checks.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace {

using flow_test::ScreenAs;

// The global map's rules, which the run holds the sample's map to (never
// read from the map's own file): the story's levels in chapter order on
// buttons 1-45, its finale on the last of them; the bonus levels, none of
// the story, on buttons 46-52, of which 46-50 open at 30, 60, 90, 120 and
// 147 stars and 51 and 52 from the start. The comics that follow a won
// level, by the level's number.
constexpr int kStoryButtons = 45;
constexpr int kFinale = 51;
const std::vector<std::vector<int>>& Chapters() {
  static const std::vector<std::vector<int>> chapters = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9},      {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
      {22, 23, 25, 26, 27, 29, 30},     {33, 34, 35, 36, 37, 39, 40, 41},
      {42, 44, 45, 46, 47, 48, 49, 50}, {52, kFinale},
  };
  return chapters;
}
// The level the rules put on story button `label` (1-45).
int StoryLevel(int label) {
  int button = 0;
  for (const std::vector<int>& chapter : Chapters())
    for (int level : chapter)
      if (++button == label) return level;
  return 0;
}
// The chapter (1-6) that holds the story level, 0 for another.
int ChapterOf(int level) {
  for (size_t i = 0; i < Chapters().size(); ++i)
    if (std::find(Chapters()[i].begin(), Chapters()[i].end(), level) != Chapters()[i].end())
      return static_cast<int>(i) + 1;
  return 0;
}
constexpr int kBonusLevels[] = {21, 24, 28, 31, 32, 38, 43};
bool IsBonusLevel(int level) {
  return std::find(std::begin(kBonusLevels), std::end(kBonusLevels), level) !=
         std::end(kBonusLevels);
}
// The stars a button needs (0: open once the story reaches it, or from the
// start for the bonus buttons).
int GateOf(int label) {
  constexpr int kGates[] = {30, 60, 90, 120, 147};
  return label > kStoryButtons && label - kStoryButtons <= 5 ? kGates[label - kStoryButtons - 1]
                                                             : 0;
}
int ComicsAfter(int level) {
  switch (level) {
    case 9:
      return 2;
    case 20:
      return 3;
    case 30:
      return 4;
    case 41:
      return 5;
    case 50:
      return 6;
    case kFinale:
      return 7;
    default:
      return -1;
  }
}

// The levels drawn while they are played: a few, of different chapters.
bool DrawnLevel(int level) {
  return level == 1 || level == 10 || level == 21 || level == 42;
}

int LastButton() {
  const char* last = std::getenv("QV_CAMPAIGN_LAST");
  const int n = last ? std::atoi(last) : 0;
  return n >= 1 && n <= kLevelCount ? n : kLevelCount;
}

bool EndsWith(const std::u16string& text, const std::u16string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Narrow(const std::u16string& text) {
  return std::string(text.begin(), text.end());
}

// What a player met between a won level's statistics and the global map.
struct Between {
  std::vector<int> comics;
  int winScreens = 0;
  bool scores = false;
};

class CampaignRun : public campaign_test::CampaignLevelTest {
 protected:
  static void Key(uint32_t key) {
    UIDispatchKeyDown(key, 0);
    UIDispatchKeyUp(key, 0);
  }
  static void Move(int x, int y) {
    UIDispatchMessage(
        512, 0, static_cast<int64_t>(static_cast<uint16_t>(x)) | static_cast<int64_t>(y) << 16);
  }
  // A press and release of the left button where the pointer is brought.
  static void Press(int x, int y) {
    Move(x, y);
    const int64_t at = static_cast<int64_t>(static_cast<uint16_t>(x)) | static_cast<int64_t>(y)
                                                                            << 16;
    UIDispatchKeyDown(1, at);
    UIDispatchMessage(257, 1, at);
  }
  // Steps drawn (the menus' fades move on when drawn) until the condition.
  template <class Condition>
  bool Drawn(Condition condition, int limit) {
    draw = true;
    return StepUntil(condition, limit);
  }

  // From the logos to the main menu: each logo skipped by a key, the
  // loading's stages run, its "press any key" answered.
  ::testing::AssertionResult ToTheMainMenu() {
    const bool shown = Drawn(
        [&] {
          if (ScreenAs<Menu::UIMainMenu>()) return true;
          auto* loading = ScreenAs<Menu::UIGameLoading>();
          if (!loading || loading->phase == Menu::UILoadingMenu::kWaiting) Key(' ');
          return false;
        },
        1200);
    if (!shown) return ::testing::AssertionFailure() << "no main menu after the logos";
    auto* menu = ScreenAs<Menu::UIMainMenu>();
    if (!Drawn([&] { return menu->fadeState == Core::UIMenuWithFade::kShown; }, 60))
      return ::testing::AssertionFailure() << "the main menu never faded in";
    return ::testing::AssertionSuccess();
  }

  // A first start asks for the name; Play then asks for the mode (the
  // first, taken with Enter); comics 0 is skipped and level 1 loads.
  ::testing::AssertionResult NameModeAndPlay() {
    auto* menu = ScreenAs<Menu::UIMainMenu>();
    if (menu->DialogKindOpen() != Menu::UIMainMenu::kPlayers)
      return ::testing::AssertionFailure() << "a first start asks for no name";
    for (char16_t c : std::u16string(u"Camp")) UIDispatchChar(c, 0);
    Steps(2);
    Key(13);
    if (!Drawn([&] { return menu->Dialog() == nullptr; }, 60))
      return ::testing::AssertionFailure() << "the name entry stays open";
    Press(sample_menu::kPlayX + 100, sample_menu::kPlayY + 28);
    if (!Drawn([&] { return menu->DialogKindOpen() == Menu::UIMainMenu::kGameMode; }, 60))
      return ::testing::AssertionFailure() << "Play asks for no mode";
    Key(13);
    return ::testing::AssertionSuccess();
  }

  // Whatever stands between a won level's statistics and the level menu
  // (comics, the win screen, the main menu with the scores) passed as a
  // player passes it, until the level menu is shown and still; `met` tells
  // what it was.
  ::testing::AssertionResult ToTheLevelMenu(Between* met) {
    // A screen is met when one of another kind, or another one, replaces
    // the one before.
    const UIWnd* last = nullptr;
    std::string lastKind;
    const bool shown = Drawn(
        [&] {
          const UIWnd* screen = flow_test::Screen();
          const std::string kind = screen ? typeid(*screen).name() : "";
          const bool fresh = screen != last || kind != lastKind;
          last = screen;
          lastKind = kind;
          if (auto* comics = ScreenAs<Menu::UIComics>()) {
            if (fresh) met->comics.push_back(comics->number);
            if (comics->state == Menu::UIComics::kPlaying) Key(27);
          } else if (auto* win = ScreenAs<Menu::UIWin>()) {
            if (fresh) ++met->winScreens;
            if (win->waitTimer.IsFinished()) Key(' ');
          } else if (auto* main = ScreenAs<Menu::UIMainMenu>()) {
            // After the win screen the main menu opens the scores: their OK,
            // then Play.
            if (main->fadeState != Core::UIMenuWithFade::kShown) return false;
            if (main->DialogKindOpen() == Menu::UIMainMenu::kScores) {
              met->scores = true;
              Key(13);
            } else if (!main->Dialog()) {
              Press(sample_menu::kPlayX + 100, sample_menu::kPlayY + 28);
            }
          } else if (auto* levels = ScreenAs<Menu::UILevelMenu>()) {
            // A bonus level the stars opened is shown unlocking first; the
            // map takes no click until it is done.
            return levels->fadeState == Core::UIMenuWithFade::kShown &&
                   levels->unlockPhase == Menu::UILevelMenu::kNoUnlock;
          }
          return false;
        },
        2400);
    if (!shown)
      return ::testing::AssertionFailure()
             << "no level menu after the level (screen "
             << (flow_test::Screen() ? typeid(*flow_test::Screen()).name() : "none") << ")";
    return ::testing::AssertionSuccess();
  }

  // The sample's global map as its rules lay it out: each story button
  // starts the rules' level, each bonus button a bonus level (each bonus
  // level on one of them), and the map gives each button the rules' gate.
  void ExpectTheMapFollowsItsRules() const {
    const std::vector<int> levels = MapButtonLevels();
    for (int label = 1; label <= kStoryButtons; ++label) {
      EXPECT_EQ(levels[label], StoryLevel(label))
          << "story button " << label << " starts level " << levels[label]
          << (IsBonusLevel(levels[label]) ? " (a bonus level)" : "") << ", not the story's "
          << StoryLevel(label);
      EXPECT_EQ(Menu::StarGate(label), 0) << "story button " << label << " waits for stars";
    }
    std::vector<int> bonus;
    for (int label = kStoryButtons + 1; label <= kLevelCount; ++label) {
      const int level = levels[label];
      bonus.push_back(level);
      EXPECT_TRUE(IsBonusLevel(level))
          << "bonus button " << label << (GateOf(label) == 0 ? ", open from the start," : "")
          << " starts level " << level
          << (ChapterOf(level)
                  ? ", a level of the story's chapter " + std::to_string(ChapterOf(level))
                  : std::string(", no bonus level"));
      EXPECT_EQ(Menu::StarGate(label), GateOf(label))
          << "bonus button " << label << " opens at " << Menu::StarGate(label) << " stars, not "
          << GateOf(label);
    }
    std::sort(bonus.begin(), bonus.end());
    EXPECT_EQ(bonus, std::vector<int>(std::begin(kBonusLevels), std::end(kBonusLevels)))
        << "the bonus buttons do not hold each bonus level once";
  }
  // What the map shows a player with the stars they have: each bonus button
  // open exactly once its gate is met.
  static void ExpectTheBonusButtonsOpenByTheirGates() {
    auto* menu = ScreenAs<Menu::UILevelMenu>();
    ASSERT_NE(menu, nullptr);
    const int stars = GetPlayerProfile().GetTotalStars();
    for (int label = kStoryButtons + 1; label <= kLevelCount; ++label) {
      const Menu::UILevelMenuButton* button = menu->FindButton(label);
      ASSERT_NE(button, nullptr) << "bonus button " << label;
      EXPECT_EQ(button->Locked(), stars < GateOf(label))
          << "with " << stars << " stars bonus button " << label << " shows "
          << (button->Locked() ? "locked" : "open") << "; its gate is " << GateOf(label);
    }
  }

  // The button found on the global map (the map scrolled by the pointer at
  // its edge until the button is in view), selected, and Play.
  ::testing::AssertionResult ChooseOnTheMap(int label, int level) {
    ExpectTheBonusButtonsOpenByTheirGates();
    auto* menu = ScreenAs<Menu::UILevelMenu>();
    Menu::UILevelMenuButton* button = menu->FindButton(label);
    if (!button) return ::testing::AssertionFailure() << "button " << label << " is missing";
    if (button->level != level)
      return ::testing::AssertionFailure()
             << "button " << label << " starts level " << button->level << ", not " << level;
    if (button->Locked())
      return ::testing::AssertionFailure() << "button " << label << " is locked";
    // The map scrolls its buttons with it.
    const auto centre = [&] { return button->x + button->xs / 2; };
    const bool inView = Drawn(
        [&] {
          const int x = centre();
          if (x >= 64 && x <= 960) {
            Move(512, 384);
            return true;
          }
          Move(x < 64 ? 2 : 1021, 384);
          return false;
        },
        400);
    if (!inView) return ::testing::AssertionFailure() << "button " << label << " is never in view";
    Press(centre(), button->y + button->ys / 2);
    Steps(1);
    if (menu->Selected() != button)
      return ::testing::AssertionFailure() << "button " << label << " is not selected";
    Press(864 + 70, 700 + 24);
    return ::testing::AssertionSuccess();
  }

  // From the comics or loading before a level to the level's view; the
  // loading screen and the HUD name the level as its button does.
  ::testing::AssertionResult IntoTheLevel(int label, int level) {
    std::u16string loadingCaption;
    const bool shown = Drawn(
        [&] {
          if (auto* comics = ScreenAs<Menu::UIComics>();
              comics && comics->state == Menu::UIComics::kPlaying)
            Key(27);
          if (auto* loading = ScreenAs<Menu::UILevelLoading>())
            if (UIWnd* caption = loading->FindChild("Level")) loadingCaption = caption->Text();
          return IsLevelViewShown();
        },
        800);
    Game::cGameModel* model = Game::GetLevelModel();
    if (!shown || !model || model->level != level)
      return ::testing::AssertionFailure()
             << "level " << level << " was not started (screen "
             << (flow_test::Screen() ? typeid(*flow_test::Screen()).name() : "none") << ", model "
             << (model ? model->level : 0) << ")";
    const std::u16string title = ButtonTitle(label);
    if (!EndsWith(loadingCaption, title))
      return ::testing::AssertionFailure()
             << "level " << level << " loads as \"" << Narrow(loadingCaption) << "\"";
    UIWnd* caption = GetGameInterface() ? GetGameInterface()->FindChild("Level") : nullptr;
    if (!caption || caption->Text() != title)
      return ::testing::AssertionFailure()
             << "the HUD names level " << level << " \""
             << (caption ? Narrow(caption->Text()) : std::string()) << "\"";
    return ::testing::AssertionSuccess();
  }

  // The level won by its plan, its statistics counted and confirmed; with
  // `gold`, inside the level's gold time.
  ::testing::AssertionResult WinLevel(int level, const std::vector<campaign::Move>& moves,
                                      bool gold) {
    journal.seen.clear();
    journal.step = &step;
    listened.clear();
    Listen(kEventAllTasksDone);
    draw = DrawnLevel(level);
    PassUntilReady();
    if (::testing::Test::HasFatalFailure())
      return ::testing::AssertionFailure() << "level " << level << " never waits for the player";
    ::testing::AssertionResult played = RunPlan(moves);
    if (!played)
      return ::testing::AssertionFailure() << "level " << level << ": " << played.message();
    Interface::UIInterface* hud = GetGameInterface();
    // The result comes as the level's own steps bring it: drawn only where
    // the level is.
    if (!StepUntil([&] { return hud->resultShown != 0; }, 1200))
      return ::testing::AssertionFailure() << "level " << level << " shows no result";
    // A player who plays as the task order does meets the gold time.
    const Game::cGameModel* model = Game::GetLevelModel();
    const LevelBalance* balance = GetLevelBalance();
    if (gold && model && balance && model->result.elapsed >= balance->tGoldTime)
      ADD_FAILURE() << "level " << level << " won in " << model->result.elapsed << " ms, gold time "
                    << balance->tGoldTime;
    auto* statistics = dynamic_cast<Interface::UILevelStatistics*>(hud->FindChild("Statistics"));
    if (!statistics) return ::testing::AssertionFailure() << "level " << level << ": no statistics";
    // The drawn levels count their statistics to the end; elsewhere the
    // player skips the count with a key, as the impatient do.
    using Statistics = Interface::UILevelStatistics;
    if (!DrawnLevel(level) && Drawn([&] { return statistics->state != Statistics::kFadeIn; }, 400))
      Key(' ');
    if (!Drawn(
            [&] {
              return statistics->state == Statistics::kCounted ||
                     statistics->state == Statistics::kSkipped;
            },
            4000))
      return ::testing::AssertionFailure() << "level " << level << ": the statistics never end";
    Press(sample_result::kOkX + 80, sample_result::kOkY + 22);
    return ::testing::AssertionSuccess();
  }

  // The profile after the level on button `label` is won: stars, a score,
  // the map's marker on the next button, the next level by number, and in
  // the first pass the story opened up to the next story button.
  static void ExpectWon(int label, int level, bool firstPass) {
    const ModeProgress& progress = GetPlayerProfile().Current();
    EXPECT_GT(progress.lw[level - 1], 0);
    EXPECT_GT(progress.lp[level - 1], 0);
    EXPECT_GT(progress.sl[level - 1], 0);
    EXPECT_EQ(progress.levelLabel, std::min(label + 1, kLevelCount));
    // The last button's level leaves the profile as it was.
    EXPECT_EQ(progress.level, label < kLevelCount ? std::min(level + 1, kLevelCount) : level);
    if (firstPass) {
      EXPECT_EQ(progress.levelMax, std::min(label + 1, kStoryButtons));
    }
  }

  // What came between the level and the map: a chapter's last level its
  // comics; the finale its comics, the win screen once and the main menu
  // with the scores; any other level nothing.
  static void ExpectBetween(int level, const Between& met) {
    const int comics = ComicsAfter(level);
    EXPECT_EQ(met.comics, comics < 0 ? std::vector<int>{} : std::vector<int>{comics});
    EXPECT_EQ(met.winScreens, level == kFinale ? 1 : 0);
    EXPECT_EQ(met.scores, level == kFinale);
  }

  // The map after the first level won: the second button open and nothing
  // of the story beyond it; of the bonus buttons only the free ones.
  static void ExpectTheMapAfterTheFirstLevel() {
    auto* menu = ScreenAs<Menu::UILevelMenu>();
    ASSERT_NE(menu, nullptr);
    for (int label = 2; label <= kLevelCount; ++label) {
      Menu::UILevelMenuButton* button = menu->FindButton(label);
      ASSERT_NE(button, nullptr);
      const bool open = label == 2 || (label > kStoryButtons && GateOf(label) == 0);
      EXPECT_EQ(button->Locked(), !open) << "button " << label;
    }
  }

  // One pass over the map's buttons 1..last; `reverse` plays each level's
  // reverse order (a level whose story fixes its order plays its one
  // order). Counts the win screens met.
  void Pass(int last, bool reverse, int* winScreens) {
    const std::vector<int> levels = MapButtonLevels();
    for (int label = 1; label <= last; ++label) {
      // The rules' level on a story button; on a bonus button the map's, a
      // bonus level by the rules (ExpectTheMapFollowsItsRules).
      const int level = label <= kStoryButtons ? StoryLevel(label) : levels[label];
      SCOPED_TRACE("button " + std::to_string(label) + ", level " + std::to_string(level) +
                   (reverse ? " in reverse order" : ""));
      ASSERT_TRUE(IsLevelNumber(level)) << "button " << label << " starts no level";
      const auto plan = campaign::Plans().find(level);
      ASSERT_NE(plan, campaign::Plans().end()) << "level " << level << " has no plan";
      const std::string map = Path("data/maps/" + std::to_string(level) + "/");
      ASSERT_TRUE(std::filesystem::exists(map + "map.ini") ||
                  std::filesystem::exists(map + "map.bin"))
          << "level " << level << " has no map";
      const campaign::LevelPlan moves = plan->second();
      // A bonus button is played once its gate is met.
      EXPECT_GE(GetPlayerProfile().GetTotalStars(), GateOf(label));
      // Button 1 is entered from the main menu's Play (first pass) or was
      // chosen before the pass (second).
      if (label != 1) {
        ASSERT_TRUE(ChooseOnTheMap(label, level));
      }
      ASSERT_TRUE(IntoTheLevel(label, level));
      ASSERT_TRUE(WinLevel(
          level, reverse && !moves.reverseOrder.empty() ? moves.reverseOrder : moves.taskOrder,
          !reverse));
      ASSERT_TRUE(Drawn([] { return !IsLevelViewShown(); }, 200));
      ExpectWon(label, level, !reverse);
      Between met;
      ASSERT_TRUE(ToTheLevelMenu(&met));
      ExpectBetween(level, met);
      *winScreens += met.winScreens;
      if (label == 1 && !reverse) ExpectTheMapAfterTheFirstLevel();
    }
  }
};

TEST_F(CampaignRun, TheWholeCampaignFromTheLogosToTheFinalScreensTwice) {
  const int last = LastButton();
  ExpectTheMapFollowsItsRules();
  ForgetPlayers();
  Put("data/test.ini", "[main]\nGame_Random_Seed=7\n");
  StartGame();
  ASSERT_TRUE(ToTheMainMenu());
  ASSERT_TRUE(NameModeAndPlay());
  int winScreens = 0;
  Pass(last, false, &winScreens);
  if (HasFatalFailure()) return;
  int passes = 1;
  if (!testing_support::kSanitizedBuild) {
    ASSERT_TRUE(ChooseOnTheMap(1, MapButtonLevels()[1]));
    Pass(last, true, &winScreens);
    if (HasFatalFailure()) return;
    ++passes;
  }
  // The win screen once a pass, after the finale.
  EXPECT_EQ(winScreens, last >= kStoryButtons ? passes : 0);
  const ModeProgress won = GetPlayerProfile().Current();
  StopGame();

  // A fresh start in the same folder: the player and the progress are kept.
  Put("data/test.ini", "[main]\nGame_Random_Seed=7\n");
  StartGame();
  ASSERT_TRUE(ToTheMainMenu());
  ASSERT_EQ(GetPlayerList().Count(), 1);
  const ModeProgress& kept = GetPlayerProfile().Current();
  for (int level = 1; level <= kLevelCount; ++level) {
    EXPECT_EQ(kept.lp[level - 1], won.lp[level - 1]) << "level " << level;
    EXPECT_EQ(kept.sl[level - 1], won.sl[level - 1]) << "level " << level;
  }
  EXPECT_EQ(kept.level, won.level);
  EXPECT_EQ(kept.levelLabel, won.levelLabel);
  EXPECT_EQ(kept.levelMax, won.levelMax);
}

// --- Pictures: every level at its start on one sheet, and the win screen ---

// Digits of 3 x 5 cells, a row of three bits each, top row first.
constexpr uint16_t kDigits[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9,
                                  0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

void Number(std::vector<uint32_t>& sheet, int width, int x, int y, int n, int cell) {
  const std::string text = std::to_string(n);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint16_t glyph = kDigits[text[i] - '0'];
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col) {
        if (!(glyph >> (14 - row * 3 - col) & 1)) continue;
        for (int dy = 0; dy < cell; ++dy)
          for (int dx = 0; dx < cell; ++dx) {
            const int px = x + static_cast<int>(i) * 4 * cell + col * cell + dx;
            sheet[static_cast<size_t>(y + row * cell + dy) * width + px] = 0xFFFFFFFF;
          }
      }
  }
}

constexpr int kTileW = 128, kTileH = 96, kColumns = 8, kRows = 7;

class CampaignPictures : public campaign_test::CampaignLevelTest {};

// build/artifacts/campaign.png: the levels at their start (the view shown,
// before the first step of play) in the global map's order, eight to a row,
// each tile numbered by its button (large) and its level (small), the bonus
// buttons' tiles marked by a purple bar; a button whose level is missing from
// the sample is a grey tile, and fails.
TEST_F(CampaignPictures, ContactSheetOfEveryLevelAtItsStartInMapOrder) {
  const int width = kColumns * kTileW, height = kRows * kTileH;
  std::vector<uint32_t> sheet(static_cast<size_t>(width) * height, 0xFF202020);
  const std::vector<int> levels = MapButtonLevels();
  std::vector<uint32_t> previous;
  int shown = 0;
  for (int label = 1; label <= kLevelCount; ++label) {
    const int level = levels[label];
    const int tx = (label - 1) % kColumns * kTileW, ty = (label - 1) / kColumns * kTileH;
    const std::string map = Path("data/maps/" + std::to_string(level) + "/");
    const bool exists = IsLevelNumber(level) && (std::filesystem::exists(map + "map.ini") ||
                                                 std::filesystem::exists(map + "map.bin"));
    std::vector<uint32_t> pixels;
    if (exists) {
      Flags(level);
      StartPictures();
      EnterLevel({});
      pixels = FrameNow();
      StopGame();
      ASSERT_FALSE(pixels.empty());
      // Each level shows a picture of its own: another ground, other objects.
      EXPECT_TRUE(picture_checks::Varied(pixels, 1024, {0, 0, 1024, 768}, 16)) << level;
      if (!previous.empty()) {
        EXPECT_TRUE(picture_checks::Changed(previous, pixels, 1024, {0, 0, 1024, 768}, 0.03))
            << "level " << level << " looks as the level before it";
      }
      previous = pixels;
      ++shown;
    }
    for (int y = 0; y < kTileH - 2; ++y)
      for (int x = 0; x < kTileW - 2; ++x)
        sheet[static_cast<size_t>(ty + y) * width + tx + x] =
            exists ? pixels[static_cast<size_t>(y * 8) * 1024 + x * 8] : 0xFF808080;
    if (label > 45)
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < kTileW - 2; ++x)
          sheet[static_cast<size_t>(ty + y) * width + tx + x] = 0xFFB060E0;
    Number(sheet, width, tx + 4, ty + 6, label, 3);
    Number(sheet, width, tx + 4, ty + kTileH - 16, level, 2);
  }
  EXPECT_EQ(shown, kLevelCount);
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  std::filesystem::create_directories(artifacts, error);
  ASSERT_TRUE(
      testing_support::WritePng((artifacts / "campaign.png").string(), sheet, width, height));
}

// build/artifacts/final_screen.png: the win screen shown after the last
// comics, faded in, its cheers heard.
TEST_F(CampaignPictures, TheWinScreen) {
  Flags(1);
  StartPictures();
  EnterLevel({});
  const std::vector<uint32_t> level = FrameNow();
  CloseLevel();
  ShowWinScreen();
  auto* win = ScreenAs<Menu::UIWin>();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(StepUntil([&] { return win->fadeState == Core::UIMenuWithFade::kShown; }, 80));
  Steps(120);
  EXPECT_GT(win->cheers, 0);
  EXPECT_EQ(GetPlayerProfile().Current().level, kLevelCount);
  SavePicture("final_screen.png");
  // The screen took the level's place, all of it.
  EXPECT_TRUE(picture_checks::Changed(level, last, 1024, {0, 0, 1024, 768}, 0.8));
}

}  // namespace
