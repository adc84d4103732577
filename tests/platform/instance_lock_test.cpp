#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "support/test_support.h"

namespace {

constexpr const char* kId = "3f0c9e21-5a7d-4b18-9c62-d04e7a1b85f3";

// Exit code of a child process that tries to take the lock: 0 taken, 1 not.
int TryInOtherProcess(const std::string& folder) {
  const pid_t pid = fork();
  if (pid == 0) {
    platform::InstanceLock lock;
    _exit(lock.TryAcquire(folder, kId) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceLock, SecondProcessIsRefusedWhileFirstHoldsIt) {
  const std::string folder = testing_support::MakeTempFolder("lock") + "/sub";
  {
    platform::InstanceLock lock;
    ASSERT_TRUE(lock.TryAcquire(folder, kId));
    EXPECT_EQ(TryInOtherProcess(folder), 1);
  }
  EXPECT_EQ(TryInOtherProcess(folder), 0);  // released with the first holder
}

TEST(InstanceLock, LockDiesWithItsProcess) {
  const std::string folder = testing_support::MakeTempFolder("lock");
  const pid_t holder = fork();
  if (holder == 0) {
    platform::InstanceLock lock;
    if (!lock.TryAcquire(folder, kId)) _exit(1);
    raise(SIGKILL);  // ends without releasing
  }
  int status = 0;
  waitpid(holder, &status, 0);
  platform::InstanceLock lock;
  EXPECT_TRUE(lock.TryAcquire(folder, kId));
}

TEST(InstanceLock, RefusesIdsThatAreNotPlainNames) {
  const std::string folder = testing_support::MakeTempFolder("lock");
  platform::InstanceLock lock;
  EXPECT_FALSE(lock.TryAcquire(folder, ""));
  EXPECT_FALSE(lock.TryAcquire(folder, "../escape"));
  EXPECT_FALSE(lock.Held());
}

}  // namespace
