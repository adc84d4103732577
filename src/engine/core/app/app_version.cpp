/*
 * Compares the version the game passes in with the engine's own and prompts on a mismatch. The
 * call leaves a flag in the shared AppState, which appCheckEngineInitCalled reads later, so the
 * handshake has to come before that check.
 */
#include "engine/core/app/app_version.h"

#include <string>

#include "engine/core/app/app_state.h"
#include "engine/core/base/app_messages.h"

namespace {

// 0x20101 gives "2.1.1": the bits above the low 16, then one byte each.
std::string VersionText(uint32_t version) {
  return std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xFF) + "." +
         std::to_string(version & 0xFF);
}

}  // namespace

bool appQVEngineInit(uint32_t version) {
  // Set before the comparison, so a mismatch does not also bring up the missing-call prompt.
  gApp().versionChecked = true;
  if (version == QVENGINE_VERSION) return true;
  const std::string text = "QVEngine version mismatch: \r\nIncoming version is " +
                           VersionText(version) + " while Library version is " +
                           VersionText(QVENGINE_VERSION);
  appPrompt("QVEngine version mismatch", text.c_str(), "Continue", 0, nullptr);
  return false;
}

void appCheckEngineInitCalled() {
  if (gApp().versionChecked) return;
  appPrompt("QVEngine version error",
            "Please call appQVEngineInit(QVENGINE_VERSION); from GameInit()", "Continue", 0,
            nullptr);
}

void appResetEngineInitCalled() {
  gApp().versionChecked = false;
}

void SetEngineOption(uint8_t option) {
  gApp().engineOption = option;
}
uint8_t GetEngineOption() {
  return gApp().engineOption;
}
