#include "platform/system/memory_files.h"

#include <gtest/gtest.h>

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
