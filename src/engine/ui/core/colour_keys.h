#pragma once
// The colour keys of the core text windows: "r", "g", "b" (bytes) and "a"
// (0 gives 255), read as the text windows read their colour.
#include <cstdint>

namespace Core {

// 0xAARRGGBB of the section's keys. With `blackIsWhite` a colour whose red,
// green and blue are all 0 becomes white (the colour text's rule).
uint32_t ReadColourKeys(const char* iniFile, const char* section, bool blackIsWhite);

}  // namespace Core
