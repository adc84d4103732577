#pragma once
// Makes bonuses at run time from the sections of data/bonus/bonuses.ini:
// the section's objects (the bonus first, then whatever the section's
// child list adds) are made through the object factory, placed, added to
// the map and linked. A section whose first object is no bonus spawns
// nothing (logged): the data always puts the bonus first, and a stranger
// object there must not be treated as one. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/base/int_pair.h"
#include "game/map/map_object.h"

namespace Map {

class cBonus;

// The section's objects made at `point` (its positions are offsets from
// it). Null for a null or empty section name, without a map or factory, or
// when the section's first object is no bonus (the objects are dropped).
// Otherwise the bonus, moved to `point`; the rest of the list stays in
// `others` for the caller to add after it.
cBonus* MakeBonusObjects(const char* section, IntPair point, ObjectPtr& bonus,
                         std::vector<ObjectPtr>& others);

// Spawns the section's bonus at the point: it never vanishes by itself (its
// life time becomes 0); with a place it takes the place's support offsets
// and fog area. The bonus is added to the map, then the other objects;
// with `link` every one is linked (AfterLoad, in list order) and the bonus
// starts its effect 0. The bonus's id; -1 for a null or empty name; 0 when
// nothing could be made. A place spawning while the level is still being
// linked passes `link` false: the map's linking pass reaches the new
// objects itself.
int32_t SpawnBonus(const char* section, IntPair point, const cObject* place, bool link = true);

}  // namespace Map
