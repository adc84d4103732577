#pragma once
// Fatal-signal handler. When the program faults (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) it writes a text report with a backtrace into a new dump
// file, then lets the signal end the process as it would have without us.
// The backtrace names each frame's function, source file and line from the
// program's debug information (libbacktrace), else its symbol, else the file
// it lies in and the offset there. Address space to read the debug
// information with is held from installation on and given back for the
// report, so that a fault met where memory ran out still names its frames.
#include <string>

namespace platform {

// Installs the handler on an alternate stack. `dumpPath` is the first dump
// file name; it must end in "<digit>.dmp": while a file of that name exists the
// digit counts up, to 9 at most. When no file can be made at all in its
// folder (read-only, missing), the same names are tried in `fallbackFolder`
// (when not empty). `dumpType` is written into the report. Returns false when
// the name does not fit that pattern or is too long.
bool InstallCrashHandler(const std::string& dumpPath, int dumpType,
                         const std::string& fallbackFolder = std::string());

// Restores the default handling of the fatal signals.
void UninstallCrashHandler();

// Runs first when a fatal signal comes, before the report: a fault that
// another fault explains (a library that reads the failed reply of a
// display connection the server closed) may end the process its own way
// there and not return. It must be async-signal-safe as far as the fault
// leaves it: it runs on the handler's own stack. Null: none.
using FatalSignalDivert = void (*)(int signal);
void SetFatalSignalDivert(FatalSignalDivert divert);

// Writes one dump file for `signal` (async-signal-safe). True when a file was
// created and written; false without an installed handler or when the ten
// names are taken.
bool WriteCrashDump(int signal, const void* faultAddress);

}  // namespace platform
