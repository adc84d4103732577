#pragma once
// The game's window icon, drawn by the program itself: a valley under a sun.
#include <cstdint>
#include <vector>

// The handle the game registers its icon under (its icon resource number).
inline constexpr int kGameIconResource = 101;
inline constexpr int kGameIconSize = 32;

// kGameIconSize x kGameIconSize pixels, 0xAARRGGBB, row by row.
std::vector<uint32_t> DrawGameIcon();
