// Screens from layout files: the keyword registry, the placement and docking
// keys, fonts shared with the parent, and replacing the current screen from
// inside its own handlers, updates and draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/font_fixtures.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/render/fonts/graph_font.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/widget_factory.h"
#include "ui_fixture.h"

namespace {

using ui_test::AddLogChild;
using ui_test::gLog;
using ui_test::LogWnd;
using ui_test::UiTest;
using ScreenLog = std::vector<std::string>;

struct Alpha : UIWnd {
  const char* GetTypeName() const override { return "alpha"; }
};
struct Beta : UIWnd {
  const char* GetTypeName() const override { return "beta"; }
};

class Screens : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RegisterWidgetClass<Alpha>("wnd");
  }
  void TearDown() override {
    UnregisterWidgetType("wnd");
    UiTest::TearDown();
  }
};

TEST_F(Screens, KeywordsIgnoreAsciiCaseAndLaterRegistrationsWin) {
  ASSERT_TRUE(RegisterWidgetClass<Alpha>("ieButton"));
  for (const char* keyword : {"ieButton", "IEBUTTON", "iebutton"}) {
    UIWnd* w = CreateWidgetByType(keyword);
    ASSERT_NE(w, nullptr) << keyword;
    EXPECT_STREQ(w->GetTypeName(), "alpha");
    delete w;
  }
  EXPECT_EQ(CreateWidgetByType("ieButtonX"), nullptr);
  EXPECT_EQ(CreateWidgetByType("ieButto"), nullptr);
  EXPECT_EQ(CreateWidgetByType(""), nullptr);
  EXPECT_EQ(CreateWidgetByType(nullptr), nullptr);
  EXPECT_FALSE(RegisterWidgetType(nullptr, [] { return new UIWnd; }));
  EXPECT_FALSE(RegisterWidgetType("x", nullptr));

  ASSERT_TRUE(RegisterWidgetClass<Beta>("IEButton"));
  UIWnd* w = CreateWidgetByType("iebutton");
  EXPECT_STREQ(w->GetTypeName(), "beta");
  delete w;
  EXPECT_TRUE(UnregisterWidgetType("IEBUTTON"));
  EXPECT_FALSE(IsWidgetTypeRegistered("ieButton"));
  EXPECT_FALSE(UnregisterWidgetType("ieButton"));
}

// A child section loaded under a parent at (200, 100) of 400 x 300.
TEST_F(Screens, PlacementAndDockingKeys) {
  enum Mode { kScreen, kRelative, kDocked };
  struct Case {
    const char* keys;
    Mode mode;
    int x, y, state;
    bool hidden;
    int select;
  };
  const Case cases[] = {
      {"x=10\ny=20\nstage=1", kRelative, 210, 120, 1, false, 0},
      {"x=10\ny=20\nstage=1", kScreen, 10, 20, 1, false, 0},
      {"x=10\ny=20", kScreen, 10, 20, 0, false, 0},  // no "stage": ignored
      {"stage=9\nisIgnore=1", kScreen, 0, 0, 3, true, 0},
      {"stage=-1\nisIgnore=2\nselect=6", kScreen, 0, 0, 0, false, 2},
      {"y=-30\ndockY=1", kDocked, 400, 370, 0, false, 0},
      {"y=5\ndockY=-1", kDocked, 400, 105, 0, false, 0},
      {"y=5\ndockY=7", kDocked, 400, 255, 0, false, 0},
      {"x=0\nxs=100\ncenter_to_center_x=1", kDocked, 350, 250, 0, false, 0},
      {"x=-3\nxs=101\ncenter_to_center_x=1", kDocked, 347, 250, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " mode " + std::to_string(c.mode));
    Put("layout.ini", std::string("[child]\ntype=wnd\n") + c.keys + "\n");
    UIWnd parent;
    parent.x = 200;
    parent.y = 100;
    parent.xs = 400;
    parent.ys = 300;
    UIWnd* child = c.mode == kDocked ? LoadChildWindowDocked(&parent, "layout.ini", "child")
                                     : LoadChildWindow(&parent, "layout.ini", "child",
                                                       c.mode == kRelative ? 1 : 0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(parent.GetChildCount(), 1);
    EXPECT_EQ(parent.activeChild, 0);
    EXPECT_EQ(child->listener, &parent);
    EXPECT_EQ(child->GetName(), "child");
    EXPECT_EQ(child->x, c.x);
    EXPECT_EQ(child->y, c.y);
    EXPECT_EQ(child->state, c.state);
    EXPECT_EQ(child->IsHidden(), c.hidden);
    EXPECT_EQ(child->GetSelect(), c.select);
  }
}

TEST_F(Screens, UnknownOrMissingTypesMakeNoChild) {
  Put("layout.ini", "[a]\ntype=nothing\nx=1\n[b]\nx=2\n");
  UIWnd parent;
  EXPECT_EQ(LoadChildWindow(&parent, "layout.ini", "a", 0), nullptr);
  EXPECT_EQ(LoadChildWindow(&parent, "layout.ini", "b", 0), nullptr);
  EXPECT_EQ(LoadChildWindowDocked(&parent, "layout.ini", "missing"), nullptr);
  EXPECT_EQ(LoadChildWindow(nullptr, "layout.ini", "a", 0), nullptr);
  EXPECT_EQ(parent.GetChildCount(), 0);
}

TEST_F(Screens, ChildrenShareTheParentsFontUnlessTheyNameTheirOwn) {
  ASSERT_TRUE(font_fixtures::WriteBlockFonts());
  Put("layout.ini", "[plain]\ntype=wnd\n[own]\ntype=wnd\nfont=data/fonts/plainblocks\n");
  {
    UIWnd parent;
    parent.font = GetFont("data/fonts/blocks", nullptr, nullptr);
    CGraphFont* blocks = parent.font;
    ASSERT_NE(blocks, nullptr);
    UIWnd* plain = LoadChildWindow(&parent, "layout.ini", "plain", 0);
    EXPECT_EQ(plain->font, blocks);
    EXPECT_EQ(blocks->References(), 2);
    UIWnd* own = LoadChildWindow(&parent, "layout.ini", "own", 0);
    ASSERT_NE(own->font, nullptr);
    EXPECT_NE(own->font, blocks);
    EXPECT_EQ(blocks->References(), 2);  // as before the child
    EXPECT_EQ(own->font->References(), 1);
    parent.RemoveChild(plain);
    EXPECT_EQ(blocks->References(), 1);
  }
  EXPECT_EQ(FindLoadedFont("data/fonts/blocks"), nullptr);
  EXPECT_EQ(FindLoadedFont("data/fonts/plainblocks"), nullptr);
}

TEST_F(Screens, SetCurrentScreenReplacesTheRootsOnlyChild) {
  // Without a root the window has nowhere to go and is destroyed.
  EXPECT_EQ(SetCurrentScreen(new LogWnd("lost"), 0), nullptr);
  EXPECT_EQ(ui_test::gDeleted, 1);
  ui_test::gDeleted = 0;
  UIWnd* root = MakeRoot();
  LogWnd* first = new LogWnd("first");
  EXPECT_EQ(SetCurrentScreen(first, 0), first);
  EXPECT_EQ(root->GetChildCount(), 1);
  EXPECT_EQ(root->activeChild, 0);
  EXPECT_EQ(first->listener, root);
  // Current again: kept.
  EXPECT_EQ(SetCurrentScreen(first, 0), first);
  EXPECT_EQ(ui_test::gDeleted, 0);
  LogWnd* second = new LogWnd("second");
  EXPECT_EQ(SetCurrentScreen(second, 0), second);
  EXPECT_EQ(ui_test::gDeleted, 1);  // outside a dispatch: at once
  EXPECT_EQ(root->PeekChild(0), second);
  EXPECT_EQ(root->GetChildCount(), 1);
  EXPECT_EQ(SetCurrentScreen(nullptr, 0), nullptr);
  EXPECT_EQ(root->GetChildCount(), 0);
  // Ending the game: the root goes, and so does a window passed along.
  EXPECT_EQ(SetCurrentScreen(new LogWnd("third"), 1), nullptr);
  EXPECT_EQ(UIGetRootWindow(), nullptr);
  EXPECT_EQ(ui_test::gDeleted, 4);
}

// The game's HUD is taken out of the root when a level closes and lives on.
TEST_F(Screens, RemoveFromRootWindowKeepsTheWindow) {
  UIWnd* root = MakeRoot();
  LogWnd* hud = new LogWnd("hud");
  SetCurrentScreen(new LogWnd("level"), 0);
  root->AddChild(hud);
  EXPECT_EQ(root->activeChild, 1);
  RemoveFromRootWindow(hud);
  EXPECT_EQ(root->GetChildCount(), 1);
  EXPECT_EQ(root->activeChild, 0);
  EXPECT_EQ(hud->listener, root);  // kept
  SetCurrentScreen(new LogWnd("menu"), 0);
  EXPECT_EQ(ui_test::gDeleted, 1);  // the level, not the HUD
  RemoveFromRootWindow(nullptr);
  UIDestroyWindow(hud);
  EXPECT_EQ(ui_test::gDeleted, 2);
}

TEST_F(Screens, CentringUsesTheLogicalScreen) {
  UIWnd w;
  w.xs = 101;
  w.ys = -50;
  UIWnd* child = w.AddChild(new UIWnd);
  CentreWindowX(&w);
  CentreWindowY(&w);
  EXPECT_EQ(w.x, 462);
  EXPECT_EQ(w.y, 409);
  EXPECT_EQ(child->x, 0);
  CentreWindowX(nullptr);
}

// The old screen replaces itself inside one of its operations: it leaves the
// root and the input list at once, stays valid until the dispatch, step or
// frame ends, and is deleted then.
class Replacing : public Screens {
 protected:
  void SetUp() override {
    Screens::SetUp();
    root_ = static_cast<LogWnd*>(MakeRoot());
    old_ = new LogWnd("old");
    SetCurrentScreen(old_, 0);
    // A part of the old screen that captured the input (a dragged slider).
    slider_ = AddLogChild(old_, "slider", 0, 0, 10, 10);
    slider_->CaptureInput();
    old_->CaptureInput();
  }

  // The replacement, run inside the old screen's operation; it then touches
  // the old screen, which must still be alive.
  std::function<void()> Replace(bool endGame) {
    return [this, endGame] {
      SetCurrentScreen(endGame ? nullptr : new LogWnd("new"), endGame ? 1 : 0);
      EXPECT_EQ(ui_test::gDeleted, 0);
      EXPECT_FALSE(UIIsInputWindow(old_));
      EXPECT_FALSE(UIIsInputWindow(slider_));
      EXPECT_EQ(old_->listener, nullptr);
      if (!endGame) {
        EXPECT_EQ(root_->PeekChild(0)->GetName(), "new");
      }
      old_->x = 1;
      slider_->x = 1;
    };
  }

  LogWnd* root_ = nullptr;
  LogWnd* old_ = nullptr;
  LogWnd* slider_ = nullptr;
};

TEST_F(Replacing, FromAKeyHandler) {
  old_->onKeyDown = Replace(false);
  EXPECT_EQ(UIDispatchKeyDown(13, 0), 1);
  EXPECT_EQ(ui_test::gDeleted, 2);  // the old screen and its slider
  EXPECT_EQ(UIPendingDestroyCount(), 0);
  EXPECT_EQ(root_->GetChildCount(), 1);
  gLog.clear();
  UIDispatchKeyDown(13, 0);
  EXPECT_EQ(gLog, (ScreenLog{"key root", "key new"}));
}

TEST_F(Replacing, FromAnUpdate) {
  old_->onUpdate = Replace(false);
  AddLogChild(root_, "panel", 0, 0, 1, 1);  // updated before the screen
  {
    UIDispatchScope step;
    EXPECT_EQ(root_->Update(25), 1);        // the loop stopped
    EXPECT_EQ(UIPendingDestroyCount(), 2);  // the panel and the old screen
  }
  EXPECT_EQ(gLog, (ScreenLog{"update root", "update panel", "update old"}));
  EXPECT_EQ(ui_test::gDeleted, 3);
}

TEST_F(Replacing, FromADrawThatEndsTheGame) {
  old_->onDraw = Replace(true);
  {
    UIDispatchScope frame;
    ASSERT_TRUE(grBeginFrame());
    EXPECT_EQ(root_->Draw(), 1);
    grEndFrame(nullptr, nullptr);
    EXPECT_EQ(UIGetRootWindow(), nullptr);
    EXPECT_EQ(ui_test::gDeleted, 0);
  }
  EXPECT_EQ(ui_test::gDeleted, 3);  // root, old screen, slider
  root_ = nullptr;
}

// Windows destroyed in a dispatch keep their memory until it ends, so a
// window made meanwhile never takes a destroyed window's address, and a
// destroyed window of the input list is not asked later in the same dispatch.
TEST_F(Replacing, DestroyedInputWindowsAreNotAskedAgain) {
  LogWnd* newer = AddLogChild(old_, "newer", 0, 0, 10, 10);
  newer->CaptureInput();
  std::vector<UIWnd*> made;
  newer->onKeyDown = [&] {
    old_->RemoveChild(slider_);
    for (int i = 0; i < 8; ++i) {
      made.push_back(AddLogChild(old_, "made", 0, 0, 1, 1));
      made.back()->CaptureInput();
      EXPECT_NE(made.back(), slider_);
    }
  };
  newer->actionResult = 0;
  gLog.clear();
  EXPECT_EQ(UIDispatchKeyDown(13, 0), 0);
  // The slider is not asked; the windows made are not asked directly.
  EXPECT_EQ(gLog,
            (ScreenLog{"key newer", "key old", "key made", "key root", "key old", "key made"}));
  EXPECT_EQ(ui_test::gDeleted, 1);
}

}  // namespace
