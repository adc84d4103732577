/*
 * Ties each class of the ways to the text name under which the object factory's table knows it, so
 * a new class here needs its own line.
 */
#include "game/objects/ways/register_ways.h"

#include "game/map/load/object_types.h"
#include "game/objects/ways/big_bridge.h"
#include "game/objects/ways/broken_path_patch.h"
#include "game/objects/ways/dry_tree.h"
#include "game/objects/ways/eagle.h"
#include "game/objects/ways/falling_stalactite.h"
#include "game/objects/ways/wind_hole.h"

namespace Map {

// Each entry passes a maker function, not an object. The eagle has an entry too, although the
// portal makes its eagles directly through MakeMapObject.
void RegisterWaysClasses() {
  RegisterObjectClass("Map::cBrokenPathPatch", &MakeObjectOfClass<cBrokenPathPatch>);
  RegisterObjectClass("Map::cBigBridge", &MakeObjectOfClass<cBigBridge>);
  RegisterObjectClass("Map::cBigBridgeBackSide", &MakeObjectOfClass<cBigBridgeBackSide>);
  RegisterObjectClass("Map::cFallingStalactite", &MakeObjectOfClass<cFallingStalactite>);
  RegisterObjectClass("Map::cDryTree", &MakeObjectOfClass<cDryTree>);
  RegisterObjectClass("Map::cEaglePortal", &MakeObjectOfClass<cEaglePortal>);
  RegisterObjectClass("Map::cEagle", &MakeObjectOfClass<cEagle>);
  RegisterObjectClass("Map::cWindHole", &MakeObjectOfClass<cWindHole>);
}

}  // namespace Map
