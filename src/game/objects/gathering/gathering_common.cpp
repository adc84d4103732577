/*
 * Small stateless helpers that turn an object's operation times, costs and position into the
 * values its orders, hints and effects need.
 */
#include "game/objects/gathering/gathering_common.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"

namespace Map::gathering {

int32_t WorkTime(const OperationTimes& times, int kind) {
  // The time is divided as a float before truncation: 1000 ms at a speed factor of 1.5 gives 666
  // ms.
  return TruncToInt(static_cast<float>(times.GetTime(kind)) / times.speedFactor);
}

bool HasCost(const OperationTimes& times, int kind) {
  return times.GetCost(kind).CountPositive() > 0;
}

void GetAndSpendHintKeys(const OperationTimes& times, const char*& gain, const char*& spend,
                         const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = HasCost(times, kOperationGetResource) ? "#OBJECT_HINT_SPEND" : nullptr;
  third = nullptr;
}

void WriteChildScript(const char* file, const char* section) {
  SetIniString(file, section, "childScript", kIconsIni, false);
}

void SpawnCollecting(const cObject& object, int32_t durationMs) {
  // The clamped sum keeps the layer from wrapping when it is already the highest int.
  SpawnMapEffect(kCollectingEffect, ClampedSum(object.GetLayer(), 1), durationMs,
                 object.GetIntPosition());
}

}  // namespace Map::gathering
