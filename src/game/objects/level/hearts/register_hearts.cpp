/*
 * Ties the class names of six heart holders to functions that make them, so the object factory can
 * build each from its name. The strings are lookup keys and must match the names in its rows.
 */
#include "game/objects/level/hearts/register_hearts.h"

#include "game/map/load/object_types.h"
#include "game/objects/level/hearts/locked_hearts.h"
#include "game/objects/level/hearts/moving_hearts.h"

namespace Map {

void RegisterHeartsClasses() {
  RegisterObjectClass("Map::cBatHeart", &MakeObjectOfClass<cBatHeart>);
  RegisterObjectClass("Map::cJumpingHeart", &MakeObjectOfClass<cJumpingHeart>);
  RegisterObjectClass("Map::cCageHeart", &MakeObjectOfClass<cCageHeart>);
  RegisterObjectClass("Map::cCaveWithKey", &MakeObjectOfClass<cCaveWithKey>);
  RegisterObjectClass("Map::cChestHeart", &MakeObjectOfClass<cChestHeart>);
  RegisterObjectClass("Map::cIceHeart", &MakeObjectOfClass<cIceHeart>);
}

}  // namespace Map
