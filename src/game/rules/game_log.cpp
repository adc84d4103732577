/*
 * Formats log lines into a fixed memory buffer and writes the buffer out in blocks. All functions
 * share one state object, created on first use, whose destructor writes the remaining text at
 * program end. Opening a file and enabling the log are separate steps: lines are accepted only
 * once enabled, and they reach a file only if one is open when the buffer is flushed.
 */
#include "game/rules/game_log.h"

#include <cstring>
#include <string_view>

#include "engine/core/base/text.h"
#include "engine/core/base/utf.h"
#include "engine/core/files/file_manager.h"
#include "game/rules/developer_flags.h"

namespace {

struct GameLogState {
  bool enabled = false;
  cFileBase* file = nullptr;
  char buffer[kGameLogBufferSize + 1] = {};
  int fill = 0;

  // The file is closed directly, not through the file manager, because the
  // manager may already be gone when the program ends.
  void CloseFile() {
    if (!file) return;
    file->Flush();
    file->Close();
    delete file;
    file = nullptr;
  }
  int Flush() {
    // Without an open file the text is dropped and 0 returned; the buffer is emptied either way,
    // so logging can go on.
    const int written = (file && fill > 0) ? FileWrite(file, buffer, fill) : 0;
    fill = 0;
    buffer[0] = 0;
    return written;
  }
  ~GameLogState() {
    // Must come before CloseFile, which flushes only the file object and knows nothing of the text
    // in `buffer`.
    Flush();
    CloseFile();
  }
};

GameLogState& State() {
  static GameLogState state;
  return state;
}

}  // namespace

bool GameLogV(const char* format, va_list args) {
  GameLogState& log = State();
  if (!log.enabled || !format) return false;
  // One byte more than a line keeps, so that a cut can see the byte it cuts at.
  char line[kGameLogMaxLine + 2];
  const int formatted = FormatTextV(line, sizeof line, format, args);
  int length = static_cast<int>(
      UTF8CutLength(std::string_view(line, static_cast<size_t>(formatted)), kGameLogMaxLine));
  // The cut leaves at most 255 bytes, so the newline and the 0 byte fit the 257-byte array.
  line[length++] = '\n';
  line[length] = 0;
  // With 9,900 bytes held, a 100-byte line reaches 10,000 and forces a flush first; with 9,899 it
  // is added and the fill becomes 9,999.
  if (log.fill + length >= kGameLogBufferSize) log.Flush();
  // The extra byte copies the terminating 0, so GameLogBuffered can return the buffer as a C
  // string; the next line overwrites it.
  std::memcpy(log.buffer + log.fill, line, static_cast<size_t>(length) + 1);
  log.fill += length;
  return false;
}

bool GameLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  GameLogV(format, args);
  va_end(args);
  return false;
}

void GameLogOpen(const char* fileName) {
  GameLogState& log = State();
  // Buffered lines belong to the file opened before, so they are written before it is closed and
  // replaced.
  log.Flush();
  log.CloseFile();
  log.file = FileOpen(fileName, kFileModeWrite);
}

void GameLogEnable() {
  State().enabled = true;
}

bool IsGameLogEnabled() {
  return State().enabled;
}

int GameLogFlush() {
  return State().Flush();
}

void GameLogClose() {
  GameLogState& log = State();
  log.Flush();
  log.CloseFile();
  log.enabled = false;
}

const char* GameLogBuffered() {
  return State().buffer;
}

bool GameLogOpenForDeveloperFlags() {
  // The flags must be loaded before this call, as they all read 0 until then and no log would be
  // opened.
  const bool playback = IsDeveloperFlagSet(Game_Log_On_Playback);
  if (!playback && !IsDeveloperFlagSet(Game_Dump_Memory_Statistics) &&
      !IsDeveloperFlagSet(Game_Dump_Animations))
    return false;
  GameLogOpen(playback && IsDeveloperFlagSet(Game_Playback) ? "log_playback.txt" : "log.txt");
  GameLogEnable();
  return true;
}
