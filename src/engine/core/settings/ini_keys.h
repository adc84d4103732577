#pragma once
// Values kept in several ini keys: colours as "r", "g", "b", "a", pairs under
// two keys, and keys composed of a prefix and a name or a number. Writes go
// through SetIniInt without saving (the caller saves the file); reads use
// GetIniInt with default 0, so a missing key reads 0. Main thread only.
#include <cstdint>

#include "engine/core/base/int_pair.h"

// The four channels of an 0xAARRGGBB colour as ints 0 to 255.
void IniWriteColor(const char* file, const char* section, uint32_t argb);
// The low 8 bits of each channel; a section without them gives 0.
uint32_t IniReadColor(const char* file, const char* section);

void IniWriteIntPair(const char* file, const char* section, const char* keyX, const char* keyY,
                     IntPair value);
IntPair IniReadIntPair(const char* file, const char* section, const char* keyX, const char* keyY);

// The keys prefix + nameX and prefix + nameY.
void IniWritePrefixedPair(const char* file, const char* section, const char* prefix,
                          const char* nameX, const char* nameY, IntPair value);
IntPair IniReadPrefixedPair(const char* file, const char* section, const char* prefix,
                            const char* nameX, const char* nameY);
int IniReadPrefixedInt(const char* file, const char* section, const char* prefix, const char* name);

// The key "time" followed by n in decimal.
void IniWriteNumberedTime(const char* file, const char* section, int n, int value);
// The key prefix followed by n in decimal.
int IniReadNumberedInt(const char* file, const char* section, const char* prefix, int n);
