/*
 * Feeds window messages to appWndProc and compares the messages that reach the game, in most tests
 * as one exact ordered list. The fixture points the game's callback at Record, which appends to
 * the shared gGot, and installs fakes for graphics, sound and UI. The fake graphics shifts x by
 * 128, so an expected point is the window point less 128 in x. Application, touch and
 * typed-character state is global, so SetUp resets it before each test.
 */
#include "engine/core/app/app_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/app_joystick.h"
#include "engine/core/app/app_state.h"
#include "engine/core/app/shell_services.h"
#include "platform/window/input_codes.h"

namespace {

using namespace platform;

struct Msg {
  uint32_t message;
  uint64_t wParam;
  int64_t lParam;
  bool operator==(const Msg& o) const {
    return message == o.message && wParam == o.wParam && lParam == o.lParam;
  }
};
// gtest uses this to print messages when two lists differ. std::dec puts the stream back, since
// std::hex stays in force for later numbers.
std::ostream& operator<<(std::ostream& os, const Msg& m) {
  return os << "(" << m.message << ", " << m.wParam << ", " << std::hex << m.lParam << std::dec
            << ")";
}

// Global because Record is a plain function with no object to keep the list in.
std::vector<Msg> gGot;
void Record(uint32_t message, uint64_t wParam, int64_t lParam) {
  gGot.push_back({message, wParam, lParam});
}

// A window of 1280 x 768 with the logical screen centred: 128-pixel side bars.
struct LetterBox : IShellGraphics {
  // Without clamp the result may lie outside the logical screen, which is how a side bar can be
  // told from the picture. Window x 1200 gives 1072 unclamped and 1023 clamped.
  void WindowToScreen(int x, int y, bool clamp, int& lx, int& ly) override {
    lx = x - 128;
    ly = y;
    if (clamp) {
      lx = lx < 0 ? 0 : lx > 1023 ? 1023 : lx;
      ly = ly < 0 ? 0 : ly > 767 ? 767 : ly;
    }
  }
  int dbgOut = 0;
  void DBGOut() override { ++dbgOut; }
};

struct Sound : IShellSound {
  std::vector<bool> pauses;
  void PauseAll(bool active) override { pauses.push_back(active); }
};

struct Ui : IShellUi {
  int bounds = 0;
  void ToggleBoundsDisplay() override { ++bounds; }
};

class AppInputTest : public testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the settings of gApp below, so that it cannot undo them.
    ResetAppState();
    appClearTouches();
    appClearTypedChars();
    gApp().messageCallback = Record;
    // With this false no message reaches the callback, and every expected list would stay empty.
    gApp().loopStarted = true;
    SetShellGraphics(&graphics);
    SetShellSound(&sound);
    SetShellUi(&ui);
    gGot.clear();
  }
  // The fakes are members and die with the fixture, so the global pointers to them are cleared
  // first. The held-key query is global too and would otherwise carry over into the next test.
  void TearDown() override {
    SetShellGraphics(nullptr);
    SetShellSound(nullptr);
    SetShellUi(nullptr);
    appSetKeyHeldQuery(nullptr);
  }
  LetterBox graphics;
  Sound sound;
  Ui ui;
};

TEST_F(AppInputTest, KeysAndWheelReachTheGame) {
  appWndProc(kWmSysKeyDown, kKeyMenu, 0x20380001);    // Alt alone
  appWndProc(kWmSysKeyDown, kKeyReturn, 0x201C0001);  // Alt+Enter
  appWndProc(kWmKeyUp, kKeyA, 0xC01E0001);
  appWndProc(kWmMouseWheel, static_cast<uint64_t>(120) << 16, PackPoint(300, 200));
  // The wheel step sits in the upper half of the low 32 bits. Narrowing -240 to 16 bits first
  // gives 0xFF10; widened directly, its sign would fill the upper bits of wParam.
  appWndProc(kWmMouseWheel, static_cast<uint64_t>(static_cast<uint16_t>(-240)) << 16,
             PackPoint(300, 200));
  const std::vector<Msg> expected = {
      {kMsgKeyDown, kKeyMenu, 0x20380001},
      {kMsgKeyDown, kKeyReturn, 0x201C0001},
      {kMsgKeyUp, kKeyA, 0xC01E0001},
      {kMsgMouseWheel, 120u << 16, PackPoint(172, 200)},
      {kMsgMouseWheel, 0xFF10u << 16, PackPoint(172, 200)},
  };
  EXPECT_EQ(gGot, expected);
}

TEST_F(AppInputTest, NothingReachesTheGameBeforeTheLoopStarts) {
  gApp().loopStarted = false;
  appWndProc(kWmKeyDown, kKeyA, 1);
  appWndProc(kWmSize, 1, 0);
  EXPECT_TRUE(gGot.empty());
  EXPECT_EQ(gApp().active, 0);  // local handling still happens
}

TEST_F(AppInputTest, TypedWordTakesItsLastLetter) {
  // The leading x does not prevent a match. Letters pass to the game as they come, because the
  // word is only known to be complete at its last letter, and that one is held back.
  for (char c : std::string("xUIBOUND")) appWndProc(kWmChar, static_cast<uint64_t>(c), 1);
  EXPECT_EQ(ui.bounds, 1);
  std::string passed;
  for (const Msg& m : gGot) passed += static_cast<char>(m.wParam);
  EXPECT_EQ(passed, "xUIBOUN");  // the D ran the word instead
  appWndProc(kWmChar, 'd', 1);
  EXPECT_EQ(ui.bounds, 1);
  for (char c : std::string("grDbgOut")) appWndProc(kWmChar, static_cast<uint64_t>(c), 1);
  EXPECT_EQ(graphics.dbgOut, 1);
  // An empty word would count as the end of any typed text, so it must be refused explicitly, like
  // null.
  EXPECT_FALSE(appMatchTypedWord(""));
  EXPECT_FALSE(appMatchTypedWord(nullptr));
}

TEST_F(AppInputTest, DragOverSideBarReleasesButtonsAtTheEdge) {
  appWndProc(kWmLButtonDown, kMkLButton, PackPoint(140, 100));
  appWndProc(kWmMouseMove, kMkLButton, PackPoint(500, 100));
  // The logical screen ends at window x 128 + 1023 = 1151, so 1200 is outside. The button is still
  // held in wParam, yet the game gets a key-up, so a drag cannot stay stuck there.
  appWndProc(kWmMouseMove, kMkLButton, PackPoint(1200, 100));  // over the right bar
  const std::vector<Msg> expected = {
      {kMsgKeyDown, kKeyMouseLeft, PackPoint(12, 100)},
      {kMsgMouseMove, kMkLButton, PackPoint(372, 100)},
      {kMsgKeyUp, kKeyMouseLeft, PackPoint(1023, 100)},  // clamped, and no move
  };
  EXPECT_EQ(gGot, expected);
}

TEST_F(AppInputTest, ActivationMinimiseAndPointerInClient) {
  appWndProc(kWmSize, 1, 0);      // minimised
  appWndProc(kWmSize, 0, 0);      // restored
  appWndProc(kWmActivate, 0, 0);  // lost focus
  appWndProc(kWmActivate, 2, 0);  // click-activated
  appWndProc(kWmSize, 2, 0);      // maximised
  appWndProc(kWmNcMouseMove, 0, 0);
  appWndProc(kWmMouseMove, 0, PackPoint(300, 300));
  // Restoring and regaining focus both send activate 1, while maximising sends only its own event.
  // The first move back in the client area reports the pointer's return before the move itself.
  const std::vector<Msg> expected = {
      {kMsgAppEvent, kAppEventActivate, 0},        {kMsgAppEvent, kAppEventActivate, 1},
      {kMsgAppEvent, kAppEventActivate, 0},        {kMsgAppEvent, kAppEventActivate, 1},
      {kMsgAppEvent, kAppEventMaximised, 0},       {kMsgAppEvent, kAppEventPointerInClient, 0},
      {kMsgAppEvent, kAppEventPointerInClient, 1}, {kMsgMouseMove, 0, PackPoint(172, 300)},
  };
  EXPECT_EQ(gGot, expected);
  // PauseAll gets the new active state, so false goes with losing activity. The fifth call comes
  // from maximising, which passes true again although the application was already active.
  EXPECT_EQ(sound.pauses, (std::vector<bool>{false, true, false, true, true}));
}

TEST_F(AppInputTest, SimulatedTouchFromTheMouse) {
  gApp().simulateMultitouch = 1;
  appWndProc(kWmLButtonDown, kMkLButton, PackPoint(228, 50));
  appWndProc(kWmLButtonUp, 0, PackPoint(228, 50));
  // The first touch also acts as the left button: the move puts the pointer in place before the
  // press, and the release comes before the touch ends. The click then adds its own down and up,
  // so the game sees two of each.
  const std::vector<Msg> expected = {
      {kMsgMouseMove, 1, PackPoint(100, 50)},
      {kMsgKeyDown, kKeyMouseLeft, PackPoint(100, 50)},
      {kMsgTouchBegin, 1, PackPoint(100, 50)},
      {kMsgKeyDown, kKeyMouseLeft, PackPoint(100, 50)},  // the click's own button-down
      {kMsgKeyUp, kKeyMouseLeft, PackPoint(100, 50)},
      {kMsgTouchEnd, 1, PackPoint(100, 50)},
      {kMsgKeyUp, kKeyMouseLeft, PackPoint(100, 50)},
  };
  EXPECT_EQ(gGot, expected);
  EXPECT_EQ(appTouchCount(), 0);
}

TEST_F(AppInputTest, SimulatedTouchesFromHeldDigits) {
  gApp().simulateMultitouch = 2;
  // Digits 1 and 2 read as held, so a single click begins touches 1 and 2.
  appSetKeyHeldQuery([](uint32_t key) { return key == '1' || key == '2'; });
  appWndProc(kWmLButtonDown, kMkLButton, PackPoint(128, 0));
  std::vector<Msg> begins;
  int buttonDowns = 0;
  for (const Msg& m : gGot) {
    if (m.message == kMsgTouchBegin) begins.push_back(m);
    if (m.message == kMsgKeyDown) ++buttonDowns;
  }
  // ASSERT stops the test here, since the lines below index begins[0] and begins[1].
  ASSERT_EQ(begins.size(), 2u);
  EXPECT_EQ(begins[0].wParam, 1u);
  EXPECT_EQ(begins[1].wParam, 2u);
  // The second touch sends no button-down, otherwise this would be 3.
  EXPECT_EQ(buttonDowns, 2);  // the primary touch and the click itself
  // No button-up was sent, so both touches are still down when the test ends.
  EXPECT_EQ(appTouchCount(), 2);
}

TEST_F(AppInputTest, JoystickAxisToKeys) {
  const struct {
    // Values from 0 to 31 are neutral, 32 presses right and -1 already presses left, so the band
    // is not centred on 0. Only a change of zone sends anything: 40 to 50 is silent, and -40 to 40
    // releases left before it presses right.
    int32_t previous, current;
    std::vector<Msg> expected;
  } cases[] = {
      {0, 31, {}},  // neutral band
      {0, 32, {{kMsgKeyDown, kKeyJoyRight, 15}}},
      {0, -1, {{kMsgKeyDown, kKeyJoyLeft, 15}}},
      {40, 10, {{kMsgKeyUp, kKeyJoyRight, 0}}},
      {-40, 40, {{kMsgKeyUp, kKeyJoyLeft, 0}, {kMsgKeyDown, kKeyJoyRight, 15}}},
      {40, -40, {{kMsgKeyUp, kKeyJoyRight, 0}, {kMsgKeyDown, kKeyJoyLeft, 15}}},
      {40, 50, {}},
  };
  for (const auto& c : cases) {
    // SetUp runs once for the whole test, so each row has to empty the list itself.
    gGot.clear();
    appJoystickAxisToKeys(c.previous, c.current, kKeyJoyLeft, kKeyJoyRight);
    EXPECT_EQ(gGot, c.expected) << c.previous << " -> " << c.current;
  }
}

}  // namespace
