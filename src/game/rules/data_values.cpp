#include "game/rules/data_values.h"

#include <set>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"

int32_t ReadDataInt(const char* file, const char* section, const char* key, int32_t fallback,
                    int32_t low, int32_t high) {
  const int32_t value = GetIniInt(file, section, key, fallback);
  if (value >= low && value <= high) return value;
  const int32_t used = value < low ? low : high;
  // Once a run for each key and value: several readers may take the same
  // key, and a level played again reads its files again; another bad value
  // in the same place is news and gets its own line.
  static std::set<std::string> told;
  if (told.insert(std::string(file ? file : "") + '\n' + (section ? section : "") + '\n' +
                  (key ? key : "") + '\n' + std::to_string(value))
          .second)
    LogPrintf("%s [%s] %s=%d is outside %d to %d: %d is used instead", file ? file : "",
              section ? section : "", key ? key : "", value, low, high, used);
  return used;
}
