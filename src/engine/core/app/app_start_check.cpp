/*
 * Checks the display connection first, then logs and answers true on each call that finds a quit
 * signal pending.
 */
#include "engine/core/app/app_start_check.h"

#include "engine/core/files/log.h"
#include "platform/system/quit_signal.h"
#include "platform/window/x11_watch.h"

bool appStartInterrupted() {
  platform::CheckX11Connection();
  if (!platform::IsQuitSignalPending()) return false;
  LogPrintf("A request to end the game came during its start: the start stops, the game closes");
  return true;
}
