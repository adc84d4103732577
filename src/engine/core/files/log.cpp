#include "engine/core/files/log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/core/base/text.h"
#include "engine/core/files/build_stamp.h"
#include "engine/core/files/folders.h"
#include "platform/system/crash_handler.h"
#include "platform/system/debug_output.h"
#include "platform/system/paths.h"

namespace {

struct LogState {
  FILE* stream = nullptr;
  bool enabled = false;
  LogClock clock = nullptr;
  int verboseLevel = kVerboseLevelUnset;
  bool inVerbose = false;
  // gerr.log could not be opened (it is not tried again until LogClose), or
  // a line could not be written; either is said on the terminal once until
  // LogClose.
  bool openFailed = false;
  bool troubleSaid = false;
};

LogState& LogStateOf() {
  static LogState state;
  return state;
}

// The log is where trouble is told: when it cannot be written the terminal
// hears of it, once, and the game goes on without it.
void SayLogTrouble(const std::string& path, const char* what, int error) {
  LogState& s = LogStateOf();
  if (s.troubleSaid) return;
  s.troubleSaid = true;
  char line[1200];
  FormatText(line, sizeof line, "The log %s %s (%s): the game goes on without it\n", path.c_str(),
             what, std::strerror(error));
  platform::DebugOutput(line);
}

LocalTime SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

std::string LogFilePath() {
  return platform::NativePath(JoinPath(GetTempFolder(), "gerr.log"));
}

void SetLogEnabled(bool enabled) {
  LogStateOf().enabled = enabled;
}
bool IsLogEnabled() {
  return LogStateOf().enabled;
}
void SetLogClock(LogClock clock) {
  LogStateOf().clock = clock;
}

void LogTimestamp(char* buffer, size_t size) {
  const LocalTime t = LogStateOf().clock ? LogStateOf().clock() : SystemLocalTime();
  FormatText(buffer, size, "%02d-%02d-%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
             t.minute, t.second);
}

bool LogOpen() {
  LogState& s = LogStateOf();
  if (s.stream) return true;
  if (!s.enabled || s.openFailed) return false;
  const std::string path = LogFilePath();
  s.stream = std::fopen(path.c_str(), "w");
  if (!s.stream) {
    s.openFailed = true;
    SayLogTrouble(path, "cannot be written", errno);
    return false;
  }
  platform::InvalidatePathCache();
  LogPrintf("------------------- Session started -------------------\n");
  LogPrintf("------------------- Compilation date: %s time: %s -------------------\n", BuildDate(),
            BuildTime());
  return true;
}

void LogClose() {
  LogStateOf().openFailed = false;
  LogStateOf().troubleSaid = false;
  if (LogStateOf().stream) {
    std::fclose(LogStateOf().stream);
    LogStateOf().stream = nullptr;
  }
}

void LogPrintf(const char* format, ...) {
  LogState& s = LogStateOf();
  if (!s.enabled || !format) return;
  if (!LogOpen()) return;
  char stamp[64];
  LogTimestamp(stamp, sizeof stamp);
  std::fputs(stamp, s.stream);
  std::fputs(" -> ", s.stream);
  va_list args;
  va_start(args, format);
  std::vfprintf(s.stream, format, args);
  va_end(args);
  std::fputc('\n', s.stream);
  // A full disk, a file-size limit: the stream keeps the error once met.
  if (std::fflush(s.stream) != 0 || std::ferror(s.stream)) {
    const int error = errno;
    SayLogTrouble(LogFilePath(), "could not be written to", error);
  }
}

namespace {
size_t FormatDebugLineV(char* buffer, size_t size, const char* format, va_list args) {
  // 997 characters of text, then CR LF and the terminator: 1,000 bytes.
  char text[998];
  FormatTextV(text, sizeof text, format, args);
  return static_cast<size_t>(FormatText(buffer, size, "%s\r\n", text));
}
}  // namespace

size_t FormatDebugLine(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const size_t n = FormatDebugLineV(buffer, size, format, args);
  va_end(args);
  return n;
}

void DebugOutPrintf(const char* format, ...) {
  char line[1000];
  va_list args;
  va_start(args, format);
  FormatDebugLineV(line, sizeof line, format, args);
  va_end(args);
  platform::DebugOutput(line);
}

void LogAndDebugOutPrintf(const char* format, ...) {
  char text[998];
  va_list args;
  va_start(args, format);
  FormatTextV(text, sizeof text, format, args);
  va_end(args);
  LogPrintf("%s", text);
  DebugOutPrintf("%s", text);
}

int GetVerboseLevel() {
  return LogStateOf().verboseLevel;
}
void SetVerboseLevel(int level) {
  LogStateOf().verboseLevel = level;
}

int VerbosePrintf(int level, const char* format, ...) {
  LogState& s = LogStateOf();
  if (s.inVerbose || s.verboseLevel < level || !format) return 0;
  s.inVerbose = true;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  va_end(args);
  // Every message ends its line, so that the next one starts on its own.
  if (text.empty() || text.back() != '\n') text += '\n';
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  s.inVerbose = false;
  return static_cast<int>(text.size());
}

int CrashDumpType(int crashSetting) {
  if (crashSetting == 0) return 1;
  if (crashSetting == 2) return 2;
  return 0;
}

bool InitCrashDump(const char*, const char* dumpFolder, const char* version, int crashSetting) {
  std::string name;
  if (dumpFolder && dumpFolder[0]) name = std::string(dumpFolder) + "/";
  name += "dump";
  name += version ? version : "";
  name += ".0.dmp";
  // A working folder that cannot be written (an installed game) leaves the
  // report in the user's local-data folder.
  return platform::InstallCrashHandler(platform::NativePath(name), CrashDumpType(crashSetting),
                                       platform::NativePath(GetLocalDataFolder()));
}
