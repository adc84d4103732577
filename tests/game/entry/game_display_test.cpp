// The game program under a real X server (Xvfb) that goes away, or whose
// window another client destroys: the game ends in order, as on a close
// request, with exit code 0 and the files a close saves written. Skipped
// where no Xvfb is installed (make test installs it).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#ifdef QV_TEST_X11
#include <X11/Xlib.h>
#endif

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr char kXvfb[] = "/usr/bin/Xvfb";

std::string FindFile(const fs::path& folder, const std::string& name) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename() == name) return it->path().string();
  }
  return std::string();
}

// Waits (bounded, never timed) for the process to end; false when it would
// not, and then it is killed.
bool WaitEnded(pid_t pid, int* status) {
  for (const auto deadline = Clock::now() + 60s; Clock::now() < deadline;) {
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(20ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, status, 0);
  return false;
}

class GameOnXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << "no Xvfb (scripts/install-deps xvfb xauth)";
    // Xvfb picks a free display and writes its number once it takes clients.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      execl(kXvfb, kXvfb, "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
            "1280x1024x24", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_ = ":" + number;

    work_ = testing_support::MakeTempFolder("sample");
    // The user's folders of this test alone, where the game writes its log
    // and its settings.
    user_ = testing_support::MakeTempFolder("user");
    fs::copy(QV_SAMPLE_DIR, work_, fs::copy_options::recursive);
    // A normal start (the logos): the developers' road would write none of
    // the user's files, the window's place among them.
    ASSERT_TRUE(testing_support::WriteFile(work_ + "/data/test.ini", "[main]\n"));
    const char* game = QV_GAME;  // found before the fork: the child only execs
    game_ = fork();
    ASSERT_GE(game_, 0);
    if (game_ == 0) {
      setenv("DISPLAY", display_.c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("XDG_DATA_HOME", (user_ + "/data").c_str(), 1);
      setenv("XDG_CACHE_HOME", (user_ + "/cache").c_str(), 1);
      if (chdir(work_.c_str()) == 0) execl(game, game, static_cast<char*>(nullptr));
      _exit(127);
    }
    // The engine's log says when the first frame is on the screen.
    for (const auto deadline = Clock::now() + 60s; Clock::now() < deadline;) {
      std::this_thread::sleep_for(50ms);
      const std::string log = FindFile(user_, "gerr.log");
      if (!log.empty() && testing_support::ReadFile(log).find("First frame") != std::string::npos)
        return;
    }
    FAIL() << "the game showed no frame";
  }
  void TearDown() override {
    int status = 0;
    if (game_ > 0 && waitpid(game_, &status, WNOHANG) == 0) {
      kill(game_, SIGKILL);
      waitpid(game_, &status, 0);
    }
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, &status, 0);
    }
  }
  // The game ended by itself with exit code 0, after saving the settings a
  // close saves, and its log says how it ended.
  void ExpectEndedInOrder(const char* logSays) {
    int status = 0;
    ASSERT_TRUE(WaitEnded(game_, &status)) << "the game did not end";
    game_ = 0;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string profGame = FindFile(user_, "profgame.ini");
    ASSERT_FALSE(profGame.empty());
    EXPECT_NE(testing_support::ReadFile(profGame).find("FullScreen"), std::string::npos);
    const std::string log = FindFile(user_, "gerr.log");
    EXPECT_NE(testing_support::ReadFile(log).find(logSays), std::string::npos)
        << testing_support::ReadFile(log);
  }

  pid_t server_ = 0, game_ = 0;
  std::string display_, work_, user_;
};

// The game ends where it meets the lost connection, with the close's saves:
// nothing returns into SDL, which would read on from the dead connection
// (and once in some hundreds of runs crashed doing so).
TEST_F(GameOnXServer, EndsInOrderWhenTheDisplayGoesAway) {
  ASSERT_EQ(kill(server_, SIGKILL), 0);
  int status = 0;
  waitpid(server_, &status, 0);
  server_ = 0;
  ExpectEndedInOrder("The display went away: the game saves what its close saves and ends");
}

#ifdef QV_TEST_X11
// Another client (a misbehaving window manager, xdotool windowclose)
// destroys the game's window: the drawing that follows fails, and the game
// takes that as a close request.
TEST_F(GameOnXServer, EndsInOrderWhenItsWindowIsDestroyed) {
  Display* display = XOpenDisplay(display_.c_str());
  ASSERT_NE(display, nullptr);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_NE(XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count), 0);
  ASSERT_GE(count, 1u);
  for (unsigned i = 0; i < count; ++i) XDestroyWindow(display, children[i]);
  XFree(children);
  XCloseDisplay(display);
  ExpectEndedInOrder("closes as on a close request");
}
#endif

}  // namespace
