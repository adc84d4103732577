// The application shell with the fake game on a real X server of the
// test's own (Xvfb), each run in a child process of the test: a display that
// goes away while the game runs, and the inactive main loop's wait. Skipped
// where no Xvfb is installed (make test installs it).
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/app/app_main.h"
#include "engine/core/app/app_state.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "fake_game.h"
#include "support/test_support.h"
#include "support/xvfb_server.h"

namespace {

constexpr const char* kOnXId = "3f0c9e21-5a7d-4b18-9c62-d04e7a1b85f3";

// Reads one byte, through interruptions; 0 at the end of the pipe.
char ReadSaid(int fd) {
  char byte = 0;
  ssize_t got = 0;
  do {
    got = read(fd, &byte, 1);
  } while (got < 0 && errno == EINTR);
  return got == 1 ? byte : 0;
}

void Say(int fd, char byte) {
  if (write(fd, &byte, 1) != 1) _exit(4);
}

class ShellOnXServer : public testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::XvfbServer::Installed())
      GTEST_SKIP() << "no Xvfb (scripts/install-deps xvfb xauth)";
    ASSERT_TRUE(server_.Start("640x480x24")) << "Xvfb did not start";
    ResetAppState();
    ResetFolders();
    ClearIniCache();
    TheFakeGame() = FakeGame();
    ASSERT_TRUE(testing_support::WriteFile(
        work_.Path() + "/game.ini",
        "[main]\r\nname=" + std::string(kName) + "\r\nxs=320\r\nys=240\r\n"));
    ASSERT_EQ(pipe(said_), 0);
  }
  void TearDown() override {
    for (const int fd : said_)
      if (fd >= 0) close(fd);
  }
  // The shell run in a child on the server's display with `setUp` applied
  // to the fake game first; the child writes on the pipe (said_[1]) what the
  // test asks of it, then, once appWinMain returned, how often its loop
  // waited while inactive (a digit, 9 for more), and ends with its result.
  pid_t RunShell(const std::function<void(int said)>& setUp) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(said_[0]);
      setenv("DISPLAY", server_.Display().c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setUp(said_[1]);
      const int result = appWinMain(nullptr, nullptr, nullptr, 0, kOnXId);
      const uint64_t waits = gApp().inactiveWaits;
      Say(said_[1], static_cast<char>('0' + (waits < 9 ? waits : 9)));
      _exit(result);
    }
    close(said_[1]);
    said_[1] = -1;
    return pid;
  }
  std::string ProfGame() {
    return testing_support::ReadFile(std::string(getenv("XDG_DATA_HOME")) + "/" + kName +
                                     "/profgame.ini");
  }

  static constexpr char kName[] = "OnX";
  testing_support::ScopedWorkingFolder work_{"work"};
  testing_support::XvfbServer server_;
  int said_[2] = {-1, -1};
};

// The display goes away while the game runs: the end that the loss brings
// (it runs where the loss is met and does not return) makes the game's
// close saves once, saves the window's place and ends the process with 0.
TEST_F(ShellOnXServer, ALostDisplayEndsWithTheGamesCloseSaves) {
  const pid_t pid = RunShell([](int said) {
    TheFakeGame().onFrame = [said](int frame) {
      if (frame == 1) Say(said, 'F');
      SDL_Delay(5);
      return 0;
    };
    TheFakeGame().onCloseSaves = [said] { Say(said, 'S'); };
  });
  ASSERT_EQ(ReadSaid(said_[0]), 'F') << "the child ended before its first frame";
  server_.Kill();
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string saves;
  for (char byte = ReadSaid(said_[0]); byte; byte = ReadSaid(said_[0])) saves += byte;
  EXPECT_EQ(saves, "S");
  EXPECT_NE(ProfGame().find("xs=320"), std::string::npos) << ProfGame();
}

// While the window is inactive the loop waits for the next message and does
// nothing else: a stretch of two seconds without messages is one wait, which
// the request to end at its close wakes (the game then closes in order).
TEST_F(ShellOnXServer, AnInactiveLoopWaitsOnceForTheNextMessage) {
  const pid_t pid = RunShell([](int said) {
    TheFakeGame().onFrame = [said](int frame) {
      if (frame == 1) {
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&lost);
        Say(said, 'F');
      }
      return 0;
    };
  });
  ASSERT_EQ(ReadSaid(said_[0]), 'F') << "the child ended before its first frame";
  std::this_thread::sleep_for(std::chrono::seconds(2));
  kill(pid, SIGTERM);
  const char waits = ReadSaid(said_[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // One wait; a second where the window system spoke to the new window
  // meanwhile.
  EXPECT_GE(waits, '1');
  EXPECT_LE(waits, '2');
  EXPECT_NE(ProfGame().find("xs=320"), std::string::npos) << ProfGame();
}

}  // namespace
