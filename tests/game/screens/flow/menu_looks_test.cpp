// What a person sees of the global map and the mode choice, read on the
// finished frame: the star counter at its scale, the panel a bonus button
// shows (a locked one too) and its stars row, the arrows clear of the
// buttons where the map rests, and the mode choice's names and lines
// starting at one edge. Pictures are left in build/artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/draw/draw_capture.h"
#include "engine/ui/ui_root.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/level_menu.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/screen_access.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/dialog.h"
#include "game/screens/hud/hud_fixture.h"
#include "sample_menu_files.h"
#include "support/picture_checks.h"
#include "support/text_contrast.h"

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
// locked bonus button's behind its gate, which tells the stars it needs
// and takes no click; a bonus button behind no gate has no stars row to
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

// Where the map rests, at either end, its arrow at the screen's other edge
// lies over no button, at any moment of its bobbing: each button's picture
// shows whole under the arrows (build/artifacts/flow_map_right_end.png).
TEST_F(Looks, TheArrowsLieOverNoButtonWhereTheMapRests) {
  GetPlayerProfile().Current().levelMax = 45;
  GetPlayerProfile().Current().levelLabel = 1;
  StarsOnLevels(45);
  Menu::UILevelMenu* map = OpenMap();
  ASSERT_NE(map, nullptr);
  UIWnd* back = map->FindChild("ScrollFrame")->FindChild("Back");
  const std::vector<const UIWnd*> arrows = {map->FindChild("LeftArrow"),
                                            map->FindChild("RightArrow")};
  ASSERT_NE(arrows[0], nullptr);
  ASSERT_NE(arrows[1], nullptr);
  const auto isArrow = [&](const UIWnd* window) {
    for (const UIWnd* at = window; at; at = at->listener)
      if (std::find(arrows.begin(), arrows.end(), at) != arrows.end()) return true;
    return false;
  };
  const auto within = [](const UIWnd* window, const UIWnd* button) {
    for (const UIWnd* at = window; at; at = at->listener)
      if (at == button) return true;
    return false;
  };
  for (const int edgeX : {1021, 2}) {
    const bool rightEnd = edgeX > 512;
    SCOPED_TRACE(rightEnd ? "the right end" : "the left end");
    Move(edgeX, 740);
    ASSERT_TRUE(DrawnUntil([&] { return back->x == (rightEnd ? 1024 - back->xs : 0); }, 400));
    Move(512, 740);
    // Slid in, then a bobbing cycle of two seconds seen every quarter second.
    DrawnUntil([] { return false; }, 14);
    ASSERT_EQ(rightEnd ? map->left.state : map->right.state, 2);
    for (int moment = 0; moment < 8; ++moment) {
      if (rightEnd && moment == 0) SaveFrame(QV_ARTIFACT_DIR, "flow_map_right_end.png");
      DrawCapture capture;
      ASSERT_TRUE(capture.IsOpen());
      {
        UIDispatchScope frame;
        UIGetRootWindow()->Draw();
      }
      capture.Close();
      int buttonsSeen = 0;
      for (int label = 1; label <= kLevelCount; ++label) {
        const Menu::UILevelMenuButton* button = map->FindButton(label);
        if (button->x + button->xs <= 0 || button->x >= 1024) continue;
        const CapturedSight sight = capture.Sight(
            [&](size_t, const CapturedDraw& draw) {
              return draw.owner.kind == DrawOwnerKind::kWindow &&
                     within(static_cast<const UIWnd*>(draw.owner.who), button) &&
                     (kPictureOrigins & OriginBit(draw.origin));
            },
            [&](size_t, const CapturedDraw& draw) {
              return draw.owner.kind == DrawOwnerKind::kWindow &&
                     isArrow(static_cast<const UIWnd*>(draw.owner.who));
            },
            1024, 768);
        if (!sight.picture.Shown()) continue;
        ++buttonsSeen;
        EXPECT_EQ(sight.seen, sight.picture.pixels)
            << "button " << label << " at x " << button->x << ": "
            << sight.picture.pixels - sight.seen << " of its pixels under an arrow at moment "
            << moment;
      }
      EXPECT_GE(buttonsSeen, 20);
      DrawnUntil([] { return false; }, 10);
    }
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

}  // namespace
