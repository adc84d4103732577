#pragma once
// What the gates and caves share: their child-icon lists, the dust over a
// repair. Main thread only.
#include <cstdint>

namespace Map {

class cObject;

namespace gates {

inline constexpr char kObstacleIconsIni[] = "data/obstacles/icons.ini";
inline constexpr char kBonusIconsIni[] = "data/bonus/icons.ini";
inline constexpr char kRepairDust[] = "RepairDust_small";

// The key "childScript" with the list, into the object's section.
void WriteChildScript(const char* file, const char* section, const char* list);
// The dust one layer above the object at its truncated position, for
// `durationMs`.
void SpawnRepairDust(const cObject& object, int32_t durationMs);

}  // namespace gates
}  // namespace Map
