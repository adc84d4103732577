#pragma once
// The turn that flips a sprite on its side (three quarters of a circle).

namespace Map::ways {

inline constexpr float kFlipTurn = 4.712389f;

}  // namespace Map::ways
