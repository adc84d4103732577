#pragma once
// What the level view's input handlers share.
#include <cstdint>

#include "engine/core/base/int_pair.h"

namespace Game::view {

// The object flag of things the player can click.
inline constexpr uint32_t kFlagClickable = 0x10;

// The point packed into a mouse message's parameter.
inline IntPair PointOf(int64_t lParam) {
  return {static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
}

}  // namespace Game::view
