/*
 * Holds the small helpers for costs, the current level and saving that this group of objects
 * calls.
 */
#include "game/objects/level/rollo/rollo_common.h"

#include "engine/core/files/ini_cache.h"
#include "game/rules/progress/player_list.h"

namespace Map::rollo {

bool HasCost(const OperationTimes& times, int kind) {
  const ResourceAmounts cost = times.GetCost(kind);
  for (int32_t amount : cost.values)
    if (amount != 0) return true;
  return false;
}

const char* SpendKey(const OperationTimes& times, int kind) {
  return HasCost(times, kind) ? "#OBJECT_HINT_SPEND" : nullptr;
}

int32_t CurrentLevel() {
  return GetPlayerProfile().Current().level;
}

void SaveWithIcons(cSubjectObject& object, const char* file, const char* icons) {
  if (!file || !*file || !*object.GetTagName()) return;
  // The qualified name bypasses virtual dispatch: the objects' own SaveToIni overrides call this
  // function, so a plain call would come back here without end.
  object.cSubjectObject::SaveToIni(file);
  SetIniString(file, object.GetTagName(), "childScript", icons, false);
}

}  // namespace Map::rollo
