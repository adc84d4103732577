/*
 * Ties five class-name strings to the factory functions that build those classes; the string and
 * the template argument in a row must name the same class, or a lookup builds the wrong witch.
 */
#include "game/objects/level/witches/register_witches.h"

#include "game/map/load/object_types.h"
#include "game/objects/level/witches/witch_47.h"
#include "game/objects/level/witches/witch_scenes.h"

namespace Map {

void RegisterWitchClasses() {
  RegisterObjectClass("Map::cWitch_1lvl", &MakeObjectOfClass<cWitch_1lvl>);
  RegisterObjectClass("Map::cWitch_8lvl", &MakeObjectOfClass<cWitch_8lvl>);
  RegisterObjectClass("Map::cWitch_33lvl", &MakeObjectOfClass<cWitch_33lvl>);
  RegisterObjectClass("Map::cWitch_37lvl", &MakeObjectOfClass<cWitch_37lvl>);
  RegisterObjectClass("Map::cWitch_47lvl", &MakeObjectOfClass<cWitch_47lvl>);
}

}  // namespace Map
