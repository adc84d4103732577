// The one way the program opens a link, apart from the main loop's file so
// that screens can open links without the whole application shell.
#include "engine/core/app/app_main.h"
#include "engine/core/app/app_state.h"
#include "engine/core/files/log.h"
#include "platform/window/links.h"
#include "platform/window/window.h"

#include <string>

namespace {

// A refused link goes to the log as a short, single line.
std::string Loggable(const char* link) {
  std::string shown;
  for (const char* c = link; *c && shown.size() < 120; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    shown += byte < 0x20 || byte == 0x7F ? '?' : *c;
  }
  if (shown.size() == 120) shown += "...";
  return shown;
}

}  // namespace

void appShellOpen(const char* target) {
  if (!target || !target[0]) return;
  // A link that will not be opened leaves the window as it is.
  if (!platform::IsOpenableUrl(target)) {
    LogPrintf("Not opened (only checked web and mail links are): %s", Loggable(target).c_str());
    return;
  }
  if (gApp().window) gApp().window->Minimize();
  if (!platform::OpenUrl(target)) LogPrintf("The desktop could not open the link: %s", target);
}
