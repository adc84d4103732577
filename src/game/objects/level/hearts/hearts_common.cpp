/*
 * Gives the heart holders their common curve arithmetic, carried look, hint keys, saving and cost
 * check.
 */
#include "game/objects/level/hearts/hearts_common.h"

#include "engine/core/files/ini_cache.h"
#include "game/objects/gathering/gathering_common.h"

namespace Map::hearts {

// The weights u*u, 2tu and t*t add up to 1: at t = 0.5 they are 0.25, 0.5 and 0.25, so the path
// bends towards `control` without reaching it.
FPoint CurvePoint(FPoint from, FPoint control, FPoint to, float t) {
  const float u = 1.0f - t;
  return {u * u * from.x + 2.0f * t * u * control.x + t * t * to.x,
          u * u * from.y + 2.0f * t * u * control.y + t * t * to.y};
}

void GiveHeart(cSubjectObject& holder) {
  holder.operation.SetWorkersCarryEffect(static_cast<int>(GetNameId(kHeartGoods)));
}

void GetAndSpendHintKeys(const OperationTimes& times, int kind, const char*& gain,
                         const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = gathering::HasCost(times, kind) ? "#OBJECT_HINT_SPEND" : nullptr;
  third = nullptr;
}

void cHeartHolder::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  gathering::WriteChildScript(file, GetTagName());
}

const char* cHeartHolder::GetChildScriptFile() {
  return gathering::kIconsIni;
}

bool cHeartHolder::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                            ResourceAmounts&) {
  // The virtual CostKind picks the operation, so a holder whose kind changes with its stage needs
  // no override here.
  return GetOperationCost(CostKind(), cost, false);
}

}  // namespace Map::hearts
