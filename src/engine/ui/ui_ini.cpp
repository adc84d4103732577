/*
 * Small helpers around the ini cache that return text as an owned string, force integers into a
 * range and shorten UTF-8 text.
 */
#include "engine/ui/ui_ini.h"

#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"

std::string ReadIniText(const char* iniFile, const char* section, const char* key) {
  const char* value = GetIniString(iniFile, section, key, "");
  return value ? std::string(value) : std::string();
}

// The default passes the same check. For a range of 0 to 255, 300 is logged and gives 255.
int ReadIniIntInRange(const char* iniFile, const char* section, const char* key, int defaultValue,
                      int low, int high) {
  const int value = GetIniInt(iniFile, section, key, defaultValue);
  if (value >= low && value <= high) return value;
  DebugOutPrintf("%s [%s] %s = %d is outside %d to %d", iniFile ? iniFile : "",
                 section ? section : "", key, value, low, high);
  return value < low ? low : high;
}

std::string CutUtf8(std::string text, size_t bytes) {
  if (text.size() <= bytes) return text;
  // The text is longer than the limit here, so text[end] exists. Cutting a two-byte character at 1
  // backs off to 0.
  size_t end = bytes;
  // Back off over continuation bytes so that no character is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}
