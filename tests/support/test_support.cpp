/*
 * File helpers for tests, and two guards that change process-wide state for their lifetime: the
 * working folder and the message box hook. Each guard saves the previous state and puts it back,
 * so nested guards must end in reverse order. Temporary folders are made below TestRoot, which
 * must be set first.
 */
#include "support/test_support.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/system/paths.h"

namespace testing_support {

std::string MakeTempFolder(const std::string& hint) {
  std::string pattern = TestRoot() + "/" + hint + "XXXXXX";
  // mkdtemp overwrites the six X characters in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

std::u16string FreshFolderName(const std::string& hint) {
  // One counter serves all hints: "a" and then "b" give "a 1" and "b 2". No folder is created.
  static int made = 0;
  const std::string name = hint + " " + std::to_string(++made);
  return std::u16string(name.begin(), name.end());
}

bool WriteFile(const std::string& path, const std::string& content) {
  // Starting at 1 skips a leading slash: "/a/b/c.txt" makes "/a", then "/a/b". mkdir results are
  // ignored because the folders often exist already.
  for (size_t pos = 1; (pos = path.find('/', pos)) != std::string::npos; ++pos) {
    mkdir(path.substr(0, pos).c_str(), 0755);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

// A missing file reads as an empty string, just like an empty one.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* d = opendir(path.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  // readdir promises no order, so sorting makes results comparable.
  std::sort(names.begin(), names.end());
  return names;
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::string& hint) {
  char here[4096];
  if (getcwd(here, sizeof here)) previous_ = here;
  path_ = MakeTempFolder(hint);
  if (chdir(path_.c_str()) != 0) std::abort();
  platform::InvalidatePathCache();
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
  // previous_ is empty if getcwd failed; the process then stays where it is.
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::abort();
  // A passing test's folder goes with it: a program run whole otherwise
  // gathered every test's copy of the sample (gigabytes, written out to
  // disk and then removed at its end). A failing test keeps its folder, and
  // the process's whole root, for looking at what it left.
  const ::testing::UnitTest* tests = ::testing::UnitTest::GetInstance();
  // Outside a running test there is no current test info, and the folder is kept.
  if (tests->current_test_info() && !::testing::Test::HasFailure()) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
}

MessageBoxRecorder::MessageBoxRecorder(platform::MessageBoxResult answer) {
  // The hook captures this, so the recorder must stay at its address while installed.
  previous_ = platform::SetMessageBoxHook([this, answer](const platform::MessageBoxRequest& r) {
    requests_.push_back(r);
    return answer;
  });
}

MessageBoxRecorder::~MessageBoxRecorder() {
  platform::SetMessageBoxHook(std::move(previous_));
}

}  // namespace testing_support
