#include "platform/window/links.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;

std::vector<std::string> gOpened;
bool Record(const std::string& url) {
  gOpened.push_back(url);
  return true;
}

class LinkCheck : public testing::Test {
 protected:
  void SetUp() override {
    gOpened.clear();
    previous_ = SetUrlOpener(Record);
  }
  void TearDown() override { SetUrlOpener(previous_); }
  UrlOpener previous_ = nullptr;
};

TEST_F(LinkCheck, OnlyCheckedLinksReachTheOpenerOnce) {
  const std::string longest = "https://www.example.org/" + std::string(kMaxLinkLength - 24, 'a');
  const struct {
    std::string link;
    bool opened;
  } table[] = {
      {"https://www.example.org/", true},
      {"http://example.org", true},
      {"https://user@example.org:8080/a?b=c#d", true},
      {"https://[::1]:80/x", true},
      {"mailto:someone@example.org", true},
      {"https://a/$(touch);x|y&z", true},  // no shell ever sees it
      {longest, true},
      {longest + "a", false},
      {"", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"HTTPS://example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"http://?q", false},
      {"http://user@", false},
      {"http://:80/", false},
      {"http://host:8x/", false},
      {"https://[::1", false},
      {"mailto:", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nrm", false},
      {"https://example.org/\r", false},
      {"https://example.org/\t", false},
      {std::string("https://example.org/\0x", 22), false},
      {"https://example.org/\x7f", false},
      {"https://example.org/\"", false},
      {"https://example.org/'", false},
      {"https://example.org/`id`", false},
      {"https://example.org\\@evil", false},
      {"https://ex\xC3\xA4mple.org/", false},
  };
  for (const auto& row : table) {
    gOpened.clear();
    EXPECT_EQ(IsOpenableUrl(row.link), row.opened) << row.link;
    EXPECT_EQ(OpenUrl(row.link), row.opened) << row.link;
    EXPECT_EQ(gOpened.size(), row.opened ? 1u : 0u) << row.link;
    if (row.opened && !gOpened.empty()) {
      EXPECT_EQ(gOpened[0], row.link);
    }
  }
}

bool Refuse(const std::string&) {
  return false;
}

TEST_F(LinkCheck, AnOpenerThatFailsIsReported) {
  SetUrlOpener(Refuse);
  EXPECT_FALSE(OpenUrl("https://www.example.org/"));
}

// The desktop's program gets the link whole, as one argument, with no shell
// between: a name full of shell syntax arrives as it stands.
TEST(StartProgram, TheArgumentArrivesWholeWithoutAShell) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(std::getenv("HOME")) / "spawn";
  fs::create_directories(folder);
  const std::string name = "a b;$(touch x)|'q'`y`&z";
  const fs::path target = folder / name;
  // The program's reaper thread ends with the program: the test waits for
  // it, as the test program's end finds any thread still running.
  const auto threads = [] {
    size_t n = 0;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++n;
    return n;
  };
  const size_t threadsBefore = threads();
  ASSERT_TRUE(StartProgramWithArgument("touch", target.string()));
  // The program runs on its own: the file comes when it comes. The bound
  // only ends a wait for a file that never comes (a shell would have split
  // the name), far past any machine's load.
  bool made = false;
  for (int i = 0; i < 6000 && !made; ++i) {
    made = fs::exists(target);
    if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(made);
  for (int i = 0; i < 6000 && threads() > threadsBefore; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(threads(), threadsBefore);
  // Nothing else: no shell ran the name's commands.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{name});
  EXPECT_FALSE(StartProgramWithArgument("no-such-program-here", "x"));
  EXPECT_FALSE(StartProgramWithArgument("", "x"));
}

}  // namespace
