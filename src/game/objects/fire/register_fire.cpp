/*
 * Pairs three class name strings with maker functions, each instantiated for the class named, so
 * that the factory can build them by name.
 */
#include "game/objects/fire/register_fire.h"

#include "game/map/load/object_types.h"
#include "game/objects/fire/fire.h"
#include "game/objects/fire/fire_house.h"
#include "game/objects/fire/well.h"

namespace Map {

void RegisterFireClasses() {
  RegisterObjectClass("Map::cFire", &MakeObjectOfClass<cFire>);
  RegisterObjectClass("Map::cFireHouse", &MakeObjectOfClass<cFireHouse>);
  RegisterObjectClass("Map::cWell", &MakeObjectOfClass<cWell>);
}

}  // namespace Map
