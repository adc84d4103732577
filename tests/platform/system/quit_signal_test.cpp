#include "platform/system/quit_signal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/test_support.h"

namespace {

// Once the handlers stand, a write past the file-size limit and a write into
// a socket nobody reads (the display's connection after the X server ended)
// fail with an error the writer hears of; neither ends the process. In a
// child, whose limit and signals are its own.
TEST(QuitSignals, RefusedWritesFailInsteadOfEndingTheProcess) {
  const std::string file = testing_support::TestRoot() + "/limited-file";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::InstallQuitSignalHandlers();
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0) _exit(10);
    close(sockets[1]);
    if (write(sockets[0], "x", 1) != -1 || errno != EPIPE) _exit(11);
    const rlimit limit{4, 4};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(12);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) _exit(13);
    // The first write stops at the limit; the next one is refused.
    if (write(fd, "12345678", 8) != 4) _exit(14);
    if (write(fd, "9", 1) != -1 || errno != EFBIG) _exit(15);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
