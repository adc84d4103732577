/*
 * Registers five obstacle classes by name, each paired with the MakeObjectOfClass instance for its
 * type.
 */
#include "game/objects/together/register_together.h"

#include "game/map/load/object_types.h"
#include "game/objects/together/big_obstacles.h"
#include "game/objects/together/ice_figures.h"
#include "game/objects/together/snowball.h"

namespace Map {

// The names are plain strings: renaming a class does not change them, so keep both in step.
void RegisterTogetherClasses() {
  RegisterObjectClass("Map::cBigIce", &MakeObjectOfClass<cBigIce>);
  RegisterObjectClass("Map::cBigSpider", &MakeObjectOfClass<cBigSpider>);
  RegisterObjectClass("Map::cIceMan", &MakeObjectOfClass<cIceMan>);
  RegisterObjectClass("Map::cIceStone", &MakeObjectOfClass<cIceStone>);
  RegisterObjectClass("Map::cSnowball", &MakeObjectOfClass<cSnowball>);
}

}  // namespace Map
