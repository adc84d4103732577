#pragma once
// The game log: a developer's text file of random draws, events and actions,
// so that two runs can be compared line by line. Lines collect in a 10,000-byte
// buffer that goes to the file only when the next line would fill it, when it
// is flushed and when the program ends. The log is off until a developer flag
// asks for it; while off every call returns at once. Main thread only.
#include <cstdarg>

inline constexpr int kGameLogBufferSize = 10000;
// Longest text of one line; longer text is cut at a whole UTF-8 character.
inline constexpr int kGameLogMaxLine = 255;

// Appends the printf-formatted text and "\n" when the log is on. When the
// buffer's fill count plus the line's length would reach 10,000, the buffer is
// first written to the file and emptied. Returns false, as callers expect.
bool GameLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool GameLogV(const char* format, va_list args);

// Opens the file for writing (through the file manager, replacing the file)
// and empties the buffer; the log stays off until GameLogEnable. A file that
// cannot be opened leaves the log buffering with nowhere to write. A file
// opened before gets the buffer's content first and is closed.
void GameLogOpen(const char* fileName);
void GameLogEnable();
bool IsGameLogEnabled();
// Writes the buffer to the file and empties it; returns the bytes written.
int GameLogFlush();
// Flushes, closes the file and turns the log off (also done at program end).
void GameLogClose();
// The buffered text not yet written (for tests).
const char* GameLogBuffered();

// Start-up rule: the log is opened and turned on when Game_Dump_Memory_Statistics,
// Game_Dump_Animations or Game_Log_On_Playback is set; the file is
// log_playback.txt with both Game_Log_On_Playback and Game_Playback, else
// log.txt. Returns whether the log was opened.
bool GameLogOpenForDeveloperFlags();
