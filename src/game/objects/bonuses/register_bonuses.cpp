/*
 * Ties the name of each bonus class to the function that makes its objects; the strings are lookup
 * keys, so renaming a class means keeping them in step with the type table.
 */
#include "game/objects/bonuses/register_bonuses.h"

#include "game/map/load/object_types.h"
#include "game/objects/bonuses/bonus.h"
#include "game/objects/bonuses/bonus_ice_statue.h"
#include "game/objects/bonuses/bonus_place.h"
#include "game/objects/bonuses/bonus_respawn.h"

namespace Map {

void RegisterBonusClasses() {
  RegisterObjectClass("Map::cBonus", &MakeObjectOfClass<cBonus>);
  RegisterObjectClass("Map::cBonusPlace", &MakeObjectOfClass<cBonusPlace>);
  RegisterObjectClass("Map::cBonusRespawn", &MakeObjectOfClass<cBonusRespawn>);
  RegisterObjectClass("Map::cBonusIceStatue", &MakeObjectOfClass<cBonusIceStatue>);
}

}  // namespace Map
