/*
 * Ties nine class-name strings to the factory template instantiated for the same class. The
 * strings are plain text, so renaming a class leaves its string unchanged and the compiler cannot
 * notice a mismatch.
 */
#include "game/objects/level/brothers/register_brothers.h"

#include "game/map/load/object_types.h"
#include "game/objects/level/brothers/brother_walls.h"
#include "game/objects/level/brothers/dragon.h"
#include "game/objects/level/brothers/event_npcs.h"
#include "game/objects/level/brothers/ice_house.h"

namespace Map {

// The key is the full name with its Map:: prefix, and the template argument must name the same
// class.
void RegisterBrothersClasses() {
  RegisterObjectClass("Map::cStoneBrother", &MakeObjectOfClass<cStoneBrother>);
  RegisterObjectClass("Map::cAirBrother", &MakeObjectOfClass<cAirBrother>);
  RegisterObjectClass("Map::cWaterBrother", &MakeObjectOfClass<cWaterBrother>);
  RegisterObjectClass("Map::cFireBrother", &MakeObjectOfClass<cFireBrother>);
  RegisterObjectClass("Map::cStoneWall", &MakeObjectOfClass<cStoneWall>);
  RegisterObjectClass("Map::cSnowWall", &MakeObjectOfClass<cSnowWall>);
  RegisterObjectClass("Map::cDome", &MakeObjectOfClass<cDome>);
  RegisterObjectClass("Map::cIceHouse", &MakeObjectOfClass<cIceHouse>);
  RegisterObjectClass("Map::cDragon", &MakeObjectOfClass<cDragon>);
}

}  // namespace Map
