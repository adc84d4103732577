#pragma once
// The only place where the ini files touch the disk: reading a whole file and
// saving one, both by engine file name (relative to the working folder or
// absolute, "\" or "/" between components, any letter case).
#include <string>
#include <string_view>

// Reads the whole file into `out`. False (and `out` empty) when the file is
// missing or cannot be read.
bool ReadIniFileBytes(std::string_view fileName, std::string& out);

// Replaces the file with `bytes` atomically: a crash during the save leaves
// either the old file or the new one. False when it could not be saved; the
// old file is then untouched.
bool SaveIniFileBytes(std::string_view fileName, std::string_view bytes);
