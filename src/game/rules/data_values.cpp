#include "game/rules/data_values.h"

#include <set>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"

namespace {

// The number as GetIniInt reads it (blanks and tabs, a sign, the digits up
// to the first other character), without its wrap past the int range: held
// at a magnitude no range reaches, so that 99999999999 is out of range and
// said as written rather than read as a number it never was.
int64_t ParseWide(const char* text) {
  constexpr int64_t kHeld = int64_t{1} << 62;
  const char* c = text;
  while (*c == ' ' || *c == '\t') ++c;
  const bool negative = *c == '-';
  if (*c == '-' || *c == '+') ++c;
  int64_t value = 0;
  for (; *c >= '0' && *c <= '9'; ++c) value = value < kHeld / 10 ? value * 10 + (*c - '0') : kHeld;
  return negative ? -value : value;
}

}  // namespace

int32_t ReadDataInt(const char* file, const char* section, const char* key, int32_t fallback,
                    int32_t low, int32_t high) {
  const char* text = GetIniString(file, section, key, nullptr);
  if (!text) return fallback;
  const int64_t value = ParseWide(text);
  if (value >= low && value <= high) return static_cast<int32_t>(value);
  const int32_t used = value < low ? low : high;
  // Once a run for each key and value: several readers may take the same
  // key, and a level played again reads its files again; another bad value
  // in the same place is news and gets its own line.
  static std::set<std::string> told;
  if (told.insert(std::string(file ? file : "") + '\n' + (section ? section : "") + '\n' +
                  (key ? key : "") + '\n' + std::to_string(value))
          .second)
    LogPrintf("%s [%s] %s=%lld is outside %d to %d: %d is used instead", file ? file : "",
              section ? section : "", key ? key : "", static_cast<long long>(value), low, high,
              used);
  return used;
}
