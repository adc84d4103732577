#pragma once
// Two ints stored and read together: a point, a size or an offset.
#include <cstdint>

struct IntPair {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const IntPair&, const IntPair&) = default;
};
