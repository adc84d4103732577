#include "platform/system/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <string>

#include "support/test_support.h"

namespace {

constexpr const char* kId = "3f0c9e21-5a7d-4b18-9c62-d04e7a1b85f3";

// Exit code of a child process that tries to take the lock: 0 taken, 1 held
// by another process, 2 failed.
int TryInOtherProcess(const std::string& folder) {
  const pid_t pid = fork();
  if (pid == 0) {
    platform::InstanceLock lock;
    switch (lock.TryAcquire(folder, kId)) {
      case platform::LockResult::kAcquired:
        _exit(0);
      case platform::LockResult::kHeldElsewhere:
        _exit(1);
      default:
        _exit(2);
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceLock, SecondProcessIsRefusedWhileFirstHoldsIt) {
  const std::string folder = testing_support::MakeTempFolder("lock") + "/sub";
  {
    platform::InstanceLock lock;
    ASSERT_EQ(lock.TryAcquire(folder, kId), platform::LockResult::kAcquired);
    EXPECT_EQ(TryInOtherProcess(folder), 1);
  }
  EXPECT_EQ(TryInOtherProcess(folder), 0);  // released with the first holder
}

TEST(InstanceLock, LockDiesWithItsProcess) {
  const std::string folder = testing_support::MakeTempFolder("lock");
  const pid_t holder = fork();
  if (holder == 0) {
    platform::InstanceLock lock;
    if (lock.TryAcquire(folder, kId) != platform::LockResult::kAcquired) _exit(1);
    raise(SIGKILL);  // ends without releasing
  }
  int status = 0;
  waitpid(holder, &status, 0);
  platform::InstanceLock lock;
  EXPECT_EQ(lock.TryAcquire(folder, kId), platform::LockResult::kAcquired);
}

// Failures are not another instance: only a lock held elsewhere is.
TEST(InstanceLock, FailuresAreToldApartFromAnotherHolder) {
  const std::string folder = testing_support::MakeTempFolder("lock");
  testing_support::WriteFile(folder + "/file", "");
  platform::InstanceLock lock;
  EXPECT_EQ(lock.TryAcquire(folder, ""), platform::LockResult::kFailed);
  EXPECT_EQ(lock.TryAcquire(folder, "../escape"), platform::LockResult::kFailed);
  // A folder that cannot be made (a file stands in its path), root or not.
  EXPECT_EQ(lock.TryAcquire(folder + "/file/cache", kId), platform::LockResult::kFailed);
  EXPECT_FALSE(lock.Held());
}

}  // namespace

namespace {

// Runs the tests of a channel once with a socket file in $XDG_RUNTIME_DIR and
// once with an abstract socket (no runtime folder).
class RaiseChannelTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    saved_ = runtime ? runtime : "";
    if (GetParam()) {
      setenv("XDG_RUNTIME_DIR", testing_support::MakeTempFolder("runtime").c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  void TearDown() override { setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1); }
  std::string saved_;
};

int ExitCodeOf(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(RaiseChannelTest, SecondStartAsksTheFirstToRaise) {
  const std::string id = "raise-test-" + std::to_string(getpid());
  platform::RaiseChannel channel;
  EXPECT_FALSE(platform::RaiseChannel::SendRequest(id));  // nobody listens yet
  ASSERT_TRUE(channel.Listen(id));
  EXPECT_FALSE(channel.TakeRequest());
  const pid_t pid = fork();
  if (pid == 0) _exit(platform::RaiseChannel::SendRequest(id) ? 0 : 1);
  EXPECT_EQ(ExitCodeOf(pid), 0);
  EXPECT_TRUE(channel.TakeRequest());
  EXPECT_FALSE(channel.TakeRequest());
  // A second listener of the same user is refused while the first listens.
  platform::RaiseChannel second;
  EXPECT_FALSE(second.Listen(id));
  channel.Close();
  EXPECT_FALSE(platform::RaiseChannel::SendRequest(id));
  EXPECT_TRUE(second.Listen(id));
}

// An instance that ended without closing leaves its socket file; the next
// one replaces it.
TEST_P(RaiseChannelTest, AnEndedInstanceDoesNotBlockTheNext) {
  const std::string id = "raise-ended-" + std::to_string(getpid());
  const pid_t pid = fork();
  if (pid == 0) {
    platform::RaiseChannel channel;
    _exit(channel.Listen(id) ? 0 : 1);  // ends without Close
  }
  EXPECT_EQ(ExitCodeOf(pid), 0);
  platform::RaiseChannel channel;
  EXPECT_TRUE(channel.Listen(id));
}

// Another user on the same machine neither takes this user's channel nor
// raises this user's window (not even by connecting to its address), and
// this user's second start does not take the other user's game for its own.
// The other user's side is a program of its own: the child only starts it,
// as nothing else is safe in the child of a program with threads, and each
// side closes the pipe ends it does not use, so that a side that ends early
// ends the other's wait.
TEST_P(RaiseChannelTest, OtherUsersCannotTakeOrUseTheChannel) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  const std::string id = "raise-users-" + std::to_string(getpid());
  // This user's address, as the other user would find it.
  const std::string address = GetParam()
                                  ? std::string(getenv("XDG_RUNTIME_DIR")) + "/qvengine-raise-" + id
                                  : "@qvengine-raise-0-" + id;
  int toOther[2], fromOther[2];
  ASSERT_EQ(pipe2(toOther, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(fromOther, O_CLOEXEC), 0);
  // Everything the child needs is made before the fork.
  const char* helper = QV_RAISE_OTHER_USER;
  const std::string in = std::to_string(toOther[0]), out = std::to_string(fromOther[1]);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The two ends the helper uses stay open across its start.
    if (fcntl(toOther[0], F_SETFD, 0) == 0 && fcntl(fromOther[1], F_SETFD, 0) == 0)
      execl(helper, helper, "65534", id.c_str(), in.c_str(), out.c_str(), address.c_str(),
            static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toOther[0]);
  close(fromOther[1]);
  // The other user's game starts first.
  char ready = 0;
  const ssize_t told = read(fromOther[0], &ready, 1);
  close(fromOther[0]);
  if (told != 1) {
    close(toOther[1]);
    int status = 0;
    waitpid(other, &status, 0);
    FAIL() << "the other user's game ended before it listened: "
           << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                   : "exit " + std::to_string(WEXITSTATUS(status)));
  }
  platform::RaiseChannel channel;
  EXPECT_FALSE(platform::RaiseChannel::SendRequest(id));
  EXPECT_TRUE(channel.Listen(id));
  // A helper that ended meanwhile fails the test, not the program.
  const auto previous = signal(SIGPIPE, SIG_IGN);
  EXPECT_EQ(write(toOther[1], "g", 1), 1);
  signal(SIGPIPE, previous);
  close(toOther[1]);
  EXPECT_EQ(ExitCodeOf(other), 0);
  EXPECT_FALSE(channel.TakeRequest());
}

INSTANTIATE_TEST_SUITE_P(RuntimeFolder, RaiseChannelTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "SocketFile" : "Abstract";
                         });

}  // namespace
