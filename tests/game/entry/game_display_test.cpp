// The game program under a real X server (Xvfb) that goes away, or whose
// window another client destroys: the game ends in order, as on a close
// request, with exit code 0 and the files a close saves written; also when
// the server goes away, or a request to end the game comes, while the game
// starts. Skipped where no Xvfb is installed (make test installs it).
#include <fcntl.h>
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
#include "support/xvfb_server.h"
#include "x_go_between.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string FindFile(const fs::path& folder, const std::string& name) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename() == name) return it->path().string();
  }
  return std::string();
}

// Waits (bounded, never timed) for the process to end; false when it would
// not, and then it is killed. False for no process (a fork that failed).
bool WaitEnded(pid_t pid, int* status) {
  if (pid <= 0) return false;
  for (const auto deadline = Clock::now() + 60s; Clock::now() < deadline;) {
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(20ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, status, 0);
  return false;
}

// A copy of the sample for a normal start (the logos): the developers' road
// would write none of the user's files, the window's place among them.
std::string SampleForANormalStart() {
  const std::string work = testing_support::MakeTempFolder("sample");
  fs::copy(QV_SAMPLE_DIR, work, fs::copy_options::recursive);
  EXPECT_TRUE(testing_support::WriteFile(work + "/data/test.ini", "[main]\n"));
  return work;
}

// The game started in `work` on `display`, its user folders below `user`
// (where it writes its log and its settings), what it says on the terminal
// written into `user`/terminal.txt.
pid_t StartGame(const std::string& work, const std::string& user, const std::string& display) {
  const char* game = QV_GAME;  // found before the fork: the child only execs
  const std::string terminal = user + "/terminal.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("XDG_DATA_HOME", (user + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (user + "/cache").c_str(), 1);
    const int out = open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out >= 0) dup2(out, STDERR_FILENO);
    if (chdir(work.c_str()) == 0) execl(game, game, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Whether the game's log says `what`, looked at every 50 ms until the game
// ends or a minute passed.
bool LogSays(const std::string& user, pid_t game, const char* what) {
  for (const auto deadline = Clock::now() + 60s; Clock::now() < deadline;) {
    std::this_thread::sleep_for(50ms);
    const std::string log = FindFile(user, "gerr.log");
    if (!log.empty() && testing_support::ReadFile(log).find(what) != std::string::npos) return true;
    if (waitpid(game, nullptr, WNOHANG) == game) return false;
  }
  return false;
}

class GameOnXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::XvfbServer::Installed())
      GTEST_SKIP() << "no Xvfb (scripts/install-deps xvfb xauth)";
    ASSERT_TRUE(server_.Start("1280x1024x24")) << "Xvfb did not start";
    display_ = server_.Display();

    work_ = SampleForANormalStart();
    user_ = testing_support::MakeTempFolder("user");
    game_ = StartGame(work_, user_, display_);
    ASSERT_GT(game_, 0);
    // The engine's log says when the first frame is on the screen.
    ASSERT_TRUE(LogSays(user_, game_, "First frame")) << "the game showed no frame";
  }
  void TearDown() override {
    int status = 0;
    if (game_ > 0 && waitpid(game_, &status, WNOHANG) == 0) {
      kill(game_, SIGKILL);
      waitpid(game_, &status, 0);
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

  testing_support::XvfbServer server_;
  pid_t game_ = 0;
  std::string display_, work_, user_;
};

// The game ends where it meets the lost connection, with the close's saves:
// nothing returns into SDL, which would read on from the dead connection
// (and once in some hundreds of runs crashed doing so).
TEST_F(GameOnXServer, EndsInOrderWhenTheDisplayGoesAway) {
  server_.Kill();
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

// The start on a display of a server of the test's own, seen through a
// go-between that counts the requests the game sends to it.
class GameStartOnXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::XvfbServer::Installed())
      GTEST_SKIP() << "no Xvfb (scripts/install-deps xvfb xauth)";
    ASSERT_TRUE(server_.Start("1280x1024x24")) << "Xvfb did not start";
    work_ = SampleForANormalStart();
  }
  // How many requests a start sends up to its first frame: the span in
  // which the moments of a test are chosen.
  long RequestsToTheFirstFrame() {
    XGoBetween between;
    EXPECT_TRUE(between.Start(server_.Display()));
    const std::string user = testing_support::MakeTempFolder("user");
    const pid_t game = StartGame(work_, user, between.Display());
    if (game <= 0) return 0;
    EXPECT_TRUE(LogSays(user, game, "First frame"));
    const long requests = between.Requests();
    kill(game, SIGTERM);
    int status = 0;
    EXPECT_TRUE(WaitEnded(game, &status));
    return requests;
  }
  // The game run to its end; its exit status, what it said on the terminal
  // and in its log, and the settings a close saves.
  struct Ended {
    int status = -1;
    std::string terminal, log, profGame;
  };
  Ended WaitForTheEnd(pid_t game, const std::string& user) {
    Ended ended;
    EXPECT_TRUE(WaitEnded(game, &ended.status)) << "the game did not end";
    ended.terminal = testing_support::ReadFile(user + "/terminal.txt");
    if (const std::string log = FindFile(user, "gerr.log"); !log.empty())
      ended.log = testing_support::ReadFile(log);
    if (const std::string profGame = FindFile(user, "profgame.ini"); !profGame.empty())
      ended.profGame = testing_support::ReadFile(profGame);
    return ended;
  }

  testing_support::XvfbServer server_;
  std::string work_;
};

// The server ends at moments spread over the start (cut at a request the
// game sends): while video starts, while the window is made, while the
// graphics come up. The game ends in order every time, its end said in its
// log and on the terminal, the window's place saved; where the server was
// gone before the game reached it, the terminal says why it cannot start.
// Never a crash, never the display library's own exit.
TEST_F(GameStartOnXServer, EndsInOrderWhereverTheStartMeetsTheDisplayGone) {
  const long span = RequestsToTheFirstFrame();
  ASSERT_GT(span, 20);
  for (const double at : {0.0, 0.25, 0.5, 0.75}) {
    const long request = static_cast<long>(at * static_cast<double>(span));
    SCOPED_TRACE("the display gone at request " + std::to_string(request) + " of " +
                 std::to_string(span));
    XGoBetween between;
    ASSERT_TRUE(between.Start(server_.Display()));
    between.CutAt(request);
    const std::string user = testing_support::MakeTempFolder("user");
    const Ended ended = WaitForTheEnd(StartGame(work_, user, between.Display()), user);
    EXPECT_TRUE(between.Cut());
    ASSERT_TRUE(WIFEXITED(ended.status)) << "ended by signal " << WTERMSIG(ended.status);
    if (request == 0) {
      EXPECT_EQ(WEXITSTATUS(ended.status), 1);
      EXPECT_NE(ended.terminal.find("The game cannot start: video could not be started: "),
                std::string::npos)
          << ended.terminal;
    } else {
      EXPECT_EQ(WEXITSTATUS(ended.status), 0) << ended.terminal;
      for (const std::string* said : {&ended.terminal, &ended.log})
        EXPECT_NE(said->find("The display went away: the game saves what its close saves"),
                  std::string::npos)
            << *said;
    }
    EXPECT_NE(ended.profGame.find("FullScreen"), std::string::npos);
  }
}

// A request to end the game (TERM, INT, QUIT) that comes while the start
// waits on the display at moments spread over it: the start stops at its
// next step and the game closes in order, the window's place saved, before
// it goes on to the logos (which open the sound device).
TEST_F(GameStartOnXServer, AQuitSignalDuringTheStartClosesItBeforeTheLogos) {
  const long span = RequestsToTheFirstFrame();
  ASSERT_GT(span, 20);
  const struct {
    double at;
    int signal;
  } moments[] = {{0.0, SIGTERM}, {0.4, SIGINT}, {0.8, SIGQUIT}};
  for (const auto& moment : moments) {
    const long request = static_cast<long>(moment.at * static_cast<double>(span));
    SCOPED_TRACE(std::string(strsignal(moment.signal)) + " at request " + std::to_string(request) +
                 " of " + std::to_string(span));
    XGoBetween between;
    ASSERT_TRUE(between.Start(server_.Display()));
    between.HoldAt(request);
    const std::string user = testing_support::MakeTempFolder("user");
    const pid_t game = StartGame(work_, user, between.Display());
    ASSERT_GT(game, 0);
    for (const auto deadline = Clock::now() + 60s; !between.Holding() && Clock::now() < deadline;)
      std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(between.Holding());
    kill(game, moment.signal);
    between.Release();
    const Ended ended = WaitForTheEnd(game, user);
    ASSERT_TRUE(WIFEXITED(ended.status)) << "ended by signal " << WTERMSIG(ended.status);
    EXPECT_EQ(WEXITSTATUS(ended.status), 0) << ended.terminal;
    EXPECT_NE(ended.log.find("A request to end the game came during its start"), std::string::npos)
        << ended.log;
    EXPECT_EQ(ended.log.find("Sound device opened"), std::string::npos) << ended.log;
    EXPECT_NE(ended.profGame.find("FullScreen"), std::string::npos);
  }
}

}  // namespace
