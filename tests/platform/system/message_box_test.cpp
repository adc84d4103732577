// Message boxes as processes of their own: the answer comes from the box
// process's exit code, a close request for the program ends a box that
// waits, and a box process that something ends through exit() runs none of
// the exit handlers and destructors it inherited.
#include "platform/system/message_box.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/system/quit_signal.h"
#include "support/test_support.h"

namespace {

using platform::MessageBoxResult;

TEST(MessageBoxProcess, TheExitCodeIsTheAnswer) {
  const struct {
    const char* script;
    MessageBoxResult answer;
  } cases[] = {
      {"exit 0", MessageBoxResult::Ok},
      {"exit 1", MessageBoxResult::Cancel},
      {"exit 3", MessageBoxResult::Ok},
      {"kill -9 $$", MessageBoxResult::Ok},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::RunBoxProcess({"/bin/sh", "-c", c.script}), c.answer) << c.script;
  EXPECT_EQ(platform::RunBoxProcess({"/no/such/program"}), MessageBoxResult::Ok);
  EXPECT_EQ(platform::RunBoxProcess({}), MessageBoxResult::Ok);
}

// The box itself sends the signal once it runs, so the signal comes while
// the parent waits for it however loaded the machine is; a box that was not
// ended would keep the test waiting for ten minutes (the test's time limit
// ends it first).
TEST(MessageBoxProcess, SigtermEndsAWaitingBoxAndStaysPending) {
  platform::InstallQuitSignalHandlers();
  EXPECT_EQ(platform::RunBoxProcess({"/bin/sh", "-c", "kill -TERM $PPID; exec sleep 600"}),
            MessageBoxResult::Ok);
  EXPECT_TRUE(platform::TakeQuitSignal());
  // The box process is gone, not left behind.
  int status = 0;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
}

// What the parent registered for its exit: in a box process it never runs.
std::string gMarker;
struct LeavesAMark {
  ~LeavesAMark() { testing_support::WriteFile(gMarker, "destructor ran"); }
};

TEST(MessageBoxProcess, ABoxEndedThroughExitRunsNoHandlerOrDestructor) {
  gMarker = testing_support::TestRoot() + "/exit-handlers";
  const struct {
    int (*show)();
    int code;
  } cases[] = {
      {[] { return 0; }, 0},
      {[] { return 1; }, 1},
      // The windowing library's answer to a display that went away.
      {[] {
         std::exit(0);
         return 0;
       },
       3},
  };
  for (const auto& c : cases) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      static LeavesAMark inherited;
      (void)inherited;
      std::atexit([] { testing_support::WriteFile(gMarker, "handler ran"); });
      platform::RunBoxAndExit(c.show);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.code);
    EXPECT_EQ(testing_support::ReadFile(gMarker), "");
  }
}

}  // namespace
