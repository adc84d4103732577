/*
 * Decides how a message box request is answered: by an installed hook, by Ok at once when no
 * display is there, by a box process, or by an SDL box in place. EnableMessageBoxProcess picks
 * between the last two: an ordinary start sets a flag, and a start with the box arguments shows
 * the box and ends. The child's answer comes back as its exit code, which RunBoxProcess polls for
 * while it also looks for close requests. The flag is a plain bool, so it has to be set before
 * other threads show boxes.
 */
#include "platform/system/message_box.h"

#include <SDL.h>
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/system/quit_signal.h"

extern char** environ;

namespace platform {
namespace {

// Built on first use, so a hook can be installed even during static initialisation. Nothing locks
// it.
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

MessageBoxResult ShowSdlBox(const MessageBoxRequest& request) {
  const SDL_MessageBoxButtonData okCancel[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "Cancel"},
  };
  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
  };
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  data.title = request.caption.c_str();
  data.message = request.text.c_str();
  if (request.buttons == MessageBoxButtons::OkCancel) {
    data.numbuttons = 2;
    data.buttons = okCancel;
  } else {
    data.numbuttons = 1;
    data.buttons = ok;
  }
  // Stays 0 unless SDL reports a button. Only id 1 means Cancel, so any other outcome, a box that
  // failed to show included, counts as Ok.
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return MessageBoxResult::Ok;
  return pressed == 1 ? MessageBoxResult::Cancel : MessageBoxResult::Ok;
}

// The arguments that start a program in box mode: the mode, the buttons,
// the caption and the text.
constexpr char kBoxMode[] = "--qv-message-box";
constexpr char kOkCancel[] = "okcancel";
// The program name, the mode, the buttons, the caption and the text.
constexpr int kBoxArguments = 5;
// The exit code of a box process that something ended through exit().
constexpr int kEndedWithoutAnswer = 3;
constexpr long kPollNanoseconds = 20'000'000;

bool gBoxesAsProcesses = false;
// Set from the display's error handler, on whichever thread met the loss.
std::atomic<bool> gDisplayGone{false};

// Runs as an exit handler, so it uses _exit: that ends the process there, before the remaining
// handlers get their turn.
void EndWithoutAnswer() {
  _exit(kEndedWithoutAnswer);
}

// A close request for the program: the quit signals, or the window's close
// button (looked at only on the thread that runs the window, and left in the
// queue for the main loop).
bool CloseRequested() {
  if (IsQuitSignalPending()) return true;
  // The thread id equals the process id only on the main thread.
  if (gDisplayGone || SDL_WasInit(SDL_INIT_VIDEO) == 0 || gettid() != getpid()) return false;
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
  SDL_Event events[32];
  const int count = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < count; ++i)
    if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
  return false;
}

}  // namespace

[[noreturn]] void RunBoxAndExit(const std::function<int()>& show) {
  // Registered last, so it runs first: the handlers and destructors
  // registered before it never run.
  std::atexit(EndWithoutAnswer);
  // Folded to 0 or 1, so that an answer never looks like kEndedWithoutAnswer.
  const int answer = show();
  _exit(answer == 1 ? 1 : 0);
}

void EnableMessageBoxProcess(int argc, char** argv) {
  if (argc == kBoxArguments && argv && std::strcmp(argv[1], kBoxMode) == 0) {
    MessageBoxRequest request;
    request.buttons =
        std::strcmp(argv[2], kOkCancel) == 0 ? MessageBoxButtons::OkCancel : MessageBoxButtons::Ok;
    request.caption = argv[3];
    request.text = argv[4];
    RunBoxAndExit([&] { return ShowSdlBox(request) == MessageBoxResult::Cancel ? 1 : 0; });
  }
  gBoxesAsProcesses = true;
}

MessageBoxResult RunBoxProcess(const std::vector<std::string>& argv) {
  if (argv.empty()) return MessageBoxResult::Ok;
  // The pointers borrow the strings of `argv`, which outlive the spawn; the list must end with a
  // null.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
    return MessageBoxResult::Ok;
  for (;;) {
    int status = 0;
    // Gives 0 while the box still runs. Exit code 1 becomes Cancel; 0, 3 or death by a signal
    // becomes Ok.
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid)
      return WIFEXITED(status) && WEXITSTATUS(status) == 1 ? MessageBoxResult::Cancel
                                                           : MessageBoxResult::Ok;
    if (ended < 0 && errno != EINTR) return MessageBoxResult::Ok;
    if (CloseRequested()) {
      kill(pid, SIGKILL);
      // Collects the killed child, so that no zombie stays behind; a signal may interrupt the
      // wait, which is then repeated.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return MessageBoxResult::Ok;
    }
    // 20 ms between looks; a signal cuts the sleep short, so a quit signal is noticed sooner.
    const timespec pause{0, kPollNanoseconds};
    nanosleep(&pause, nullptr);
  }
}

void NoteDisplayGone() {
  gDisplayGone = true;
}

bool DisplayAvailable() {
  if (gDisplayGone) return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    return false;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x11 && x11[0]) || (wayland && wayland[0]);
}

MessageBoxResult ShowMessageBox(const MessageBoxRequest& request) {
  // Asked before the display check, so a hook also answers where there is no screen.
  if (Hook()) return Hook()(request);
  if (!DisplayAvailable()) return MessageBoxResult::Ok;
  if (gBoxesAsProcesses) {
    // The order must match what EnableMessageBoxProcess reads from argv[1] to argv[4].
    return RunBoxProcess({"/proc/self/exe", kBoxMode,
                          request.buttons == MessageBoxButtons::OkCancel ? kOkCancel : "ok",
                          request.caption, request.text});
  }
  return ShowSdlBox(request);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  return std::exchange(Hook(), std::move(hook));
}

}  // namespace platform
