/*
 * Ties seven class-name strings to the factory functions that build the matching objects.
 */
#include "game/objects/level/rollo/register_rollo_classes.h"

#include "game/map/load/object_types.h"
#include "game/objects/level/rollo/hydra_merman.h"
#include "game/objects/level/rollo/rollo.h"
#include "game/objects/level/rollo/stone_masks.h"
#include "game/objects/level/rollo/troll.h"

namespace Map {

void RegisterRolloClasses() {
  // The string is a key of its own: renaming the C++ class does not change it, and the template
  // argument beside it must go on naming the class that key stands for.
  RegisterObjectClass("Map::cHydra", &MakeObjectOfClass<cHydra>);
  RegisterObjectClass("Map::cMerman", &MakeObjectOfClass<cMerman>);
  RegisterObjectClass("Map::cRollo_25", &MakeObjectOfClass<cRollo_25>);
  RegisterObjectClass("Map::cTroll", &MakeObjectOfClass<cTroll>);
  RegisterObjectClass("Map::cTrollCloud", &MakeObjectOfClass<cTrollCloud>);
  RegisterObjectClass("Map::cStoneMask", &MakeObjectOfClass<cStoneMask>);
  RegisterObjectClass("Map::cUnfaced", &MakeObjectOfClass<cUnfaced>);
}

}  // namespace Map
