#pragma once
// Reading layout files, which are outside data: texts are copied out of the
// ini cache's shared result buffers at once, and numbers that must fit a
// field are checked against its range.
#include <string>

// The value of the key as an owned text ("" when missing).
std::string ReadIniText(const char* iniFile, const char* section, const char* key);
// GetIniInt pulled into [low, high]; a value outside gets a log line naming
// the file, section and key.
int ReadIniIntInRange(const char* iniFile, const char* section, const char* key, int defaultValue,
                      int low, int high);
// The text cut to at most `bytes` bytes, at a whole UTF-8 character.
std::string CutUtf8(std::string text, size_t bytes);
