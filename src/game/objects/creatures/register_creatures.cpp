/*
 * Fills the factory's table with the creature classes, pairing a name with a function that makes
 * an object of that class. The names are plain strings, so renaming a class in C++ does not rename
 * its entry.
 */
#include "game/objects/creatures/register_creatures.h"

#include "game/map/load/object_types.h"
#include "game/objects/creatures/moving_creature.h"
#include "game/objects/creatures/obstacle_creature.h"
#include "game/objects/creatures/simple_creature.h"
#include "game/objects/creatures/white_wolf.h"

namespace Map {

void RegisterCreatureClasses() {
  RegisterObjectClass("Map::cSimpleCreature", &MakeObjectOfClass<cSimpleCreature>);
  RegisterObjectClass("Map::cMovingCreature", &MakeObjectOfClass<cMovingCreature>);
  RegisterObjectClass("Map::cMovingButterfly", &MakeObjectOfClass<cMovingButterfly>);
  RegisterObjectClass("Map::cObstacleCreature", &MakeObjectOfClass<cObstacleCreature>);
  RegisterObjectClass("Map::cWhiteWolf", &MakeObjectOfClass<cWhiteWolf>);
}

}  // namespace Map
