#pragma once
// An X server of the test's own (Xvfb), for tests of what reaches the game
// from a real display: started on a free display number, which it reports
// once it takes clients, and ended with the test. Tests skip where no Xvfb
// is installed (scripts/install-deps installs it).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace testing_support {

inline constexpr char kXvfbPath[] = "/usr/bin/Xvfb";

class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer() { Stop(); }

  static bool Installed() { return access(kXvfbPath, X_OK) == 0; }

  // Starts the server with one screen of the size given ("1024x768x24");
  // false when it did not start.
  bool Start(const char* screen) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) {
      close(ready[0]);
      close(ready[1]);
      return false;
    }
    if (pid_ == 0) {
      close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      execl(kXvfbPath, kXvfbPath, "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
            screen, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }
  void Stop() { End(SIGTERM); }
  // Kills the server at once (SIGKILL), as a server that dies, and waits
  // for it.
  void Kill() { End(SIGKILL); }
  // ":<number>" once started.
  const std::string& Display() const { return display_; }

 private:
  void End(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }

  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace testing_support
