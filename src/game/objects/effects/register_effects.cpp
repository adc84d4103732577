/*
 * Binds each effect class name to the function that makes its objects, then sets the maker for
 * spawned effects and restarts their ids; the names must match those in the object type table
 * exactly.
 */
#include "game/objects/effects/register_effects.h"

#include "game/map/load/object_types.h"
#include "game/map/map_effects.h"
#include "game/objects/effects/flying_message.h"
#include "game/objects/effects/map_effect.h"
#include "game/objects/effects/path_helper.h"

namespace Map {

void RegisterEffectClasses() {
  RegisterObjectClass("Map::cEffect", &MakeObjectOfClass<cEffect>);
  RegisterObjectClass("Map::cEvilSmoke", &MakeObjectOfClass<cEvilSmoke>);
  RegisterObjectClass("Fx::cFlyingMessage", &MakeObjectOfClass<Fx::cFlyingMessage>);
  RegisterObjectClass("Map::cPathHelper", &MakeObjectOfClass<cPathHelper>);
  SetMapEffectMaker(&MakeSpawnedMapEffect);
  cEffect::ResetSpawnedIds();
}

}  // namespace Map
