/*
 * Ties the class names of gates and caves, as text, to functions that make the objects. The names
 * are plain strings, so renaming a C++ class does not change them.
 */
#include "game/objects/gates/register_gates.h"

#include "game/map/load/object_types.h"
#include "game/objects/gates/appear_obstacle.h"
#include "game/objects/gates/arm.h"
#include "game/objects/gates/arm_door.h"
#include "game/objects/gates/cave.h"

namespace Map {

void RegisterGatesClasses() {
  RegisterObjectClass("Map::cArm", &MakeObjectOfClass<cArm>);
  RegisterObjectClass("Map::cArmDoor", &MakeObjectOfClass<cArmDoor>);
  RegisterObjectClass("Map::cAppearObstacle", &MakeObjectOfClass<cAppearObstacle>);
  RegisterObjectClass("Map::cCaveBlock", &MakeObjectOfClass<cCaveBlock>);
  RegisterObjectClass("Map::cCaveCover", &MakeObjectOfClass<cCaveCover>);
}

}  // namespace Map
