// The sprite window: its keys, where the state sprite goes, and the press and
// release of a button by Enter and by the left button inside and outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_modes.h"
#include "engine/ui/widgets/wnd_sprite.h"
#include "widget_fixture.h"

namespace {

using platform::kKeyMouseLeft;
using platform::kKeyReturn;
using widget_test::At;
using widget_test::WidgetTest;

TEST_F(WidgetTest, SpriteKeysAndTheirRanges) {
  PutImage("data/s.png", 40, 20);
  struct Case {
    const char* keys;
    int xsSpr, ysSpr, xalignSpr, yalignSpr;
  };
  // In the last row the keys do not fit their fields: xsSpr stops at 32767, and the alignments at
  // 127 and -128. Absent keys leave sizes of 0 and alignments of -1.
  const Case cases[] = {
      {"", 0, 0, -1, -1},
      {"xsSpr=30\nysSpr=-12\nxalignSpr=0\nyalignSpr=1", 30, -12, 0, 1},
      {"xsSpr=70000\nxalignSpr=200\nyalignSpr=-300", 32767, 0, 127, -128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto* w = Load<UIWndSprite>(std::string("[w]\nnormal=data/s.png\n") + c.keys + "\n");
    EXPECT_EQ(w->xsSpr, c.xsSpr);
    EXPECT_EQ(w->ysSpr, c.ysSpr);
    EXPECT_EQ(w->xalignSpr, c.xalignSpr);
    EXPECT_EQ(w->yalignSpr, c.yalignSpr);
    // No xs key is given, so 40 is the width of the state sprite.
    EXPECT_EQ(w->xs, 40);  // the base keys are read first
    EXPECT_STREQ(w->GetTypeName(), "sprite");
    // RemoveChild also deletes the window, so w must not be used after this.
    screen_.RemoveChild(w);
  }
}

// A 40 x 20 sprite in a window at (100, 50) of 100 x 60.
TEST_F(WidgetTest, StateSpritePlacementAlignmentAndMirroring) {
  PutImage("data/s.png", 40, 20);
  struct Case {
    int xalignSpr, yalignSpr, xsSpr, ysSpr;
    uint8_t flip;
    int state;
    int left, top, w, h;
  };
  // Alignment -1 keeps the window's left or top edge, 0 centres and 1 goes to the far edge: 100 +
  // (100 - 40) / 2 = 130, and 100 + 100 - 40 = 160. A sprite size of 0 falls back to the image's
  // own. With 41 the half of 59 is 29, hence 129. A mirrored sprite keeps its left and top and
  // gets a negative width or height.
  const Case cases[] = {
      {-1, -1, 0, 0, 0, 1, 100, 50, 40, 20},
      {0, 0, 0, 0, 0, 1, 130, 70, 40, 20},
      {1, 1, 0, 0, 0, 1, 160, 90, 40, 20},
      {0, -1, 50, 30, 0, 1, 125, 50, 50, 30},
      {0, -1, 41, 0, 0, 1, 129, 50, 41, 20},  // halves truncate
      // Flip bit 1 mirrors the state-1 sprite only; bit 5 mirrors it down.
      {0, 0, 0, 0, 0x02, 1, 130, 70, -40, 20},
      {0, 0, 0, 0, 0x02, 2, 130, 70, 40, 20},
      {1, 1, 0, 0, 0x22, 1, 160, 90, -40, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xalignSpr << " " << c.yalignSpr << " flip " << int(c.flip)
                                    << " state " << c.state);
    // Both states get the same image, so the rows for state 1 and state 2 with flip 0x02 can
    // differ only through the flip bit.
    auto* w = Load<UIWndSprite>(
        "[w]\nx=100\ny=50\nxs=100\nys=60\nnormal=data/s.png\nactive=data/s.png\n");
    w->xalignSpr = static_cast<int8_t>(c.xalignSpr);
    w->yalignSpr = static_cast<int8_t>(c.yalignSpr);
    w->xsSpr = static_cast<int16_t>(c.xsSpr);
    w->ysSpr = static_cast<int16_t>(c.ysSpr);
    w->flip = c.flip;
    w->state = static_cast<uint8_t>(c.state);
    int left = 0, top = 0, width = 0, height = 0;
    // An assertion that ends the test, because the four outputs mean nothing when the state has no
    // sprite.
    ASSERT_TRUE(w->StateSpriteRect(&left, &top, &width, &height));
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(width, c.w);
    EXPECT_EQ(height, c.h);
    screen_.RemoveChild(w);
  }
}

TEST_F(WidgetTest, StatesWithoutASpriteDrawNone) {
  PutImage("data/s.png", 40, 20);
  auto* w = Load<UIWndSprite>("[w]\nnormal=data/s.png\n");
  int left, top, width, height;
  // Only state 1 has an image here. 0, 2 and 3 are real states with an empty slot, while 4, 9 and
  // 255 lie past the press state.
  for (int state : {0, 2, 3, 4, 9, 255}) {
    w->state = static_cast<uint8_t>(state);
    EXPECT_FALSE(w->StateSpriteRect(&left, &top, &width, &height)) << state;
  }
  // States above 3, which SetState lets through, draw without a fault.
  ASSERT_TRUE(grBeginFrame());
  // The loop leaves the state at 255, so this draw meets an out-of-range state together with every
  // flip bit set.
  w->flip = 0xFF;
  EXPECT_EQ(w->Draw(), 0);
  grEndFrame(nullptr, nullptr);
}

// A button at (10, 10) of 50 x 20 under the screen; (20, 20) is inside,
// (100, 100) outside.
TEST_F(WidgetTest, PressAndReleaseInsideAndOutside) {
  using Ops = std::vector<std::pair<char, uint32_t>>;  // 'd' down, 'u' up, with a key
  // results holds one answer for each entry of ops, in the same order; clicks counts what reached
  // the screen over the whole row.
  struct Case {
    const char* what;
    int state;
    int64_t point;
    Ops ops;
    std::vector<int> results;
    int finalState;
    int clicks;
  };
  const int64_t inside = At(20, 20), outside = At(100, 100);
  // Enter is sent with point 0 instead of the inside point, as its press does not depend on the
  // mouse position. A full click ends in state 2 again, and a key-up without an accepted key-down
  // answers 0.
  const Case cases[] = {
      {"click inside", 2, inside, {{'d', kKeyMouseLeft}, {'u', kKeyMouseLeft}}, {1, 1}, 2, 1},
      {"Enter", 2, 0, {{'d', kKeyReturn}, {'u', kKeyReturn}}, {1, 1}, 2, 1},
      {"press outside", 2, outside, {{'d', kKeyMouseLeft}}, {0}, 2, 0},
      {"not active", 1, inside, {{'d', kKeyMouseLeft}, {'u', kKeyMouseLeft}}, {0, 0}, 1, 0},
      {"ignored", 0, inside, {{'d', kKeyReturn}, {'u', kKeyReturn}}, {0, 0}, 0, 0},
      {"other key", 2, inside, {{'d', platform::kKeySpace}}, {0}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The screen outlives the rows, so clicks left from one row would be counted in the next.
    screen_.clicks.clear();
    auto* w = Make<UIWndSprite>(10, 10, 50, 20, c.state);
    for (size_t i = 0; i < c.ops.size(); ++i) {
      const auto [op, key] = c.ops[i];
      const int result = op == 'd' ? w->OnKeyDown(key, c.point) : w->OnKeyUp(key, c.point);
      EXPECT_EQ(result, c.results[i]) << i;
    }
    EXPECT_EQ(w->state, c.finalState);
    EXPECT_EQ(screen_.clicks.size(), static_cast<size_t>(c.clicks));
    screen_.RemoveChild(w);
  }
}

TEST_F(WidgetTest, ReleasedOutsideAfterAPressReturnsToActiveWithoutAClick) {
  auto* w = Make<UIWndSprite>(10, 10, 50, 20);
  EXPECT_EQ(w->OnKeyDown(kKeyMouseLeft, At(20, 20)), 1);
  EXPECT_EQ(w->state, kWndStatePress);
  // The answer 0 says only that no click came of the release; the state still has to leave press,
  // or the button would stay down.
  EXPECT_EQ(w->OnKeyUp(kKeyMouseLeft, At(200, 20)), 0);
  EXPECT_EQ(w->state, kWndStateActive);
  EXPECT_TRUE(screen_.clicks.empty());
  // Pressed again and released inside: one click, the window as sender.
  w->OnKeyDown(kKeyMouseLeft, At(20, 20));
  // (59, 29) is the last pixel inside: 10 + 50 - 1 across and 10 + 20 - 1 down.
  EXPECT_EQ(w->OnKeyUp(kKeyMouseLeft, At(59, 29)), 1);
  EXPECT_EQ(screen_.clicks, std::vector<std::string>{"w"});
}

TEST_F(WidgetTest, HiddenAndEditModeButtonsDoNotPress) {
  auto* w = Make<UIWndSprite>(10, 10, 50, 20);
  w->SetHidden(true);
  EXPECT_EQ(w->OnKeyDown(kKeyReturn, 0), 0);
  EXPECT_EQ(w->OnKeyUp(kKeyReturn, 0), 0);
  w->SetHidden(false);
  // Edit mode is a global switch and not a field of the window, so it is set without touching w.
  UISetEditMode(true);
  EXPECT_EQ(w->OnKeyDown(kKeyReturn, 0), 0);
  EXPECT_EQ(w->state, kWndStateActive);
  // The key-up goes to the edit keys, whose answer is returned.
  EXPECT_EQ(w->OnKeyUp(kKeyMouseLeft, At(20, 20)), 7);
  EXPECT_EQ(widget_test::gEditKeys, std::vector<std::string>{"w 1"});
  EXPECT_TRUE(screen_.clicks.empty());
}

TEST_F(WidgetTest, PressedChildTakesTheKeysBeforeItsParent) {
  auto* parent = Make<UIWndSprite>(0, 0, 200, 100);
  auto* child = new UIWndSprite;
  // The child is given to its parent and not to the screen, so the keys can reach it only through
  // the parent's handlers.
  child->SetName("child");
  child->x = 10;
  child->y = 10;
  child->xs = 20;
  child->ys = 20;
  parent->AddChild(child);
  child->state = kWndStateActive;
  EXPECT_EQ(parent->OnKeyDown(kKeyReturn, 0), 1);
  EXPECT_EQ(child->state, kWndStatePress);
  // The parent is active too and could take Enter itself. It stays in state 2 because the child
  // answered first, which keeps one key from pressing two buttons.
  EXPECT_EQ(parent->state, kWndStateActive);
  EXPECT_EQ(parent->OnKeyUp(kKeyReturn, 0), 1);
  // The click climbs from the child through the parent to the screen and still names the child as
  // its sender.
  EXPECT_EQ(screen_.clicks, std::vector<std::string>{"child"});
}

}  // namespace
