#pragma once
// The layout of a level's map.bin, every value little-endian:
//   int32 n, the object count;
//   n object records: type string, subType string, the class's fields (the
//     map object's own first), child-script string;
//   the path grid: 77 rows of 103 cells, each three int32 (grid levels 0, 1
//     and 2; the low seven bits are the cell's passability bits);
//   the fog grid: 78 rows of 104 columns, each two float32 (the densities of
//     the upper and the lower vertex, 0 clear to 1 full fog).
// The two grids are always the last 160,068 bytes, which is how a load that
// takes its objects from map.ini finds them.
#include <cstdint>

#include "game/map/load/fog.h"

inline constexpr int32_t kMapWidth = 1024;
inline constexpr int32_t kMapHeight = 768;
inline constexpr int32_t kPathGridColumns = kMapWidth / 10 + 1;
inline constexpr int32_t kPathGridRows = kMapHeight / 10 + 1;
inline constexpr int32_t kPathGridLevels = 3;
inline constexpr int32_t kPathGridBytes = kPathGridRows * kPathGridColumns * kPathGridLevels * 4;
inline constexpr int32_t kFogGridBytes = Map::cFog::kFileBytes;
inline constexpr int32_t kMapTailBytes = kPathGridBytes + kFogGridBytes;
static_assert(kPathGridBytes == 95172 && kFogGridBytes == 64896 && kMapTailBytes == 160068);
