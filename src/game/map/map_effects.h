#pragma once
// Map effects: particle-effect objects that other objects spawn on the map
// for a while (dust of repairs, sparkles of pickups). The effect class sits
// above the map layer, so it installs the maker the spawner calls.
#include <cstdint>

#include "engine/core/base/int_pair.h"
#include "game/map/map_object.h"

// Makes an effect object for an effect name, with its particle effect
// created and its id given (the name ID of "eff" and a running number); null
// when it cannot.
using MapEffectMaker = Map::ObjectPtr (*)(const char* effectName);
// Null removes the maker; the old one is returned.
MapEffectMaker SetMapEffectMaker(MapEffectMaker maker);

// Spawns an effect on `layer` at `point`, running for `durationMs` (0 or
// less: until it ends by itself): the effect object is added to the map,
// placed, started, marked as made in play (not saveable) and subscribed to
// events 83 and 85. Null (and nothing added) for a null or empty name,
// without a map or without a maker.
Map::cObject* SpawnMapEffect(const char* effectName, int32_t layer, int32_t durationMs,
                             IntPair point);
