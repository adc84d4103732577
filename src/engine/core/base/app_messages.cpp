/*
 * Turns the engine's message-box calls into platform requests and maps the results back to the
 * engine's answer codes. appPrompt builds on appMessageBox and runs its callback before returning,
 * once the box has been answered.
 */
#include "engine/core/base/app_messages.h"

#include <string>

#include "engine/core/base/utf.h"
#include "platform/system/message_box.h"

namespace {

// The converted text is discarded; the conversion serves only as the UTF-8 check. Null shows as
// empty.
std::string Shown(const char* text) {
  if (!text) return "";
  std::u16string wide;
  return UTF8ToWide(wide, text) ? std::string(text) : std::string("?");
}

}  // namespace

int appMessageBox(const char* text, const char* caption, unsigned type) {
  platform::MessageBoxRequest request;
  request.text = Shown(text);
  request.caption = Shown(caption);
  // Only the low four bits choose the buttons; any value there but OK/Cancel gives a plain OK box.
  request.buttons = (type & 0xF) == kMessageBoxOkCancel ? platform::MessageBoxButtons::OkCancel
                                                        : platform::MessageBoxButtons::Ok;
  return platform::ShowMessageBox(request) == platform::MessageBoxResult::Cancel
             ? kMessageBoxAnswerCancel
             : kMessageBoxAnswerOk;
}

void appPrompt(const char* caption, const char* text, const char*, int, void (*callback)(int)) {
  const int answer = appMessageBox(text, caption, kMessageBoxOkCancel);
  if (callback) callback(answer == kMessageBoxAnswerOk ? 0 : 1);
}
