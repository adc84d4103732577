// The game program itself, started in a copy of the sample folder under the
// offscreen driver: SIGTERM ends it in order, with exit code 0, its settings
// saved and its game log flushed; user files that are no regular files, and
// writes past a file-size limit, hold nothing up; a profile merged by hand
// loses no progress; memory that runs out is refused, never an abort.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

// The program started in a copy of the sample with these developer flags,
// under a limit on the size of the files it writes and on its address space,
// until the engine's log (game.ini [main] log=1) says `waitFor` (by default
// that the logos opened the sound device: the start is done, where a request
// to end that came earlier would stop it), then sent SIGTERM;
// its exit status (-1 when it did not end). A program that ends before its
// log says it gets no signal. The log's line is printed.
int RunUntilTheLogSaysThenSigterm(const std::string& work, const std::string& flags,
                                  rlim_t fileSizeLimit = RLIM_INFINITY,
                                  rlim_t addressSpaceLimit = RLIM_INFINITY,
                                  const char* waitFor = "Sound device opened") {
  fs::copy(QV_SAMPLE_DIR, work, fs::copy_options::recursive);
  EXPECT_TRUE(testing_support::WriteFile(work + "/data/test.ini", flags));
  const fs::path home = testing_support::TestRoot();
  // The log of an earlier run (the whole program run) tells nothing of this.
  for (std::string old = FindFile(home, "gerr.log"); !old.empty(); old = FindFile(home, "gerr.log"))
    fs::remove(old);
  const char* game = QV_GAME;  // found before the fork: the child only execs
  const pid_t pid = fork();
  EXPECT_GE(pid, 0);
  if (pid < 0) return -1;
  if (pid == 0) {
    const rlimit fileSize{fileSizeLimit, fileSizeLimit};
    const rlimit addressSpace{addressSpaceLimit, addressSpaceLimit};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0 || setrlimit(RLIMIT_AS, &addressSpace) != 0)
      _exit(126);
    if (chdir(work.c_str()) == 0) execl(game, game, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  pid_t ended = 0;
  std::string said;
  for (const auto deadline = Clock::now() + std::chrono::seconds(60);
       said.empty() && ended == 0 && Clock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string log = FindFile(home, "gerr.log");
    if (!log.empty()) said = LineWith(testing_support::ReadFile(log), waitFor);
    ended = waitpid(pid, &status, WNOHANG);
  }
  if (ended == pid) return status;
  EXPECT_FALSE(said.empty()) << "the log never said " << waitFor;
  std::printf("%s\n", said.c_str());

  EXPECT_EQ(kill(pid, SIGTERM), 0);
  for (const auto deadline = Clock::now() + std::chrono::seconds(60);
       ended == 0 && Clock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ended = waitpid(pid, &status, WNOHANG);
  }
  if (ended == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the program did not end after SIGTERM";
    return -1;
  }
  return status;
}

TEST(GameProgram, EndsInOrderOnSigterm) {
  const std::string work = testing_support::MakeTempFolder("sample");
  const int status =
      RunUntilTheLogSaysThenSigterm(work, "[main]\nGame_Log_On_Playback=1\nGame_Random_Seed=5\n");
  ASSERT_GE(status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const fs::path home = testing_support::TestRoot();
  const std::string profGame = FindFile(home, "profgame.ini");
  ASSERT_FALSE(profGame.empty());
  EXPECT_NE(testing_support::ReadFile(profGame).find("FullScreen"), std::string::npos);
  EXPECT_EQ(testing_support::ReadFile(work + "/log.txt").rfind("[Random]:Init 5\n", 0), 0u);
}

// The user's files as named pipes and a folder: each is refused with a line
// in the log, never opened for reading (the open of a pipe would wait for a
// writer that never comes), never saved over; the start goes on, and
// SIGTERM ends the program in order.
TEST(GameProgram, UserFilesThatAreNotRegularFilesAreRefusedAndTheStartGoesOn) {
  const fs::path user = fs::path(std::getenv("XDG_DATA_HOME")) / "Valley_Workers";
  const char* const pipes[] = {"QVEngine.ini", "profgame.ini", "scores.ini"};
  fs::remove_all(user);
  fs::create_directories(user / "profile.ini");
  for (const char* pipe : pipes) ASSERT_EQ(mkfifo((user / pipe).c_str(), 0600), 0) << pipe;
  const std::string work = testing_support::MakeTempFolder("sample");
  const int status = RunUntilTheLogSaysThenSigterm(work, "[main]\nGame_Random_Seed=5\n");
  ASSERT_GE(status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const char* pipe : pipes) EXPECT_TRUE(fs::is_fifo(user / pipe)) << pipe;
  EXPECT_TRUE(fs::is_directory(user / "profile.ini"));
  const std::string log =
      testing_support::ReadFile(FindFile(testing_support::TestRoot(), "gerr.log"));
  EXPECT_NE(
      log.find((user / "profgame.ini").string() + " is a named pipe, not a regular file: not read"),
      std::string::npos)
      << log;
  EXPECT_NE(log.find("profgame.ini is there but could not be read; it is not saved over"),
            std::string::npos)
      << log;
  fs::remove_all(user);
}

// A profile merged by a sync tool: the player's Normal section given twice,
// the real progress first and a fresh one after it. The game's own start
// reads the higher progress, keeps the file as it was aside and says so, and
// the file it writes holds that progress.
TEST(GameProgram, AProfileGivingASectionTwiceLosesNoProgress) {
  const fs::path user = fs::path(std::getenv("XDG_DATA_HOME")) / "Valley_Workers";
  fs::remove_all(user);
  fs::create_directories(user);
  const auto mode = [](const char* level, const char* stars, const char* score) {
    return std::string("[Ann_Normal]\nmain_name=Ann_Normal\nAnn_Normal_version=0\n") +
           "Ann_Normal_levelMax=" + level + "\nAnn_Normal_lp1=" + stars +
           "\nAnn_Normal_sl1=" + score + "\n";
  };
  const std::string profile =
      "[Ann]\nmain_name=Ann\nAnn_version=0\n" + mode("2", "3", "2140") + mode("1", "0", "0");
  ASSERT_TRUE(testing_support::WriteFile((user / "profile.ini").string(), profile));
  ASSERT_TRUE(
      testing_support::WriteFile((user / "profgame.ini").string(),
                                 "[Players]\nrelease=1\namount=1\nplayer1=Ann\ncurrent=0\n"));
  const std::string work = testing_support::MakeTempFolder("sample");
  const int status = RunUntilTheLogSaysThenSigterm(work, "[main]\nGame_Random_Seed=5\n");
  ASSERT_GE(status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testing_support::ReadFile((user / "profile.ini.damaged").string()), profile);
  const std::string saved = testing_support::ReadFile((user / "profile.ini").string());
  for (const char* kept :
       {"\r\nAnn_Normal_levelMax=2\r\n", "\r\nAnn_Normal_lp1=3\r\n", "\r\nAnn_Normal_sl1=2140\r\n"})
    EXPECT_NE(saved.find(kept), std::string::npos) << kept << saved;
  const std::string log =
      testing_support::ReadFile(FindFile(testing_support::TestRoot(), "gerr.log"));
  EXPECT_NE(log.find("[Ann_Normal] Ann_Normal_levelMax keeps \"2\" of \"2\", \"1\""),
            std::string::npos)
      << log;
  fs::remove_all(user);
}

// Under a limit on the size of the files it writes (ulimit -f), a save
// past it fails like any other refused write: the program goes on and ends
// in order, the save's failure said once, the old file kept. (The limit holds
// for root too.)
TEST(GameProgram, AWritePastTheFileSizeLimitFailsAndTheOldFileStays) {
  const fs::path user = fs::path(std::getenv("XDG_DATA_HOME")) / "Valley_Workers";
  fs::remove_all(user);
  fs::create_directories(user);
  // The window's settings and enough more to pass the limit when saved.
  std::string settings = "[main]\r\nFullScreen=0\r\nxs=1024\r\nys=768\r\n[kept]\r\n";
  for (int i = 0; i < 400; ++i) settings += "key" + std::to_string(i) + "=value of the user\r\n";
  constexpr rlim_t kLimit = 4096;
  ASSERT_GT(settings.size(), kLimit);
  // Written by the test, which runs without the limit.
  ASSERT_TRUE(testing_support::WriteFile((user / "profgame.ini").string(), settings));
  const std::string work = testing_support::MakeTempFolder("sample");
  const int status = RunUntilTheLogSaysThenSigterm(work, "[main]\n", kLimit);
  ASSERT_GE(status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testing_support::ReadFile((user / "profgame.ini").string()), settings);
  const std::string log =
      testing_support::ReadFile(FindFile(testing_support::TestRoot(), "gerr.log"));
  const std::string refused = (user / "profgame.ini").string() + " not saved: ";
  const size_t said = log.find(refused);
  EXPECT_NE(said, std::string::npos) << log;
  EXPECT_EQ(log.find(refused, said + 1), std::string::npos) << log;
  fs::remove_all(user);
}

// Under a limit on its address space (ulimit -v) far below what the game
// takes with every picture loaded (some 500 MB, most of it the graphics
// driver's libraries): what cannot be allocated (the second logo's atlas, the
// pictures after it) is refused with a line and the game goes on, closing in
// order on SIGTERM; or, where it cannot go on, it ends in order saying that
// memory ran out. Never an abort. The release build only: the sanitizers
// reserve terabytes of address space for their shadow memory, and a
// sanitized program cannot start under such a limit.
TEST(GameProgram, MemoryThatRunsOutIsRefusedAndTheGameGoesOnOrEndsInOrder) {
  if (testing_support::kSanitizedBuild) {
    GTEST_SKIP() << "a sanitized program cannot start under an address-space limit";
  }
  const std::string work = testing_support::MakeTempFolder("sample");
  const int status = RunUntilTheLogSaysThenSigterm(work, "[main]\n", RLIM_INFINITY,
                                                   rlim_t{300} << 20, "memory ran out");
  const std::string log =
      testing_support::ReadFile(FindFile(testing_support::TestRoot(), "gerr.log"));
  ASSERT_GE(status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << log;
  EXPECT_NE(log.find("refused: memory ran out"), std::string::npos)
      << "nothing was refused: the limit no longer reaches the game\n"
      << log;
  if (WEXITSTATUS(status) != 0) {
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(log.find("Memory ran out: the game saves what its close saves and ends"),
              std::string::npos)
        << log;
  }
  // The close's saves either way.
  const std::string profGame = FindFile(testing_support::TestRoot(), "profgame.ini");
  ASSERT_FALSE(profGame.empty());
  EXPECT_NE(testing_support::ReadFile(profGame).find("FullScreen"), std::string::npos);
}

}  // namespace
