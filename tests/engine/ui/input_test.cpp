// Input routing: the input list before the root, the chain of active
// children, the game messages, selection by index and by the pointer, and
// the states of hovered and pressed buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/input_codes.h"
#include "ui_fixture.h"

namespace {

using platform::PackPoint;
using ui_test::AddLogChild;
using ui_test::gLog;
using ui_test::LogWnd;
using ui_test::UiTest;
using InputLog = std::vector<std::string>;

// Windows X then Y joined the input list; each answers a key with the
// result in the table, and so does the root.
TEST_F(UiTest, InputListWindowsAreAskedNewestFirstThenTheRoot) {
  struct Case {
    int x, y, root;
    InputLog asked;
    int result;
  };
  const Case cases[] = {
      {0, 5, 7, {"key y"}, 5},
      {3, 0, 7, {"key y", "key x"}, 3},
      {0, 0, 7, {"key y", "key x", "key root"}, 7},
      {0, 0, 0, {"key y", "key x", "key root"}, 0},
  };
  for (const Case& c : cases) {
    LogWnd* root = static_cast<LogWnd*>(MakeRoot());
    LogWnd x("x"), y("y");
    x.keyDownResult = c.x;
    y.keyDownResult = c.y;
    root->keyDownResult = c.root;
    x.CaptureInput();
    y.CaptureInput();
    gLog.clear();
    EXPECT_EQ(UIDispatchKeyDown(13, 0), c.result);
    EXPECT_EQ(gLog, c.asked);
    UIDestroyWindow(root);
    EXPECT_EQ(UIGetRootWindow(), nullptr);
    // Their destructors take x and y out of the list.
  }
  EXPECT_EQ(UIDispatchKeyDown(13, 0), 0);  // no root, no input window
}

TEST_F(UiTest, GameMessagesReachTheirDispatch) {
  LogWnd* root = static_cast<LogWnd*>(MakeRoot());
  root->keyDownResult = 1;
  root->keyUpResult = 2;
  root->charResult = 3;
  root->moveResult = 4;
  root->wheelResult = 5;
  EXPECT_EQ(UIDispatchMessage(platform::kMsgKeyDown, 65, 0), 1);
  EXPECT_EQ(UIDispatchMessage(platform::kMsgKeyUp, 65, 0), 2);
  EXPECT_EQ(UIDispatchMessage(platform::kMsgChar, 'a', 0), 3);
  EXPECT_EQ(UIDispatchMessage(platform::kMsgMouseMove, 1, PackPoint(5, 5)), 4);
  // One notch towards the user: the high word of wParam is -120.
  EXPECT_EQ(UIDispatchMessage(platform::kMsgMouseWheel, 0xFF880000u, 0), 5);
  EXPECT_FLOAT_EQ(root->lastNotches, -1.0f);
  EXPECT_EQ(UIDispatchMessage(platform::kMsgMouseWheel, 240u << 16, 0), 5);
  EXPECT_FLOAT_EQ(root->lastNotches, 2.0f);
  EXPECT_EQ(UIDispatchMessage(platform::kMsgAppEvent, 4, 1), 0);
  EXPECT_EQ(gLog, (InputLog{"key root", "keyup root", "char root", "move root", "wheel root",
                            "wheel root"}));
}

TEST_F(UiTest, InputFollowsTheChainOfActiveChildren) {
  UIWnd* root = MakeRoot();
  LogWnd* screen = AddLogChild(root, "screen", 0, 0, 1024, 768);
  LogWnd* a = AddLogChild(screen, "a", 0, 0, 10, 10);
  AddLogChild(screen, "b", 0, 0, 10, 10);
  LogWnd* a1 = AddLogChild(a, "a1", 0, 0, 10, 10);
  a1->keyDownResult = 9;
  screen->activeChild = 0;
  gLog.clear();
  EXPECT_EQ(UIDispatchKeyDown(32, 0), 9);
  EXPECT_EQ(UIDispatchChar('x', 0), 0);
  EXPECT_EQ(UIDispatchMouseWheel(1.0f, 0, 0), 0);
  EXPECT_EQ(gLog,
            (InputLog{"key root", "key screen", "key a", "key a1", "char root", "char screen",
                      "char a", "char a1", "wheel root", "wheel screen", "wheel a", "wheel a1"}));
  // No active child: the message stops at the screen with 0.
  screen->activeChild = -1;
  gLog.clear();
  EXPECT_EQ(UIDispatchKeyUp(32, 0), 0);
  EXPECT_EQ(gLog, (InputLog{"keyup root", "keyup screen"}));
}

TEST_F(UiTest, EditModeGivesKeysToEveryChild) {
  UISetEditMode(true);
  LogWnd parent("p");
  LogWnd* a = AddLogChild(&parent, "a", 0, 0, 1, 1);
  AddLogChild(&parent, "b", 0, 0, 1, 1);
  LogWnd* c = AddLogChild(&parent, "c", 0, 0, 1, 1);
  a->keyDownResult = 1;
  EXPECT_EQ(parent.UIWnd::OnKeyDown(1, 0), 0);  // every child, results ignored
  EXPECT_EQ(gLog, (InputLog{"key a", "key b", "key c"}));
  gLog.clear();
  c->keyUpResult = 0;
  a->keyUpResult = 1;
  EXPECT_EQ(parent.UIWnd::OnKeyUp(1, 0), 1);  // last to first, the first non-zero
  EXPECT_EQ(gLog, (InputLog{"keyup c", "keyup b", "keyup a"}));
}

TEST_F(UiTest, TheInputListRefusesDuplicatesAndSurvivesChangesInHandlers) {
  MakeRoot();
  LogWnd x("x"), y("y");
  x.CaptureInput();
  x.CaptureInput();
  EXPECT_EQ(UIInputWindowCount(), 1);
  y.ReleaseInput();  // not in the list
  EXPECT_EQ(UIInputWindowCount(), 1);
  y.CaptureInput();
  // y takes x out of the list in its handler: x is not asked any more.
  y.onKeyDown = [&] { x.ReleaseInput(); };
  gLog.clear();
  EXPECT_EQ(UIDispatchKeyDown(1, 0), 1);
  EXPECT_EQ(gLog, (InputLog{"key y"}));
  y.onKeyDown = nullptr;
  gLog.clear();
  EXPECT_EQ(UIDispatchKeyDown(1, 0), 0);
  EXPECT_EQ(gLog, (InputLog{"key y", "key root"}));
  y.ReleaseInput();
  EXPECT_EQ(UIInputWindowCount(), 0);
}

TEST_F(UiTest, AWindowThatLeavesTheListInItsKeyUpStillLetsTheOthersHearIt) {
  MakeRoot();
  LogWnd x("x");
  struct Leaver : LogWnd {
    Leaver() : LogWnd("y") {}
    int OnKeyUp(uint32_t key, int64_t lParam) override {
      ReleaseInput();
      return LogWnd::OnKeyUp(key, lParam);
    }
  } y;
  x.CaptureInput();
  y.CaptureInput();
  gLog.clear();
  UIDispatchKeyUp(1, 0);
  EXPECT_EQ(gLog, (InputLog{"keyup y", "keyup x", "keyup root"}));
  EXPECT_FALSE(UIIsInputWindow(&y));
  x.ReleaseInput();
}

// SelectChild on children in the given states; the active index before, the
// call, and what follows.
TEST_F(UiTest, SelectChildTable) {
  struct Case {
    const char* name;
    std::vector<int> states;
    int active, index, direction;
    int expectActive;
    std::vector<int> expectStates;
    int expectSelectionUpdates;
  };
  const Case cases[] = {
      {"skips ignore", {0, 1, 1}, -1, 0, 1, 1, {0, 2, 1}, 1},
      {"none selectable", {0, 3, 0}, -1, 0, 1, -1, {0, 3, 0}, 0},
      {"same index, normal", {1, 1}, 1, 1, 1, 1, {1, 2}, 0},
      {"same index, pressed", {1, 3}, 1, 1, 1, 1, {1, 3}, 0},
      {"old active back to normal", {2, 1}, 0, 1, 1, 1, {1, 2}, 1},
      {"backwards from the end", {2, 1, 1, 1}, 0, -1, 0, 3, {1, 1, 1, 2}, 1},
      {"wraps forwards", {1, 0, 2}, 2, 3, 1, 0, {2, 0, 1}, 1},
      {"direction from the index", {1, 1, 2, 0}, 2, 1, 0, 1, {1, 2, 1, 0}, 1},
      // The pressed active child is released first, so it can be found again.
      {"released then chosen again", {3, 0}, 0, 1, 1, 0, {2, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogWnd parent("p");
    std::vector<LogWnd*> kids;
    for (int s : c.states) kids.push_back(AddLogChild(&parent, "k", 0, 0, 1, 1, s));
    parent.activeChild = c.active;
    parent.SelectChild(c.index, c.direction);
    EXPECT_EQ(parent.activeChild, c.expectActive);
    std::vector<int> states;
    for (LogWnd* k : kids) states.push_back(k->state);
    EXPECT_EQ(states, c.expectStates);
    EXPECT_EQ(parent.selectionUpdates, c.expectSelectionUpdates);
  }
  UIWnd empty;
  empty.activeChild = 3;
  empty.SelectChild(0, 1);
  EXPECT_EQ(empty.activeChild, -1);
}

TEST_F(UiTest, HoverSelectsTheButtonUnderThePointerAndLetsGoWhenItLeaves) {
  LogWnd screen("screen");
  LogWnd* a = AddLogChild(&screen, "a", 0, 0, 100, 20);
  LogWnd* b = AddLogChild(&screen, "b", 0, 30, 100, 20);
  AddLogChild(&screen, "label", 0, 60, 100, 20, kWndStateIgnore);
  screen.activeChild = -1;
  EXPECT_TRUE(SelectChildUnderMouse(&screen, PackPoint(10, 35)));
  EXPECT_EQ(screen.activeChild, 1);
  EXPECT_EQ(b->state, kWndStateActive);
  EXPECT_FALSE(SelectChildUnderMouse(&screen, PackPoint(20, 40)));  // still b

  EXPECT_TRUE(SelectChildUnderMouse(&screen, PackPoint(10, 5)));
  EXPECT_EQ(screen.activeChild, 0);
  EXPECT_EQ(a->state, kWndStateActive);
  EXPECT_EQ(b->state, kWndStateNormal);

  // Off every button (the ignored label included): nothing is active.
  EXPECT_TRUE(SelectChildUnderMouse(&screen, PackPoint(10, 65)));
  EXPECT_EQ(screen.activeChild, -1);
  EXPECT_EQ(a->state, kWndStateNormal);
  EXPECT_GT(screen.selectionUpdates, 0);
}

TEST_F(UiTest, DraggingOffAPressedButtonReleasesItToActiveThenNormal) {
  LogWnd screen("screen");
  LogWnd* button = AddLogChild(&screen, "b", 0, 0, 100, 20);
  EXPECT_TRUE(SelectChildUnderMouse(&screen, PackPoint(5, 5)) || screen.activeChild == 0);
  button->state = kWndStatePress;  // the left button went down on it
  button->states.clear();
  EXPECT_TRUE(SelectChildUnderMouse(&screen, PackPoint(500, 500)));
  EXPECT_EQ(button->states, (std::vector<int>{kWndStateActive, kWndStateNormal}));
  EXPECT_EQ(screen.activeChild, -1);
}

TEST_F(UiTest, SelectChildAtKeepsTheSelectionOffTheChildren) {
  LogWnd list("list");
  LogWnd* a = AddLogChild(&list, "a", 0, 0, 100, 20);
  LogWnd* b = AddLogChild(&list, "b", 0, 20, 100, 20);
  list.activeChild = -1;
  list.SelectChildAt(PackPoint(5, 25));
  EXPECT_EQ(list.activeChild, 1);
  list.SelectChildAt(PackPoint(500, 500));
  EXPECT_EQ(list.activeChild, 1);  // kept
  EXPECT_EQ(b->state, kWndStateActive);
  // A pressed active child off the pointer goes back to active directly.
  b->state = kWndStatePress;
  b->states.clear();
  list.SelectChildAt(PackPoint(500, 500));
  EXPECT_EQ(b->state, kWndStateActive);
  EXPECT_TRUE(b->states.empty());
  EXPECT_EQ(a->state, kWndStateNormal);
}

}  // namespace
