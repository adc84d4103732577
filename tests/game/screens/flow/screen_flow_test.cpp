// The screen flow on the sample: the sample's flow files are the makers'
// own; the application loading runs its stages once faded in, without a
// frame, one per update, with the bar following, and shows its bar inside
// its frame; the level loading takes N + 11
// steps with its animation following; the flow's tables by level; the level
// menu's buttons, unlock, double click, scrolling and panel, and its clicks
// that are no problem kept off the terminal; and the road
// from the first level through its statistics to the level menu and into
// the second level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/anim/fx/bezier_pyro.h"
#include "engine/core/app/app_input.h"
#include "engine/core/app/app_state.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "game/levels/model/game_model.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/comics.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/level_menu.h"
#include "game/screens/flow/loading_screens.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/screen_access.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/hud_fixture.h"
#include "game/screens/hud/level_statistics.h"
#include "game/screens/hud/sample_result_files.h"
#include "game/screens/level/sample/sample_level_files.h"
#include "platform/system/paths.h"
#include "platform/window/input_codes.h"
#include "sample_flow_files.h"
#include "support/picture_checks.h"
#include "support/png_image.h"
#include "support/text_contrast.h"
#include "window_sight.h"

namespace {

using flow_test::Screen;
using flow_test::ScreenAs;

namespace fs = std::filesystem;
using hud_test::HudLevel;

// QV_UPDATE_SAMPLE=1 in the environment writes the files (and the flow's
// block of the texts) into the sample folder instead of comparing.
TEST(SampleFlowFiles, AreTheMakersOwn) {
  const bool update = std::getenv("QV_UPDATE_SAMPLE") != nullptr;
  for (const sample_flow::SampleFile& file : sample_flow::MakeSampleFlowFiles()) {
    SCOPED_TRACE(file.path);
    const fs::path path = fs::path(QV_SAMPLE_DIR) / file.path;
    const bool picture = file.bytes.empty();
    if (update) {
      fs::create_directories(path.parent_path());
      ASSERT_TRUE(picture ? file.picture.Save(path.string())
                          : testing_support::WriteFile(path.string(), file.bytes));
    }
    if (picture) {
      sample_flow::Picture committed(0, 0);
      ASSERT_TRUE(testing_support::ReadPng(path.string(), &committed.argb, &committed.width,
                                           &committed.height));
      EXPECT_EQ(committed.width, file.picture.width);
      EXPECT_TRUE(committed.argb == file.picture.argb);
    } else {
      EXPECT_FALSE(file.bytes.empty());
      EXPECT_TRUE(testing_support::ReadFile(path.string()) == file.bytes);
    }
  }
  for (const sample_hud::SampleBlock& block : sample_flow::MakeSampleFlowBlocks()) {
    const std::string path = (fs::path(QV_SAMPLE_DIR) / block.path).string();
    const std::string committed = testing_support::ReadFile(path);
    const std::string made = sample_hud::WithBlock(committed, block);
    if (update && made != committed) {
      ASSERT_TRUE(testing_support::WriteFile(path, made));
    }
    EXPECT_TRUE(testing_support::ReadFile(path) == made);
  }
}

class Flow : public HudLevel {
 protected:
  void Key(uint32_t key) {
    UIDispatchKeyDown(key, 0);
    UIDispatchMessage(257, key, 0);
  }
  // The comics on screen, once playing, ended with Esc; it fades out.
  void PassComics(int number) {
    auto* comics = ScreenAs<Menu::UIComics>();
    ASSERT_NE(comics, nullptr);
    EXPECT_EQ(comics->number, number);
    ASSERT_TRUE(DrawnUntil([&] { return comics->state == Menu::UIComics::kPlaying; }, 80));
    Key(27);
    ASSERT_TRUE(DrawnUntil([] { return ScreenAs<Menu::UIComics>() == nullptr; }, 80));
  }
  void DoubleClick(int x, int y) {
    Move(x, y);
    Click(x, y);
    Steps(2);
    Click(x, y);
  }
};

// Not a frame is drawn: the screens move on in logic steps alone.
TEST_F(Flow, TheApplicationLoadingRunsItsStagesOnceFadedInAndFillsTheBar) {
  // No flags: the logos, skipped by keys, then the loading screen.
  Put("data/test.ini", "[main]\nGame_Random_Seed=7\n");
  StartGame();
  ASSERT_TRUE(StepUntil(
      [&] {
        if (!ScreenAs<Menu::UIGameLoading>()) Key(' ');
        return ScreenAs<Menu::UIGameLoading>() != nullptr;
      },
      400));
  auto* loading = ScreenAs<Menu::UIGameLoading>();
  // Fading in: nothing runs for the fade's 20 steps and the step of its
  // report.
  int fading = 0;
  while (loading->fadeState != Core::UIMenuWithFade::kShown && fading < 40) {
    EXPECT_EQ(loading->stepsDone, 0);
    Steps(1);
    ++fading;
  }
  EXPECT_EQ(fading, 21);
  EXPECT_EQ(loading->stepsDone, 0);
  EXPECT_EQ(GetGameInterface(), nullptr);
  UIWnd* bar = loading->FindChild("Bar");
  ASSERT_NE(bar, nullptr);
  std::vector<float> values;
  while (loading->phase == Menu::UILoadingMenu::kLoading && values.size() < 20) {
    ++steps;
    GameLogicStep();
    values.push_back(bar->GetValue());
  }
  ASSERT_EQ(values.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(values[i], i / 8.0f) << i;
  EXPECT_NE(GetGameInterface(), nullptr);
  // "PressAnyKey" shows and holds the screen until a key.
  EXPECT_FALSE(loading->FindChild("PressAnyKey")->IsHidden());
  Steps(200);
  EXPECT_EQ(loading->phase, Menu::UILoadingMenu::kWaiting);
  Key(' ');
  EXPECT_EQ(loading->phase, Menu::UILoadingMenu::kLeaving);
  // The main menu follows.
  ASSERT_TRUE(StepUntil([&] { return ScreenAs<Menu::UIMainMenu>() != nullptr; }, 40));
}

// The application loading screen as a person sees it while its bar fills
// and once it waits for a key: each window it shows lies inside the frame
// of its picture or clear of it (the bar fills inside, never on the
// frame's border), the border shows whole, and nothing covers a text or
// the bar (build/artifacts/flow_application_loading.png).
TEST_F(Flow, TheApplicationLoadingShowsItsBarInsideItsFrame) {
  using sample_start::kLoadingFrameBorder;
  Put("data/test.ini", "[main]\nGame_Random_Seed=7\n");
  KeepPicturesForReadBack();
  StartGame();
  ASSERT_TRUE(DrawnUntil(
      [&] {
        if (!ScreenAs<Menu::UIGameLoading>()) Key(' ');
        return ScreenAs<Menu::UIGameLoading>() != nullptr;
      },
      400));
  auto* loading = ScreenAs<Menu::UIGameLoading>();
  ASSERT_TRUE(DrawnUntil([&] { return loading->fadeState == Core::UIMenuWithFade::kShown; }, 40));
  const picture_checks::Box outer =
      picture_checks::BoxAt(sample_start::kLoadingFrameX, sample_start::kLoadingFrameY,
                            sample_start::kLoadingFrameW, sample_start::kLoadingFrameH);
  const picture_checks::Box inner{outer.left + kLoadingFrameBorder, outer.top + kLoadingFrameBorder,
                                  outer.right - kLoadingFrameBorder,
                                  outer.bottom - kLoadingFrameBorder};
  const auto look = [&](const char* when, const char* picture) {
    SCOPED_TRACE(when);
    const std::vector<uint32_t> frame = picture ? SaveFrame(QV_ARTIFACT_DIR, picture) : FrameNow();
    ASSERT_FALSE(frame.empty());
    int border = 0, off = 0;
    for (int y = outer.top; y < outer.bottom; ++y)
      for (int x = outer.left; x < outer.right; ++x) {
        if (x >= inner.left && x < inner.right && y >= inner.top && y < inner.bottom) continue;
        ++border;
        off += (frame[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF) !=
               (sample_start::kLoadingFrameEdge & 0xFFFFFF);
      }
    EXPECT_EQ(off, 0) << off << " of the frame's " << border << " border pixels are drawn over";
    DrawCapture capture;
    ASSERT_TRUE(window_sight::CaptureFrame(&capture));
    for (const char* name : {"Bar", "board", "PressAnyKey"}) {
      const UIWnd* window = loading->FindChild(name);
      ASSERT_NE(window, nullptr) << name;
      if (window->IsHidden()) continue;
      const CapturedPicture p =
          capture
              .Sight(
                  [&](size_t, const CapturedDraw& d) {
                    return window_sight::Within(window_sight::OwnerWindow(d), window);
                  },
                  [](size_t, const CapturedDraw&) { return false; }, 1024, 768)
              .picture;
      ASSERT_TRUE(p.Shown()) << name;
      const bool inside = p.left >= inner.left && p.right <= inner.right && p.top >= inner.top &&
                          p.bottom <= inner.bottom;
      const bool clear = p.right <= outer.left || p.left >= outer.right || p.bottom <= outer.top ||
                         p.top >= outer.bottom;
      EXPECT_TRUE(inside || clear) << name << " drawn " << p.left << "," << p.top << " to "
                                   << p.right << "," << p.bottom << " lies on the frame's border";
    }
    for (const std::string& fault : window_sight::WindowFaults(capture, *loading))
      ADD_FAILURE() << fault;
  };
  Steps(4);
  ASSERT_EQ(loading->phase, Menu::UILoadingMenu::kLoading);
  look("half-way", "flow_application_loading.png");
  ASSERT_TRUE(DrawnUntil([&] { return loading->phase == Menu::UILoadingMenu::kWaiting; }, 200));
  DrawnUntil([] { return false; }, 4);
  ASSERT_FALSE(loading->FindChild("PressAnyKey")->IsHidden());
  look("waiting for a key", nullptr);
}

TEST_F(Flow, ALevelOfNSectionsLoadsInNPlus11StepsWithItsAnimationFollowing) {
  Flags();
  StartGame();
  auto* loading = ScreenAs<Menu::UILevelLoading>();
  ASSERT_NE(loading, nullptr);
  ASSERT_TRUE(loading->HasAnimation());
  ASSERT_NE(loading->FindChild("Hint"), nullptr);
  ASSERT_TRUE(DrawnUntil([&] { return loading->fadeState == Core::UIMenuWithFade::kShown; }, 40));
  const int sections = 4;  // the sample level's map.ini
  int updates = 0;
  while (loading->phase == Menu::UILoadingMenu::kLoading && updates < 100) {
    GameLogicStep();
    ++updates;
    if (updates == 1) {
      // The first update only prepares.
      EXPECT_EQ(loading->stepTotal, sections + 11);
      EXPECT_EQ(loading->stepsDone, 0);
      EXPECT_FALSE(IsLevelRunning());
      EXPECT_EQ(loading->AnimationTime(), 0.0f);
    }
  }
  EXPECT_EQ(updates, sections + 12);
  EXPECT_TRUE(IsLevelRunning());
  EXPECT_FLOAT_EQ(loading->AnimationTime(), loading->animation->GetLength());
  ASSERT_TRUE(DrawnUntil([] { return IsLevelViewShown(); }, 40));
}

// The comics each way out shows, by level; a recording maker stands in for
// the comics screen.
std::vector<int> gComics;
bool RecordComics(int number) {
  gComics.push_back(number);
  return true;
}
// The win screens shown, as the comics are (-1 in the same list).
bool RecordWinScreen() {
  gComics.push_back(-1);
  return true;
}

TEST_F(Flow, ComicsByLevelAndTheProgressAfterAWin) {
  Flags();
  StartGame();
  SetScreenMakers({nullptr, &RecordComics, &RecordWinScreen, nullptr});
  PlayerProfile& profile = GetPlayerProfile();
  // Only the finale's comics lead to the win screen: the last level by
  // number is a level like any other.
  const struct {
    int level;
    int comics;  // -1: the win screen, -2: none
  } afterWin[] = {{9, 2}, {20, 3}, {30, 4}, {41, 5}, {50, 6}, {51, 7}, {10, -2}, {52, -2}};
  for (const auto& row : afterWin) {
    gComics.clear();
    ShowComicsAfterLevel(row.level);
    EXPECT_EQ(gComics, row.comics == -2 ? std::vector<int>{} : std::vector<int>{row.comics})
        << row.level;
    if (row.comics == -2) {
      EXPECT_NE(ScreenAs<Menu::UILevelMenu>(), nullptr);
    }
  }
  const struct {
    int level;
    int comics;
  } chosen[] = {{1, 0}, {2, 1}, {3, -1}};
  for (const auto& row : chosen) {
    gComics.clear();
    profile.Current().level = row.level;
    StartChosenLevel();
    EXPECT_EQ(gComics, row.comics < 0 ? std::vector<int>{} : std::vector<int>{row.comics})
        << row.level;
  }
  SetScreenMakers({});
  // A won level moves the profile on, unless the label is past 51.
  const struct {
    int level, label, nextLevel, nextLabel;
  } won[] = {{1, 1, 2, 2}, {45, 45, 46, 46}, {51, 51, 52, 52}, {52, 52, 52, 52}};
  for (const auto& row : won) {
    profile.Current().level = row.level;
    profile.Current().levelLabel = row.label;
    OnLevelCompleted(row.level);
    EXPECT_EQ(profile.Current().level, row.nextLevel) << row.level;
    EXPECT_EQ(profile.Current().levelLabel, row.nextLabel) << row.level;
    EXPECT_EQ(profile.Current().lw[row.level - 1], 1);
  }
}

// A level the developers open by its number is named as the map's button
// that starts it names it, story or bonus; a level no button starts keeps
// its own number.
TEST_F(Flow, ALevelOpenedByItsNumberIsNamedAsTheButtonThatStartsIt) {
  const struct {
    int level;
    bool onTheMap;
    int label;
    std::u16string title;
  } rows[] = {{sample_flow::kButtonLevels[44], true, 45, u"Level 45"},
              {sample_flow::kButtonLevels[45], true, 46, u"Bonus level 1"},
              {3, false, 3, u"Level 3"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    if (!row.onTheMap) Put("data/menu/UILevelMenu.ini", "[lvl1]\nl=1\n[lvl2]\nl=2\n");
    Put("data/test.ini",
        "[main]\nGame_No_Menu=1\nGame_Test_Level=" + std::to_string(row.level) + "\n");
    ClearIniCache();
    StartGame();
    auto* loading = ScreenAs<Menu::UILevelLoading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->level, row.level);
    EXPECT_EQ(loading->label, row.label);
    const std::u16string caption = loading->FindChild("Level")->Text();
    EXPECT_TRUE(caption.size() > row.title.size() &&
                caption.compare(caption.size() - row.title.size(), row.title.size(), row.title) ==
                    0)
        << std::string(caption.begin(), caption.end());
    StopGame();
  }
}

class LevelMenu : public Flow {
 protected:
  void SetUp() override {
    Flow::SetUp();
    Flags();
    StartGame();
    CloseLevel();
  }
  Menu::UILevelMenu* Open() {
    ShowLevelMenu();
    auto* menu = ScreenAs<Menu::UILevelMenu>();
    EXPECT_NE(menu, nullptr);
    EXPECT_TRUE(DrawnUntil([&] { return menu->fadeState == Core::UIMenuWithFade::kShown; }, 40));
    return menu;
  }
  PlayerProfile& Profile() { return GetPlayerProfile(); }
};

// The sample's map as a fresh player first sees it: the first button and
// the two free bonus levels open, every other story and bonus button
// locked. The buttons hold every level once: levels 1 and 2 (whose comics
// come when they are chosen) on the first two, the levels that close a
// chapter (their comics follow them) on story buttons in the story's order,
// the finale on the last story button.
TEST_F(LevelMenu, AFreshPlayerFindsTheFirstLevelAndTheFreeBonusLevelsOpen) {
  Menu::UILevelMenu* menu = Open();
  std::vector<int> buttonsOf(kLevelCount + 1, 0);
  for (int label = 1; label <= kLevelCount; ++label) {
    SCOPED_TRACE(label);
    Menu::UILevelMenuButton* button = menu->FindButton(label);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Locked(), label != 1 && label != 51 && label != 52);
    ASSERT_TRUE(IsLevelNumber(button->level));
    EXPECT_EQ(buttonsOf[button->level], 0) << "level " << button->level << " twice";
    buttonsOf[button->level] = label;
  }
  EXPECT_EQ(menu->Selected(), menu->FindButton(1));
  EXPECT_EQ(buttonsOf[1], 1);
  EXPECT_EQ(buttonsOf[2], 2);
  int previous = 0;
  for (int level : {9, 20, 30, 41, 50, 51}) {
    EXPECT_GT(buttonsOf[level], previous) << "level " << level;
    EXPECT_LE(buttonsOf[level], 45) << "level " << level;
    previous = buttonsOf[level];
  }
  EXPECT_EQ(buttonsOf[51], 45);
}

TEST_F(LevelMenu, ButtonsOpenByProgressAndStarsAndTheMarkerIsSelectedAndCentred) {
  Profile().Current().levelMax = 10;
  Profile().Current().levelLabel = 7;
  for (int level = 1; level <= 20; ++level) Profile().Current().lp[level - 1] = 3;  // 60 stars
  SetGlobalMapStarTotal(60);
  Menu::UILevelMenu* menu = Open();
  for (int label : {1, 10}) EXPECT_FALSE(menu->FindButton(label)->Locked()) << label;
  for (int label : {11, 45, 48, 49, 50}) EXPECT_TRUE(menu->FindButton(label)->Locked()) << label;
  for (int label : {46, 47, 51, 52}) EXPECT_FALSE(menu->FindButton(label)->Locked()) << label;
  ASSERT_EQ(menu->Selected(), menu->FindButton(7));
  const UIWnd* selected = menu->Selected();
  EXPECT_EQ(selected->x + selected->xs / 2, 512);
  EXPECT_EQ(menu->FindChild("StarNum")->Text(), u"60/150");
  EXPECT_EQ(menu->unlockPhase, Menu::UILevelMenu::kNoUnlock);
  // Every level with the developers' flag.
  Put("data/test.ini", "[main]\nGame_Open_All_Levels=1\n");
  LoadDeveloperFlags();
  menu = Open();
  for (int label : {11, 45, 50}) EXPECT_FALSE(menu->FindButton(label)->Locked()) << label;
}

// The level's number reads on its button in every look the map gives it:
// won and open, selected, hovered and locked (measured on the drawn frame
// against the button's face under the number).
TEST_F(LevelMenu, EveryButtonsNumberReadsInEveryLook) {
  // The frames are read back: the game starts again keeping them.
  StopGame();
  KeepPicturesForReadBack();
  StartGame();
  CloseLevel();
  int32_t width = 0, height = 0;
  grGetClientSize(&width, &height);
  if (width != 1024 || height != 768) GTEST_SKIP() << "the display scales windows";
  Profile().Current().levelMax = 3;
  Profile().Current().levelLabel = 2;
  Profile().Current().lp[0] = 3;
  Menu::UILevelMenu* menu = Open();
  Menu::UILevelMenuButton* hovered = menu->FindButton(3);
  Move(hovered->x + hovered->xs / 2, hovered->y + hovered->ys / 2);
  Steps(20);
  ASSERT_EQ(menu->Selected(), menu->FindButton(2));
  ASSERT_TRUE(menu->FindButton(4)->Locked());
  ASSERT_EQ(hovered->FindChild("Button")->state, kWndStateActive);
  const int looks[] = {1, 2, 3, 4};
  std::vector<uint32_t> with, again, without;
  const auto frame = [&](std::vector<uint32_t>* pixels) {
    GameRender();
    ASSERT_TRUE(grDevice()->ReadBackBuffer(pixels, &width, &height));
  };
  frame(&with);
  frame(&again);
  for (int label : looks) menu->FindButton(label)->FindChild("Level")->SetText(u"");
  frame(&without);
  for (int label : looks) {
    const Menu::UILevelMenuButton* button = menu->FindButton(label);
    const text_contrast::Reading reading = text_contrast::Measure(
        with, again, without, width, {button->x, button->y, button->xs, button->ys});
    EXPECT_GT(reading.glyphPixels, 10) << "button " << label;
    EXPECT_GE(reading.ratio, 4.5) << "button " << label << " reads at " << reading.ratio;
  }
}

TEST_F(LevelMenu, The30thStarUnlocksTheFirstBonusLevelOnce) {
  for (int level = 1; level <= 9; ++level) Profile().Current().lp[level - 1] = 3;  // 27
  Profile().Current().levelMax = 10;
  Open();
  EXPECT_EQ(GetGlobalMapStarTotal(), 27);
  Profile().Current().lp[9] = 3;  // 30
  Menu::UILevelMenu* menu = Open();
  ASSERT_EQ(menu->unlockPhase, Menu::UILevelMenu::kScrolling);
  ASSERT_EQ(menu->unlocking, menu->FindButton(46));
  // Input waits for the sequence; the map scrolls to the button, the effect
  // flies, the button opens.
  ASSERT_TRUE(StepUntil([&] { return menu->unlockPhase == Menu::UILevelMenu::kNoUnlock; }, 400));
  EXPECT_FALSE(menu->FindButton(46)->Locked());
  menu = Open();
  EXPECT_EQ(menu->unlockPhase, Menu::UILevelMenu::kNoUnlock);
}

// Once the unlock is over its glow rests on the new button: when the map
// scrolls under the pointer at the edge, the glow is drawn round the
// button's new place and no longer where the button stood
// (build/artifacts/flow_unlock_glow.png).
TEST_F(LevelMenu, TheUnlockGlowStaysOnItsButtonAsTheMapScrolls) {
  StopGame();
  KeepPicturesForReadBack();
  StartGame();
  CloseLevel();
  for (int level = 1; level <= 9; ++level) Profile().Current().lp[level - 1] = 3;  // 27
  Profile().Current().levelMax = 10;
  Open();
  Profile().Current().lp[9] = 3;  // 30
  Menu::UILevelMenu* menu = Open();
  ASSERT_EQ(menu->unlockPhase, Menu::UILevelMenu::kScrolling);
  ASSERT_TRUE(DrawnUntil([&] { return menu->unlockPhase == Menu::UILevelMenu::kNoUnlock; }, 400));
  const UIWnd* button = menu->FindButton(46);
  const IntPair before{button->x + button->xs / 2, button->y + button->ys / 2};
  Move(20, 400);
  DrawnUntil([] { return false; }, 10);
  // The pointer back in the middle, the sparks strewn along the way die out.
  Move(512, 400);
  DrawnUntil([] { return false; }, 80);
  const IntPair after{button->x + button->xs / 2, button->y + button->ys / 2};
  ASSERT_GT(std::abs(after.x - before.x), 60);
  ASSERT_NE(menu->unlockEffect, nullptr);
  EXPECT_NEAR(menu->unlockEffect->GetPosition().x, after.x, 1.0f);
  EXPECT_NEAR(menu->unlockEffect->GetPosition().y, after.y, 1.0f);
  // The glow is what the frame loses without the effect.
  const std::vector<uint32_t> glow = SaveFrame(QV_ARTIFACT_DIR, "flow_unlock_glow.png");
  ASSERT_FALSE(glow.empty());
  menu->unlockEffect.reset();
  const std::vector<uint32_t> none = FrameNow();
  EXPECT_TRUE(picture_checks::Changed(none, glow, 1024,
                                      picture_checks::Around(after.x, after.y, 20), 0.05));
  EXPECT_TRUE(picture_checks::Unchanged(none, glow, 1024,
                                        picture_checks::Around(before.x, before.y, 20), 0.0));
}

TEST_F(LevelMenu, TwoClicksWithin300MsStartTheLevelLaterOnlyReselect) {
  Profile().Current().levelMax = 3;
  Profile().Current().levelLabel = 3;
  Menu::UILevelMenu* menu = Open();
  Menu::UILevelMenuButton* three = menu->FindButton(3);
  Menu::UILevelMenuButton* two = menu->FindButton(2);
  const int cx2 = two->x + two->xs / 2, cy2 = two->y + two->ys / 2;
  Move(cx2, cy2);
  Click(cx2, cy2);
  EXPECT_EQ(menu->Selected(), two);
  EXPECT_NE(menu->Selected(), three);
  Steps(13);  // 325 ms
  Click(cx2, cy2);
  EXPECT_EQ(menu->levelChosen, 0);
  Steps(4);
  Click(cx2, cy2);
  EXPECT_EQ(menu->levelChosen, 1);
  EXPECT_EQ(Profile().Current().level, 2);
  EXPECT_EQ(Profile().Current().levelLabel, 2);
}

// The engine's main loop at a frame pace, as a person's clicks reach it:
// each pass hands the game, through the window procedure, the messages that
// came before it, each with the time the system took it, then runs the
// game's frame (its logic steps and one drawing). Times in ms from now; it
// ends with the pass that reads the last message, before its frame.
struct TimedMessage {
  int atMs;
  uint32_t message;
  uint64_t wParam;
  int64_t lParam;
};
void RunLoop(const std::vector<TimedMessage>& input, int frameMs) {
  gApp().loopStarted = true;
  const uint64_t start = entry_test::gNowMs;
  size_t next = 0;
  for (int now = frameMs; next < input.size(); now += frameMs) {
    for (; next < input.size() && input[next].atMs <= now; ++next) {
      const TimedMessage& m = input[next];
      appWndProcAt(start + static_cast<uint64_t>(m.atMs), m.message, m.wParam, m.lParam);
    }
    if (next == input.size()) return;
    entry_test::gNowMs = start + static_cast<uint64_t>(now);
    GameFrame();
  }
}

// A double click on map button 4, its clicks 150 ms apart (the pointer's
// move comes with the first press), starts the level at every frame pace:
// at a few frames a second a frame's logic steps, longer than the double
// click, fall between its two clicks. Two clicks 400 ms apart that one
// slow frame's pass reads together only select the button.
TEST_F(LevelMenu, ADoubleClickStartsTheLevelAtEveryFramePace) {
  Profile().Current().levelMax = 4;
  for (const int frameMs : {16, 400, 1000}) {
    for (const int apartMs : {150, 400}) {
      SCOPED_TRACE(std::to_string(apartMs) + " ms apart, a frame every " + std::to_string(frameMs) +
                   " ms");
      Profile().Current().levelLabel = 3;
      Menu::UILevelMenu* menu = Open();
      Menu::UILevelMenuButton* four = menu->FindButton(4);
      ASSERT_FALSE(four->Locked());
      const int64_t at = platform::PackPoint(four->x + four->xs / 2, four->y + four->ys / 2);
      // The first click ends just before a pass; 150 ms apart, the second
      // comes in a later one; 400 ms apart, a one-second frame reads both.
      const int pass = (1000 + frameMs - 1) / frameMs * frameMs;
      const int first = apartMs == 150 ? pass - 40 : pass - 500;
      const int second = first + apartMs;
      RunLoop({{first, platform::kWmMouseMove, 0, at},
               {first, platform::kWmLButtonDown, platform::kMkLButton, at},
               {first + 20, platform::kWmLButtonUp, 0, at},
               {second, platform::kWmLButtonDown, platform::kMkLButton, at},
               {second + 20, platform::kWmLButtonUp, 0, at}},
              frameMs);
      EXPECT_EQ(menu->Selected(), four);
      EXPECT_EQ(menu->levelChosen, apartMs == 150 ? 1 : 0);
    }
  }
}

TEST_F(LevelMenu, ThePointerAtAnEdgeScrollsAndThePanelStaysOnScreen) {
  Profile().Current().levelMax = 45;
  Profile().Current().levelLabel = 1;
  Menu::UILevelMenu* menu = Open();
  UIWnd* back = menu->FindChild("ScrollFrame")->FindChild("Back");
  EXPECT_EQ(back->x, 0);
  Move(1004, 400);
  Steps(1);
  EXPECT_EQ(back->x, -15);  // (974 - 1004) / 2
  Move(40, 400);
  Steps(1);
  EXPECT_EQ(back->x, -10);
  Move(512, 400);
  // The panel over the first button, near the top left: below it, kept in.
  Menu::UILevelMenuButton* one = menu->FindButton(1);
  Move(one->x + one->xs / 2, one->y + one->ys / 2);
  ASSERT_FALSE(menu->info->IsHidden());
  EXPECT_GE(menu->info->x, 20);
  EXPECT_GT(menu->info->y, one->y);
  EXPECT_LE(menu->info->x + menu->info->xs, 1004);
}

// A press between the map's buttons or on one of its arrows is nothing
// wrong: the terminal, which shows only problems, stays quiet, and the log
// notes the click.
TEST_F(LevelMenu, ClicksBetweenTheButtonsAndOnTheArrowsLeaveTheTerminalQuiet) {
  Profile().Current().levelMax = 45;
  Profile().Current().levelLabel = 5;  // the map rests with both arrows in
  Menu::UILevelMenu* menu = Open();
  Move(512, 400);
  DrawnUntil([] { return false; }, 14);
  std::vector<IntPair> points;
  for (const char* name : {"LeftArrow", "RightArrow"}) {
    const UIWnd* arrow = menu->FindChild(name);
    ASSERT_NE(arrow, nullptr);
    points.push_back({arrow->x + arrow->xs / 2, arrow->y + arrow->ys / 2});
  }
  // Between the first two rows of buttons.
  points.push_back({400, 215});
  for (int label = 1; label <= kLevelCount; ++label)
    ASSERT_FALSE(menu->FindButton(label)->HitTest(400, 215)) << label;
  LogClose();
  const std::string logPath = platform::NativePath(GetTempFolder() + "/gerr.log");
  fs::remove(logPath);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  for (const IntPair& at : points) {
    Move(at.x, at.y);
    Click(at.x, at.y);
    Steps(1);
  }
  const std::string terminal =
      ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(terminal, "");
  EXPECT_EQ(menu->Selected(), menu->FindButton(5));
  LogClose();
  const std::string log = testing_support::ReadFile(logPath);
  for (const char* name : {"LeftArrow", "RightArrow", "Back"})
    EXPECT_NE(log.find(std::string("Level menu: click of \"") + name + "\""), std::string::npos)
        << name << " in:\n"
        << log;
}

// The sample's road: comics 0 skipped, level 1, won, its statistics
// confirmed, the level menu with level 2 open and level 1's stars, a double
// click into level 2 behind comics 1.
TEST_F(Flow, FromTheFirstLevelThroughTheLevelMenuIntoTheSecond) {
  Put("data/test.ini", "[main]\nGame_No_Menu=1\nGame_Random_Seed=7\n");
  KeepPicturesForReadBack();
  StartGame();
  PassComics(0);
  auto* loading = ScreenAs<Menu::UILevelLoading>();
  ASSERT_NE(loading, nullptr) << (Screen() ? typeid(*Screen()).name() : "none") << " "
                              << GetPlayerProfile().Current().level << " "
                              << GetPlayerProfile().Current().lft[0];
  EXPECT_EQ(loading->level, 1);
  // The loading bar grows between two moments of the loading.
  ASSERT_TRUE(DrawnUntil([&] { return loading->stepsDone >= 2; }, 60));
  const std::vector<uint32_t> early = FrameNow();
  ASSERT_TRUE(DrawnUntil([&] { return loading->stepsDone >= 8; }, 60));
  const std::vector<uint32_t> later = SaveFrame(QV_ARTIFACT_DIR, "flow_level_loading.png");
  EXPECT_TRUE(picture_checks::Changed(early, later, 1024, {0, 0, 1024, 768}, 0.001));
  ASSERT_TRUE(DrawnUntil([] { return IsLevelViewShown(); }, 100));
  // The farm built, the mine repaired: won.
  Watch({30});
  UntilReady();
  Click(sample_level::kFarmX, sample_level::kFarmY);
  ASSERT_TRUE(StepUntil([&] { return journal.Count(30) > 0; }, 2000));
  Click(sample_level::kMineX, sample_level::kMineY);
  ASSERT_TRUE(StepUntil([&] { return Hud()->resultShown != 0; }, 4000));
  auto* statistics = dynamic_cast<Interface::UILevelStatistics*>(Hud()->FindChild("Statistics"));
  ASSERT_NE(statistics, nullptr);
  ASSERT_TRUE(
      StepUntil([&] { return statistics->state == Interface::UILevelStatistics::kCounted; }, 4000));
  Move(sample_result::kOkX + 80, sample_result::kOkY + 22);
  Click(sample_result::kOkX + 80, sample_result::kOkY + 22);
  ASSERT_TRUE(StepUntil([&] { return ScreenAs<Menu::UILevelMenu>() != nullptr; }, 10));
  auto* menu = ScreenAs<Menu::UILevelMenu>();
  ASSERT_TRUE(DrawnUntil([&] { return menu->fadeState == Core::UIMenuWithFade::kShown; }, 40));
  // Level 1 won: the next story button opens, nothing of the story beyond
  // it, no gate is met.
  for (int label = 2; label <= kLevelCount; ++label)
    EXPECT_EQ(menu->FindButton(label)->Locked(), label != 2 && label != 51 && label != 52) << label;
  EXPECT_EQ(menu->FindButton(1)->stars, GetPlayerProfile().Current().lp[0]);
  EXPECT_GT(menu->FindButton(1)->stars, 0);
  EXPECT_EQ(menu->Selected(), menu->FindButton(2));
  Menu::UILevelMenuButton* two = menu->FindButton(2);
  const int cx = two->x + two->xs / 2, cy = two->y + two->ys / 2;
  Move(cx, cy);
  Steps(2);
  // Level 2's button, chosen, is drawn with its picture.
  const std::vector<uint32_t> map = SaveFrame(QV_ARTIFACT_DIR, "flow_level_menu.png");
  ASSERT_FALSE(map.empty());
  EXPECT_TRUE(picture_checks::Varied(map, 1024,
                                     picture_checks::BoxAt(two->x, two->y, two->xs, two->ys), 4));
  DoubleClick(cx, cy);
  EXPECT_EQ(menu->levelChosen, 1);
  ASSERT_TRUE(DrawnUntil([] { return ScreenAs<Menu::UIComics>() != nullptr; }, 80));
  PassComics(1);
  ASSERT_TRUE(DrawnUntil([] { return IsLevelViewShown(); }, 200));
  EXPECT_EQ(Game::GetLevelModel()->level, 2);
}

}  // namespace
