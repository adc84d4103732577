#pragma once
// The only place where the ini files touch the disk: reading a whole file and
// saving one, both by engine file name (relative to the working folder or
// absolute, "\" or "/" between components, any letter case).
#include <string>
#include <string_view>

#include "engine/core/files/file_manager.h"

// Reads the whole file into `out` (empty unless the file was read). Says why
// nothing was read: a missing or empty file, one that is there but could not
// be read whole (kUnreadable, kTooLarge), or one that cannot be reached
// (kUnreachable).
FileLoadError ReadIniFileBytes(std::string_view fileName, std::string& out);

// Replaces the file with `bytes` atomically: a crash during the save leaves
// either the old file or the new one. False when it could not be saved; the
// old file is then untouched and `error` (when given) holds the errno.
bool SaveIniFileBytes(std::string_view fileName, std::string_view bytes, int* error = nullptr);

// Copies `bytes`, a file's content, to a name of its own beside the file:
// the file's native path and ".damaged", or ".damaged2", ".damaged3" ... when
// that is taken (an earlier copy is never written over). A copy that holds
// the same bytes already is that copy: one copy for each distinct content.
// The copy's path; empty when no copy could be made, `whyNot` (when given)
// then saying why in words a log line ends with.
std::string KeepFileBytesAside(std::string_view fileName, std::string_view bytes,
                               std::string* whyNot = nullptr);

// Why a file ReadIniFileBytes gave `error` for was not read, as a log line
// says it after the file's name ("cannot be reached (Not a directory)").
std::string WhyIniFileNotRead(std::string_view fileName, FileLoadError error);
