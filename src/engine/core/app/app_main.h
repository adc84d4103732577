#pragma once
// The application entry, engine start-up, the main loop and shutdown.
#include "engine/core/app/app_start_check.h"
#include "engine/core/app/app_state.h"

// Runs the whole program: single-instance check, engine start-up, the game's
// init, the main loop, the game's done and shutdown. SIGTERM, SIGINT, SIGHUP
// and SIGQUIT close the window as its close button does, also during the
// start. 0 on a normal end (including a second start that handed over to the
// first, and a quit signal); non-zero when the window could not be made.
int appWinMain(void* instance, void* previous, const char* commandLine, int show,
               const char* instanceId);
// True when another instance runs (and was asked to come to the front).
bool appCheckSingleInstance(const char* instanceId);
// 0 to go on; 1 when another instance has the window; 2 when the window could
// not be made; 3 when a request to end the game came during it
// (appStartInterrupted, app_start_check.h).
int appEngineInit(AppMessageCallback messageCallback);
void appStartSubsystems();
void appOpenResourcePack();
// Pumps messages and runs frames until the window closes.
void appMainLoop(AppFrameCallback frameCallback);
// Posts one game-message event to the engine event queue and dispatches it.
void appPumpGameMessage();
void appStopSubsystems();
void appShutdown();
// Minimises the window, then opens the link. Only web and mail links are
// opened; any other target is logged and leaves the window as it is.
void appShellOpen(const char* target);
