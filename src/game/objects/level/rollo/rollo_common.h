#pragma once
// What the merman's level, the trolls' and the Unfaced's share: the child
// icon lists, the hint keys of one operation kind's cost, and the level
// whose merman is done from the start. Main thread only.
#include <cstdint>

#include "game/objects/subject_object.h"

namespace Map::rollo {

inline constexpr char kBonusIcons[] = "data/bonus/icons.ini";
inline constexpr char kObstacleIcons[] = "data/obstacles/icons.ini";
// On this level the merman is done before Rollo's level starts, and Rollo
// waits only for a way to him.
inline constexpr int32_t kMermanDoneLevel = 29;

// Whether any amount of the kind's cost is above 0.
bool HasCost(const OperationTimes& times, int kind);
// "#OBJECT_HINT_SPEND" when the kind costs anything, else null.
const char* SpendKey(const OperationTimes& times, int kind);
// The current profile's level in its current game mode.
int32_t CurrentLevel();
// The worked-on object's keys and its child-icon list under childScript.
void SaveWithIcons(cSubjectObject& object, const char* file, const char* icons);

}  // namespace Map::rollo
