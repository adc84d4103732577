/*
 * Feeds made-up SDL events through SDL's own queue and checks the messages that PollWindowMessages
 * makes of them. The fixture starts video, opens one window and empties the queue before each
 * test, so that what Translate returns comes from the pushed event. Tables cover keys, keyboard
 * layouts and window events; text, pointer input, the posted quit request and real quit signals
 * have checks of their own. The link test at the end needs neither video nor window.
 */
#include "platform/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "platform/system/quit_signal.h"
#include "platform/window/input_codes.h"

namespace {

using namespace platform;

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartVideo()) << SDL_GetError();
    window_ = Window::Create({"test", 0, 0, 320, 240, false});
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    // Opening a window queues events of its own, such as shown or focus. Left there, they would
    // come out with the first Translate and break the exact message counts.
    std::vector<WindowMessage> drained;
    PollWindowMessages(drained);
  }
  void TearDown() override {
    // The window goes while video still runs: left to the fixture's destructor, window_ would be
    // released only after StopVideo. TearDown also runs when an assertion in SetUp failed, and the
    // reset of a null window_ does nothing.
    window_.reset();
    StopVideo();
  }
  std::vector<WindowMessage> Translate(const SDL_Event& e) {
    // SDL_PushEvent takes a pointer it may write through (it stamps the time), hence the copy. The
    // poll returns whatever is queued, so one event may give several messages or none.
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
    std::vector<WindowMessage> out;
    PollWindowMessages(out);
    return out;
  }
  std::unique_ptr<Window> window_;
};

SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// Bits named in neither setBits nor clearBits go unchecked, and only the first message's lParam is
// looked at. Return alone gives a key message and then character 13, as SDL sends no text event
// for it; with Alt held it gives the system key message and no character. The letter A gives no
// character here, since its text comes as SDL_TEXTINPUT.
TEST_F(WindowTest, KeyEventsBecomeKeyMessages) {
  const struct {
    SDL_Event event;
    std::vector<std::pair<uint32_t, uint64_t>> messages;
    uint32_t setBits, clearBits;
  } cases[] = {
      {Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A),
       {{kWmKeyDown, kKeyA}},
       1,
       kKeyAltBit | kKeyPreviousStateBit | kKeyTransitionBit},
      {Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0, 1),
       {{kWmKeyDown, kKeyA}},
       kKeyPreviousStateBit,
       kKeyTransitionBit},
      {Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A),
       {{kWmKeyUp, kKeyA}},
       kKeyPreviousStateBit | kKeyTransitionBit,
       0},
      {Key(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT),
       {{kWmSysKeyDown, kKeyMenu}},
       kKeyAltBit,
       0},
      {Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT),
       {{kWmSysKeyDown, kKeyReturn}},
       kKeyAltBit,
       0},
      {Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN),
       {{kWmKeyDown, kKeyReturn}, {kWmChar, 13}},
       0,
       kKeyAltBit},
      {Key(SDL_KEYDOWN, SDLK_F8, SDL_SCANCODE_F8), {{kWmKeyDown, 119}}, 0, 0},
      {Key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT),
       {{kWmKeyDown, kKeyLeft}},
       kKeyExtendedBit,
       0},
      {Key(SDL_KEYDOWN, SDLK_KP_5, SDL_SCANCODE_KP_5), {{kWmKeyDown, 0x65}}, 0, 0},
  };
  for (const auto& c : cases) {
    const auto out = Translate(c.event);
    // Stops the test on a wrong count, as the loop below indexes both lists by out's size and
    // out[0] is read after it.
    ASSERT_EQ(out.size(), c.messages.size()) << c.event.key.keysym.sym;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].message, c.messages[i].first);
      EXPECT_EQ(out[i].wParam, c.messages[i].second);
    }
    const auto lParam = static_cast<uint32_t>(out[0].lParam);
    EXPECT_EQ(lParam & c.setBits, c.setBits) << std::hex << lParam;
    EXPECT_EQ(lParam & c.clearBits, 0u) << std::hex << lParam;
  }
}

// Every layout gives the digit row and the punctuation keys a key message:
// keys whose character has no key code of its own fall back to the key code
// of their place on a US keyboard. lParam carries the PC scan code.
TEST_F(WindowTest, KeysOfOtherLayoutsAndTheirScanCodes) {
  // The scan code follows the place, the key code mostly the character: AZERTY's a on the Q place
  // stays kKeyA but carries 0x10. The digit row goes by place even where the character has a code
  // elsewhere, so AZERTY's - on the 6 place gives kKey0 + 6 and not kKeyOemMinus.
  const struct {
    const char* what;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    uint32_t key;
    uint32_t scan;
    bool extended;
  } cases[] = {
      {"US a", SDLK_a, SDL_SCANCODE_A, kKeyA, 0x1E, false},
      {"US 1", SDLK_1, SDL_SCANCODE_1, kKey0 + 1, 0x02, false},
      {"AZERTY 1 (&)", SDLK_AMPERSAND, SDL_SCANCODE_1, kKey0 + 1, 0x02, false},
      {"AZERTY 2 (e acute)", 0xE9, SDL_SCANCODE_2, kKey0 + 2, 0x03, false},
      {"AZERTY 4 (')", SDLK_QUOTE, SDL_SCANCODE_4, kKey0 + 4, 0x05, false},
      {"AZERTY 6 (-)", SDLK_MINUS, SDL_SCANCODE_6, kKey0 + 6, 0x07, false},
      {"AZERTY 0 (a grave)", 0xE0, SDL_SCANCODE_0, kKey0, 0x0B, false},
      {"AZERTY a on the Q place", SDLK_a, SDL_SCANCODE_Q, kKeyA, 0x10, false},
      {"AZERTY , on the M place", SDLK_COMMA, SDL_SCANCODE_M, kKeyOemComma, 0x32, false},
      {"AZERTY u grave", 0xF9, SDL_SCANCODE_APOSTROPHE, kKeyOem7, 0x28, false},
      {"AZERTY ^ (dead key)", SDLK_CARET, SDL_SCANCODE_LEFTBRACKET, kKeyOem4, 0x1A, false},
      {"German sharp s", 0xDF, SDL_SCANCODE_MINUS, kKeyOemMinus, 0x0C, false},
      {"German +", SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, kKeyOemPlus, 0x1B, false},
      {"German <", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, kKeyOem102, 0x56, false},
      {"German #", SDLK_HASH, SDL_SCANCODE_NONUSHASH, kKeyOem5, 0x2B, false},
      {"Russian zhe", 0x436, SDL_SCANCODE_SEMICOLON, kKeyOem1, 0x27, false},
      {"Russian ef", 0x444, SDL_SCANCODE_A, kKeyA, 0x1E, false},
      {"left arrow", SDLK_LEFT, SDL_SCANCODE_LEFT, kKeyLeft, 0x4B, true},
      {"keypad 4", SDLK_KP_4, SDL_SCANCODE_KP_4, kKeyNumpad0 + 4, 0x4B, false},
      {"right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, kKeyControl, 0x1D, true},
      {"F12", SDLK_F12, SDL_SCANCODE_F12, kKeyF1 + 11, 0x58, false},
  };
  for (const auto& c : cases) {
    const auto out = Translate(Key(SDL_KEYDOWN, c.sym, c.scancode));
    ASSERT_FALSE(out.empty()) << c.what;
    EXPECT_EQ(out[0].message, kWmKeyDown) << c.what;
    EXPECT_EQ(out[0].wParam, c.key) << c.what;
    const auto lParam = static_cast<uint32_t>(out[0].lParam);
    EXPECT_EQ((lParam >> kKeyScanCodeShift) & 0xFF, c.scan) << c.what;
    // The left arrow and keypad 4 share scan code 0x4B, so in lParam this bit is what tells them
    // apart.
    EXPECT_EQ((lParam & kKeyExtendedBit) != 0, c.extended) << c.what;
  }
}

TEST_F(WindowTest, TextBecomesUtf16Characters) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // One, two and four bytes of UTF-8. The last character, U+1F600, lies beyond 16 bits: less
  // 0x10000 it is 0xF600, whose upper ten bits (0x3D) give 0xD83D and lower ten (0x200) give
  // 0xDE00, sent as two messages, high half first.
  SDL_strlcpy(e.text.text, "a\xC3\xA9\xF0\x9F\x98\x80", sizeof e.text.text);
  const auto out = Translate(e);
  std::vector<uint64_t> units;
  for (const auto& m : out) {
    EXPECT_EQ(m.message, kWmChar);
    units.push_back(m.wParam);
  }
  EXPECT_EQ(units, (std::vector<uint64_t>{'a', 0xE9, 0xD83D, 0xDE00}));
}

TEST_F(WindowTest, PointerEventsBecomeMouseMessages) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 10;
  move.motion.y = 20;
  move.motion.state = SDL_BUTTON_LMASK;
  auto out = Translate(move);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message, kWmMouseMove);
  EXPECT_EQ(out[0].wParam & kMkLButton, kMkLButton);
  EXPECT_EQ(PointX(out[0].lParam), 10);
  EXPECT_EQ(PointY(out[0].lParam), 20);

  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_RIGHT;
  // The second click of a pair arrives as the double-click message in place of a plain
  // button-down, not in addition to it.
  click.button.clicks = 2;
  click.button.x = 5;
  click.button.y = 6;
  out = Translate(click);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message, kWmRButtonDblClk);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  wheel.wheel.windowID = window_->Id();
  out = Translate(wheel);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message, kWmMouseWheel);
  // One notch towards the user is -120 in the upper half of wParam. Without the cast to a signed
  // 16-bit value it would read as 65416.
  EXPECT_EQ(static_cast<int16_t>(out[0].wParam >> 16), -120);
}

TEST_F(WindowTest, WindowEventsAndQuit) {
  const struct {
    Uint8 event;
    uint32_t message;
    uint64_t wParam;
  } cases[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, kWmActivate, 0}, {SDL_WINDOWEVENT_FOCUS_GAINED, kWmActivate, 1},
      {SDL_WINDOWEVENT_MINIMIZED, kWmSize, 1},      {SDL_WINDOWEVENT_RESTORED, kWmSize, 0},
      {SDL_WINDOWEVENT_ENTER, kWmNcHitTest, 1},     {SDL_WINDOWEVENT_LEAVE, kWmNcMouseMove, 0},
      {SDL_WINDOWEVENT_CLOSE, kWmClose, 0},
  };
  for (const auto& c : cases) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = c.event;
    e.window.windowID = window_->Id();
    const auto out = Translate(e);
    // The cast prints the event as a number; a Uint8 would be streamed as a character.
    ASSERT_EQ(out.size(), 1u) << int(c.event);
    EXPECT_EQ(out[0].message, c.message);
    EXPECT_EQ(out[0].wParam, c.wParam);
  }
  // No SDL event is pushed here: the request alone must surface at the next poll, as the same
  // message that closing the window gives.
  PostQuitRequest();
  std::vector<WindowMessage> out;
  PollWindowMessages(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message, kWmClose);
}

TEST_F(WindowTest, QuitSignalsBecomeOneCloseRequestEach) {
  // Must come before the first raise, as the default action of these three signals ends the
  // process.
  InstallQuitSignalHandlers();
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // Two signals before the stream is read are one request.
    ASSERT_EQ(raise(signal), 0);
    // raise returns only after the handler has run, so both signals are already noted when the
    // wait begins.
    ASSERT_EQ(raise(signal), 0);
    EXPECT_TRUE(WaitForEvents(-1));  // returns at once
    std::vector<WindowMessage> out;
    PollWindowMessages(out);
    ASSERT_EQ(out.size(), 1u) << signal;
    EXPECT_EQ(out[0].message, kWmClose);
    out.clear();
    // A second poll shows that the first one used the request up; otherwise it would also spill
    // into the next signal's count.
    PollWindowMessages(out);
    EXPECT_TRUE(out.empty());
  }
}

// No recording opener is set here, so the list holds only links that must be refused: an accepted
// one would go to whatever opener is in place.
TEST(Links, OnlyWebAndMailLinksAreOpened) {
  EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(OpenUrl("/usr/bin/xterm"));
  EXPECT_FALSE(OpenUrl("javascript:alert(1)"));
  EXPECT_FALSE(OpenUrl(""));
}

}  // namespace
