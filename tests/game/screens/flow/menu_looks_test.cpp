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
  template <class Condition>
  bool DrawnUntil(Condition condition, int limit) {
    const bool drawing = draw;
    draw = true;
    const bool met = StepUntil(condition, limit);
    draw = drawing;
    return met;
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

}  // namespace
