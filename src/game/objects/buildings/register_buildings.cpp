/*
 * Registers a maker function for each of seven building classes under the class's full name as
 * text.
 */
#include "game/objects/buildings/register_buildings.h"

#include "game/map/load/object_types.h"
#include "game/objects/buildings/barn.h"
#include "game/objects/buildings/building_generator.h"
#include "game/objects/buildings/building_mine.h"
#include "game/objects/buildings/hunter_building.h"
#include "game/objects/buildings/warehouse.h"

namespace Map {

void RegisterBuildingClasses() {
  // The compiler does not compare the text with the class beside it. When adding or copying a
  // line, keep both the same by hand, with the Map:: prefix included.
  RegisterObjectClass("Map::cBarn", &MakeObjectOfClass<cBarn>);
  RegisterObjectClass("Map::cOreGenerator", &MakeObjectOfClass<cOreGenerator>);
  RegisterObjectClass("Map::cFoodGenerator", &MakeObjectOfClass<cFoodGenerator>);
  RegisterObjectClass("Map::cGoldGenerator", &MakeObjectOfClass<cGoldGenerator>);
  RegisterObjectClass("Map::cHunterBuilding", &MakeObjectOfClass<cHunterBuilding>);
  RegisterObjectClass("Map::cBuildingMine", &MakeObjectOfClass<cBuildingMine>);
  RegisterObjectClass("Map::cWarehouse", &MakeObjectOfClass<cWarehouse>);
}

}  // namespace Map
