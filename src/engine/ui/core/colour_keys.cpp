/*
 * Packs a section's colour keys into one 32-bit value.
 */
#include "engine/ui/core/colour_keys.h"

#include "engine/core/files/ini_cache.h"

namespace Core {

uint32_t ReadColourKeys(const char* file, const char* section, bool blackIsWhite) {
  auto byte = [&](const char* key) {
    // Just the low byte counts: 256 reads as 0, so an "a" of 256 gives 255.
    return static_cast<uint32_t>(GetIniInt(file, section, key, 0)) & 0xFF;
  };
  uint32_t rgb = byte("r") << 16 | byte("g") << 8 | byte("b");
  if (blackIsWhite && rgb == 0) rgb = 0x00FFFFFF;
  uint32_t alpha = byte("a");
  if (alpha == 0) alpha = 0xFF;
  return alpha << 24 | rgb;
}

}  // namespace Core
