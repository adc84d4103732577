/*
 * Registers eight level structures with the object factory, each under its class name with the
 * MakeObjectOfClass instance for that type. The compiler does not compare the string with the
 * template argument, so a new line must name the same class in both.
 */
#include "game/objects/level/register_level_objects.h"

#include "game/map/load/object_types.h"
#include "game/objects/level/castle.h"
#include "game/objects/level/drums.h"
#include "game/objects/level/fire_roses.h"
#include "game/objects/level/repairable_gates.h"

namespace Map {

void RegisterLevelObjectClasses() {
  RegisterObjectClass("Map::cGatewall", &MakeObjectOfClass<cGatewall>);
  RegisterObjectClass("Map::cDoors", &MakeObjectOfClass<cDoors>);
  RegisterObjectClass("Map::cFountain", &MakeObjectOfClass<cFountain>);
  RegisterObjectClass("Map::cCastle", &MakeObjectOfClass<cCastle>);
  RegisterObjectClass("Map::cDrums", &MakeObjectOfClass<cDrums>);
  RegisterObjectClass("Map::cDrumFire", &MakeObjectOfClass<cDrumFire>);
  RegisterObjectClass("Map::cFireRoses", &MakeObjectOfClass<cFireRoses>);
  RegisterObjectClass("Map::cFireTorch", &MakeObjectOfClass<cFireTorch>);
}

}  // namespace Map
