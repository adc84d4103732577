/*
 * Checks that WriteFileAtomic either replaces the whole content of a file or returns false and
 * leaves what was there as it was. Both tests work in a temporary folder and list it at the end,
 * so that a helper file left behind would show up as an extra name.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using testing_support::ListFolder;
using testing_support::ReadFile;

TEST(AtomicFile, ReplacesTheFileAndLeavesNothingBeside) {
  const std::string folder = testing_support::MakeTempFolder("atomic");
  const std::string path = folder + "/save.ini";
  ASSERT_TRUE(platform::WriteFileAtomic(path, "first", 5));
  EXPECT_EQ(ReadFile(path), "first");
  // An unusual mode, so that the check below can tell kept permissions from the defaults of a
  // newly made file.
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(platform::WriteFileAtomic(path, "second", 6));
  EXPECT_EQ(ReadFile(path), "second");
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the file keeps its permissions
  // Null data of length 0 is allowed and empties the file.
  ASSERT_TRUE(platform::WriteFileAtomic(path, nullptr, 0));
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_EQ(ListFolder(folder), std::vector<std::string>{"save.ini"});
}

TEST(AtomicFile, FailureLeavesTheOldStateAlone) {
  const std::string folder = testing_support::MakeTempFolder("atomic");
  EXPECT_FALSE(platform::WriteFileAtomic(folder + "/missing/save.ini", "x", 1));
  EXPECT_FALSE(platform::WriteFileAtomic("", "x", 1));
  // A folder in the way cannot be replaced by a file.
  testing_support::WriteFile(folder + "/busy/inner", "keep");
  EXPECT_FALSE(platform::WriteFileAtomic(folder + "/busy", "x", 1));
  EXPECT_EQ(ReadFile(folder + "/busy/inner"), "keep");
  EXPECT_EQ(ListFolder(folder), std::vector<std::string>{"busy"});
}

}  // namespace
