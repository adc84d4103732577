#include "support/test_support.h"

#include <dirent.h>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/system/paths.h"

namespace testing_support {

std::string MakeTempFolder(const std::string& hint) {
  std::string pattern = TestRoot() + "/" + hint + "XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

std::u16string FreshFolderName(const std::string& hint) {
  static int made = 0;
  const std::string name = hint + " " + std::to_string(++made);
  return std::u16string(name.begin(), name.end());
}

namespace {

// Whether `name` passes a gtest filter: patterns with * and ?, separated by
// ':', the ones after a '-' leaving names out.
bool MatchesFilter(const std::string& name, const std::string& filter) {
  const size_t dash = filter.find('-');
  const auto anyOf = [&](const std::string& patterns) {
    size_t from = 0;
    while (from <= patterns.size()) {
      size_t end = patterns.find(':', from);
      if (end == std::string::npos) end = patterns.size();
      const std::string pattern = patterns.substr(from, end - from);
      if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
      from = end + 1;
    }
    return false;
  };
  const std::string positive = filter.substr(0, dash);
  return (positive.empty() || anyOf(positive)) &&
         (dash == std::string::npos || !anyOf(filter.substr(dash + 1)));
}

bool InWholeRun() {
  const char* value = std::getenv("QV_WHOLE_RUN");
  return value && *value && std::string(value) != "0";
}

// Whether the test of this name has a run of its own beside the whole run
// (QV_OWN_RUNS, a gtest filter).
bool HasOwnRun(const std::string& name) {
  const char* own = std::getenv("QV_OWN_RUNS");
  return own && *own && MatchesFilter(name, own);
}

std::string NameOf(const ::testing::TestInfo& test) {
  return std::string(test.test_suite_name()) + "." + test.name();
}

// Whether the running test asked WholeProgramRun.
bool gAsked = false;

// Notes, for whoever looks at the whole run's time, each test whose own run
// is spent for nothing: it has one but did all of itself in the whole run.
class OwnRunNotes : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { gAsked = false; }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    if (!gAsked && InWholeRun() && HasOwnRun(NameOf(test)))
      std::fprintf(stderr, "%s has a run of its own but does all of itself in the whole run\n",
                   NameOf(test).c_str());
  }
};

}  // namespace

bool WholeProgramRun() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!InWholeRun() || !test) return false;
  gAsked = true;
  if (HasOwnRun(NameOf(*test))) return true;
  // Said once a test, for whoever looks at the whole run's time: the test
  // could do less here were it given a run of its own.
  static std::set<std::string> told;
  if (told.insert(NameOf(*test)).second)
    std::fprintf(stderr, "%s does all of itself in the whole run: it has no run of its own\n",
                 NameOf(*test).c_str());
  return false;
}

void InstallWholeRunNotes() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new OwnRunNotes);
}

bool WriteFile(const std::string& path, const std::string& content) {
  for (size_t pos = 1; (pos = path.find('/', pos)) != std::string::npos; ++pos) {
    mkdir(path.substr(0, pos).c_str(), 0755);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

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
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::abort();
  // A passing test's folder goes with it: a program run whole otherwise
  // gathered every test's copy of the sample (gigabytes, written out to
  // disk and then removed at its end). A failing test keeps its folder, and
  // the process's whole root, for looking at what it left.
  const ::testing::UnitTest* tests = ::testing::UnitTest::GetInstance();
  if (tests->current_test_info() && !::testing::Test::HasFailure()) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
}

MessageBoxRecorder::MessageBoxRecorder(platform::MessageBoxResult answer) {
  previous_ = platform::SetMessageBoxHook([this, answer](const platform::MessageBoxRequest& r) {
    requests_.push_back(r);
    return answer;
  });
}

MessageBoxRecorder::~MessageBoxRecorder() {
  platform::SetMessageBoxHook(std::move(previous_));
}

}  // namespace testing_support
