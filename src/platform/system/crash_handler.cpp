#include "platform/system/crash_handler.h"

#include <backtrace.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kMaxPath = 1000;

// Everything the handler touches is prepared beforehand: no allocation and no
// locks once a fault happened.
char gDumpPath[kMaxPath];
size_t gDigitPos = 0;
char gFallbackPath[kMaxPath];  // empty: no fallback
size_t gFallbackDigitPos = 0;
int gDumpType = 0;
bool gInstalled = false;
// Large enough for a divert that saves files (the close's saves).
alignas(16) char gAltStack[256 * 1024];
// Made at installation: reading the debug information later only maps
// memory (libbacktrace does not use malloc here), which a handler may do.
backtrace_state* gBacktrace = nullptr;
// Address space held from installation on and given back when a report is
// written: a fault met because memory ran out (an address-space limit
// reached) leaves the report room to read the debug information in.
constexpr size_t kReportReserveBytes = size_t{32} << 20;
void* gReserve = nullptr;
// The frames of the report, when the debug information cannot be read.
constexpr int kMaxFrames = 64;
void* gFrames[kMaxFrames];

void WriteAllSignalSafe(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

void WriteText(int fd, const char* text) {
  WriteAllSignalSafe(fd, text, std::strlen(text));
}

void WriteNumber(int fd, unsigned long long value, unsigned base) {
  char digits[32];
  size_t n = 0;
  do {
    const unsigned d = static_cast<unsigned>(value % base);
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    value /= base;
  } while (value && n < sizeof digits);
  char out[32];
  for (size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  WriteAllSignalSafe(fd, out, n);
}

struct FrameWriter {
  int fd;
  int frame;
  uintptr_t pc;      // of the frame whose symbol is being looked up
  uintptr_t lastPc;  // of the last frame written
  bool failed;       // the debug information could not be read (said once)
};

// Where `pc` lies: the file it was loaded from and the offset into it, which
// addr2line turns into a function and a line.
void WriteModuleOffset(int fd, uintptr_t pc) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(pc), &info) == 0 || !info.dli_fname) return;
  WriteText(fd, " in ");
  WriteText(fd, info.dli_fname);
  WriteText(fd, "+0x");
  WriteNumber(fd, pc - reinterpret_cast<uintptr_t>(info.dli_fbase), 16);
}

void WriteFrameStart(FrameWriter& w, uintptr_t pc) {
  w.lastPc = pc;
  WriteText(w.fd, "#");
  WriteNumber(w.fd, static_cast<unsigned>(w.frame++), 10);
  WriteText(w.fd, " 0x");
  WriteNumber(w.fd, pc, 16);
}

void OnSymbol(void* data, uintptr_t pc, const char* symbol, uintptr_t symbolValue, uintptr_t) {
  auto& w = *static_cast<FrameWriter*>(data);
  WriteFrameStart(w, pc);
  if (symbol) {
    WriteText(w.fd, " ");
    WriteText(w.fd, symbol);
    WriteText(w.fd, "+0x");
    WriteNumber(w.fd, pc - symbolValue, 16);
  } else {
    WriteModuleOffset(w.fd, pc);
  }
  WriteText(w.fd, "\n");
}

void OnSymbolError(void* data, const char*, int) {
  auto& w = *static_cast<FrameWriter*>(data);
  WriteFrameStart(w, w.pc);
  WriteModuleOffset(w.fd, w.pc);
  WriteText(w.fd, "\n");
}

// One frame (an inlined call gives one line of its own): the function and
// where it is, else the symbol the address falls in.
int OnFrame(void* data, uintptr_t pc, const char* file, int line, const char* function) {
  auto& w = *static_cast<FrameWriter*>(data);
  if (!function) {
    w.pc = pc;
    backtrace_syminfo(gBacktrace, pc, OnSymbol, OnSymbolError, data);
    return 0;
  }
  WriteFrameStart(w, pc);
  WriteText(w.fd, " ");
  WriteText(w.fd, function);
  if (file) {
    WriteText(w.fd, " at ");
    WriteText(w.fd, file);
    WriteText(w.fd, ":");
    WriteNumber(w.fd, static_cast<unsigned>(line), 10);
  }
  WriteText(w.fd, "\n");
  return 0;
}

void OnFrameError(void* data, const char* message, int) {
  auto& w = *static_cast<FrameWriter*>(data);
  if (w.failed) return;
  w.failed = true;
  WriteText(w.fd, "(backtrace: ");
  WriteText(w.fd, message ? message : "error");
  WriteText(w.fd, ")\n");
}

void OnStateError(void*, const char*, int) {}

// Takes the first free name of the counting series in `path`; -1 with errno
// when none could be made (EEXIST when all ten exist).
int CreateDumpFile(char* path, size_t digitPos) {
  int fd = -1;
  for (char digit = path[digitPos]; digit <= '9'; ++digit) {
    path[digitPos] = digit;
    fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) break;
  }
  return fd;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal";
  }
}

std::atomic<FatalSignalDivert> gDivert{nullptr};

void OnFatalSignal(int signal, siginfo_t* info, void*) {
  if (const FatalSignalDivert divert = gDivert.load()) divert(signal);
  WriteCrashDump(signal, info ? info->si_addr : nullptr);
  // Let the default action end the process (and leave a core where enabled).
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  raise(signal);
}

}  // namespace

bool InstallCrashHandler(const std::string& dumpPath, int dumpType,
                         const std::string& fallbackFolder) {
  const std::string suffix = ".dmp";
  if (dumpPath.size() >= kMaxPath || dumpPath.size() < suffix.size() + 1 ||
      dumpPath.compare(dumpPath.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  const size_t digitPos = dumpPath.size() - suffix.size() - 1;
  if (dumpPath[digitPos] < '0' || dumpPath[digitPos] > '9') return false;

  std::memcpy(gDumpPath, dumpPath.c_str(), dumpPath.size() + 1);
  gDigitPos = digitPos;
  gDumpType = dumpType;
  gFallbackPath[0] = 0;
  if (!fallbackFolder.empty()) {
    const size_t slash = dumpPath.rfind('/');
    std::string fallback = fallbackFolder;
    if (fallback.back() != '/') fallback += '/';
    fallback += slash == std::string::npos ? dumpPath : dumpPath.substr(slash + 1);
    if (fallback.size() < kMaxPath) {
      std::memcpy(gFallbackPath, fallback.c_str(), fallback.size() + 1);
      gFallbackDigitPos = fallback.size() - suffix.size() - 1;
    }
  }

  // backtrace() loads libgcc on first use, which is not safe inside a handler.
  void* warm[1];
  backtrace(warm, 1);
  if (!gBacktrace) gBacktrace = backtrace_create_state(nullptr, 1, OnStateError, nullptr);
  if (!gReserve) {
    // Address space only: nothing is touched, so it costs no memory.
    void* reserve = mmap(nullptr, kReportReserveBytes, PROT_NONE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserve != MAP_FAILED) gReserve = reserve;
  }

  stack_t stack{};
  stack.ss_sp = gAltStack;
  stack.ss_size = sizeof gAltStack;
  sigaltstack(&stack, nullptr);

  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int s : kFatalSignals) sigaction(s, &action, nullptr);
  gInstalled = true;
  return true;
}

void UninstallCrashHandler() {
  if (!gInstalled) return;
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int s : kFatalSignals) sigaction(s, &dfl, nullptr);
  gInstalled = false;
}

void SetFatalSignalDivert(FatalSignalDivert divert) {
  gDivert = divert;
}

bool WriteCrashDump(int signal, const void* faultAddress) {
  if (!gInstalled) return false;
  // The first name, then the same name with the digit before ".dmp" counting
  // up to 9, each created only when no file of that name exists; in the
  // fallback folder when none can be made in the first one at all.
  int fd = CreateDumpFile(gDumpPath, gDigitPos);
  if (fd < 0 && errno != EEXIST && gFallbackPath[0]) {
    fd = CreateDumpFile(gFallbackPath, gFallbackDigitPos);
  }
  if (fd < 0) return false;

  WriteText(fd, "Crash report\nsignal: ");
  WriteNumber(fd, static_cast<unsigned>(signal), 10);
  WriteText(fd, " (");
  WriteText(fd, SignalName(signal));
  WriteText(fd, ")\naddress: 0x");
  WriteNumber(fd, reinterpret_cast<unsigned long long>(faultAddress), 16);
  WriteText(fd, "\ndump type: ");
  WriteNumber(fd, static_cast<unsigned>(gDumpType), 10);
  WriteText(fd, "\nbacktrace:\n");
  if (gReserve) {
    munmap(gReserve, kReportReserveBytes);
    gReserve = nullptr;
  }
  FrameWriter writer{fd, 0, 0, 0, false};
  if (gBacktrace) backtrace_full(gBacktrace, 0, OnFrame, OnFrameError, &writer);
  // Debug information that cannot be read on the way ends that walk: the
  // frames the unwinder finds past the last one written follow, each with
  // its file and offset (backtrace was warmed at installation and does not
  // allocate). The walk's pcs point into the call, one before the return.
  const int count = backtrace(gFrames, kMaxFrames);
  int next = 0;
  for (int i = 0; writer.frame > 0 && i < count; ++i) {
    const auto pc = reinterpret_cast<uintptr_t>(gFrames[i]);
    if (pc == writer.lastPc || pc == writer.lastPc + 1) next = i + 1;
  }
  if (writer.frame > 0 && next == 0) next = count;  // the walks do not meet
  for (int i = next; i < count; ++i) {
    const auto pc = reinterpret_cast<uintptr_t>(gFrames[i]);
    WriteFrameStart(writer, pc);
    WriteModuleOffset(fd, pc);
    WriteText(fd, "\n");
  }
  close(fd);
  return true;
}

}  // namespace platform
