#pragma once
// The well (type "well"): broken at first, workers repair it (kind 2); then
// it is the level's water source. Fires file requests, and the well serves
// them strictly one at a time, oldest first: it pays the fire's put-out cost,
// has a worker draw water (kind 1, the worker kept at the well), and hands
// that worker on to the fire. Requests are held by fire id: a fire gone or
// put out by rain meanwhile is skipped, and water already paid for it is
// refunded. A request waits while the store cannot pay it. The repaired
// well takes no orders and works with plain Workers. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/fire/water_source.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"
#include "game/rules/small_array.h"

namespace Map {

class cFire;

class cWell : public cSubjectObject, public IWaterSource {
 public:
  enum State : int32_t { kBroken = 0, kRepaired = 1 };
  static constexpr int kAnimRepaired = 1;
  // The planned time of a water drawing.
  static constexpr int32_t kDrawPlannedMs = 1000;

  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  bool Update(int32_t dt) override;
  // The sounds, the worked-on object's link and worker type, the first
  // animation.
  void AfterLoad() override;
  void* FindInterface(NameId interfaceId) override;
  bool IsWorkerOperation() override { return state == kBroken; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // A drawing hands its water on; a repair has done nothing until its
  // timer ends, so a repair taken back is paid back and stops.
  bool WorkHasTakenEffect() override { return state == kRepaired; }
  // The repair stops: its timer and its sound.
  void OnOrderTakenBack() override;
  int EvaluateOrder(bool byPlayer) override;
  // A drawing is needed while its fire still waits for the water.
  bool IsOrderStillNeeded() override;

  // --- IWaterSource ---
  void QueueWaterRequest(int32_t fireId) override { waitingRequests.PushBack(fireId); }
  bool IsRepaired() const override { return state == kRepaired; }

  int32_t state = kBroken;
  cPeriodTimer repairTimer;
  bool busy = false;
  SmallArray<int32_t, 30> waitingRequests;     // fire ids, oldest first
  SmallArray<int32_t, 30> requestsInProgress;  // fire ids being served
  SmallArray<int32_t, 30> arrivedWorkers;      // worker ids, oldest first
  ObjectSoundSet wellSounds;

 private:
  void FinishRepair();
  // The drawn water goes with its worker to the fire at the head.
  void HandOver();
  // The oldest request's drawing starts when the store can pay it.
  void StartDrawing();
};

// The fire of that id while it is on the map, else null.
cFire* FindFire(int32_t id);

}  // namespace Map
