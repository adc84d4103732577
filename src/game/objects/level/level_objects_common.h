#pragma once
// What the level objects of this folder share: their hints' icons, the goods of the rose bushes and
// the animation slots of the workers who carry them.

namespace Map::level_objects {

inline constexpr char kIconsIni[] = "data/obstacles/icons.ini";
inline constexpr char kRosesGoods[] = "roses_bush";
inline constexpr int kWalk = 2;
inline constexpr int kWalkWithBag = 3;

}  // namespace Map::level_objects
