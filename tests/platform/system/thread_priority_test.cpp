/*
 * Checks that a request for higher thread priority either takes effect on the calling thread alone
 * or changes nothing. Both tests compare the scheduling policy and nice value read before and
 * after the request. The first accepts a grant or a refusal, while the second takes the right away
 * in a child process and expects a refusal.
 */
#include "platform/system/thread_priority.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace {

struct Priority {
  int policy = 0;
  int nice = 0;
};

Priority CurrentPriority() {
  Priority p;
  sched_param param{};
  pthread_getschedparam(pthread_self(), &p.policy, &param);
  // Linux keeps a nice value per thread, so the thread id is passed; the process id would read the
  // main thread's.
  p.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  return p;
}

TEST(ThreadPriority, GrantedRequestRaisesOnlyTheCallingThread) {
  const Priority mainBefore = CurrentPriority();
  bool granted = false;
  Priority before, after;
  std::thread([&] {
    before = CurrentPriority();
    granted = platform::RaiseCurrentThreadPriority();
    after = CurrentPriority();
  }).join();
  if (granted) {
    // A lower nice value means a higher priority, so going from 0 to -5 counts as raised.
    EXPECT_TRUE(after.policy == SCHED_RR || after.nice < before.nice);
  } else {
    EXPECT_EQ(after.policy, before.policy);
    EXPECT_EQ(after.nice, before.nice);
  }
  const Priority mainAfter = CurrentPriority();
  EXPECT_EQ(mainAfter.policy, mainBefore.policy);
  EXPECT_EQ(mainAfter.nice, mainBefore.nice);
}

// A user without the right is refused both ways, and the thread goes on.
TEST(ThreadPriority, RefusalLeavesTheThreadAsItWas) {
  // Forked because the user change and the lowered hard limits would otherwise stay with the test
  // program.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // As root, become a user without the right first; limits of zero take
    // it from any user.
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_RTPRIO, &none) != 0 || setrlimit(RLIMIT_NICE, &none) != 0) _exit(4);
    const Priority before = CurrentPriority();
    const bool granted = platform::RaiseCurrentThreadPriority();
    const Priority after = CurrentPriority();
    _exit(!granted && after.policy == before.policy && after.nice == before.nice ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
