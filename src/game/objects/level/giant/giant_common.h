#pragma once
// What the giant's building sites share: their hints' icons, the dust of a repair and the workers'
// walk slot.

namespace Map::giant {

inline constexpr char kIconsIni[] = "data/obstacles/icons.ini";
inline constexpr char kRepairDust[] = "RepairDust_big";
inline constexpr int kWalk = 2;

}  // namespace Map::giant
