// The game's message callback: what reaches the windows, what switches the
// screen mode and what moves the music on; and the frame callback when a
// step ends the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/app_state.h"
#include "engine/core/app/app_timer.h"
#include "engine/core/app/game_contract.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "game/entry/game_entry.h"
#include "game/screens/flow/music_playlist.h"
#include "platform/window/input_codes.h"

namespace {

using namespace platform;

// GameMessage is fed messages directly, with a root window standing in for the screens. That root
// turns each input into a short text in gSeen, so a test can compare what got through, in order,
// with a list. What the callback does beside the windows is read from the engine's state: the
// pending screen mode toggle and the playlist counter. The last test goes through GameFrame
// instead, on a clock it moves by hand.
std::vector<std::string> gSeen;

// A root window that notes every input it gets.
class NotingRoot : public UIWnd {
 public:
  int OnKeyDown(uint32_t key, int64_t) override { return Note("down", key); }
  int OnKeyUp(uint32_t key, int64_t) override { return Note("up", key); }
  int OnChar(uint32_t code, int64_t) override { return Note("char", code); }
  int OnMouseMove(uint64_t, int64_t lParam) override {
    gSeen.push_back("move " + std::to_string(PointX(lParam)) + "," +
                    std::to_string(PointY(lParam)));
    return 1;
  }
  int OnMouseWheel(float notches, uint64_t, int64_t) override {
    // The cast keeps the text short: to_string of the float would give "-2.000000".
    gSeen.push_back("wheel " + std::to_string(static_cast<int>(notches)));
    return 1;
  }

 private:
  static int Note(const char* what, uint32_t code) {
    gSeen.push_back(std::string(what) + " " + std::to_string(code));
    return 1;
  }
};

class GameMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    gSeen.clear();
    UISetRootWindow(new NotingRoot);
  }
  void TearDown() override {
    // A test may have removed the root already, so null can be passed here.
    UIDestroyWindow(UIGetRootWindow());
    ResetAppState();
    // These tests step the game without starting it, so no GameDone empties
    // the step time they leave: a game started after them would take its
    // first step early.
    SetLogicAccumulator(0.0f);
  }
};

constexpr int64_t kAlt = kKeyAltBit;
// 112 + 7 = 119, the code the F8 row expects to see noted.
constexpr uint64_t kF8 = kKeyF1 + 7;

TEST_F(GameMessageTest, RoutesEachMessage) {
  // One row per message: what goes in, then the exact notes and side effects expected. F8 does
  // both, reaching the window and moving the music on, while Alt+Enter is kept from the window.
  // The wheel's -240 sits in the upper 16 bits of wParam and must come out signed, as -2 notches
  // of 120.
  const struct {
    const char* what;
    int fullScreen;
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
    std::vector<std::string> seen;
    bool toggle, nextTrack;
  } cases[] = {
      {"maximised in a window", 0, kMsgAppEvent, kAppEventMaximised, 0, {}, true, false},
      {"maximised in full screen", 1, kMsgAppEvent, kAppEventMaximised, 0, {}, false, false},
      {"other application event", 0, kMsgAppEvent, kAppEventActivate, 1, {}, false, false},
      {"Alt+Enter", 0, kMsgKeyDown, kKeyReturn, kAlt, {}, true, false},
      {"Enter", 0, kMsgKeyDown, kKeyReturn, 0, {"down 13"}, false, false},
      {"Alt+A", 0, kMsgKeyDown, kKeyA, kAlt, {"down 65"}, false, false},
      {"F8", 0, kMsgKeyDown, kF8, 0, {"down 119"}, false, true},
      {"key up", 0, kMsgKeyUp, kKeyReturn, kAlt, {"up 13"}, false, false},
      {"character", 0, kMsgChar, 'a', 0, {"char 97"}, false, false},
      {"pointer", 0, kMsgMouseMove, 0, PackPoint(-3, 700), {"move -3,700"}, false, false},
      {"wheel",
       0,
       kMsgMouseWheel,
       static_cast<uint64_t>(static_cast<uint16_t>(-240)) << 16,
       PackPoint(5, 5),
       {"wheel -2"},
       false,
       false},
      {"touch", 0, kMsgTouchBegin, 1, 0, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gSeen.clear();
    gApp().fullScreen = c.fullScreen;
    const int slot = GetMusicPlaylist().counter;
    GameMessage(c.message, c.wParam, c.lParam);
    EXPECT_EQ(gSeen, c.seen);
    // Taking the request must also clear it, or the toggle of the first row would show up in the
    // second, which expects none.
    EXPECT_EQ(TakeScreenModeToggleRequest(), c.toggle);
    EXPECT_EQ(slot != GetMusicPlaylist().counter, c.nextTrack);
  }
}

TEST_F(GameMessageTest, NothingHappensWithoutARootWindow) {
  UIDestroyWindow(UIGetRootWindow());
  const int slot = GetMusicPlaylist().counter;
  // Both keys have an effect while a root stands, as the table above shows, so a missing effect
  // here is due to the missing root.
  GameMessage(kMsgKeyDown, kKeyReturn, kAlt);
  GameMessage(kMsgKeyDown, kF8, 0);
  EXPECT_FALSE(TakeScreenModeToggleRequest());
  EXPECT_EQ(slot, GetMusicPlaylist().counter);
}

// The current screen ends the game in its first update.
class LastScreen : public UIWnd {
 public:
  int Update(int) override {
    ++updates;
    SetCurrentScreen(nullptr, 1);
    return 1;
  }
  // Static, so the count can still be read once the screen is gone.
  static inline int updates = 0;
};

uint64_t gNow = 0;

TEST_F(GameMessageTest, AStepThatEndsTheGameLeavesTheRestOfTheFrameUndrawn) {
  SetEngineClock([] { return gNow; });
  // The timer starts on the test's clock before gNow moves, so the frame sees the 100 ms.
  InitTimer();
  SetCurrentScreen(new LastScreen, 0);
  SetLogicAccumulator(-25.0f);
  gNow += 100;  // four steps are due
  EXPECT_EQ(GameFrame(), 1);
  // One update of the four due: the loop must stop as soon as a step ends the game.
  EXPECT_EQ(LastScreen::updates, 1);
  EXPECT_EQ(UIGetRootWindow(), nullptr);
  // Back at the starting value, so the three steps not run leave no time behind.
  EXPECT_FLOAT_EQ(GetLogicAccumulator(), -25.0f);
  SetEngineClock(nullptr);
}

}  // namespace
