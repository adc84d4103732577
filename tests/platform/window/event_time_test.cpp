// When an input happened, as the window's messages tell it: the server's
// stamp tied to the program's clock (EventClock), and under a real X
// server (Xvfb, skipped where none is installed) two presses read together
// after a slow frame that keep the spacing the server stamped on them.
#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#ifdef QV_TEST_X11
#include <X11/Xlib.h>
#endif

#include "platform/window/event_clock.h"
#include "platform/window/input_codes.h"
#include "platform/window/window.h"
#include "support/xvfb_server.h"

namespace {

using platform::EventClock;

TEST(EventClock, TiesTheServersClockByTheEventReadSoonestAfterItHappened) {
  struct Read {
    uint32_t server;
    uint64_t now;
    uint64_t expected;
  };
  const struct {
    const char* what;
    std::vector<Read> reads;
  } cases[] = {
      {"a frame late: two presses 150 ms apart read together keep their spacing",
       {{5000, 100000, 100000}, {6000, 101700, 101000}, {6150, 101700, 101150}}},
      {"an event read sooner after its time ties the clocks anew",
       {{5000, 100300, 100300}, {5100, 100310, 100310}, {5050, 100400, 100260}}},
      {"the server's clock wraps", {{0xFFFFFF00u, 1000000, 1000000}, {0x50u, 1000500, 1000336}}},
      {"a server clock that jumped back is tied anew",
       {{5000000, 100000, 100000}, {10, 100100, 100100}, {20, 100150, 100110}}},
      {"an event older than the longest lateness is tied anew",
       {{5000, 100000, 100000},
        {5001, 100000 + EventClock::kLongestLateMs + 2, 100000 + EventClock::kLongestLateMs + 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EventClock clock;
    for (const Read& read : c.reads)
      EXPECT_EQ(clock.Local(read.server, read.now), read.expected) << read.server;
  }
}

#ifdef QV_TEST_X11
// The video started on the x11 driver of an Xvfb of the test's own, one
// window made, and a client connection of the test's to send it events.
class ServerStampedEvents : public testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::XvfbServer::Installed())
      GTEST_SKIP() << "no Xvfb (scripts/install-deps xvfb xauth)";
    ASSERT_TRUE(server_.Start("640x480x24")) << "Xvfb did not start";
    const std::string& display = server_.Display();
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) driver_ = driver;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", display.c_str(), 1);
    ASSERT_TRUE(platform::StartVideo()) << SDL_GetError();
    started_ = true;
    window_ = platform::Window::Create({"stamps", 0, 0, 320, 240, false});
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window_->Handle()), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    target_ = info.info.x11.window;
    client_ = XOpenDisplay(display.c_str());
    ASSERT_NE(client_, nullptr);
    std::vector<platform::WindowMessage> drained;
    platform::PollWindowMessages(drained);
  }
  void TearDown() override {
    if (client_) XCloseDisplay(client_);
    window_.reset();
    if (started_) platform::StopVideo();
    if (driver_.empty()) {
      unsetenv("SDL_VIDEODRIVER");
    } else {
      setenv("SDL_VIDEODRIVER", driver_.c_str(), 1);
    }
  }
  // An event of the type the server stamped `serverMs`, at (x, y) in the
  // window.
  void Send(int type, uint32_t serverMs, int x, int y) {
    XEvent event{};
    if (type == MotionNotify) {
      event.xmotion = XMotionEvent{};
      event.xmotion.type = MotionNotify;
      event.xmotion.window = target_;
      event.xmotion.time = serverMs;
      event.xmotion.x = x;
      event.xmotion.y = y;
    } else {
      event.xbutton = XButtonEvent{};
      event.xbutton.type = type;
      event.xbutton.window = target_;
      event.xbutton.time = serverMs;
      event.xbutton.button = Button1;
      event.xbutton.x = x;
      event.xbutton.y = y;
    }
    const long mask = type == MotionNotify
                          ? PointerMotionMask
                          : (type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
    XSendEvent(client_, target_, False, mask, &event);
    XSync(client_, False);
  }
  // The messages read, as a frame's pass reads them, `ms` from now, and
  // again every 20 ms until `count` of the message have come (for five
  // seconds at most).
  std::vector<platform::WindowMessage> ReadAfter(int ms, uint32_t message, size_t count) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    std::vector<platform::WindowMessage> out;
    for (int i = 0; i < 250; ++i) {
      platform::PollWindowMessages(out);
      size_t seen = 0;
      for (const platform::WindowMessage& m : out) seen += m.message == message;
      if (seen >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return out;
  }

  testing_support::XvfbServer server_;
  std::string driver_;
  bool started_ = false;
  std::unique_ptr<platform::Window> window_;
  Display* client_ = nullptr;
  ::Window target_ = 0;
};

TEST_F(ServerStampedEvents, PressesReadTogetherAfterASlowFrameKeepTheirSpacing) {
  // A move read at once ties the server's clock to the program's, as the
  // pointer's moves do in play.
  Send(MotionNotify, 20000, 10, 10);
  uint64_t moved = 0;
  for (const platform::WindowMessage& m : ReadAfter(0, platform::kWmMouseMove, 1))
    if (m.message == platform::kWmMouseMove) moved = m.timeMs;
  ASSERT_NE(moved, 0u);
  // Then a double click, its presses 150 ms apart by the server, both read
  // in one pass after a frame of more than a second.
  Send(ButtonPress, 20100, 10, 10);
  Send(ButtonRelease, 20120, 10, 10);
  Send(ButtonPress, 20250, 10, 10);
  Send(ButtonRelease, 20270, 10, 10);
  const auto read = ReadAfter(1200, platform::kWmLButtonUp, 2);
  std::vector<uint64_t> presses;
  for (const platform::WindowMessage& m : read)
    if (m.message == platform::kWmLButtonDown || m.message == platform::kWmLButtonDblClk)
      presses.push_back(m.timeMs);
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[1] - presses[0], 150u);
  EXPECT_EQ(presses[0] - moved, 100u);
}
#endif

}  // namespace
