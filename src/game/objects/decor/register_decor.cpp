/*
 * Ties the text name of each decor class to a function that builds an object of it, so the object
 * factory can create them by name. Nothing is constructed here, only function pointers are handed
 * over.
 */
#include "game/objects/decor/register_decor.h"

#include "game/map/load/object_types.h"
#include "game/objects/decor/backdrop.h"
#include "game/objects/decor/creatures.h"
#include "game/objects/decor/light.h"
#include "game/objects/decor/trees.h"
#include "game/objects/decor/weather.h"

namespace Map {

void RegisterDecorClasses() {
  RegisterObjectClass("Map::cGopher", &MakeObjectOfClass<cGopher>);
  RegisterObjectClass("Map::cBats", &MakeObjectOfClass<cBats>);
  RegisterObjectClass("Map::cBack", &MakeObjectOfClass<cBack>);
  RegisterObjectClass("Map::cColdEffect", &MakeObjectOfClass<cColdEffect>);
  RegisterObjectClass("Map::cTree", &MakeObjectOfClass<cTree>);
  RegisterObjectClass("Map::cReflection", &MakeObjectOfClass<cReflection>);
  RegisterObjectClass("Map::cMagicTree", &MakeObjectOfClass<cMagicTree>);
  // These classes live in Fx, so both the name and the template argument carry that namespace.
  RegisterObjectClass("Fx::cRain", &MakeObjectOfClass<Fx::cRain>);
  RegisterObjectClass("Fx::cSnow", &MakeObjectOfClass<Fx::cSnow>);
  RegisterObjectClass("Fx::cCaustic", &MakeObjectOfClass<Fx::cCaustic>);
  RegisterObjectClass("Fx::cFlies", &MakeObjectOfClass<Fx::cFlies>);
}

}  // namespace Map
