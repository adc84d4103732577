/*
 * Ties class-name strings to factory functions, so that the object factory can build the giant
 * scene's types by name. Nothing checks a row's string against its template argument: a mismatched
 * pair compiles and builds the wrong type.
 */
#include "game/objects/level/giant/register_giant_classes.h"

#include "game/map/load/object_types.h"
#include "game/objects/level/giant/builders.h"
#include "game/objects/level/giant/giant.h"
#include "game/objects/level/giant/mega_bridge.h"

namespace Map {

void RegisterGiantClasses() {
  RegisterObjectClass("Map::cGiant_10lvl", &MakeObjectOfClass<cGiant_10lvl>);
  RegisterObjectClass("Map::cTentacles", &MakeObjectOfClass<cTentacles>);
  RegisterObjectClass("Map::cMegaBridge", &MakeObjectOfClass<cMegaBridge>);
  RegisterObjectClass("Map::cMegaBridgeHandrail", &MakeObjectOfClass<cMegaBridgeHandrail>);
  RegisterObjectClass("Map::cMainBuilder", &MakeObjectOfClass<cMainBuilder>);
  RegisterObjectClass("Map::cBuilder", &MakeObjectOfClass<cBuilder>);
  RegisterObjectClass("Map::cHouse", &MakeObjectOfClass<cHouse>);
}

}  // namespace Map
