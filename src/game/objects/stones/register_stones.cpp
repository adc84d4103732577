/*
 * Pairs each stone's class name, as text, with a maker function instantiated for that class, so
 * that the object factory can create it by name.
 */
#include "game/objects/stones/register_stones.h"

#include "game/map/load/object_types.h"
#include "game/objects/stones/brother_totem.h"
#include "game/objects/stones/prop.h"
#include "game/objects/stones/seid.h"
#include "game/objects/stones/stone_and_spring.h"
#include "game/objects/stones/stone_man.h"
#include "game/objects/stones/totem.h"

namespace Map {

// Text and template argument must name the same class, since the compiler doesn't compare them.
// Only function addresses are passed; no stone is made here.
void RegisterStonesClasses() {
  RegisterObjectClass("Map::cProp", &MakeObjectOfClass<cProp>);
  RegisterObjectClass("Map::cStoneAndSpring", &MakeObjectOfClass<cStoneAndSpring>);
  RegisterObjectClass("Map::cStoneMan", &MakeObjectOfClass<cStoneMan>);
  RegisterObjectClass("Map::cTotem", &MakeObjectOfClass<cTotem>);
  RegisterObjectClass("Map::cSeid", &MakeObjectOfClass<cSeid>);
  RegisterObjectClass("Map::cBrotherTotem", &MakeObjectOfClass<cBrotherTotem>);
}

}  // namespace Map
