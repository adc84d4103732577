// Entry of every test program. Each test process runs headless in a fresh
// temporary folder that is also its HOME and holds its XDG folders, so no test
// touches the real user's files, and every message box is answered at once.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/message_box.h"
#include "support/source_paths.h"
#include "support/test_support.h"

namespace testing_support {
namespace {
std::string gRoot;
std::atomic<bool> gStopAtFsync{false};

}  // namespace
const std::string& TestRoot() {
  return gRoot;
}
void StopAtNextFsync() {
  gStopAtFsync = true;
}
}  // namespace testing_support

// Every fsync of a test program comes here first (see StopAtNextFsync), then
// goes to the C library's.
extern "C" __attribute__((used, visibility("default"))) int fsync(int fd) {
  using FsyncFn = int (*)(int);
  static const auto real = reinterpret_cast<FsyncFn>(dlsym(RTLD_NEXT, "fsync"));
  if (testing_support::gStopAtFsync.exchange(false)) raise(SIGSTOP);
  return real ? real(fd) : -1;
}

namespace {

// The threads of this process other than the calling one, by their names.
// A thread still running at exit breaks the leak checker's walk of the
// threads: every test program ends the threads it started (the sound
// streaming thread, the audio device's, the GL driver's rasteriser) first.
std::vector<std::string> OtherThreads() {
  std::vector<std::string> names;
  const std::string self = std::to_string(gettid());
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    if (task.path().filename() == self) continue;
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    names.push_back(name.empty() ? task.path().filename().string() : name);
  }
  return names;
}

void RemoveTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace

// The address sanitizer's runtime of our compiler notes each thread's dynamic
// TLS blocks as __tls_get_addr hands them out. A block that starts 16 bytes
// into a page it takes for one with an old C library's header in front and
// reads that header, which is really the allocator's own chunk header: the
// range it then gets is garbage, and at exit the leak checker's tracer dies
// scanning it ("Tracer caught signal 11"). Which test program is hit depends
// only on where the heap stands when the GL driver's LLVM first touches its
// TLS, so any change of sample data or paths could move it onto another test.
// Unnoted, those blocks are still scanned: the thread's TLS vector is reached
// from its static TLS and points to them.
#if defined(__SANITIZE_ADDRESS__)
// SDL and the GL drivers unload libraries (the drivers, their compiler) when
// the video or a display ends; what such a library kept for the process is
// then reported as leaks from an unknown module, which tests/lsan.supp cannot
// name. The leak checker's programs keep every library they loaded until
// they exit: this definition stands in for the C library's for the whole
// process. (Loading the drivers into every program up front did the same at
// most of a second per start, drawing or not.)
extern "C" __attribute__((used, visibility("default"))) int dlclose(void*) {
  return 0;
}

extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/qvtest.XXXXXX";
  if (!mkdtemp(pattern.data())) return 2;
  testing_support::gRoot = pattern;
  setenv("HOME", pattern.c_str(), 1);
  setenv("XDG_DATA_HOME", (pattern + "/xdg-data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (pattern + "/xdg-cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (pattern + "/xdg-config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The software GL driver compiles each shader variant to machine code, a
  // good part of a short drawing test's time. Every test process has a cache
  // folder of its own, so the driver's shader cache goes to one folder of the
  // build instead, which all test programs share (the driver writes it safely
  // from many processes at once); compiled code draws the same pixels.
  setenv("MESA_SHADER_CACHE_DIR", testing_support::BuildPath("mesa-shader-cache"), 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "false", 0);
  // The software rasteriser draws on the calling thread, as `make test`
  // runs it: a test that forks after drawing (a second process of the game)
  // would otherwise start its child without the rasteriser's threads and
  // wait on them for ever.
  setenv("LP_NUM_THREADS", "0", 1);
  // No test may block on a box a person would have to answer.
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });

  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  // The program keeps SDL's video and its GL library up between devices; here
  // they end, and with them the threads of the GL driver's rasteriser (and of
  // the audio device, should a test have left one open).
  SDL_GL_UnloadLibrary();
  SDL_Quit();
  // Threads told to end may still be finishing their last piece of work
  // (the GL driver's shader-cache writer flushes what it holds): they get a
  // few seconds to go before one still running counts as left behind.
  std::vector<std::string> threads = OtherThreads();
  for (int wait = 0; !threads.empty() && wait < 250; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    threads = OtherThreads();
  }
  if (!threads.empty()) {
    std::string list;
    for (const std::string& name : threads) list += " " + name;
    std::fprintf(stderr, "threads still running at exit:%s\n", list.c_str());
    result = 1;
  }
  // A failing test keeps its folder, so the pictures and files it left can be
  // looked at.
  if (result == 0) {
    RemoveTree(pattern);
  } else {
    std::fprintf(stderr, "test folder kept: %s\n", pattern.c_str());
  }
  return result;
}
