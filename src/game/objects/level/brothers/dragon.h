#pragma once
// The dragon (type "dragon") sits under the dome. It can be driven off only
// once the dome has broken (event 209) and the water brother's rain has
// woken it (event 206); then it needs one worker at each of its support
// points, all free when the player gives the order. When the last of them
// arrives it counts as a removed obstacle (event 104), and 580 ms later it
// plays its beaten look, leaves "DragonDead" and reports its defeat (event
// 210). Its state only moves forward: the dome repeats 209 on every extra
// hit, and a late one must not send an awake dragon back to wait for a rain
// that never comes again. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cDragon : public cSubjectObject {
 public:
  enum State : int32_t { kUnderDome = 0, kDomeBroken = 1, kAwake = 2, kBeaten = 3 };
  enum Look : int32_t { kIdle = 0, kGesture = 1, kWaking = 2, kBeatenLook = 3 };
  static constexpr int32_t kIdleMs = 15000;
  static constexpr int32_t kWakeDelayMs = 500;
  static constexpr int32_t kBeatenDelayMs = 580;
  static constexpr int32_t kMaxSupports = 3;

  cDragon();

  void OnEvent(const GameEvent& event) override;
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // The worked-on object's link; one worker per support point (one to
  // three), all free when ordered.
  void AfterLoad() override;
  void RegisterInModel(GameEventManager& events) override;
  bool Update(int32_t dt) override;
  bool IsWorkerOperation() override { return true; }
  void CallWorkers() override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  // Every support point reachable from the barn of its workers; false
  // without such a worker or barn.
  bool HasPathForWorkers(bool fromHome, bool freeOnly) override;
  const char* GetWaitingHint() override;
  bool AssignWorker(int32_t workerId) override;
  // Driven off once all its fighters are there.
  bool WorkHasTakenEffect() override { return true; }
  bool OnOperationDone() override;
  int EvaluateOrder(bool byPlayer) override;

  ObjectSoundSet sounds;
  int32_t state = kUnderDome;
  cPeriodTimer timer;

 private:
  void PlayOnceAndHold(int slot);
};

}  // namespace Map
