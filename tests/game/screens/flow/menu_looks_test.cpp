// What a person sees of the global map and the mode choice, read on the
// finished frame: the star counter at its scale, the panel a bonus button
// shows (a locked one too) and its stars row, the arrows clear of the
// buttons where the map rests, and the mode choice's names and lines
// starting at one edge. Pictures are left in build/artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/draw/draw_capture.h"
#include "engine/ui/ui_root.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/level_menu.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/players_menu.h"
#include "game/screens/flow/screen_access.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/dialog.h"
#include "game/screens/hud/hud_fixture.h"
#include "sample_flow_files.h"
#include "sample_menu_files.h"
#include "support/picture_checks.h"
#include "support/text_contrast.h"
#include "window_sight.h"

namespace {

using flow_test::ScreenAs;
using picture_checks::Box;
using picture_checks::BoxAt;

Box BoxOf(const UIWnd* window) {
  return BoxAt(window->x, window->y, window->xs, window->ys);
}

Box Union(const Box& a, const Box& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The drawn screens, every frame kept for reading back.
class Looks : public hud_test::HudLevel {
 protected:
  void SetUp() override {
    HudLevel::SetUp();
    Flags();
    KeepPicturesForReadBack();
    StartGame();
    CloseLevel();
  }
  Menu::UILevelMenu* OpenMap() {
    ShowLevelMenu();
    auto* map = ScreenAs<Menu::UILevelMenu>();
    EXPECT_NE(map, nullptr);
    if (map) {
      EXPECT_TRUE(DrawnUntil([&] { return map->fadeState == Core::UIMenuWithFade::kShown; }, 40));
    }
    return map;
  }
  // Every level's best stars: three for the first `threes`, none after.
  static void StarsOnLevels(int threes) {
    ModeProgress& mode = GetPlayerProfile().Current();
    for (int level = 1; level <= kLevelCount; ++level) mode.lp[level - 1] = level <= threes ? 3 : 0;
    SetGlobalMapStarTotal(GetPlayerProfile().GetTotalStars());
  }
  // What is wrong with what a person sees of the screen's buttons and texts
  // on the frame the pass draws now (window_sight.h).
  static std::vector<std::string> WindowFaults(const UIWnd& screen,
                                               const std::vector<const UIWnd*>& ignored = {},
                                               const window_sight::Namer& named = {}) {
    DrawCapture capture;
    EXPECT_TRUE(window_sight::CaptureFrame(&capture));
    return window_sight::WindowFaults(capture, screen, ignored, named);
  }
  // Whether the frame shows a text where the window stands: the frame with
  // it against the frame with its text taken away (the text given back).
  static bool TextShows(UIWnd* window, const std::vector<uint32_t>& with) {
    const std::u16string text = window->Text();
    window->SetText(u"");
    const std::vector<uint32_t> without = FrameNow();
    window->SetText(text.c_str());
    const std::vector<uint32_t> again = FrameNow();
    const text_contrast::Reading reading = text_contrast::Measure(
        with, again, without, 1024, {window->x, window->y, window->xs, window->ys});
    return reading.glyphPixels > 10;
  }
};

// The counter over the map reads the stars against the bar's scale and
// never past it: with every level at three stars, more than the scale, the
// counter and its bar look as they do at the scale itself, and a star less
// reads otherwise (build/artifacts/flow_star_counter_full.png).
TEST_F(Looks, TheStarCounterNeverReadsPastItsScale) {
  GetPlayerProfile().Current().levelMax = 45;
  GetPlayerProfile().Current().levelLabel = 1;
  const auto counter = [&](int threes, int extra, const char* picture) {
    StarsOnLevels(threes);
    GetPlayerProfile().Current().lp[kLevelCount - 1] += extra;
    SetGlobalMapStarTotal(GetPlayerProfile().GetTotalStars());
    OpenMap();
    DrawnUntil([] { return false; }, 4);
    return picture ? SaveFrame(QV_ARTIFACT_DIR, picture) : FrameNow();
  };
  const std::vector<uint32_t> full = counter(kLevelCount, 0, "flow_star_counter_full.png");
  auto* map = ScreenAs<Menu::UILevelMenu>();
  ASSERT_NE(map, nullptr);
  ASSERT_GT(map->buttonStarTotal, Menu::kStarBarScale);
  const Box counterBox = Union(BoxOf(map->FindChild("StarNum")), BoxOf(map->FindChild("StarBar")));
  const Box textBox = BoxOf(map->FindChild("StarNum"));
  ASSERT_EQ(Menu::kStarBarScale % 3, 0);
  const std::vector<uint32_t> atScale = counter(Menu::kStarBarScale / 3, 0, nullptr);
  const std::vector<uint32_t> starLess = counter(Menu::kStarBarScale / 3 - 1, 2, nullptr);
  ASSERT_FALSE(full.empty());
  EXPECT_TRUE(picture_checks::Unchanged(atScale, full, 1024, counterBox));
  EXPECT_TRUE(picture_checks::Changed(atScale, starLess, 1024, textBox, 0.005));
}

// A button's panel, as the pointer rests on it: an open one's, and a
// locked bonus button's behind its gate, which shows its lock, tells the
// stars it needs and takes no click; a bonus button behind no gate has no stars row to
// show; a locked story button shows none. A click on an open button
// selects it, also where its panel, above it, overlaps it
// (build/artifacts/flow_locked_bonus_panel.png).
TEST_F(Looks, ABonusButtonsPanelTellsItsGateLockedOrOpen) {
  StarsOnLevels(4);  // 12 stars
  GetPlayerProfile().Current().levelMax = 12;
  GetPlayerProfile().Current().levelLabel = 3;
  Menu::UILevelMenu* map = OpenMap();
  ASSERT_NE(map, nullptr);
  const struct {
    int label;
    bool locked, panel;
    std::u16string stars;  // empty: no stars row
    const char* picture;
  } rows[] = {{46, true, true, u"12/30", "flow_locked_bonus_panel.png"},
              {51, false, true, u"", nullptr},
              {12, false, true, u"", nullptr},
              {13, true, false, u"", nullptr}};
  for (const auto& row : rows) {
    SCOPED_TRACE("button " + std::to_string(row.label));
    Menu::UILevelMenuButton* button = map->FindButton(row.label);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->Locked(), row.locked);
    // The map scrolled by the pointer at its edge until the button shows.
    const auto centreX = [&] { return button->x + button->xs / 2; };
    ASSERT_TRUE(DrawnUntil(
        [&] {
          const bool inView = centreX() >= 160 && centreX() <= 900;
          Move(inView ? 512 : centreX() < 160 ? 2 : 1021, 740);
          return inView;
        },
        400));
    DrawnUntil([] { return false; }, 25);
    ASSERT_TRUE(map->info->IsHidden());
    const std::vector<uint32_t> away = FrameNow();
    // A locked bonus button shows its lock; no other button shows one.
    int lock = 0;
    for (int y = std::max<int>(button->y, 0); y < std::min(button->y + button->ys, 768); ++y)
      for (int x = std::max<int>(button->x, 0); x < std::min(button->x + button->xs, 1024); ++x)
        lock += (away[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF) ==
                (sample_flow::kLockColour & 0xFFFFFF);
    if (row.locked && row.label >= 46) {
      EXPECT_GT(lock, 150) << "no lock on the locked button";
    } else {
      EXPECT_EQ(lock, 0);
    }
    const int cx = centreX(), cy = button->y + button->ys / 2;
    Move(cx, cy);
    DrawnUntil([] { return false; }, 25);
    ASSERT_EQ(!map->info->IsHidden(), row.panel);
    const std::vector<uint32_t> over =
        row.picture ? SaveFrame(QV_ARTIFACT_DIR, row.picture) : FrameNow();
    if (row.panel) {
      EXPECT_TRUE(picture_checks::Changed(away, over, 1024, BoxOf(map->info), 0.5));
      UIWnd* stars = map->info->FindChild("StarsNum");
      UIWnd* label = map->info->FindChild("Stars");
      if (row.stars.empty()) {
        EXPECT_FALSE(TextShows(stars, over))
            << "reads " << std::string(stars->Text().begin(), stars->Text().end());
        EXPECT_FALSE(TextShows(label, over));
      } else {
        EXPECT_EQ(stars->Text(), row.stars);
        EXPECT_TRUE(TextShows(stars, over));
        EXPECT_TRUE(TextShows(label, over));
      }
    } else {
      EXPECT_TRUE(picture_checks::Unchanged(
          away, over, 1024, BoxAt(button->x - 120, button->y - 120, button->xs + 240, 300), 0.01));
    }
    // A locked button takes no click and no hover look.
    Menu::UILevelMenuButton* selected = map->Selected();
    Click(cx, cy);
    Steps(1);
    EXPECT_EQ(map->Selected() == button, !row.locked);
    if (row.locked) {
      EXPECT_EQ(map->Selected(), selected);
      EXPECT_EQ(button->FindChild("Button")->state, kWndStateIgnore);
    }
    Move(512, 740);
    Steps(30);
  }
}

// The global map as a person sees it wherever it rests (on the chosen
// button, or at either end), at four moments of its arrows' bobbing, and
// while it scrolls from one end to the other and back: nothing covers a
// button or a text of it (the arrows lie over no button), none lies partly
// on another part of it, and a press anywhere on a button's picture
// reaches it; the panel that answers the pointer resting on a button
// aside (build/artifacts/flow_map_right_end.png, flow_map_at_rest.png).
TEST_F(Looks, NothingOnTheMapCoversAButtonAtRestOrWhileItScrolls) {
  GetPlayerProfile().Current().levelMax = 45;
  StarsOnLevels(45);
  Menu::UILevelMenu* map = nullptr;
  // A level button's parts by its number.
  const auto named = [](const UIWnd& window) {
    for (const UIWnd* at = &window; at; at = at->listener)
      if (const auto* button = dynamic_cast<const Menu::UILevelMenuButton*>(at))
        return "level button " + std::to_string(button->label) +
               (at == &window ? std::string() : "'s " + window.GetName());
    return std::string();
  };
  const auto look = [&](const std::string& when) {
    const auto t0 = std::chrono::steady_clock::now();
    struct T {
      std::chrono::steady_clock::time_point t0;
      ~T() {
        std::fprintf(stderr, "look %lld ms\n",
                     (long long)std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - t0)
                         .count());
      }
    } timer{t0};
    for (const std::string& fault : WindowFaults(*map, {map->info}, named))
      ADD_FAILURE() << when << ": " << fault;
  };
  // The map opened on each button of the first row rests at each place it
  // may rest at (the first three at its left end): the columns of every row
  // stand where the first row's do.
  for (int label = 3; label <= 9; ++label) {
    GetPlayerProfile().Current().levelLabel = label;
    map = OpenMap();
    ASSERT_NE(map, nullptr);
    Move(512, 740);
    // Slid in, then at either end of the arrows' bobbing: out, and in.
    DrawnUntil([] { return false; }, 14);
    ASSERT_EQ(map->Selected(), map->FindButton(label));
    const Menu::UILevelMenu::Arrow& arrow = map->left.state == 2 ? map->left : map->right;
    ASSERT_EQ(arrow.state, 2);
    if (label == 5) SaveFrame(QV_ARTIFACT_DIR, "flow_map_at_rest.png");
    for (const float side : {-1.0f, 1.0f}) {
      ASSERT_TRUE(DrawnUntil([&] { return std::sin(arrow.value) * side > 0.95f; }, 100));
      look("resting on button " + std::to_string(label) + ", the arrows bobbed " +
           (side < 0 ? "out" : "in"));
    }
  }
  UIWnd* back = map->FindChild("ScrollFrame")->FindChild("Back");
  ASSERT_NE(back, nullptr);
  for (const int edgeX : {1021, 2}) {
    const bool right = edgeX > 512;
    const int end = right ? 1024 - back->xs : 0;
    Move(edgeX, 740);
    // Three steps scroll the map by less than a button and an arrow.
    for (int step = 0; back->x != end && step < 200; step += 3) {
      look(std::string("scrolling to the ") + (right ? "right" : "left") + " end, the map at x " +
           std::to_string(back->x));
      Steps(3);
    }
    ASSERT_EQ(back->x, end);
    Move(512, 740);
    Steps(14);
    if (right) SaveFrame(QV_ARTIFACT_DIR, "flow_map_right_end.png");
    look(std::string("at the ") + (right ? "right" : "left") + " end");
  }
}

// The mode choice's names and the lines under them start at one edge,
// beside the switches (build/artifacts/menu_mode_choice_rows.png).
TEST_F(Looks, TheModeChoicesNamesAndLinesStartAtOneEdge) {
  ShowMainMenu();
  auto* menu = ScreenAs<Menu::UIMainMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(DrawnUntil([&] { return menu->fadeState == Core::UIMenuWithFade::kShown; }, 40));
  const int mx = sample_menu::kModeX + sample_menu::kButtonW / 2;
  const int my = sample_menu::kModeY + sample_menu::kButtonH / 2;
  Move(mx, my);
  Click(mx, my);
  auto* dialog = dynamic_cast<Menu::UIDialog*>(menu->Dialog());
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(DrawnUntil([&] { return dialog->state == Menu::UIDialog::kOpen; }, 40));
  Move(100, 700);
  DrawnUntil([] { return false; }, 4);
  const std::vector<uint32_t> with = SaveFrame(QV_ARTIFACT_DIR, "menu_mode_choice_rows.png");
  ASSERT_FALSE(with.empty());
  const std::vector<uint32_t> again = FrameNow();
  std::vector<int> lefts;
  for (const char* mode : {"Normal", "Multiclick", "NoTime"}) {
    const UIWnd* toggle = dialog->FindChild(mode);
    ASSERT_NE(toggle, nullptr);
    for (const char* suffix : {"Str", "Description"}) {
      UIWnd* text = dialog->FindChild((std::string(mode) + suffix).c_str());
      ASSERT_NE(text, nullptr) << mode << suffix;
      const std::u16string words = text->Text();
      text->SetText(u"");
      const std::vector<uint32_t> without = FrameNow();
      text->SetText(words.c_str());
      // The leftmost pixel its glyphs change.
      int left = 1024;
      for (int y = std::max<int>(text->y, 0); y < std::min(text->y + text->ys, 768); ++y)
        for (int x = 0; x < 1024; ++x) {
          const size_t at = static_cast<size_t>(y) * 1024 + x;
          if ((with[at] & 0xFFFFFF) == (again[at] & 0xFFFFFF) &&
              (with[at] & 0xFFFFFF) != (without[at] & 0xFFFFFF))
            left = std::min(left, x);
        }
      ASSERT_LT(left, 1024) << mode << suffix << " shows nothing";
      EXPECT_GE(left, toggle->x + toggle->xs) << mode << suffix << " starts over its switch";
      lefts.push_back(left);
    }
  }
  const auto [low, high] = std::minmax_element(lefts.begin(), lefts.end());
  EXPECT_LE(*high - *low, 2) << "the names and lines start between x " << *low << " and " << *high;
}

// The main menu at rest and every dialog it opens, each as a person sees it
// once open: nothing covers a button or a text of it, none lies partly on
// another part of it, and a press anywhere on a button's picture reaches
// it (build/artifacts/menu_player_list.png).
TEST_F(Looks, NoWindowOfTheMainMenuOrItsDialogsCoversAButtonOrAText) {
  // The chosen mode's line shows under the player's name.
  GetPlayerProfile().isChooseMode = true;
  ShowMainMenu();
  auto* menu = ScreenAs<Menu::UIMainMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(DrawnUntil([&] { return menu->fadeState == Core::UIMenuWithFade::kShown; }, 40));
  Move(1000, 10);
  DrawnUntil([] { return false; }, 10);
  ASSERT_FALSE(menu->FindChild("PlayerMode")->IsHidden());
  SaveFrame(QV_ARTIFACT_DIR, "menu_main.png");
  for (const std::string& fault : WindowFaults(*menu)) ADD_FAILURE() << "the main menu: " << fault;
  const auto centre = [&](int x, int y, int w, int h) {
    Move(x + w / 2, y + h / 2);
    Click(x + w / 2, y + h / 2);
  };
  using sample_menu::kButtonH;
  using sample_menu::kButtonW;
  const struct {
    const char* what;
    std::function<void()> open;
    const char* closer;
    const char* picture;
  } dialogs[] = {
      {"the player list",
       [&] {
         centre(sample_menu::kNameX, sample_menu::kNameY, sample_menu::kNameW, sample_menu::kNameH);
       },
       "Cancel", "menu_player_list.png"},
      {"the mode choice",
       [&] { centre(sample_menu::kModeX, sample_menu::kModeY, kButtonW, kButtonH); }, "ModeCancel",
       nullptr},
      {"the options",
       [&] { centre(sample_menu::kMenuDialogX, sample_menu::kOptionsY, kButtonW, kButtonH); },
       "OptionsCancel", nullptr},
      {"the high scores",
       [&] { centre(sample_menu::kMenuDialogX, sample_menu::kScoresY, kButtonW, kButtonH); },
       "ScoresOk", nullptr},
      {"the achievements",
       [&] { centre(sample_menu::kMenuDialogX, sample_menu::kAchievementsY, kButtonW, kButtonH); },
       "AchClose", nullptr},
      {"the exit question",
       [&] { centre(sample_menu::kExitX, sample_menu::kExitY, kButtonW, kButtonH); }, "DialogNo",
       nullptr},
  };
  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog.what);
    dialog.open();
    auto* open = dynamic_cast<Menu::UIDialog*>(menu->Dialog());
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(DrawnUntil([&] { return open->state == Menu::UIDialog::kOpen; }, 40));
    Move(1000, 10);
    DrawnUntil([] { return false; }, 10);
    if (dialog.picture) SaveFrame(QV_ARTIFACT_DIR, dialog.picture);
    for (const std::string& fault : WindowFaults(*open))
      ADD_FAILURE() << dialog.what << ": " << fault;
    // The player list's name entry, over the list.
    if (auto* list = dynamic_cast<Menu::UIPlayersMenu*>(open)) {
      const UIWnd* create = list->FindChild("Create");
      ASSERT_NE(create, nullptr);
      centre(create->x, create->y, create->xs, create->ys);
      auto* entry = dynamic_cast<Menu::UIDialog*>(list->SubDialog());
      ASSERT_NE(entry, nullptr);
      ASSERT_TRUE(DrawnUntil([&] { return entry->state == Menu::UIDialog::kOpen; }, 40));
      // Its buttons come with a name.
      for (const char16_t c : std::u16string(u"Kim")) UIDispatchChar(c, 0);
      Move(1000, 10);
      DrawnUntil([] { return false; }, 40);
      for (const std::string& fault : WindowFaults(*entry))
        ADD_FAILURE() << "the name entry: " << fault;
      const UIWnd* cancel = entry->FindChild("EditPlayerCancel");
      ASSERT_NE(cancel, nullptr);
      centre(cancel->x, cancel->y, cancel->xs, cancel->ys);
      ASSERT_TRUE(DrawnUntil([&] { return list->SubDialog() == nullptr; }, 60));
    }
    const UIWnd* closer = open->FindChild(dialog.closer);
    ASSERT_NE(closer, nullptr) << dialog.closer;
    centre(closer->x, closer->y, closer->xs, closer->ys);
    ASSERT_TRUE(DrawnUntil([&] { return menu->Dialog() == nullptr; }, 60));
    DrawnUntil([] { return false; }, 4);
  }
}

}  // namespace
