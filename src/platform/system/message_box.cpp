#include "platform/system/message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {
namespace {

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
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return MessageBoxResult::Ok;
  return pressed == 1 ? MessageBoxResult::Cancel : MessageBoxResult::Ok;
}

}  // namespace

bool DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    return false;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && x11[0]) || (wayland && wayland[0]);
}

MessageBoxResult ShowMessageBox(const MessageBoxRequest& request) {
  if (Hook()) return Hook()(request);
  if (!DisplayAvailable()) return MessageBoxResult::Ok;
  return ShowSdlBox(request);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  return std::exchange(Hook(), std::move(hook));
}

}  // namespace platform
