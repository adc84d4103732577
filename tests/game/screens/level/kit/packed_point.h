#pragma once
// A map point packed as a mouse message's parameter: x in the low 16 bits,
// y above it.
#include <cstdint>

namespace level_test {

inline int64_t At(int x, int y) {
  return static_cast<int64_t>(static_cast<uint16_t>(x)) | static_cast<int64_t>(y) << 16;
}

}  // namespace level_test
