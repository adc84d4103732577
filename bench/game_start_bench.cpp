// The game's start in the sample working folder, and its appetite while the
// window is inactive.
//
// Launch: from starting a process to its first frame presented, and to its
// first frame presented with content (any pixel not black: the first logo,
// or the level loading screen), the game against a bare window program of
// its own (peer_bare_window, a small program of SDL and stb_image only):
// SDL's video, a window and an OpenGL context of the same kind, the same
// first logo decoded and shown, presented once. Each round starts one new
// process per side, in an order that rotates by round; the parent's clock
// runs from just before the fork to each of the two bytes the child writes
// on a pipe (bench/first_frame.h): one at its first present, one at its
// first present with content. Both sides read each frame back before they
// present it until the content came, the same work on each side. The
// game's child starts as the game's main does (the single-instance lock,
// engine init, GameInit, then GameFrame until a frame with content is
// presented); it runs twice: in sample/ as it is (the logos), and with the
// developer flags Game_No_Menu and Game_Test_Level=1 (straight into level
// 1). The figure is the game's time over the bare window's within each
// round (min and median over the rounds): how many times longer the game
// takes to show something, and to show its first picture.
//
// Start-up in one process: from the engine's start to the first frame
// presented (engine init, GameInit, the first GameFrame), several runs in
// this one process (the first round also loads the graphics driver).
// Inactive: the main loop runs with the window inactive for two seconds and
// the process's processor time over that span is reported (the loop should
// block on events, not spin), beside the bare window's waiting for events
// as long (peer_bare_window --idle).
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says
// otherwise (under Xvfb: SDL_VIDEODRIVER=x11 xvfb-run ...), with the dummy
// audio driver and a temporary HOME, so no user file is touched.
//
// Usage: bench_game_start [launch rounds]
#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/app_input.h"
#include "engine/core/app/app_main.h"
#include "engine/core/app/app_state.h"
#include "engine/core/app/game_contract.h"
#include "first_frame.h"
#include "game/entry/game_entry.h"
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

using bench_first_frame::kReadyFd;

bool gChild = false;
bool gPresented = false;
bool gContent = false;

}  // namespace

// Every present of this program (the engine is linked in whole, so its calls
// come here too) goes to SDL's own; a child tells its parent of its first
// and of its first with content, looking at each frame until then.
extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using SwapFn = void (*)(SDL_Window*);
  static const auto real = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  const bool content = gChild && !gContent && bench_first_frame::FrameHasContent(window);
  if (real) real(window);
  if (!gChild) return;
  if (!gPresented) {
    gPresented = true;
    if (!bench_first_frame::Say()) std::_Exit(3);
  }
  if (content) {
    gContent = true;
    if (!bench_first_frame::Say()) std::_Exit(3);
    close(kReadyFd);
  }
}

namespace {

// The frames the game's child runs at most for its first picture (the
// frame time is the real one: a few dozen frames at the most).
constexpr int kMaxFramesForContent = 2000;

// The game's start as its main does it, up to its first frame with content.
int GameChild() {
  platform::InstallQuitSignalHandlers();
  if (appCheckSingleInstance(kGameInstanceId)) return 4;
  if (appEngineInit(GameMessage) != 0) return 5;
  GameInit();
  for (int frame = 0; frame < kMaxFramesForContent && !gContent; ++frame) {
    if (GameFrame() != 0) break;
  }
  Stop();
  return gPresented && gContent ? 0 : 9;
}

// The bare window program beside this one.
std::string BareWindowProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / "peer_bare_window").string();
}

// The two times of a launch: to the first present and to the first present
// with content; negative when it failed.
struct LaunchTimes {
  double first = -1.0, content = -1.0;
};

// Starts a child of the given kind ("bare": the bare window program; "game":
// this program again) in `folder`; the seconds from the fork to its first
// present and to its first with content.
LaunchTimes Launch(const char* kind, const std::string& folder) {
  LaunchTimes times;
  int fds[2];
  if (pipe(fds) != 0) return times;
  const bool bare = std::strcmp(kind, "bare") == 0;
  const std::string bareProgram = BareWindowProgram();
  const double start = bench_rounds::NowSeconds();
  const pid_t pid = fork();
  if (pid < 0) return times;
  if (pid == 0) {
    // The write end on kReadyFd, the read end closed, whichever numbers the
    // pipe got.
    if (fds[0] != kReadyFd) close(fds[0]);
    if (fds[1] != kReadyFd) {
      dup2(fds[1], kReadyFd);
      close(fds[1]);
    }
    if (chdir(folder.c_str()) != 0) _exit(126);
    if (bare) {
      execl(bareProgram.c_str(), "peer_bare_window", static_cast<char*>(nullptr));
    } else {
      execl("/proc/self/exe", "bench_game_start", "--child", kind, static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  close(fds[1]);
  double at[2] = {-1.0, -1.0};
  int got = 0;
  while (got < 2) {
    char byte = 0;
    const ssize_t n = read(fds[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1) break;
    at[got++] = bench_rounds::NowSeconds() - start;
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != 2 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the %s child failed (status %d, %d of 2 reports)\n", kind, status, got);
    return times;
  }
  times.first = at[0];
  times.content = at[1];
  return times;
}

// The launch rounds: the bare window and the game's two starts, in turn.
bool CompareLaunches(const std::string& logos, const std::string& level, int rounds) {
  struct Kind {
    const char* label;
    const char* kind;
    std::string folder;
    std::vector<double> first, content;
  };
  std::vector<Kind> kinds = {{"bare window (first logo)", "bare", logos, {}, {}},
                             {"game (logos)", "game", logos, {}, {}},
                             {"game (Game_No_Menu, level 1)", "game", level, {}, {}}};
  for (int r = -1; r < rounds; ++r) {  // round -1 warms the caches, uncounted
    for (size_t i = 0; i < kinds.size(); ++i) {
      Kind& k = kinds[(i + static_cast<size_t>(r + 1)) % kinds.size()];
      const LaunchTimes t = Launch(k.kind, k.folder);
      if (t.first < 0.0) return false;
      if (r < 0) continue;
      k.first.push_back(t.first);
      k.content.push_back(t.content);
    }
  }
  std::printf(
      "launch to the first frame presented and to the first with content, %d rounds; the "
      "figure is the game's time over the bare window's per round\n",
      rounds);
  const auto report = [&](const char* what, std::vector<double> Kind::*times) {
    std::printf(" %s:\n", what);
    std::printf("  %-32s median %7.1f ms\n", kinds[0].label,
                bench_rounds::Median(kinds[0].*times) * 1e3);
    for (size_t i = 1; i < kinds.size(); ++i) {
      std::vector<double> ratios;
      for (size_t r = 0; r < (kinds[i].*times).size(); ++r)
        ratios.push_back((kinds[i].*times)[r] / (kinds[0].*times)[r]);
      const bench_rounds::RatioSummary s = bench_rounds::Summarise(ratios);
      std::printf("  %-32s median %7.1f ms   game/bare min %.2f x, median %.2f x\n", kinds[i].label,
                  bench_rounds::Median(kinds[i].*times) * 1e3, s.min, s.median);
    }
  };
  report("first frame presented", &Kind::first);
  report("first frame with content", &Kind::content);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
    gChild = true;
    platform::InvalidatePathCache();
    return GameChild();
  }
  const int launchRounds = argc > 1 ? std::atoi(argv[1]) : 15;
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
  // The same folder with the developers' shortcut into level 1.
  const fs::path level = fs::path(root) / "sample-level";
  fs::copy(QV_SAMPLE_DIR, level, fs::copy_options::recursive);
  std::ofstream(level / "data" / "test.ini", std::ios::binary)
      << "[main]\r\nGame_No_Menu=1\r\nGame_Test_Level=1\r\n";
  double load[3] = {};
  if (getloadavg(load, 3) > 0)
    std::printf("load average %.2f %.2f %.2f; video driver %s\n", load[0], load[1], load[2],
                std::getenv("SDL_VIDEODRIVER"));
  if (!CompareLaunches(work.string(), level.string(), launchRounds)) return 1;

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
  // The span ends as the SIGTERM is sent: the close that follows (the
  // window destroyed) is no part of the wait.
  const double wall = bench_rounds::NowSeconds();
  const double cpu = ProcessCpuSeconds();
  double cpuUsed = 0.0, wallUsed = 0.0;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    cpuUsed = ProcessCpuSeconds() - cpu;
    wallUsed = bench_rounds::NowSeconds() - wall;
    kill(getpid(), SIGTERM);
  });
  appMainLoop(GameFrame);
  const uint64_t waits = gApp().inactiveWaits;
  stopper.join();
  Stop();
  std::printf("inactive window: %.1f ms of processor time over %.0f ms (%.2f%%), %llu waits\n",
              cpuUsed * 1000.0, wallUsed * 1000.0, 100.0 * cpuUsed / wallUsed,
              static_cast<unsigned long long>(waits));
  // The bare window waiting for events as long, its window as inactive.
  const std::string idle = "exec '" + BareWindowProgram() + "' --idle " +
                           std::to_string(static_cast<int>(wallUsed * 1000.0)) + " 3>/dev/null";
  double bareMs = -1.0;
  if (FILE* peer = popen(idle.c_str(), "r")) {
    if (std::fscanf(peer, "%lf", &bareMs) != 1) bareMs = -1.0;
    if (pclose(peer) != 0) bareMs = -1.0;
  }
  if (bareMs >= 0.0) {
    std::printf("inactive bare window: %.1f ms of processor time over %.0f ms (%.2f%%)\n", bareMs,
                wallUsed * 1000.0, bareMs / (wallUsed * 10.0));
  } else {
    std::printf("inactive bare window: the peer did not run\n");
  }
  std::error_code ignored;
  fs::current_path("/", ignored);
  fs::remove_all(root, ignored);
  return 0;
}
