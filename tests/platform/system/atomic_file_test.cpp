#include "platform/system/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using testing_support::ListFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

TEST(AtomicFile, ReplacesTheFileAndLeavesNothingBeside) {
  const std::string folder = testing_support::MakeTempFolder("atomic");
  const std::string path = folder + "/save.ini";
  ASSERT_TRUE(platform::WriteFileAtomic(path, "first", 5));
  EXPECT_EQ(ReadFile(path), "first");
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(platform::WriteFileAtomic(path, "second", 6));
  EXPECT_EQ(ReadFile(path), "second");
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the file keeps its permissions
  ASSERT_TRUE(platform::WriteFileAtomic(path, nullptr, 0));
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_EQ(ListFolder(folder), std::vector<std::string>{"save.ini"});
}

TEST(AtomicFile, FailureLeavesTheOldStateAloneAndSaysWhy) {
  const std::string folder = testing_support::MakeTempFolder("atomic");
  int error = 0;
  EXPECT_FALSE(platform::WriteFileAtomic(folder + "/missing/save.ini", "x", 1, &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(platform::WriteFileAtomic("", "x", 1));
  // A folder in the way cannot be replaced by a file.
  WriteFile(folder + "/busy/inner", "keep");
  EXPECT_FALSE(platform::WriteFileAtomic(folder + "/busy", "x", 1, &error));
  EXPECT_EQ(error, EISDIR);
  EXPECT_EQ(ReadFile(folder + "/busy/inner"), "keep");
  // Nor a named pipe, itself or at the end of a link (a device is refused
  // the same way).
  ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("pipe", (folder + "/link").c_str()), 0);
  for (const char* name : {"/pipe", "/link"}) {
    EXPECT_FALSE(platform::WriteFileAtomic(folder + name, "x", 1, &error)) << name;
    EXPECT_EQ(error, EINVAL) << name;
  }
  struct stat st {};
  ASSERT_EQ(lstat((folder + "/pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(ListFolder(folder), (std::vector<std::string>{"busy", "link", "pipe"}));
}

// A save into a file of the size limit fails like a full disk does (and as
// root too): the old file stays whole and no temporary file is left.
TEST(AtomicFile, WriteErrorKeepsTheOldFile) {
  const std::string folder = testing_support::MakeTempFolder("atomic");
  const std::string path = folder + "/save.ini";
  WriteFile(path, "old");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
      16, 16
    };
    setrlimit(RLIMIT_FSIZE, &limit);
    int error = 0;
    const bool saved = platform::WriteFileAtomic(path, std::string(64, 'x').data(), 64, &error);
    _exit(!saved && error == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(ListFolder(folder), std::vector<std::string>{"save.ini"});
}

long DeadPid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

std::string TempName(const std::string& target, long pid, int n) {
  return target + ".qvsave-" + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
}

TEST(AtomicFile, TemporaryNamesAreRecognised) {
  std::string target;
  long pid = 0;
  EXPECT_TRUE(platform::ParseSaveTempName("profile.ini.qvsave-123-4.tmp", &target, &pid));
  EXPECT_EQ(target, "profile.ini");
  EXPECT_EQ(pid, 123);
  for (const char* other :
       {"profile.ini", "profile.ini.tmp", ".qvsave-1-2.tmp", "a.qvsave-1.tmp", "a.qvsave--2.tmp",
        "a.qvsave-1-.tmp", "a.qvsave-1x-2.tmp", "a.qvsave-12345678901-2.tmp"}) {
    EXPECT_FALSE(platform::ParseSaveTempName(other, nullptr, nullptr)) << other;
  }
}

// Leftovers of saves that were killed go at the next save of their file;
// those of other files, and of a save that another live process may still be
// writing, stay until their own time.
TEST(AtomicFile, StaleTemporaryFilesOfTheTargetGoAtTheNextSave) {
  const std::string folder = testing_support::MakeTempFolder("atomic");
  const long dead = DeadPid();
  const std::string deadTemp = TempName("save.ini", dead, 3);
  const std::string ownTemp = TempName("save.ini", getpid(), 999999);
  const std::string liveTemp = TempName("save.ini", 1, 0);
  const std::string otherTemp = TempName("other.ini", dead, 1);
  for (const std::string& name : {deadTemp, ownTemp, liveTemp, otherTemp}) {
    WriteFile(folder + "/" + name, "partial");
  }
  ASSERT_TRUE(platform::WriteFileAtomic(folder + "/save.ini", "new", 3));
  EXPECT_EQ(ListFolder(folder), (std::vector<std::string>{otherTemp, "save.ini", liveTemp}));
  EXPECT_EQ(platform::RemoveStaleSaveTemps(folder), 1);
  EXPECT_EQ(ListFolder(folder), (std::vector<std::string>{"save.ini", liveTemp}));
}

// Saves killed at any moment leave the old or the new file whole, and the
// next save clears what they left.
TEST(AtomicFile, KilledSavesLeaveNothingAfterTheNextSave) {
  const std::string folder = testing_support::MakeTempFolder("atomic");
  const std::string path = folder + "/profile.ini";
  const std::string content(64 * 1024, 'p');
  ASSERT_TRUE(platform::WriteFileAtomic(path, content.data(), content.size()));
  for (int round = 0; round < 40; ++round) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (;;) platform::WriteFileAtomic(path, content.data(), content.size());
    }
    usleep(static_cast<useconds_t>(500 + round * 137 % 3000));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_EQ(ReadFile(path), content);
  }
  ASSERT_TRUE(platform::WriteFileAtomic(path, "last", 4));
  EXPECT_EQ(ListFolder(folder), std::vector<std::string>{"profile.ini"});
  EXPECT_EQ(ReadFile(path), "last");
}

// A user file that is a link to a file elsewhere stays a link; the file it
// points at gets the new bytes, and the temporary file is made beside that.
TEST(AtomicFile, LinksAreWrittenThrough) {
  const std::string folder = testing_support::MakeTempFolder("atomic");
  WriteFile(folder + "/real/profile.ini", "old");
  ASSERT_EQ(mkdir((folder + "/user").c_str(), 0755), 0);
  ASSERT_EQ(symlink("../real/profile.ini", (folder + "/user/profile.ini").c_str()), 0);
  ASSERT_EQ(symlink("profile.ini", (folder + "/user/again.ini").c_str()), 0);
  ASSERT_TRUE(platform::WriteFileAtomic(folder + "/user/again.ini", "new", 3));
  struct stat st {};
  ASSERT_EQ(lstat((folder + "/user/profile.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat((folder + "/user/again.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(folder + "/real/profile.ini"), "new");
  EXPECT_EQ(ListFolder(folder + "/real"), std::vector<std::string>{"profile.ini"});
  // A link to a file not made yet makes the file.
  ASSERT_EQ(symlink("../real/scores.ini", (folder + "/user/scores.ini").c_str()), 0);
  ASSERT_TRUE(platform::WriteFileAtomic(folder + "/user/scores.ini", "s", 1));
  EXPECT_EQ(ReadFile(folder + "/real/scores.ini"), "s");
  // A loop of links cannot be written through.
  ASSERT_EQ(symlink("loop2", (folder + "/user/loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", (folder + "/user/loop2").c_str()), 0);
  EXPECT_FALSE(platform::WriteFileAtomic(folder + "/user/loop1", "x", 1));
}

}  // namespace
