/*
 * Keeps the one AppState on the heap; a reset replaces it, so references taken from gApp() earlier
 * then dangle.
 */
#include "engine/core/app/app_state.h"

namespace {
std::unique_ptr<AppState> gState = std::make_unique<AppState>();
}

AppState& gApp() {
  return *gState;
}

void ResetAppState() {
  gState = std::make_unique<AppState>();
}

int appIsActive() {
  return gApp().active;
}
int appIsFullScreen() {
  return gApp().fullScreen;
}
