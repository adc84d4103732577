// The game's start in the sample working folder, and its appetite while the
// window is inactive.
//
// Launch: from starting a process to its first frame presented, the game
// against a bare SDL window with an OpenGL context of the same kind that
// clears and presents once. Each round starts one new process per side (this
// program again, with --child), in an order that rotates by round; the
// parent's clock runs from just before the fork to the byte the child writes
// on a pipe right after its first present (SDL_GL_SwapWindow, wrapped below
// for both sides alike), wherever in its start that present comes. The game's child starts as the
// game's main does (the single-instance lock, engine init, GameInit, the
// first GameFrame); it runs twice: in sample/ as it is (the logos), and with
// the developer flags Game_No_Menu and Game_Test_Level=1 (straight into
// level 1). The figure is the game's time over the bare window's within each
// round (min and median over the rounds): how many times longer the game
// takes to show something.
//
// Start-up in one process: from the engine's start to the first frame
// presented (engine init, GameInit, the first GameFrame), several runs in
// this one process (the first round also loads the graphics driver).
// Inactive: the main loop runs with the window inactive for two seconds and
// the process's processor time over that span is reported (the loop should
// block on events, not spin).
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

// The children write one byte on this descriptor right after their first
// present.
constexpr int kReadyFd = 3;

bool gChild = false;
bool gPresented = false;

void SayPresented() {
  const char byte = 1;
  if (write(kReadyFd, &byte, 1) != 1) std::_Exit(3);
  close(kReadyFd);
}

}  // namespace

// Every present of this program (the engine is linked in whole, so its calls
// come here too) goes to SDL's own; a child tells its parent of its first.
extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using SwapFn = void (*)(SDL_Window*);
  static const auto real = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (real) real(window);
  if (gChild && !gPresented) {
    gPresented = true;
    SayPresented();
  }
}

namespace {

// The game's start as its main does it, up to its first frame.
int GameChild() {
  platform::InstallQuitSignalHandlers();
  if (appCheckSingleInstance(kGameInstanceId)) return 4;
  if (appEngineInit(GameMessage) != 0) return 5;
  GameInit();
  GameFrame();
  Stop();
  return gPresented ? 0 : 9;
}

// The peer: SDL's video, a window and an OpenGL context asked for as the
// engine asks (3.3 core, else 2.1), one cleared frame presented.
int BareChild() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 5;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!window) return 6;
  SDL_GLContext context = nullptr;
  for (int core = 1; core >= 0 && !context; --core) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, core ? 3 : 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, core ? 3 : 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, core ? SDL_GL_CONTEXT_PROFILE_CORE : 0);
    context = SDL_GL_CreateContext(window);
  }
  if (!context) return 7;
  using ClearColorFn = void (*)(float, float, float, float);
  using ClearFn = void (*)(unsigned);
  const auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
  const auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
  if (!clearColor || !clear) return 8;
  clearColor(0.0f, 0.0f, 0.0f, 1.0f);
  clear(0x00004000);  // the colour buffer
  SDL_GL_SwapWindow(window);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

// Starts this program as a child of the given kind in `folder`; returns the
// seconds from the fork to its first present, or a negative number when it
// failed.
double Launch(const char* kind, const std::string& folder) {
  int fds[2];
  if (pipe(fds) != 0) return -1.0;
  const double start = bench_rounds::NowSeconds();
  const pid_t pid = fork();
  if (pid < 0) return -1.0;
  if (pid == 0) {
    // The write end on kReadyFd, the read end closed, whichever numbers the
    // pipe got.
    if (fds[0] != kReadyFd) close(fds[0]);
    if (fds[1] != kReadyFd) {
      dup2(fds[1], kReadyFd);
      close(fds[1]);
    }
    if (chdir(folder.c_str()) != 0) _exit(126);
    execl("/proc/self/exe", "bench_game_start", "--child", kind, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char byte = 0;
  ssize_t got = 0;
  do {
    got = read(fds[0], &byte, 1);
  } while (got < 0 && errno == EINTR);
  const double seconds = bench_rounds::NowSeconds() - start;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the %s child failed (status %d)\n", kind, status);
    return -1.0;
  }
  return seconds;
}

// The launch rounds: the bare window and the game's two starts, in turn.
bool CompareLaunches(const std::string& logos, const std::string& level, int rounds) {
  struct Kind {
    const char* label;
    const char* kind;
    std::string folder;
    std::vector<double> seconds;
  };
  std::vector<Kind> kinds = {{"bare SDL window", "bare", logos, {}},
                             {"game (logos)", "game", logos, {}},
                             {"game (Game_No_Menu, level 1)", "game", level, {}}};
  for (int r = -1; r < rounds; ++r) {  // round -1 warms the caches, uncounted
    for (size_t i = 0; i < kinds.size(); ++i) {
      Kind& k = kinds[(i + static_cast<size_t>(r + 1)) % kinds.size()];
      const double s = Launch(k.kind, k.folder);
      if (s < 0.0) return false;
      if (r >= 0) k.seconds.push_back(s);
    }
  }
  std::printf(
      "launch to first frame presented, %d rounds; the figure is the game's time over "
      "the bare window's per round\n",
      rounds);
  std::printf("  %-32s median %7.1f ms\n", kinds[0].label,
              bench_rounds::Median(kinds[0].seconds) * 1e3);
  for (size_t i = 1; i < kinds.size(); ++i) {
    std::vector<double> ratios;
    for (size_t r = 0; r < kinds[i].seconds.size(); ++r)
      ratios.push_back(kinds[i].seconds[r] / kinds[0].seconds[r]);
    const bench_rounds::RatioSummary s = bench_rounds::Summarise(ratios);
    std::printf("  %-32s median %7.1f ms   game/bare min %.2f x, median %.2f x\n", kinds[i].label,
                bench_rounds::Median(kinds[i].seconds) * 1e3, s.min, s.median);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
    gChild = true;
    platform::InvalidatePathCache();
    return std::strcmp(argv[2], "game") == 0 ? GameChild() : BareChild();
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
