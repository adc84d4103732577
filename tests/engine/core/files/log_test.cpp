#include "engine/core/files/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/base/text.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "platform/system/crash_handler.h"
#include "platform/system/paths.h"
#include "support/file_modes.h"
#include "support/test_support.h"

namespace {

using testing_support::FileExists;
using testing_support::ReadFile;

LocalTime FixedClock() {
  return {5, 3, 2014, 9, 7, 3};
}

std::string LogPath() {
  return platform::NativePath(JoinPath(GetTempFolder(), "gerr.log"));
}

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    SetUserFolderSettings(u"", testing_support::FreshFolderName("Log Test"));
    SetLogClock(FixedClock);
  }
  void TearDown() override {
    LogClose();
    SetLogEnabled(false);
    SetLogClock(nullptr);
    ResetFolders();
  }
};

TEST_F(LogTest, WritesBannerAndStampedLines) {
  char stamp[64];
  LogTimestamp(stamp, sizeof stamp);
  EXPECT_STREQ(stamp, "05-03-2014 09:07:03");

  SetLogEnabled(true);
  LogPrintf("texture %s missing (%d)", "a.png", 3);
  LogPrintf("second");
  const std::string text = ReadFile(LogPath());
  EXPECT_THAT(text, testing::MatchesRegex(
                        "05-03-2014 09:07:03 -> ------------------- Session started "
                        "-------------------\n\n"
                        "05-03-2014 09:07:03 -> ------------------- Compilation date: "
                        "[A-Z][a-z][a-z] [ 0-9][0-9] [0-9]{4} time: [0-9]{2}:[0-9]{2}:[0-9]{2} "
                        "-------------------\n\n"
                        "05-03-2014 09:07:03 -> texture a.png missing \\(3\\)\n"
                        "05-03-2014 09:07:03 -> second\n"));
}

TEST_F(LogTest, NoFileWhileLoggingIsOff) {
  SetLogEnabled(false);
  LogPrintf("nothing");
  EXPECT_FALSE(LogOpen());
  EXPECT_FALSE(FileExists(LogPath()));
}

// Where the log cannot be opened or written to, standard error says so
// once, naming the file, however many lines follow; the game goes on.
TEST_F(LogTest, ALogThatCannotBeWrittenIsSaidOnceOnStandardError) {
  enum class Trouble { kLogIsAFolder, kLocalFolderIsAFile, kDiskFull };
  const struct {
    const char* what;
    Trouble trouble;
  } cases[] = {
      {"the log is a folder", Trouble::kLogIsAFolder},
      {"the local-data folder is a file", Trouble::kLocalFolderIsAFile},
      {"the disk is full", Trouble::kDiskFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string name = testing_support::FreshFolderName("Log Trouble");
    SetUserFolderSettings(u"", name);
    const std::string local = platform::NativePath(GetLocalDataFolder());
    const std::string temp = platform::NativePath(GetTempFolder());
    const std::string log = temp + "/gerr.log";
    switch (c.trouble) {
      case Trouble::kLogIsAFolder:
        ASSERT_EQ(mkdir(log.c_str(), 0755), 0);
        break;
      case Trouble::kLocalFolderIsAFile:
        ASSERT_EQ(rmdir(temp.c_str()), 0);
        ASSERT_EQ(rmdir(local.c_str()), 0);
        ASSERT_TRUE(testing_support::WriteFile(local, "not a folder"));
        break;
      case Trouble::kDiskFull:
        ASSERT_EQ(symlink("/dev/full", log.c_str()), 0);
        break;
    }
    SetUserFolderSettings(u"", name);  // the folders worked out again
    SetLogEnabled(true);
    testing::internal::CaptureStderr();
    LogPrintf("first");
    LogPrintf("second");
    const std::string said = testing::internal::GetCapturedStderr();
    LogClose();
    EXPECT_THAT(said,
                testing::MatchesRegex("The log " + log + " [^\n]*: the game goes on without it\n"));
  }
}

TEST(DebugOut, LongTextIsCutTo997CharactersPlusCrLf) {
  const std::string longText(2000, 'x');
  char line[1200];
  const size_t n = FormatDebugLine(line, sizeof line, "%s", longText.c_str());
  EXPECT_EQ(n, 999u);
  EXPECT_EQ(std::string(line), std::string(997, 'x') + "\r\n");
  FormatDebugLine(line, sizeof line, "id %d", 7);
  EXPECT_STREQ(line, "id 7\r\n");
}

TEST(Verbose, PrintsOnlyUpToTheLevelEachOnItsOwnLine) {
  SetVerboseLevel(1);
  testing::internal::CaptureStdout();
  VerbosePrintf(0, "zero;");
  VerbosePrintf(1, "one;\n");
  VerbosePrintf(2, "two;");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "zero;\none;\n");
  SetVerboseLevel(0);
}

// The dump's folder falls back on the local-data folder, which reads
// game.ini's user folder: each test leaves the folders and the ini cache as a
// fresh start has them.
class CrashDump : public testing::Test {
 protected:
  void TearDown() override {
    ClearIniCache();
    ResetFolders();
  }
};

TEST_F(CrashDump, TypeFromSetting) {
  const struct { int setting, type; } cases[] = {{0, 1}, {2, 2}, {1, 0}, {3, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(CrashDumpType(c.setting), c.type) << c.setting;
}

// Faults by storing into `page`, which has no access rights. Its name must
// show in the report.
[[gnu::noinline]] void FaultInNamedFunction(void* page) {
  *static_cast<volatile int*>(page) = 1;
  _exit(4);
}

// Leaves the process no address space to map anything in: its limit is set
// to what it uses, and what little is left is taken.
void UseUpAddressSpace() {
  unsigned long pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm || std::fscanf(statm, "%lu", &pages) != 1) _exit(6);
  std::fclose(statm);
  const rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  const rlimit limit{used + (rlim_t{1} << 20), RLIM_INFINITY};
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(7);
  while (mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED) {
  }
}

// Runs a child process that installs the handler the way start-up does (with
// the user folder named `user`) and then faults; with `noMemoryLeft`, after
// the address space has run out.
void CrashChild(const std::string& dumpFolder, const std::u16string& user = u"Crash Test",
                bool noMemoryLeft = false) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    SetUserFolderSettings(u"", user);
    if (!InitCrashDump("dump", dumpFolder.c_str(), "0.0")) _exit(3);
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) _exit(5);
    if (noMemoryLeft) UseUpAddressSpace();
    FaultInNamedFunction(page);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
}

// A user folder no earlier crash of the process used, and the local-data
// folder its reports fall back to: what is there came from this test.
struct FreshUser {
  std::u16string name = testing_support::FreshFolderName("Crash Test");
  std::string LocalFolder() const {
    const std::u16string sub = UserSubFolderName(u"", name);
    return std::string(getenv("XDG_CACHE_HOME")) + "/" + std::string(sub.begin(), sub.end());
  }
};

// Each crash leaves the next dump name, and the backtrace names the
// functions with their source lines.
TEST_F(CrashDump, FaultingChildLeavesCountingDumpFiles) {
  const std::string folder = testing_support::MakeTempFolder("dumps");
  for (int run = 0; run < 2; ++run) CrashChild(folder);
  EXPECT_EQ(testing_support::ListFolder(folder),
            (std::vector<std::string>{"dump0.0.0.dmp", "dump0.0.1.dmp"}));
  const std::string report = ReadFile(folder + "/dump0.0.1.dmp");
  EXPECT_THAT(report, testing::HasSubstr("signal: 11 (SIGSEGV)"));
  EXPECT_THAT(report, testing::HasSubstr("dump type: 1"));
  EXPECT_THAT(report, testing::HasSubstr("backtrace:"));
  EXPECT_THAT(report, testing::ContainsRegex("FaultInNamedFunction[^\n]* at [^\n]*log_test.cpp:"));
  EXPECT_THAT(report, testing::HasSubstr("CrashChild"));
}

// A fault met where memory ran out (an address-space limit reached) still
// gives a report whose frames say where the fault was: what it needs to read
// the program's symbols with was held aside at installation. (The sanitized
// build's debug information is more than that holds: its frames give their
// file and offset, which say the same to addr2line.)
TEST_F(CrashDump, ReportLocatesTheFaultWhenNoMemoryIsLeft) {
  const std::string folder = testing_support::MakeTempFolder("dumps");
  CrashChild(folder, u"Crash Test", true);
  const std::string report = ReadFile(folder + "/dump0.0.0.dmp");
  EXPECT_THAT(report, testing::HasSubstr("signal: 11 (SIGSEGV)"));
  // Test programs are not position-independent: the child's code lies
  // where the parent's does.
  const auto fault = reinterpret_cast<uintptr_t>(&FaultInNamedFunction);
  bool located = false;
  for (size_t at = report.find("\n#"); at != std::string::npos; at = report.find("\n#", at + 1)) {
    const size_t pc = report.find(" 0x", at);
    if (pc == std::string::npos) break;
    const uintptr_t value = std::strtoull(report.c_str() + pc + 3, nullptr, 16);
    located |= value >= fault && value < fault + 256;
  }
  EXPECT_TRUE(located) << report;
  if (!testing_support::kSanitizedBuild) {
    EXPECT_THAT(report, testing::ContainsRegex("\n#[0-9]+ 0x[0-9a-f]+ [^\n]*FaultInNamedFunction"))
        << report;
  }
}

// Where the report cannot be written (here the folder is missing; an
// installed game's folder is read-only) it goes to the local-data folder.
TEST_F(CrashDump, UnwritableFolderSendsTheReportToTheLocalDataFolder) {
  const std::string missing = testing_support::MakeTempFolder("dumps") + "/missing";
  const FreshUser user;
  CrashChild(missing, user.name);
  EXPECT_THAT(ReadFile(user.LocalFolder() + "/dump0.0.0.dmp"),
              testing::HasSubstr("signal: 11 (SIGSEGV)"));
}

// Run as root too: the crashing child is held to the folder's mode as a
// user is.
TEST_F(CrashDump, ReadOnlyFolderSendsTheReportToTheLocalDataFolder) {
  const std::string folder = testing_support::MakeTempFolder("readonly");
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  const FreshUser user;
  {
    const testing_support::FileModesHold asAUser;
    ASSERT_TRUE(asAUser.Held()) << "root's power over files' modes could not be laid down";
    CrashChild(folder, user.name);
  }
  chmod(folder.c_str(), 0755);
  EXPECT_TRUE(testing_support::ListFolder(folder).empty());
  EXPECT_THAT(ReadFile(user.LocalFolder() + "/dump0.0.0.dmp"),
              testing::HasSubstr("signal: 11 (SIGSEGV)"));
}

TEST_F(CrashDump, GivesUpWhenTenNamesAreTaken) {
  const std::string folder = testing_support::MakeTempFolder("full");
  for (char d = '0'; d <= '9'; ++d) {
    testing_support::WriteFile(folder + "/dump0.0." + d + ".dmp", "old");
  }
  ASSERT_TRUE(InitCrashDump("dump", folder.c_str(), "0.0"));
  EXPECT_FALSE(platform::WriteCrashDump(SIGSEGV, nullptr));
  platform::UninstallCrashHandler();
  EXPECT_EQ(ReadFile(folder + "/dump0.0.9.dmp"), "old");
}

}  // namespace
