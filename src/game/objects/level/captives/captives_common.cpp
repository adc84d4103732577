/*
 * Gives the captives a timed linear fade, a random idle length, an effect placed over an object
 * and a cost check. Fade::Run sets the slope, Advance must then be called each step, and Alpha
 * reads the result for drawing.
 */
#include "game/objects/level/captives/captives_common.h"

#include <algorithm>

#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/map/map_object.h"
#include "game/objects/subject_object.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"

namespace Map::captives {

void Fade::Run(int32_t ms, float from, float to) {
  start = value = from;
  end = to;
  if (ms < 1) {
    value = to;
    rate = 0.0f;
    timer.Stop();
    return;
  }
  // From 255 to 0 over 2000 ms the rate is -0.1275 per ms, so after 400 ms the value is 204.
  rate = (to - from) / static_cast<float>(ms);
  timer.StartPeriod(ms);
}

bool Fade::Advance(int32_t dt) {
  if (!IsRunning()) return false;
  value += static_cast<float>(dt) * rate;
  if (!timer.Update(dt)) return false;
  // A long last step can overshoot, so the value is set to the exact end.
  value = end;
  return true;
}

int32_t Fade::Alpha() const {
  return std::clamp(TruncToInt(value), 0, 255);
}

int32_t IdleRepeats() {
  return Random::getPeriod(0, 3) + 1;
}

void SpawnOver(const cObject& object, const char* effect, int32_t layer) {
  const IntPair at{RoundToInt(object.GetX()), RoundToInt(object.GetY())};
  SpawnMapEffect(effect, layer == -1 ? ClampedSum(object.GetLayer(), 1) : layer, -1, at);
}

bool OperationCost(const cSubjectObject& object, int kind, ResourceAmounts& out) {
  const ResourceStore* store = GetResourceStore();
  if (!store) return false;
  const ResourceAmounts cost = object.operationTimes.GetCost(kind);
  // For a cost of 5 with 3 in store, the hint shown gives 5, otherwise 2; the result is false
  // either way.
  out = object.hintShown ? cost : ResourceAmountsDiff(cost, store->amounts);
  return ResourceAmountsCover(store->amounts, cost);
}

void cRepairSubject::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "childScript", kObstacleIcons, false);
}

bool cRepairSubject::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                              ResourceAmounts&) {
  return OperationCost(*this, kOperationRepair, cost);
}

void cRepairSubject::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  spend = "#OBJECT_HINT_SPEND";
}

}  // namespace Map::captives
