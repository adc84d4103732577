#pragma once
// What the level view's input handlers share.
#include <cstdint>

#include "engine/core/base/int_pair.h"

namespace Game::view {

// The object flag of things the player can click.
inline constexpr uint32_t kFlagClickable = 0x10;

// A window that opened over the level this recently has not been seen yet:
// a click now was aimed at what lies under it (a person's reaction takes
// longer), so it is not lost to the window.
inline constexpr int32_t kUnseenWindowMs = 500;

// The point packed into a mouse message's parameter.
inline IntPair PointOf(int64_t lParam) {
  return {static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
}

}  // namespace Game::view
