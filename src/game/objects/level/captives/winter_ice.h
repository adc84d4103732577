#pragma once
// The winter ice (type "WinterIce"): a captive frozen in a block of ice.
// Two blows of the axe (kind 2 each; the ice cracks 580 ms after the first
// blow and breaks 580 ms after the second) leave it broken; then the
// workers bring a heart together (kind 1, "giveheart"; event 99 once the
// operation has started): 1400 ms after they arrive the heart flies from
// the approach point into the ice along one curve for 2000 ms, the captive
// shows up ("IceGirlAppear") and 1900 ms later the spell breaks: sunshine,
// the fog area lifts, event 45. Each cracking, breaking and freeing look
// plays once before the next state, whose order is then taken. While it
// waits for work the ice glints every two to three seconds, each pause a
// draw from the logged stream. Effects: 0 "IceSparkles", 1 the flying
// "HeartInBag". Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"

namespace Map {

class cWinterIce : public cSubjectObject {
 public:
  // Also the animation slot each state shows.
  enum IceState : int32_t {
    kIntact = 0,
    kFirstBlow = 1,
    kCracked = 2,
    kSecondBlow = 3,
    kBroken = 4,
    kSpellBreaking = 5,
    kFree = 6,
  };
  static constexpr int32_t kBlowDelayMs = 580;
  static constexpr int32_t kHeartDelayMs = 1400;
  static constexpr int32_t kHeartFlightMs = 2000;
  static constexpr int32_t kGirlAppearMs = 1900;
  static constexpr int32_t kHeartArc = 50;

  // The worked-on object's record or keys, then its two effects.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // The first shimmer pause (logged), the sparkles, then the worked-on
  // object's link.
  void AfterLoad() override;
  bool IsWorkerOperation() override;
  bool TakesWorkersTogether() override { return iceState == kBroken; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  // The heart's bearers carry it.
  void CallWorkers() override;
  int EvaluateOrder(bool byPlayer) override;
  bool AssignWorker(int32_t workerId) override;
  // The ice is broken as the worker arrives.
  bool WorkHasTakenEffect() override { return true; }
  // The shimmer and the end of each transition's look.
  bool Animate(int32_t dt) override;
  // The blows' delays and the heart's flight.
  bool Update(int32_t dt) override;

  // The kind of the work the ice waits for: 1 the heart, else 2 a blow.
  int WantedKind() const { return iceState == kBroken ? kOperationGetResource : kOperationRepair; }
  // A blow lands, or the spell breaks.
  void Break();

  int32_t heartPhase = 0;
  int32_t iceState = kIntact;
  cPeriodTimer shimmerTimer;
  bool shimmerOn = false;
  cPeriodTimer phaseTimer;

 private:
  void MakeEffects();
  // The state and its look; the shimmer waits 2 to 3 s.
  void EnterState(int32_t next);
  void StartShimmerPause();
  // The heart's path from the approach point into the ice.
  void LaunchHeart();
};

}  // namespace Map
