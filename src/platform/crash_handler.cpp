/*
 * Writes a small text report with the signal, the fault address and a backtrace when the process
 * gets a fatal signal, then lets that signal end the process. InstallCrashHandler() checks the
 * path, copies it into static storage and sets the handlers; the handler calls WriteCrashDump(),
 * which works from that storage. Before a successful install, and after an uninstall,
 * WriteCrashDump() returns false without making a file.
 */
#include "platform/crash_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kMaxPath = 1000;

// Everything the handler touches is prepared beforehand: no allocation and no
// locks once a fault happened.
char gDumpPath[kMaxPath];
size_t gDigitPos = 0;
int gDumpType = 0;
bool gInstalled = false;
// A stack overflow leaves no room on the normal stack to run a handler, so the handler is given
// this one.
alignas(16) char gAltStack[64 * 1024];

void WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

void WriteText(int fd, const char* text) {
  WriteAll(fd, text, std::strlen(text));
}

// Digits come out lowest first and are then turned round: 26 in base 16 gives 'a', then '1', and
// is written as 1a. The do loop makes 0 come out as one digit.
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
  WriteAll(fd, out, n);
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

void OnFatalSignal(int signal, siginfo_t* info, void*) {
  WriteCrashDump(signal, info ? info->si_addr : nullptr);
  // Let the default action end the process (and leave a core where enabled).
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  // The signal is blocked while its handler runs, so this one stays pending and takes the default
  // action when the handler returns.
  raise(signal);
}

}  // namespace

bool InstallCrashHandler(const std::string& dumpPath, int dumpType) {
  const std::string suffix = ".dmp";
  if (dumpPath.size() >= kMaxPath || dumpPath.size() < suffix.size() + 1 ||
      dumpPath.compare(dumpPath.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  // For "crash0.dmp" the size is 10, so the digit is at 10 - 4 - 1 = 5.
  const size_t digitPos = dumpPath.size() - suffix.size() - 1;
  if (dumpPath[digitPos] < '0' || dumpPath[digitPos] > '9') return false;

  std::memcpy(gDumpPath, dumpPath.c_str(), dumpPath.size() + 1);
  gDigitPos = digitPos;
  gDumpType = dumpType;

  // backtrace() loads libgcc on first use, which is not safe inside a handler.
  void* warm[1];
  backtrace(warm, 1);

  stack_t stack{};
  stack.ss_sp = gAltStack;
  stack.ss_size = sizeof gAltStack;
  // This sets the alternate stack for the calling thread only.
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

bool WriteCrashDump(int signal, const void* faultAddress) {
  if (!gInstalled) return false;
  int fd = -1;
  // The first name, then the same name with the digit before ".dmp" counting
  // up to 9, each created only when no file of that name exists.
  for (char digit = gDumpPath[gDigitPos]; digit <= '9'; ++digit) {
    // The digit stays changed in gDumpPath, so the next dump starts its search there. From 7 the
    // digits tried are 7, 8 and 9; if all three names exist, no dump is written.
    gDumpPath[gDigitPos] = digit;
    fd = open(gDumpPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) break;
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
  void* frames[64];
  const int count = backtrace(frames, 64);
  // Writes straight to the file without malloc, unlike backtrace_symbols().
  backtrace_symbols_fd(frames, count, fd);
  close(fd);
  return true;
}

}  // namespace platform
