#pragma once
// What the captives (the summer cage, the winter ice, the autumn chains)
// share: the fade of a side that falls away, the idle pauses drawn from the
// logged stream, the childScript all three write, and the work of those
// that take only kind 2. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/resource_values.h"

namespace Map {

namespace captives {

inline constexpr char kObstacleIcons[] = "data/obstacles/icons.ini";
// The layer of the sunshine that breaks through over a freed captive.
inline constexpr int32_t kSunShineLayer = 52;
inline constexpr int32_t kFogRevealMs = 2000;
inline constexpr int32_t kFogRevealDelayMs = 50;

// A value running from a start to an end at a rate per ms while its timer
// runs; when the timer ends the value is the end.
struct Fade {
  cPeriodTimer timer;
  float value = 0.0f;
  float start = 0.0f;
  float end = 0.0f;
  float rate = 0.0f;

  Fade() { timer.Stop(); }
  // From `from` to `to` over `ms` (a period below 1 ends at once at `to`).
  void Run(int32_t ms, float from, float to);
  // One step; true in the step the fade ended.
  bool Advance(int32_t dt);
  bool IsRunning() const { return !timer.IsFinished(); }
  // The value as an alpha, within 0..255.
  int32_t Alpha() const;
};

// n + 1 for n the nearest integer to 3 v / 32767 of one logged draw: one to
// four idle periods.
int32_t IdleRepeats();

// The map effect on the object's layer plus one (or on `layer` when it is
// not -1) at its position rounded to whole pixels, running until it ends by
// itself.
void SpawnOver(const cObject& object, const char* effect, int32_t layer = -1);

// The cost of the kind as the object's hint shows it: the whole cost while
// its signs are shown, else the part the store still lacks. True when the
// store covers it; false without a store (`out` then untouched).
bool OperationCost(const cSubjectObject& object, int kind, ResourceAmounts& out);

// A worked-on object whose one work is kind 2 (the autumn rock and chains,
// the summer cage): the obstacle icons, the cost as OperationCost gives
// it, and only the spend line in its hint.
class cRepairSubject : public cSubjectObject {
 public:
  // Nothing without a file or a tag; else the worked-on object's keys and
  // the childScript.
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override { return kObstacleIcons; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
};

}  // namespace captives
}  // namespace Map

namespace Map::captives {

// Animation slots of the people and captives of this folder.
inline constexpr int kStay = 1;
inline constexpr int kWalk = 2;
inline constexpr int kWalkWithBag = 3;
inline constexpr int kAxe = 9;

}  // namespace Map::captives
