// The game program itself, started in a copy of the sample folder under the
// offscreen driver: SIGTERM ends it in order, with exit code 0, its settings
// saved and its game log flushed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The first file of that name below the folder; empty when none.
std::string FindFile(const fs::path& folder, const std::string& name) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename() == name) return it->path().string();
  }
  return std::string();
}

// The line of the text that contains `part`, without its line break; empty
// when none does.
std::string LineWith(const std::string& text, const std::string& part) {
  const size_t at = text.find(part);
  if (at == std::string::npos) return std::string();
  const size_t begin = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
  return text.substr(begin, text.find_first_of("\r\n", at) - begin);
}

TEST(GameProgram, EndsInOrderOnSigterm) {
  const std::string work = testing_support::MakeTempFolder("sample");
  fs::copy(QV_SAMPLE_DIR, work, fs::copy_options::recursive);
  ASSERT_TRUE(testing_support::WriteFile(work + "/data/test.ini",
                                         "[main]\nGame_Log_On_Playback=1\nGame_Random_Seed=5\n"));
  const fs::path home = testing_support::TestRoot();

  const char* game = QV_GAME;  // found before the fork: the child only execs
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(work.c_str()) == 0) execl(game, game, static_cast<char*>(nullptr));
    _exit(127);
  }
  // The engine's log (game.ini [main] log=1) says when the first frame is
  // on the screen: the loop runs.
  std::string firstFrame;
  for (const auto deadline = Clock::now() + std::chrono::seconds(60);
       firstFrame.empty() && Clock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string log = FindFile(home, "gerr.log");
    if (!log.empty()) firstFrame = LineWith(testing_support::ReadFile(log), "First frame");
  }
  EXPECT_FALSE(firstFrame.empty());
  std::printf("%s\n", firstFrame.c_str());

  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  pid_t ended = 0;
  for (const auto deadline = Clock::now() + std::chrono::seconds(60);
       ended == 0 && Clock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ended = waitpid(pid, &status, WNOHANG);
  }
  if (ended == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the program did not end after SIGTERM";
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string profGame = FindFile(home, "profgame.ini");
  ASSERT_FALSE(profGame.empty());
  EXPECT_NE(testing_support::ReadFile(profGame).find("FullScreen"), std::string::npos);
  EXPECT_EQ(testing_support::ReadFile(work + "/log.txt").rfind("[Random]:Init 5\n", 0), 0u);
}

}  // namespace
