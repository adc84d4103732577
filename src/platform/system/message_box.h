#pragma once
// The one way the program shows a message box. A hook can replace the real box
// (tests install a recorder), so that nothing ever waits for a person unseen.
#include <functional>
#include <string>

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

}  // namespace platform
