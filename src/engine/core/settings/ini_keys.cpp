/*
 * Spreads one value over several int keys of an ini section and puts it together again. The
 * prefixed and numbered forms compose their key names first and then go through the plain pair or
 * int calls.
 */
#include "engine/core/settings/ini_keys.h"

#include <string>

#include "engine/core/base/name_id.h"
#include "engine/core/files/ini_cache.h"

namespace {

// Composed keys have no length limit of their own.
std::string Compose(const char* prefix, const char* name) {
  // A std::string must not be built from a null pointer, so null counts as empty.
  return std::string(prefix ? prefix : "") + (name ? name : "");
}

std::string Numbered(const char* prefix, int n) {
  // Room for the longest int, "-2147483648": 11 characters and the final 0.
  char digits[12];
  IntToText(n, digits);
  return Compose(prefix, digits);
}

int ReadInt(const char* file, const char* section, const std::string& key) {
  return GetIniInt(file, section, key.c_str(), 0);
}

}  // namespace

void IniWriteColor(const char* file, const char* section, uint32_t argb) {
  // 0x80FF4020 is written as r=255, g=64, b=32 and a=128.
  SetIniInt(file, section, "r", static_cast<int>((argb >> 16) & 255), false);
  SetIniInt(file, section, "g", static_cast<int>((argb >> 8) & 255), false);
  SetIniInt(file, section, "b", static_cast<int>(argb & 255), false);
  SetIniInt(file, section, "a", static_cast<int>(argb >> 24), false);
}

uint32_t IniReadColor(const char* file, const char* section) {
  // The mask keeps an out-of-range value from spilling into the next channel: 256 reads as 0 and
  // -1 as 255.
  const auto channel = [&](const char* key) {
    return static_cast<uint32_t>(GetIniInt(file, section, key, 0)) & 255u;
  };
  return channel("a") << 24 | channel("r") << 16 | channel("g") << 8 | channel("b");
}

void IniWriteIntPair(const char* file, const char* section, const char* keyX, const char* keyY,
                     IntPair value) {
  SetIniInt(file, section, keyX, value.x, false);
  SetIniInt(file, section, keyY, value.y, false);
}

IntPair IniReadIntPair(const char* file, const char* section, const char* keyX, const char* keyY) {
  return {GetIniInt(file, section, keyX, 0), GetIniInt(file, section, keyY, 0)};
}

void IniWritePrefixedPair(const char* file, const char* section, const char* prefix,
                          const char* nameX, const char* nameY, IntPair value) {
  // The composed strings are temporaries that live until the call ends, which keeps their c_str()
  // pointers valid.
  IniWriteIntPair(file, section, Compose(prefix, nameX).c_str(), Compose(prefix, nameY).c_str(),
                  value);
}

IntPair IniReadPrefixedPair(const char* file, const char* section, const char* prefix,
                            const char* nameX, const char* nameY) {
  return IniReadIntPair(file, section, Compose(prefix, nameX).c_str(),
                        Compose(prefix, nameY).c_str());
}

int IniReadPrefixedInt(const char* file, const char* section, const char* prefix,
                       const char* name) {
  return ReadInt(file, section, Compose(prefix, name));
}

void IniWriteNumberedTime(const char* file, const char* section, int n, int value) {
  SetIniInt(file, section, Numbered("time", n).c_str(), value, false);
}

int IniReadNumberedInt(const char* file, const char* section, const char* prefix, int n) {
  return ReadInt(file, section, Numbered(prefix, n));
}
