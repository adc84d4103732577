// The game's start in the sample working folder, and its appetite while the
// window is inactive. Start-up: from the engine's start to the first frame
// presented (engine init, GameInit, the first GameFrame), one run per round,
// in this one process (the first round also loads the graphics driver).
// Inactive: the main loop runs with the window inactive for two seconds and
// the process's processor time over that span is reported (the loop should
// block on events, not spin).
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says
// otherwise (under Xvfb: SDL_VIDEODRIVER=x11 xvfb-run ...), with the dummy
// audio driver and a temporary HOME, so no user file is touched.
#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/app_input.h"
#include "engine/core/app/app_main.h"
#include "engine/core/app/app_state.h"
#include "engine/core/app/game_contract.h"
#include "platform/system/paths.h"
#include "platform/system/quit_signal.h"
#include "platform/window/input_codes.h"
#include "platform/window/window.h"
#include "rounds.h"

namespace {

namespace fs = std::filesystem;

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One start: engine and game up, one frame presented. Returns seconds.
double StartToFirstFrame() {
  ResetAppState();
  const double start = bench_rounds::NowSeconds();
  if (appEngineInit(GameMessage) != 0) {
    std::fprintf(stderr, "the engine did not start\n");
    std::exit(1);
  }
  GameInit();
  GameFrame();
  return bench_rounds::NowSeconds() - start;
}

void Stop() {
  GameDone();
  appShutdown();
}

}  // namespace

int main() {
  char pattern[] = "/tmp/qvbench.XXXXXX";
  if (!mkdtemp(pattern)) return 2;
  const std::string root = pattern;
  setenv("HOME", root.c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/xdg-data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root + "/xdg-cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/xdg-config").c_str(), 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path work = fs::path(root) / "sample";
  fs::copy(QV_SAMPLE_DIR, work, fs::copy_options::recursive);
  fs::current_path(work);
  platform::InvalidatePathCache();
  platform::InstallQuitSignalHandlers();

  constexpr int kRounds = 5;
  std::vector<double> starts;
  for (int round = 0; round < kRounds; ++round) {
    starts.push_back(StartToFirstFrame());
    Stop();
  }
  const bench_rounds::RatioSummary start = bench_rounds::Summarise(starts);
  std::printf("start-up to first frame (sample/): first %.1f ms, min %.1f ms, median %.1f ms\n",
              starts.front() * 1000.0, start.min * 1000.0, start.median * 1000.0);

  StartToFirstFrame();
  // The window system's own news of the new window (shown, focused) first;
  // then the window loses the focus, and two seconds later a SIGTERM ends
  // the loop.
  for (int pass = 0; pass < 10; ++pass) {
    std::vector<platform::WindowMessage> messages;
    platform::PollWindowMessages(messages);
    for (const platform::WindowMessage& m : messages) appWndProc(m.message, m.wParam, m.lParam);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  appWndProc(platform::kWmActivate, 0, 0);
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(getpid(), SIGTERM);
  });
  const double wall = bench_rounds::NowSeconds();
  const double cpu = ProcessCpuSeconds();
  appMainLoop(GameFrame);
  const double cpuUsed = ProcessCpuSeconds() - cpu;
  const double wallUsed = bench_rounds::NowSeconds() - wall;
  stopper.join();
  Stop();
  std::printf("inactive window: %.1f ms of processor time over %.0f ms (%.2f%%)\n",
              cpuUsed * 1000.0, wallUsed * 1000.0, 100.0 * cpuUsed / wallUsed);
  std::error_code ignored;
  fs::current_path("/", ignored);
  fs::remove_all(root, ignored);
  return 0;
}
