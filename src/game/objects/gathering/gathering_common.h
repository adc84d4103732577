#pragma once
// What the gathered objects share: their child icons, the hint keys of the
// resources they cost, the time their work takes, and the effect that shows
// goods being collected. Main thread only.
#include <cstdint>

#include "game/objects/subject_object.h"

namespace Map::gathering {

// Every gathered object takes its child icons from the bonuses' list.
inline constexpr char kIconsIni[] = "data/bonus/icons.ini";
// The map effect over an object whose goods are collected.
inline constexpr char kCollectingEffect[] = "ResourceCollecting";
// The goods whose carried look and delivery the roses' workers show.
inline constexpr char kRosesGoods[] = "roses_bush";

// The kind's time as the work takes it: divided by the speed factor,
// truncated to whole ms.
int32_t WorkTime(const OperationTimes& times, int kind);
// Whether any amount of the kind's cost is above 0.
bool HasCost(const OperationTimes& times, int kind);
// "#OBJECT_HINT_GET" first, "#OBJECT_HINT_SPEND" second only when the
// gathering (kind 1) costs anything, no third key.
void GetAndSpendHintKeys(const OperationTimes& times, const char*& gain, const char*& spend,
                         const char*& third);
// The key "childScript" with the bonuses' list, into the object's section.
void WriteChildScript(const char* file, const char* section);
// The collecting effect one layer above the object at its truncated
// position, for `durationMs` (0 or less: until it ends by itself).
void SpawnCollecting(const cObject& object, int32_t durationMs);

}  // namespace Map::gathering
