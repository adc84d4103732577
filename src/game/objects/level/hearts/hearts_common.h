#pragma once
// What the heart holders share: the icons and hints of a heart taken by a
// worker, the carried heart, the curve a moving heart or spark follows, and
// the base of the holders that are not covered in ice. Main thread only.
#include <algorithm>
#include <cstdint>

#include "engine/render/draw/draw_calls.h"
#include "game/objects/subject_object.h"

namespace Map::hearts {

// The goods a worker carries a heart home as (its look and its delivery).
inline constexpr char kHeartGoods[] = "heart";
// The glow over a heart that can be taken.
inline constexpr char kHeartEffect[] = "Heart";

// The quadratic curve from `from` through the pull of `control` to `to` at
// t (0..1).
FPoint CurvePoint(FPoint from, FPoint control, FPoint to, float t);
// The workers of the operation carry the heart home.
void GiveHeart(cSubjectObject& holder);
// "#OBJECT_HINT_GET" first, "#OBJECT_HINT_SPEND" only when the kind costs
// anything.
void GetAndSpendHintKeys(const OperationTimes& times, int kind, const char*& gain,
                         const char*& spend, const char*& third);

// A heart holder: a worked-on object of type "heart" with the bonuses'
// child icons, whose hint and cost are those of one operation kind.
class cHeartHolder : public cSubjectObject {
 public:
  // The worked-on object's keys and the child icons.
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // What the kind still lacks in the store; true when the store covers it.
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;

 protected:
  // The operation kind whose cost and hint the holder shows.
  virtual int CostKind() const { return kOperationGetResource; }
};

// A timer's progress kept within 0 .. 1.
inline float Progress(const cPeriodTimer& timer) {
  return std::clamp(timer.GetProgress(), 0.0f, 1.0f);
}

}  // namespace Map::hearts
