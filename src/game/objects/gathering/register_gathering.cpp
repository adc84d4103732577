/*
 * Ties the names of the gathered objects to functions that create them, so that the factory can
 * build an object from its class name. Each pair stands by itself: a new gathered class needs its
 * own line here, with the name spelled exactly as the lookups spell it.
 */
#include "game/objects/gathering/register_gathering.h"

#include "game/map/load/object_types.h"
#include "game/objects/gathering/berry.h"
#include "game/objects/gathering/fishing_place.h"
#include "game/objects/gathering/food_bush.h"
#include "game/objects/gathering/ice_cover.h"
#include "game/objects/gathering/money_changer.h"
#include "game/objects/gathering/simple_roses.h"

namespace Map {

void RegisterGatheringClasses() {
  RegisterObjectClass("Map::cBerry", &MakeObjectOfClass<cBerry>);
  RegisterObjectClass("Map::cFoodBush", &MakeObjectOfClass<cFoodBush>);
  RegisterObjectClass("Map::cFishingPlace", &MakeObjectOfClass<cFishingPlace>);
  RegisterObjectClass("Map::cIceMask", &MakeObjectOfClass<cIceMask>);
  RegisterObjectClass("Map::cIceRoses", &MakeObjectOfClass<cIceRoses>);
  RegisterObjectClass("Map::cSimpleRoses", &MakeObjectOfClass<cSimpleRoses>);
  RegisterObjectClass("Map::cMoneyChanger", &MakeObjectOfClass<cMoneyChanger>);
}

}  // namespace Map
