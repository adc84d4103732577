#include "platform/system/memory_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/system/paths.h"
#include "support/test_support.h"

namespace {

std::string ReadStream(FILE* f, bool* failed) {
  std::string out;
  char buffer[3];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  *failed = std::ferror(f) != 0;
  std::fclose(f);
  return out;
}

// A folder, a named pipe or a device in a file's place is refused at once:
// the open of a named pipe would wait for a writer, maybe forever, and a
// device gives endless bytes (or none). The opens run in a child process,
// whose alarm turns a wait into a failure.
TEST(DiskFiles, ThatAreNotRegularFilesAreRefusedWithoutWaiting) {
  const std::string folder = testing_support::MakeTempFolder("files");
  ASSERT_EQ(mkfifo((folder + "/pipe.ini").c_str(), 0600), 0);
  ASSERT_EQ(symlink("pipe.ini", (folder + "/link.ini").c_str()), 0);
  testing_support::WriteFile(folder + "/plain.ini", "plain");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(60);
    int refused = 0;
    for (const std::string& path :
         {folder + "/pipe.ini", folder + "/link.ini", folder, std::string("/dev/zero")}) {
      for (const char* mode : {"rb", "wb"}) {
        errno = 0;
        FILE* f = platform::OpenFileStream(path, mode);
        refused += !f && (errno == EINVAL || errno == EISDIR);
        if (f) std::fclose(f);
      }
    }
    FILE* plain = platform::OpenFileStream(folder + "/plain.ini", "rb");
    _exit(refused == 8 && plain ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_FALSE(WIFSIGNALED(status))
      << "an open waited (ended by signal " << WTERMSIG(status) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a file that is not a regular one was opened";
  struct stat st {};
  ASSERT_EQ(stat((folder + "/pipe.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(MemoryFiles, ShadowDiskFilesByNameWithoutRegardToCase) {
  testing_support::ScopedWorkingFolder work;
  testing_support::WriteFile(work.Path() + "/data/a.ini", "disk");
  platform::SetMemoryFile("Data\\A.INI", "memory");
  EXPECT_TRUE(platform::IsMemoryFile("./data/a.ini"));
  EXPECT_TRUE(platform::IsRegularFile(platform::NativePath(".\\DATA\\a.ini")));
  EXPECT_FALSE(platform::IsDirectory("data/a.ini"));
  EXPECT_TRUE(platform::PathPresent("data/a.ini"));
  bool failed = true;
  FILE* f = platform::OpenFileStream("data/a.ini", "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(fseeko(f, 0, SEEK_END), 0);
  EXPECT_EQ(ftello(f), 6);
  ASSERT_EQ(fseeko(f, 2, SEEK_SET), 0);
  EXPECT_EQ(ReadStream(f, &failed), "mory");
  EXPECT_FALSE(failed);
  // Never written: the disk file behind it stays as it is.
  errno = 0;
  EXPECT_EQ(platform::OpenFileStream("data/a.ini", "wb"), nullptr);
  EXPECT_EQ(errno, EROFS);
  platform::RemoveMemoryFile("DATA/a.ini");
  f = platform::OpenFileStream("data/a.ini", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ReadStream(f, &failed), "disk");
}

TEST(MemoryFiles, ReadsFailPastTheReadableBytes) {
  platform::SetMemoryFile("/bad/sector.ini", "0123456789");
  platform::SetMemoryFileReadError("/bad/sector.ini", 5);
  FILE* f = platform::OpenFileStream("/bad/sector.ini", "rb");
  ASSERT_NE(f, nullptr);
  bool failed = false;
  EXPECT_EQ(ReadStream(f, &failed), "01234");
  EXPECT_TRUE(failed);
  // An open stream keeps its file when it is taken away meanwhile.
  f = platform::OpenFileStream("/bad/sector.ini", "rb");
  platform::ClearMemoryFiles();
  EXPECT_FALSE(platform::IsMemoryFile("/bad/sector.ini"));
  EXPECT_EQ(ReadStream(f, &failed), "01234");
}

}  // namespace
