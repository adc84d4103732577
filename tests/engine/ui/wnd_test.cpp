// The window base on the recording device: the base keys of a layout section,
// reload, drawing and update order with the stop rule, the effect and its
// input gate, the child list, state changes and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/app/shell_services.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/font_fixtures.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/render/fonts/graph_font.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_effect.h"
#include "platform/window/input_codes.h"
#include "ui_fixture.h"

namespace {

using ui_test::AddLogChild;
using ui_test::gLog;
using ui_test::LogWnd;
using ui_test::UiTest;
using WndLog = std::vector<std::string>;

TEST_F(UiTest, NewWindowIsNormalVisibleWhiteWithoutActiveChild) {
  UIWnd w;
  EXPECT_EQ(w.state, kWndStateNormal);
  EXPECT_FALSE(w.IsHidden());
  EXPECT_EQ(w.colour, 0xFFFFFFFFu);
  // -1 stands for no active child; 0 would name the first one.
  EXPECT_EQ(w.activeChild, -1);
  EXPECT_EQ(w.GetChildCount(), 0);
  EXPECT_EQ(w.GetName(), "");
  EXPECT_STREQ(w.GetTypeName(), "not specified");
}

TEST_F(UiTest, LoadFromIniReadsTheBaseKeys) {
  PutImage("data/n.png", 30, 12);
  PutImage("data/i.png", 50, 20);
  // Each row checks different fields, so it brings its own check, run on a window freshly loaded
  // from its keys.
  struct Case {
    const char* keys;
    std::function<void(const UIWnd&)> check;
  };
  // The select rows keep the low two bits: 5 gives 1 and -1 gives 3. In the flip row the x flip of
  // state 1 sets bit 1 and the y flip of state 3 sets bit 3 + 4, which makes 130; the value 2 for
  // active_flip_x leaves bit 2 clear.
  const Case cases[] = {
      {"x=10\ny=-20\nxs=300\nys=40",
       [](const UIWnd& w) {
         EXPECT_EQ(w.x, 10);
         EXPECT_EQ(w.y, -20);
         // The position is stored twice: x and y follow later moves, while loadedX and loadedY
         // keep what the layout said.
         EXPECT_EQ(w.loadedX, 10);
         EXPECT_EQ(w.loadedY, -20);
         EXPECT_EQ(w.xs, 300);
         EXPECT_EQ(w.ys, 40);
       }},
      // Outside data: numbers that do not fit their fields are pulled in.
      {"x=40000\ny=-40000\nxalign=300\nyalign=-300",
       [](const UIWnd& w) {
         // Clamped, not wrapped: 40000 cut to 16 bits would have turned into -25536.
         EXPECT_EQ(w.x, 32767);
         EXPECT_EQ(w.y, -32768);
         EXPECT_EQ(w.xalign, 127);
         EXPECT_EQ(w.yalign, -128);
       }},
      {"name=Hello there", [](const UIWnd& w) { EXPECT_EQ(w.Text(), u"Hello there"); }},
      {"name=#UNK", [](const UIWnd& w) { EXPECT_EQ(w.Text(), u""); }},
      {"select=5", [](const UIWnd& w) { EXPECT_EQ(w.GetSelect(), 1); }},
      {"select=-1", [](const UIWnd& w) { EXPECT_EQ(w.GetSelect(), 3); }},
      {"xalign=-1\nyalign=1",
       [](const UIWnd& w) {
         EXPECT_EQ(w.xalign, -1);
         EXPECT_EQ(w.yalign, 1);
       }},
      // The first state sprite found gives the size.
      {"normal=data/n.png",
       [](const UIWnd& w) {
         // The sprite slots are indexed by state: 0 ignore, 1 normal, 2 active, 3 press.
         ASSERT_NE(w.sprites[1], nullptr);
         EXPECT_EQ(w.sprites[0], nullptr);
         EXPECT_EQ(w.xs, 30);
         EXPECT_EQ(w.ys, 12);
       }},
      {"ignore=data/i.png\nnormal=data/n.png",
       [](const UIWnd& w) {
         // Both images load, and the 50 x 20 of the ignore sprite wins over the 30 x 12 of the
         // normal one.
         EXPECT_EQ(w.xs, 50);
         EXPECT_EQ(w.ys, 20);
       }},
      {"xs=7\nnormal=data/n.png",
       [](const UIWnd& w) {
         // Width and height are filled in separately: the key's 7 stays, and only the missing
         // height comes from the image.
         EXPECT_EQ(w.xs, 7);
         EXPECT_EQ(w.ys, 12);
       }},
      {"press=data/missing.png",
       [](const UIWnd& w) {
         // An image that cannot be loaded leaves its slot empty and gives no size.
         EXPECT_EQ(w.sprites[3], nullptr);
         EXPECT_EQ(w.xs, 0);
       }},
      {"normal=data/n.png\nnormal_flip_x=1\npress=data/n.png\npress_flip_y=1\nactive=data/n.png\n"
       "active_flip_x=2",
       [](const UIWnd& w) { EXPECT_EQ(w.flip, (1 << 1) | (1 << (3 + 4))); }},
      {"sndNormalActive=hover.wav\nsndActivePress=a_press_sound_name.wav",
       [](const UIWnd& w) {
         EXPECT_EQ(w.sndNormalActive, "hover.wav");
         // Sound names are cut to 15 characters.
         EXPECT_EQ(w.sndActivePress, "a_press_sound_n");
       }},
      {"font=data/fonts/none", [](const UIWnd& w) { EXPECT_EQ(w.font, nullptr); }},
      {"effect=fx\n[fx]\ntype=3\nperiod=250\nx=100\ny=-5\nscale=0.5\nrotate=90",
       [](const UIWnd& w) {
         ASSERT_NE(w.effect, nullptr);
         EXPECT_EQ(w.effect->type, 3);
         EXPECT_EQ(w.effect->period, 250);
         EXPECT_EQ(w.effect->start, 0);
         EXPECT_EQ(w.effect->x, 100);
         EXPECT_EQ(w.effect->y, -5);
         EXPECT_FLOAT_EQ(w.effect->scale, 0.5f);
         // The key is in degrees and the field in radians, so 90 becomes half of pi.
         EXPECT_NEAR(w.effect->rotate, 1.5708f, 1e-4);
       }},
      // An effect section without keys: type 0, scale 0, period 0.
      {"effect=fx\n[fx]\n",
       [](const UIWnd& w) {
         ASSERT_NE(w.effect, nullptr);
         EXPECT_EQ(w.effect->type, 0);
         EXPECT_EQ(w.effect->period, 0);
         EXPECT_EQ(w.effect->scale, 0.0f);
       }},
      {"effect=fx\n[fx]\ntype=1000\nscale=-2",
       [](const UIWnd& w) {
         // The type is pulled into 0 to 255, and a negative scale becomes 0.
         EXPECT_EQ(w.effect->type, 255);
         EXPECT_EQ(w.effect->scale, 0.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Put("layout.ini", std::string("[w]\n") + c.keys + "\n");
    UIWnd w;
    w.Load("layout.ini", "w");
    // The window remembers its file and section, which is where a later Reload reads from.
    EXPECT_EQ(w.iniFile, "layout.ini");
    EXPECT_EQ(w.section, "w");
    EXPECT_EQ(w.GetName(), "w");
    c.check(w);
  }
}

TEST_F(UiTest, LongSectionNamesGiveTheFirst23Characters) {
  // 29 characters long. Only the window's name is shortened; the section is kept and looked up in
  // full, or x would not be read.
  const std::string section = "abcdefghijklmnopqrstuvwxyzABC";
  Put("layout.ini", "[" + section + "]\nx=1\n");
  UIWnd w;
  w.Load("layout.ini", section.c_str());
  EXPECT_EQ(w.GetName(), section.substr(0, 23));
  EXPECT_EQ(w.section, section);
  EXPECT_EQ(w.x, 1);
  // A name cut inside a character keeps whole characters only.
  w.SetName("abcdefghijklmnopqrstuv\xC3\xA9");
  // 22 letters and a two-byte character make 24 bytes. The limit of 23 would fall between those
  // two bytes, so the character is dropped whole.
  EXPECT_EQ(w.GetName(), "abcdefghijklmnopqrstuv");
}

TEST_F(UiTest, ReloadKeepsPositionSizeNameAndEffect) {
  Put("layout.ini", "[w]\nx=10\ny=20\nxs=30\nys=40\nname=First\neffect=fx\n[fx]\ntype=1\n");
  UIWnd w;
  w.Load("layout.ini", "w");
  w.MoveTo(100, 200);
  w.xs = 5;
  w.SetName("renamed");
  // Kept only to compare addresses: Reload must leave the same effect object in place, not an
  // equal new one.
  const UIWndEffect* effect = w.effect.get();
  Put("layout.ini", "[w]\nx=11\ny=21\nxs=31\nys=41\nname=\neffect=other\n[other]\ntype=2\n");
  w.Reload();
  EXPECT_EQ(w.x, 100);
  EXPECT_EQ(w.y, 200);
  // The new layout position is noted here although the window stays at the place it was moved to.
  EXPECT_EQ(w.loadedX, 11);
  EXPECT_EQ(w.loadedY, 21);
  EXPECT_EQ(w.xs, 5);
  // The size is not read again either: 5 was set by hand and 40 came from the first load, and both
  // outlast the new 31 and 41.
  EXPECT_EQ(w.ys, 40);
  EXPECT_EQ(w.GetName(), "renamed");
  EXPECT_EQ(w.Text(), u"First");  // an empty text does not replace it
  EXPECT_EQ(w.effect.get(), effect);
  Put("layout.ini", "[w]\nname=Second\n");
  w.Reload();
  EXPECT_EQ(w.Text(), u"Second");
}

TEST_F(UiTest, ReloadReachesEveryChild) {
  Put("layout.ini", "[a]\nx=1\n[b]\nx=2\n");
  // The parent owns the children created with new below and deletes them in its destructor, so the
  // test frees none of them.
  UIWnd parent;
  UIWnd* a = parent.AddChild(new UIWnd);
  UIWnd* b = parent.AddChild(new UIWnd);
  a->Load("layout.ini", "a");
  b->Load("layout.ini", "b");
  Put("layout.ini", "[a]\nx=7\n[b]\nx=8\n");
  parent.Reload();  // the parent itself was never loaded
  // loadedX is the field to look at, since a reload leaves x as it was.
  EXPECT_EQ(a->loadedX, 7);
  EXPECT_EQ(b->loadedX, 8);
}

TEST_F(UiTest, ChildrenDrawLastToFirstAndUpdateWithTheStopRule) {
  LogWnd parent("p");
  LogWnd* a = AddLogChild(&parent, "a", 0, 0, 10, 10);
  LogWnd* b = AddLogChild(&parent, "b", 0, 0, 10, 10);
  AddLogChild(&parent, "c", 0, 0, 10, 10);
  EXPECT_EQ(parent.Draw(), 0);
  // The window comes first and then its children from the last added to the first, so the first
  // child is painted last, over the others.
  EXPECT_EQ(gLog, (WndLog{"draw p", "draw c", "draw b", "draw a"}));

  gLog.clear();
  b->drawResult = 1;
  EXPECT_EQ(parent.Draw(), 1);
  // A result other than 0 ends the walk and becomes the parent's own result, so a is not reached.
  EXPECT_EQ(gLog, (WndLog{"draw p", "draw c", "draw b"}));

  gLog.clear();
  EXPECT_EQ(parent.Update(25), 0);
  EXPECT_EQ(gLog, (WndLog{"update p", "update c", "update b", "update a"}));
  EXPECT_EQ(parent.clock, 25);
  EXPECT_EQ(a->clock, 25);

  gLog.clear();
  b->updateResult = 1;
  EXPECT_EQ(parent.Update(25), 1);
  EXPECT_EQ(gLog, (WndLog{"update p", "update c", "update b"}));
  // The parent's clock has moved on, but b stopped the walk before a, whose clock keeps the 25 of
  // the first update.
  EXPECT_EQ(a->clock, 25);

  // A hidden window is neither drawn nor updated, and its clock stands still.
  gLog.clear();
  b->updateResult = 0;
  b->drawResult = 0;
  a->SetHidden(true);
  parent.Update(25);
  parent.Draw();
  EXPECT_EQ(a->clock, 25);
  // The walk still calls the hidden child, which is why a appears in the log. The hidden check
  // sits in the called window's own base methods, as the unchanged clock shows.
  EXPECT_EQ(gLog, (WndLog{"update p", "update c", "update b", "update a", "draw p", "draw c",
                          "draw b", "draw a"}));
  // (0, 0) lies within a's 10 x 10 area, so only the hidden flag can make this fail.
  EXPECT_FALSE(a->HitTest(0, 0));
}

TEST_F(UiTest, BoundsModeOutlinesEveryWindow) {
  UIWnd parent;
  parent.AddChild(new UIWnd);
  // The cast relies on the fixture having installed a recording device.
  auto* device = static_cast<platform::RecordingDevice*>(grDevice());
  auto drawsInFrame = [&] {
    EXPECT_TRUE(grBeginFrame());
    parent.Draw();
    grEndFrame(nullptr, nullptr);
    return device->draws.size();
  };
  const size_t plain = drawsInFrame();
  // The mode is global and reaches the parent and its child without a call on either.
  UISetBoundsMode(true);
  EXPECT_GT(drawsInFrame(), plain);
}

// Input and drawing through an effect, at window clocks before and after its
// period.
TEST_F(UiTest, TheEffectGatesInputAndTransformsTheChildren) {
  struct Case {
    const char* effect;
    int clock;
    bool passesInput;
    bool transformed;
  };
  const Case cases[] = {
      {"", 0, true, false},                         // no effect
      {"[fx]\n", 0, false, false},                  // type 0: takes every input
      {"[fx]\ntype=2\nperiod=500", 0, true, true},  // appear, running
      {"[fx]\ntype=2\nperiod=500", 250, true, true},
      {"[fx]\ntype=2\nperiod=500", 501, false, false},   // over: takes input
      {"[fx]\ntype=1\nperiod=500", 100000, true, true},  // disappear: stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.effect) + " at " + std::to_string(c.clock));
    // The trailing scale key falls into the last section written: [fx] when the row has an effect,
    // otherwise [w], which is not an effect section.
    Put("layout.ini", std::string("[w]\nxs=100\nys=50\n") + (c.effect[0] ? "effect=fx\n" : "") +
                          c.effect + "\nscale=0.5\n");
    LogWnd w("w");
    w.Load("layout.ini", "w");
    LogWnd* child = AddLogChild(&w, "c", 0, 0, 10, 10);
    w.clock = c.clock;
    // Cleared after the setup, so the count below covers only the input calls.
    gLog.clear();
    const int expected = c.passesInput ? 0 : 1;
    // The UIWnd:: prefix bypasses the logging overrides of w, so the entries come from the child
    // alone. An answer of 1 means the effect took the input and the child saw nothing.
    EXPECT_EQ(w.UIWnd::OnKeyDown(13, 0), expected);
    EXPECT_EQ(w.UIWnd::OnKeyUp(13, 0), expected);
    EXPECT_EQ(w.UIWnd::OnChar('a', 0), expected);
    EXPECT_EQ(w.UIWnd::OnMouseWheel(1.0f, 0, 0), expected);
    EXPECT_EQ(w.UIWnd::OnMouseMove(0, 0), expected);
    EXPECT_EQ(w.UIWnd::Start(0, 0, 0), expected);
    // Six calls are made, but one of them adds no entry to the log even when it is passed on.
    EXPECT_EQ(gLog.size(), c.passesInput ? 5u : 0u);

    ASSERT_TRUE(grBeginFrame());
    w.UIWnd::Draw();
    platform::Matrix4 after;
    grGetTransform(&after);
    grEndFrame(nullptr, nullptr);
    // The horizontal scale and offset are enough to tell: a running effect with scale 0.5 moves
    // the first away from 1.
    const bool identity =
        child->transformAtDraw.m[0][0] == 1.0f && child->transformAtDraw.m[3][0] == 0.0f;
    EXPECT_EQ(!identity, c.transformed);
    EXPECT_EQ(after.m[0][0], 1.0f);  // restored
    // Every transform pushed while drawing has to be popped again, or later windows would be drawn
    // through it.
    EXPECT_EQ(grTransformDepth(), 0);
  }
}

TEST_F(UiTest, EffectTransformScalesTurnsAndMovesTheCentre) {
  UIWndEffect e;
  e.type = 2;  // appear: full effect at the start
  e.period = 400;
  e.x = 500;
  e.y = 300;
  e.scale = 0.5f;
  e.rotate = 0.0f;
  // Window (100, 100, 200, 100): centre (200, 150).
  auto apply = [](const platform::Matrix4& m, float u, float v) {
    return std::pair<float, float>(u * m.m[0][0] + v * m.m[1][0] + m.m[3][0],
                                   u * m.m[0][1] + v * m.m[1][1] + m.m[3][1]);
  };
  auto centre = apply(e.Transform(0, 100, 100, 200, 100), 200, 150);
  EXPECT_FLOAT_EQ(centre.first, 500);
  EXPECT_FLOAT_EQ(centre.second, 300);
  auto corner = apply(e.Transform(0, 100, 100, 200, 100), 100, 100);
  // The corner lies (-100, -50) from the centre (200, 150). Halved to (-50, -25) and added to
  // (500, 300), that gives (450, 275).
  EXPECT_FLOAT_EQ(corner.first, 450);  // half the distance from the centre
  EXPECT_FLOAT_EQ(corner.second, 275);
  // Half way: t = 0.5, the centre half way; type 4 and above: a quarter.
  centre = apply(e.Transform(200, 100, 100, 200, 100), 200, 150);
  // 200 + (500 - 200) * 0.5 = 350.
  EXPECT_FLOAT_EQ(centre.first, 350);
  e.type = 6;
  centre = apply(e.Transform(200, 100, 100, 200, 100), 200, 150);
  // The same clock with a weight of 0.25: 200 + 300 * 0.25 = 275.
  EXPECT_FLOAT_EQ(centre.first, 275);
  // A quarter turn at full effect (disappear, past its period).
  e.type = 1;
  e.scale = 1.0f;
  e.rotate = 3.14159265f / 2;
  // The point is 10 to the right of the centre; the quarter turn puts it 10 above the target (500,
  // 300), with y counting down.
  const auto turned = apply(e.Transform(1000, 100, 100, 200, 100), 210, 150);
  EXPECT_NEAR(turned.first, 500, 1e-3);
  EXPECT_NEAR(turned.second, 290, 1e-3);
  // A period of 0 or less is over at once.
  e.period = 0;
  EXPECT_FLOAT_EQ(e.Progress(0), 1.0f);
}

TEST_F(UiTest, RemovingChildrenKeepsTheActiveIndexInRange) {
  struct Case {
    int children, active, removed;
    int expectActive;
    bool expectSelectionUpdate;
  };
  const Case cases[] = {
      {3, 2, 2, 1, true},    // the active last child: the new last one, selection updated
      {4, 1, 0, 1, false},   // before the active one: the index now names the next
      {3, 0, 2, 0, false},   // after it: nothing changes
      {1, 0, 0, -1, false},  // the only child: none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    LogWnd parent("p");
    std::vector<LogWnd*> kids;
    for (int i = 0; i < c.children; ++i) {
      kids.push_back(AddLogChild(&parent, std::to_string(i).c_str(), 0, 0, 1, 1));
    }
    // Adding a child makes it the active one, so the row's index is set only after all of them are
    // in.
    parent.activeChild = c.active;
    // The counter runs on across rows and tests, so only its difference means anything.
    const int deletedBefore = ui_test::gDeleted;
    parent.RemoveChild(kids[static_cast<size_t>(c.removed)]);
    EXPECT_EQ(ui_test::gDeleted, deletedBefore + 1);
    EXPECT_EQ(parent.GetChildCount(), c.children - 1);
    EXPECT_EQ(parent.activeChild, c.expectActive);
    // The selection is updated only when the active child goes and another takes its place. With
    // the last child gone there is nothing to select.
    EXPECT_EQ(parent.selectionUpdates, c.expectSelectionUpdate ? 1 : 0);
  }
}

TEST_F(UiTest, AddChildMakesItActiveWithThisListenerAndFont) {
  ASSERT_TRUE(font_fixtures::WriteBlockFonts());
  UIWnd parent;
  parent.font = GetFont("data/fonts/blocks", nullptr, nullptr);
  ASSERT_NE(parent.font, nullptr);
  EXPECT_EQ(parent.font->References(), 1);
  auto* child = new UIWnd;
  child->font = GetFont("data/fonts/plainblocks", nullptr, nullptr);
  // AddChild makes the child active whatever its state is, and must not alter that state.
  child->state = kWndStateIgnore;
  EXPECT_EQ(parent.AddChild(child), child);
  EXPECT_EQ(parent.AddChild(nullptr), nullptr);
  EXPECT_EQ(parent.activeChild, 0);
  EXPECT_EQ(child->listener, &parent);
  EXPECT_EQ(child->state, kWndStateIgnore);  // unchanged
  EXPECT_EQ(child->font, parent.font);
  // One reference for each window that holds the font. The child's earlier font lost its only
  // reference and was unloaded.
  EXPECT_EQ(parent.font->References(), 2);
  EXPECT_EQ(FindLoadedFont("data/fonts/plainblocks"), nullptr);  // released and gone
  parent.RemoveChild(child);
  // Deleting the child gives its reference back.
  EXPECT_EQ(parent.font->References(), 1);
  ReleaseFont(parent.font);
  // Cleared because the window must not keep a pointer to a font whose last reference was just
  // released.
  parent.font = nullptr;
}

TEST_F(UiTest, SetStateZeroClearsTheListenersActiveChild) {
  UIWnd parent;
  UIWnd* a = parent.AddChild(new UIWnd);
  UIWnd* b = parent.AddChild(new UIWnd);
  a->SetState(kWndStateIgnore);  // not the active one
  EXPECT_EQ(parent.activeChild, 1);
  b->SetState(kWndStateIgnore);
  // The active index is emptied and does not fall back to a, the other child.
  EXPECT_EQ(parent.activeChild, -1);
  EXPECT_EQ(b->state, kWndStateIgnore);
}

TEST_F(UiTest, FindChildIgnoresAsciiCaseAndHitTestUsesTheSizesMagnitude) {
  UIWnd parent;
  UIWnd* ok = parent.AddChild(new UIWnd);
  ok->SetName("OkButton");
  EXPECT_EQ(parent.FindChild("okbutton"), ok);
  // The whole name has to match; a leading part is not enough.
  EXPECT_EQ(parent.FindChild("okbutto"), nullptr);
  EXPECT_EQ(parent.FindChild(nullptr), nullptr);

  UIWnd w;
  w.x = 100;
  w.y = 10;
  // A negative width still reaches to the right of x: the window covers 100 to 139, with 140
  // already outside.
  w.xs = -40;
  w.ys = 5;
  EXPECT_TRUE(w.HitTest(100, 10));
  EXPECT_TRUE(w.HitTest(139, 14));
  EXPECT_FALSE(w.HitTest(140, 10));
  EXPECT_FALSE(w.HitTest(99, 10));
  EXPECT_FALSE(w.HitTest(100, 15));
}

TEST_F(UiTest, MovesCarryTheChildren) {
  UIWnd parent;
  parent.x = 10;
  parent.y = 20;
  UIWnd* child = parent.AddChild(new UIWnd);
  child->x = 15;
  child->y = 25;
  UIWnd* grandchild = child->AddChild(new UIWnd);
  grandchild->x = 16;
  EXPECT_EQ(parent.MoveBy(5, -5), 0);
  // Positions are screen coordinates and not relative to the parent, so each move has to shift the
  // whole subtree by the same amount.
  EXPECT_EQ(child->x, 20);
  EXPECT_EQ(child->y, 20);
  EXPECT_EQ(grandchild->x, 21);
  parent.MoveTo(0, 0);
  EXPECT_EQ(parent.x, 0);
  // The parent stood at (15, 15), so MoveTo shifts everything by -15: the child goes from 20 to 5
  // and the grandchild from 21 to 6.
  EXPECT_EQ(child->x, 5);
  EXPECT_EQ(child->y, 5);
  EXPECT_EQ(grandchild->x, 6);
  int px = -1, py = -1;
  child->GetPosition(&px, &py);
  EXPECT_EQ(px, 5);
  EXPECT_EQ(py, 5);
  MoveWindowTo(&parent, 100, 50);
  EXPECT_EQ(child->x, 105);
  // The grandchild's y began at 0 and went through -5, -15 and +50.
  EXPECT_EQ(grandchild->y, 30);
}

TEST_F(UiTest, ColourAndAlphaReachTheWholeSubtree) {
  UIWnd parent;
  UIWnd* child = parent.AddChild(new UIWnd);
  UIWnd* grandchild = child->AddChild(new UIWnd);
  parent.SetColor(0x80102030);
  EXPECT_EQ(grandchild->colour, 0x80102030u);
  child->colour = 0xFFABCDEF;
  parent.SetAlpha(0x40);
  EXPECT_EQ(parent.colour, 0x40102030u);
  // Only the top byte is replaced; each window keeps its own red, green and blue.
  EXPECT_EQ(child->colour, 0x40ABCDEFu);
  EXPECT_EQ(grandchild->colour, 0x40102030u);
}

TEST_F(UiTest, TextsAreBounded) {
  UIWnd w;
  // The literal is split because a hex escape takes in every hex digit that follows, and the e
  // would become part of \x9F.
  w.SetTextUtf8(
      "Gr\xC3\xBC\xC3\x9F"
      "e");
  EXPECT_EQ(w.Text(), u"Gr\u00FC\u00DFe");
  char buffer[5];
  w.GetTextUtf8(buffer, sizeof buffer);
  // Two letters, one two-byte character and the terminator fill the 5 bytes exactly.
  EXPECT_STREQ(buffer, "Gr\xC3\xBC");

  w.SetTextUtf8("bad \xFF");
  // One invalid byte discards the whole text, the readable part and the earlier text included.
  EXPECT_EQ(w.Text(), u"");

  w.SetTextF("%d-%s", 12, "x");
  EXPECT_EQ(w.Text(), u"12-x");
  // 300 two-byte characters: cut to 255 bytes at a whole character.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "\xC3\xA9";
  w.SetTextF("%s", many.c_str());
  // 127 characters take 254 bytes; the 255th byte would be half a character.
  EXPECT_EQ(w.Text(), std::u16string(127, u'\u00E9'));

  const std::u16string huge(70000, u'x');
  w.SetText(huge.c_str());
  EXPECT_EQ(w.Text().size(), kWndTextLength);
  w.SetText(nullptr);
  EXPECT_EQ(w.Text(), u"");
}

// The child list keeps free entries: ChildAt grows it. MoveChildToSlot2 on a
// short list fills it up with empty windows ("_") and leaves no hole.
TEST_F(UiTest, ChildListGrowsAndMovesAChildToSlot2) {
  UIWnd parent;
  EXPECT_EQ(parent.ChildAt(-1), nullptr);
  EXPECT_EQ(parent.ChildAt(0), nullptr);
  EXPECT_GE(parent.ChildStorageSize(), 10);
  EXPECT_EQ(parent.ChildAt(25), nullptr);
  // The list grows past the index asked for, leaving at least 10 entries from that index on: 25 +
  // 10 = 35.
  EXPECT_GE(parent.ChildStorageSize(), 35);
  // Free entries do not count as children.
  EXPECT_EQ(parent.GetChildCount(), 0);

  auto names = [](UIWnd& p) {
    std::string out;
    for (int i = 0; i < 5; ++i) {
      const UIWnd* w = p.PeekChild(i);
      out += !w ? "-" : w->GetName().empty() ? "_" : w->GetName();
    }
    return out;
  };
  struct Case {
    int children, moved;
    const char* order;
    int count;
  };
  // With four children a fifth named 4 is added behind them. Moving 3 to index 2 pushes 2 back,
  // giving 01324. With one child, slots 0 and 1 are filled with empty windows, so the count rises
  // from 1 to 3.
  const Case cases[] = {
      {4, 3, "01324", 4},  // 0, 1, W, 2
      {4, 0, "12034", 4}, {4, 2, "01234", 4}, {1, 0, "__0--", 3},
      {2, 0, "1_0--", 3}, {2, 1, "0_1--", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    const int deletedBefore = ui_test::gDeleted;
    {
      UIWnd p;
      std::vector<UIWnd*> kids;
      for (int i = 0; i < c.children; ++i) {
        kids.push_back(AddLogChild(&p, std::to_string(i).c_str(), 0, 0, 1, 1));
      }
      if (c.children == 4) AddLogChild(&p, "4", 0, 0, 1, 1);
      MoveChildToSlot2(&p, kids[static_cast<size_t>(c.moved)]);
      EXPECT_EQ(names(p), c.order);
      EXPECT_EQ(p.GetChildCount(), c.count + (c.children == 4 ? 1 : 0));
    }
    // The destructor freed every window.
    EXPECT_EQ(ui_test::gDeleted, deletedBefore + c.children + (c.children == 4 ? 1 : 0));
  }
}

TEST_F(UiTest, ValueChangesAndClicksClimbToTheListener) {
  struct Screen : UIWnd {
    std::vector<std::string> heard;
    // Overriding the handler ends the climb here, and the 1 returned travels back to the button's
    // caller.
    int OnClick(UIWnd* sender) override {
      heard.push_back("click " + sender->GetName());
      return 1;
    }
    int OnValueChange(UIWnd* sender, int code) override {
      heard.push_back("value " + sender->GetName() + " " + std::to_string(code));
      return 1;
    }
  };
  Screen screen;
  UIWnd* panel = screen.AddChild(new UIWnd);
  UIWnd* button = panel->AddChild(new UIWnd);
  button->SetName("ok");
  EXPECT_EQ(button->OnClick(button), 1);
  EXPECT_EQ(button->OnValueChange(button, kValueChangeEnd), 1);
  // The panel in between passes both calls on unchanged, so the sender is still the button.
  EXPECT_EQ(screen.heard, (std::vector<std::string>{"click ok", "value ok 257"}));
  UIWnd lonely;
  // Without a listener there is nobody to ask, and the answer is 0.
  EXPECT_EQ(lonely.OnClick(&lonely), 0);
}

}  // namespace

namespace {

TEST_F(UiTest, TypedWordsToggleTheDeveloperSwitches) {
  UILinkApplicationShell();
  // Turning edit mode on brings the bounds display with it, while the bounds toggle further down
  // leaves edit mode alone.
  ShellUi().ToggleEditMode();
  EXPECT_TRUE(UIIsEditMode());
  EXPECT_TRUE(UIIsBoundsMode());
  ShellUi().ToggleBoundsDisplay();
  EXPECT_FALSE(UIIsBoundsMode());
  EXPECT_TRUE(UIIsEditMode());
  // Undoes the link made at the start, so that the shell does not keep pointing at this UI after
  // the test.
  SetShellUi(nullptr);
}

}  // namespace
