#pragma once
// The one way the program shows a message box. A hook can replace the real box
// (tests install a recorder), so that nothing ever waits for a person unseen.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class MessageBoxButtons { Ok, OkCancel };
enum class MessageBoxResult { Ok, Cancel };

struct MessageBoxRequest {
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
};

using MessageBoxHook = std::function<MessageBoxResult(const MessageBoxRequest&)>;

// Shows the box through the current hook. Without a hook: an SDL message box
// when a display exists, else the answer Ok at once.
MessageBoxResult ShowMessageBox(const MessageBoxRequest& request);

// Installs a hook (an empty one restores the default) and returns the old one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Whether a display is there to show windows and boxes on.
bool DisplayAvailable();
// The display went away: from now on no box is shown (each answers Ok at
// once), none is waited for with a look at the window's events, and
// DisplayAvailable is false.
void NoteDisplayGone();

// Boxes as processes of their own. A box the program shows itself would stop
// it hearing the system's close requests while it waits, and a child forked
// from it would inherit its exit handlers: when the display goes away the
// windowing library calls exit(), and the child then hangs in the handlers of
// services it never ran (the sound library's thread is the parent's). So a
// program that calls EnableMessageBoxProcess first thing in main() shows its
// boxes by starting itself again in box mode; others show them in place.
//
// In box mode (the arguments RunBoxProcess gives) it shows the box and ends
// without returning, its exit handlers and destructors never run; otherwise
// the program counts as able to show boxes that way.
void EnableMessageBoxProcess(int argc, char** argv);
// Runs the program with its arguments as the box and waits for it. Exit code
// 1 is Cancel, anything else Ok. A close request (SIGTERM, SIGINT, the
// window's close button) that comes while the box shows ends the box and
// stays pending for the main loop; the answer is then Ok. Ok at once when no
// process could be started.
MessageBoxResult RunBoxProcess(const std::vector<std::string>& argv);
// Runs `show` (0 Ok, 1 Cancel) and ends the process with its answer, never
// returning; whatever calls exit() inside ends the process at once too, with
// exit code 3, no exit handler or destructor run.
[[noreturn]] void RunBoxAndExit(const std::function<int()>& show);

}  // namespace platform
