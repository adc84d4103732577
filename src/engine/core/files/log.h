#pragma once
// The engine's diagnostics: the log file gerr.log in the temporary folder,
// debugger-output lines, console prints filtered by the verbose level, and the
// crash handler.
#include <cstddef>
#include <string>

// One line in gerr.log: the local date and time, " -> ", the text and a line
// break. Nothing while logging is off or the file cannot be opened. A log
// that cannot be opened or written to is said on standard error, once.
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Opens gerr.log on first use and writes the session banner. True when open.
bool LogOpen();
// Where gerr.log is (in the temporary folder, which this makes).
std::string LogFilePath();
// Closes gerr.log (the next LogPrintf opens it anew, emptying it, and says
// again when it cannot).
void LogClose();
// The local date and time as "dd-mm-yyyy hh:mm:ss".
void LogTimestamp(char* buffer, size_t size);

// Logging follows game.ini [main] `log`, which start-up hands over here.
void SetLogEnabled(bool enabled);
bool IsLogEnabled();

// The clock behind LogTimestamp; tests put a fixed one in. Null restores the
// system's local time.
struct LocalTime {
  int day, month, year, hour, minute, second;  // month 1 to 12
};
using LogClock = LocalTime (*)();
void SetLogClock(LogClock clock);

// Formats the text (at most 997 characters; longer output is cut), appends
// CR LF and sends the line to the debugger output.
void DebugOutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The line in gerr.log and on the debugger output: for trouble that must
// leave a word while logging is off (data that cannot be saved).
void LogAndDebugOutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats a debug line exactly as DebugOutPrintf sends it; returns its length.
size_t FormatDebugLine(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Prints to the standard output when the verbose level is at least `level`
// and no VerbosePrintf is already printing. Returns the characters printed.
int VerbosePrintf(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The verbose level: QVEngine.ini [QVEngine] `verbose` once InitVerboseLevel
// (player_store.h) has read it; until then kVerboseLevelUnset, and nothing
// prints.
inline constexpr int kVerboseLevelUnset = -12345;
int GetVerboseLevel();
void SetVerboseLevel(int level);

// Installs the crash handler. The dump file is "dump" + version + ".0.dmp"
// inside `dumpFolder` (the working folder when empty), or inside the
// local-data folder when no file can be made there; while that name exists
// the digit before ".dmp" counts up to 9. `libraryFolder` is not used: nothing
// is loaded from data folders. `crashSetting` is game.ini [main] `crash`:
// 0 selects dump type 1, 2 selects 2, every other value 0.
bool InitCrashDump(const char* libraryFolder, const char* dumpFolder, const char* version,
                   int crashSetting = 0);
// The dump type for a game.ini [main] `crash` value.
int CrashDumpType(int crashSetting);
