#pragma once
// Type and subType names the map layer compares, as name IDs.
#include "engine/core/base/name_id.h"

namespace Map {

inline constexpr NameId kNameBuilding = NameIdOf("building");
inline constexpr NameId kNameBarn = NameIdOf("barn");
inline constexpr NameId kNameBonus = NameIdOf("bonus");
inline constexpr NameId kNameBrokenPath = NameIdOf("brokenPath");
inline constexpr NameId kNameUpgradeLevel = NameIdOf("upgradeLevel");
inline constexpr NameId kNameArmDoor = NameIdOf("armdoor");
inline constexpr NameId kNameAppearObstacle = NameIdOf("appear_obstacle");
inline constexpr NameId kNameSimple = NameIdOf("simple");

}  // namespace Map
