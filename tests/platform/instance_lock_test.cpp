#include "platform/instance_lock.h"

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

TEST(RaiseChannel, SecondStartAsksTheFirstToRaise) {
  const std::string id = "raise-test-" + std::to_string(getpid());
  platform::RaiseChannel channel;
  EXPECT_FALSE(platform::RaiseChannel::SendRequest(id));  // nobody listens yet
  ASSERT_TRUE(channel.Listen(id));
  EXPECT_FALSE(channel.TakeRequest());
  const pid_t pid = fork();
  if (pid == 0) _exit(platform::RaiseChannel::SendRequest(id) ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(channel.TakeRequest());
  EXPECT_FALSE(channel.TakeRequest());
}

}  // namespace
