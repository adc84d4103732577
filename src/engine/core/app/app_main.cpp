#include "engine/core/app/app_main.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "engine/core/app/app_input.h"
#include "engine/core/app/app_joystick.h"
#include "engine/core/app/app_start_settings.h"
#include "engine/core/app/app_timer.h"
#include "engine/core/app/game_contract.h"
#include "engine/core/app/shell_services.h"
#include "engine/core/base/app_messages.h"
#include "engine/core/base/events.h"
#include "engine/core/base/singleton.h"
#include "engine/core/base/utf.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/language.h"
#include "engine/core/files/localisation.h"
#include "engine/core/files/log.h"
#include "engine/core/settings/game_ini_check.h"
#include "engine/core/settings/player_store.h"
#include "engine/core/settings/res_manager.h"
#include "engine/core/settings/settings.h"
#include "platform/system/clock.h"
#include "platform/system/folders.h"
#include "platform/system/quit_signal.h"
#include "platform/window/input_codes.h"
#include "platform/window/window.h"
#include "platform/window/x11_watch.h"

namespace {

// The keep-awake timer's id and period.
constexpr uint64_t kAwakeTimerId = 1001;
constexpr uint64_t kAwakeTimerPeriodMs = 50000;
// How long a pass of an AlwaysActive loop sleeps while the window is
// inactive.
constexpr uint32_t kAlwaysActiveSleepMs = 100;

platform::RaiseChannel gRaiseChannel;
bool gVideoStarted = false;

std::string Narrow(const std::u16string& wide) {
  std::string out;
  WideToUTF8(out, wide.c_str());
  return out;
}

// One save for the five values: profgame.ini is written once, atomically
// (in memory alone when the run keeps out of the user's files).
void SaveWindowPlace(const AppState& app) {
  SetProfGameInt("main", "FullScreen", app.fullScreen, false);
  SetProfGameInt("main", "x", app.x, false);
  SetProfGameInt("main", "y", app.y, false);
  SetProfGameInt("main", "xs", app.xs, false);
  SetProfGameInt("main", "ys", app.ys, true);
}

// The close's saves of an end that tears nothing down: the game's, and the
// window's last known place.
void MakeCloseSaves() {
  GameCloseSaves();
  const AppState& app = gApp();
  if (!app.title.empty()) SaveWindowPlace(app);
}

// Ends the process at once with `code`, the close's saves made: the
// instance's lock and raise channel go, and the streams are written out.
[[noreturn]] void EndProcess(int code) {
  gRaiseChannel.Close();
  gApp().instanceLock.Release();
  std::fflush(nullptr);
  _exit(code);
}

// The display went away. This runs where the loss was met, inside the call
// into the display that met it: returned into, SDL would read on from the
// dead connection. So the close's saves are made here, with nothing of the
// window, graphics or sound (whose teardown would speak to the display),
// and the process ends as a close ends it. The window's place is the last
// one known: asking the window would be a call into the display.
[[noreturn]] void EndOnLostDisplay() {
  LogAndDebugOutPrintf("The display went away: the game saves what its close saves and ends");
  MakeCloseSaves();
  EndProcess(0);
}

// The log's setting as the game.ini on disk has it, before the pack opens:
// a pack that cannot be used is told in the log, which is all there is to
// read without a display. The same file decides whether a pack is used; the
// start reads the setting again once the pack is open.
void EnableLogBeforePack() {
  const char* gameIni = GetGameIniPath().c_str();
  SetLogEnabled(*GetIniString(gameIni, "main", "name", "") != 0 &&
                GetIniInt(gameIni, "main", "log", 0) != 0);
}

// Something the start or a frame needed could not be had where nothing
// could refuse it (the standard library's allocations throw when memory runs
// out): the game ends here rather than aborting, with a line on the terminal
// and in the log and the close's saves, as on a lost display.
[[noreturn]] void EndOnException(const std::exception& error) {
  const bool memory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
  // The terminal's line first: it needs no memory.
  std::fputs(memory ? "Memory ran out: the game saves what its close saves and ends\n"
                    : "The game met an error it cannot go on from: it saves what its close "
                      "saves and ends\n",
             stderr);
  try {
    if (memory) {
      LogPrintf("Memory ran out: the game saves what its close saves and ends");
    } else {
      LogPrintf(
          "The game met an error it cannot go on from (%s): it saves what its close saves "
          "and ends",
          error.what());
    }
    MakeCloseSaves();
  } catch (const std::exception&) {
    std::fputs("The close's saves could not be made\n", stderr);
  }
  EndProcess(1);
}

// Runs a step of the start or the main loop; an exception that leaves it
// ends the game in order.
template <class Step>
auto Guarded(Step step) {
  try {
    return step();
  } catch (const std::exception& error) {
    EndOnException(error);
  }
}

// How long a second start waits for the running instance to take its
// request to come forward (its loop takes requests at every pass), and how
// long it waits for the lock of an instance that is closing.
constexpr int kRaiseAnswerMs = 1000;
constexpr uint64_t kClosingInstanceWaitMs = 5000;

// Tries the lock again until the closing instance that holds it lets it go:
// the last try's result (kHeldElsewhere when it still holds it after the
// wait).
platform::LockResult WaitForLockOfAClosingInstance(const std::string& folder,
                                                   const char* instanceId) {
  AppState& app = gApp();
  platform::LockResult lock = platform::LockResult::kHeldElsewhere;
  for (const uint64_t end = platform::MonotonicMs() + kClosingInstanceWaitMs;
       lock == platform::LockResult::kHeldElsewhere && platform::MonotonicMs() < end;) {
    platform::SleepMs(50);
    lock = app.instanceLock.TryAcquire(folder, instanceId);
  }
  return lock;
}

// How long a start that failed at something that may pass waits before it
// tries again, once.
constexpr int kStartRetryPauseMs = 300;

// The start cannot go on: why, in gerr.log and on the terminal (where one
// who started the game from a terminal looks), and where the log is. A
// display lost meanwhile explains it better: its end runs instead.
void SayCannotStart(const std::string& why) {
  platform::CheckX11Connection();
  const std::string log = LogFilePath();
  LogAndDebugOutPrintf("The game cannot start: %s (%s %s)", why.c_str(),
                       IsLogEnabled() ? "its log is" : "game.ini [main] log=1 keeps a log in",
                       log.c_str());
}

}  // namespace

bool appCheckSingleInstance(const char* instanceId) {
  if (!instanceId) return false;
  AppState& app = gApp();
  const std::string folder = platform::LocalAppDataFolder();
  platform::LockResult lock = app.instanceLock.TryAcquire(folder, instanceId);
  if (lock == platform::LockResult::kHeldElsewhere) {
    // Another instance runs: bring its window forward and end. One that
    // is closing (this start came right after its close) does not take
    // the request; its lock goes with it, and this start waits for that.
    if (platform::RaiseChannel::SendRequestAndWait(instanceId, kRaiseAnswerMs) !=
        platform::RaiseChannel::Answer::kNobody)
      return true;
    lock = WaitForLockOfAClosingInstance(folder, instanceId);
    if (lock == platform::LockResult::kHeldElsewhere) return true;
  }
  if (lock == platform::LockResult::kFailed) {
    // Not a sign of another instance: a folder that cannot be written must
    // not keep the game from starting.
    LogAndDebugOutPrintf("Single-instance lock not taken in %s (%s); running without it",
                         folder.c_str(), std::strerror(errno));
  }
  gRaiseChannel.Listen(instanceId);
  return false;
}

void appStartSubsystems() {
  GetLocalisation();
  GetResManager();
  InitTimer();
  InitSettingsPaths();
  ClearFolderUTF8(GetTempFolder());
}

void appOpenResourcePack() {
  if (!GetGameIniInt("resource_pack", "use", nullptr, 0)) return;
  char file[1024];
  GetGameIniString("resource_pack", "file", file, sizeof file, "");
  GetFileManager()->AddResourcePack(file[0] ? file : "data.zip", 0, 0);
}

int appEngineInit(AppMessageCallback messageCallback) {
  AppState& app = gApp();
  app.messageCallback = messageCallback;
  GetFileManager();  // the first engine singleton: start-up relies on this order
  SetIniUserFilesKeptOut(GameKeepsOutOfUserFiles());
  InitVerboseLevel();
  appStartSubsystems();
  EnableLogBeforePack();
  appOpenResourcePack();
  InitCrashDump("dump", "", "0.0", GetIniInt("game.ini", "main", "crash", 0));

  std::u16string title;
  UTF8ToWide(title, GetIniString("game.ini", "main", "name", ""));
  app.title = title;
  if (app.title.empty() && appGameIniCannotStart()) return 2;
  if (!app.title.empty()) {
    // The log first: what reading the user's settings finds (a damaged file
    // kept aside) is told in it.
    app.logEnabled = GetIniInt("game.ini", "main", "log", 0);
    SetLogEnabled(app.logEnabled != 0);
    appReadStartSettings(app);
    app.alwaysActive = GetIniInt("game.ini", "main", "AlwaysActive", 0);

    // A display lost from here on ends the game with the close's saves,
    // wherever the start meets the loss.
    platform::SetLostDisplayEnd(&EndOnLostDisplay);
    if (!platform::StartVideo()) {
      // What refuses video now and then (a device monitor, a display
      // connection a closing program still holds) may have passed a moment
      // later.
      LogPrintf("Video could not be started (%s): tried again", platform::VideoError().c_str());
      platform::SleepMs(kStartRetryPauseMs);
      if (appStartInterrupted()) return 3;
      if (!platform::StartVideo()) {
        SayCannotStart("video could not be started: " + platform::VideoError());
        return 2;
      }
    }
    gVideoStarted = true;
    if (appStartInterrupted()) return 3;
    int screenW = 0, screenH = 0;
    platform::GetScreenSize(screenW, screenH);
    appFitStartWindow(app, screenW, screenH);

    platform::WindowDesc desc;
    desc.title = Narrow(app.title);
    desc.x = app.x;
    desc.y = app.y;
    desc.width = app.xs > 0 ? app.xs : 1024;
    desc.height = app.ys > 0 ? app.ys : 768;
    desc.fullScreen = (app.fullScreen & 1) != 0;
    app.window = platform::Window::Create(desc);
    if (!app.window && (desc.width != 1024 || desc.height != 768 || desc.fullScreen)) {
      // What the settings asked for may be more than this display or driver
      // gives: the game's own window is the next try.
      LogPrintf("The window of %d x %d%s could not be created: the game's own 1024 x 768 is tried",
                desc.width, desc.height, desc.fullScreen ? ", full screen" : "");
      app.xs = app.ys = 0;
      app.fullScreen = 0;
      desc.width = 1024;
      desc.height = 768;
      desc.fullScreen = false;
      desc.x = app.x = (screenW - desc.width) / 2;
      desc.y = app.y = (screenH - desc.height) / 2;
      app.window = platform::Window::Create(desc);
    }
    if (!app.window) {
      // What refuses a window now and then (a display busy with a closing
      // program's windows) may have passed a moment later.
      LogPrintf("The window could not be opened (%s): tried again", platform::VideoError().c_str());
      platform::SleepMs(kStartRetryPauseMs);
      if (appStartInterrupted()) return 3;
      app.window = platform::Window::Create(desc);
    }
    if (!app.window) {
      SayCannotStart("its window could not be opened: " + platform::VideoError());
      return 2;
    }
    if (appStartInterrupted()) return 3;
    appSetCursor(0);
    appJoystickOpen();
  }

  app.simulateMultitouch = GetCheckedSettingInt("engine", "SimulateMultitouch", 0, 2, 0);
  SetShowFPS(GetGameIniInt("engine", "ShowFPS", nullptr, 0));

  // Language: the setting, else the system's; mapped through the supported
  // languages (unlisted ones become "en"); LanguageTest overrides it all.
  const std::string code = appStartLanguageCode();
  char supported[256];
  GetGameIniString("SupportedLanguages", code.c_str(), supported, sizeof supported, "en");
  char chosen[256];
  GetGameIniString("main", "LanguageTest", chosen, sizeof chosen, supported);
  SetLanguage(chosen);

  GameSetupHook();
  return 0;
}

void appPumpGameMessage() {
  QVEngine::CEventQueue& queue = QVEngine::GetEventQueue();
  queue.Post(QVEngine::CGameMessageEvent());
  queue.Dispatch();
}

void appMainLoop(AppFrameCallback frameCallback) {
  AppState& app = gApp();
  app.loopStarted = true;
  if (app.title.empty()) return;
  std::vector<platform::WindowMessage> messages;
  uint64_t nextAwakeTick = platform::MonotonicMs() + kAwakeTimerPeriodMs;
  for (;;) {
    messages.clear();
    platform::PollWindowMessages(messages);
    for (const platform::WindowMessage& m : messages) {
      appWndProcAt(m.timeMs, m.message, m.wParam, m.lParam);
      if (app.quitPosted) return;
    }
    if (gRaiseChannel.TakeRequest() && app.window) app.window->RestoreAndRaise();
    const uint64_t now = platform::MonotonicMs();
    if (now >= nextAwakeTick) {
      nextAwakeTick = now + kAwakeTimerPeriodMs;
      appWndProc(platform::kWmTimer, kAwakeTimerId, 0);
    }

    if (!app.active) {
      if (!app.alwaysActive) {
        // Nothing to draw: sleep until a message, a raise request or the
        // keep-awake timer's tick, whichever comes first. The frame clock
        // runs on meanwhile, as it did when the loop looked twice a second:
        // the first frame after the wait has it all as its time, of which
        // the game takes its capped share.
        ++app.inactiveWaits;
        platform::WaitForEvents(static_cast<int>(nextAwakeTick - now), gRaiseChannel.Fd());
        continue;
      }
      platform::SleepMs(kAlwaysActiveSleepMs);
    }
    if (app.joystick.id >= 0) appJoystickPoll();
    ShellSound().Update(0);
    appPumpGameMessage();
    if (frameCallback && frameCallback() != 0) {
      appWndProc(platform::kWmClose, 0, 0);
      if (app.quitPosted) return;
    }
  }
}

void appStopSubsystems() {
  ClearIniCache();
  DestroyAllSingletons();
  ClearIniCache();
}

void appShutdown() {
  AppState& app = gApp();
  if (ShellSound().IsInited()) {
    appMessageBox("Program inited sound with sndInit()",
                  "Program must deinited sound with sndDone()", kMessageBoxOk);
  }
  if (ShellGraphics().IsInited()) {
    appMessageBox("Program inited graphics with grInit()",
                  "Program must deinited graphics with grDone()", kMessageBoxOk);
  }
  if (!app.title.empty()) {
    app.joystick.id = -1;
    app.joystick.device.Close();
    SaveWindowPlace(app);
    // The close's saves are made: a display lost during the rest of the
    // teardown is only noted, and the teardown leaves it alone.
    platform::SetLostDisplayEnd(nullptr);
    app.window.reset();
    platform::InhibitScreenSaver(false);
  }
  appStopSubsystems();
  if (gVideoStarted) {
    platform::StopVideo();
    gVideoStarted = false;
  }
  gRaiseChannel.Close();
  app.instanceLock.Release();
  // The engine's log ends with it. Left open and on, a line told after the
  // end (by anything in this process that outlives it) kept the file open,
  // and a next start, which empties the temporary folder the log is in,
  // wrote its whole log into the file it had just removed. The next start
  // turns the log on again as its game.ini says.
  LogClose();
  SetLogEnabled(false);
}

int appWinMain(void*, void*, const char*, int, const char* instanceId) {
  // First of all: a request to end the program, whenever it comes, closes
  // the window and lets the game shut down in order.
  platform::InstallQuitSignalHandlers();
  AppState& app = gApp();
  if (instanceId && instanceId[0]) {
    UTF8ToWide(app.instanceId, instanceId);
    if (appCheckSingleInstance(instanceId)) return 0;
  }
  const int init = Guarded([] { return appEngineInit(GameMessage); });
  if (init == 1) return 0;
  // Asked to end before the game started: the engine closes as it would
  // after it (the window's place saved).
  if (init == 3 || (init == 0 && appStartInterrupted())) {
    appShutdown();
    return 0;
  }
  if (init != 0) {
    appShutdown();
    return 1;
  }
  Guarded([] {
    GameInit();
    appMainLoop(GameFrame);
  });
  GameDone();
  appShutdown();
  return 0;
}
