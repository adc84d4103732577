/*
 * Writes the icon list key into a saved object's section and starts the repair dust on the layer
 * above an object, so that it covers it.
 */
#include "game/objects/gates/gates_common.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/map/map_object.h"

namespace Map::gates {

void WriteChildScript(const char* file, const char* section, const char* list) {
  SetIniString(file, section, "childScript", list, false);
}

void SpawnRepairDust(const cObject& object, int32_t durationMs) {
  SpawnMapEffect(kRepairDust, ClampedSum(object.GetLayer(), 1), durationMs,
                 object.GetIntPosition());
}

}  // namespace Map::gates
