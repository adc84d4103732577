#pragma once
// The fire (type "fireforwell"): a burning obstacle with its particle
// effect, put out with water from the level's well or by rain. The player's
// click sends no worker to the fire: once the store covers the put-out's
// cost (kind 2) and the well is repaired, the fire is handed to the well
// (event 202), which later sends the worker who drew the water on through
// QueueExtinguish. While the well is broken, an order points the hint arrow
// at the well and makes it blink. With no well on the map only rain puts a
// fire out. Put out by work, it reports its action (27) and the put-out
// (203); by rain, 203 only for a fire already handed to the well. Either way
// it fades out over T + 500 ms (T the put-out's work time) and is gone.
//
// The level's own fires derive from it and replace the four operations it
// adds (OnExtinguished, QueueExtinguish, GetEffectName, FindWell). Main
// thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

struct IWaterSource;

class cFire : public cSubjectObject {
 public:
  static constexpr int kAnimBurning = 0;
  static constexpr int kAnimBurnt = 1;
  // The fade of a dying fire outlasts the put-out's work time by this much.
  static constexpr int32_t kFadeExtraMs = 500;

  // Rain (event 94) puts it out; a witch's fireball naming its tag (event
  // 188) lights a fire that waits for it.
  void OnEvent(const GameEvent& event) override;
  // "startOnEffect" 1: the fire waits unlit (not drawn, no obstacle, no
  // orders) until a fireball lights it.
  bool LoadFromIni(const char* file, const char* section) override;
  // 3 (blocked) while the well exists and is not repaired.
  int32_t GetOperationState() override;
  // Keeps the effect at the fire, then the worked-on object's animate.
  bool Animate(int32_t dt) override;
  // The put-out's end, then the removal once the fade is over.
  bool Update(int32_t dt) override;
  // Fading while it goes out.
  void Draw(const MapDrawContext& context) override;
  // The burning look, the effect, the sounds; without a well it takes no
  // order. The parent and removal-name links of other objects are not set
  // up for fires.
  void AfterLoad() override;
  void RegisterInModel(GameEventManager& events) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  bool IsWorkerOperation() override { return true; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetWaitingHint() override;
  // The worker with water arrived: the fire starts going out.
  bool AssignWorker(int32_t workerId) override;
  // The fire goes out from the first pour on.
  bool WorkHasTakenEffect() override { return true; }
  int EvaluateOrder(bool byPlayer) override;
  // The water taken back before it is poured: the fire takes orders again.
  void OnOrderTakenBack() override;
  // The put-out waiting for its worker is needed while the fire burns;
  // other work (a burnt house's repair) is needed as any.
  bool IsOrderStillNeeded() override { return operation.kind != kOperationRepair || WantsWater(); }

  // --- Added operations ---
  // Run when the fire has been put out by work.
  virtual void OnExtinguished() {}
  // Plans the put-out for the worker who brings the water (no cost) and
  // queues the fire at the back. False when it cannot be planned now.
  virtual bool QueueExtinguish(int32_t workerId);
  virtual const char* GetEffectName() { return "MapFire"; }
  // The first object of type "well", subType "well", or null.
  virtual cObject* FindWell();

  // Still waiting for the water it asked for; the well skips (and refunds)
  // a request of a fire that no longer does.
  virtual bool WantsWater() const { return !goingOut && !IsDeleted(); }
  // The player's order was handed to the well (event 202 sent) and the fire
  // is not out yet.
  bool AwaitsWater() const { return waterOrdered && !putOutReported && WantsWater(); }
  // T: the put-out's work time.
  int32_t PutOutTime() const { return WorkTime(kOperationRepair); }

  bool goingOut = false;
  // Waiting for the fireball that lights it.
  bool unlit = false;
  cPeriodTimer fadeTimer;  // the burning house's
  cPeriodTimer putOutTimer;
  ObjectSoundSet fireSounds;

 protected:
  // The well of FindWell when it answers as a water source, else null.
  IWaterSource* FindWaterSource();
  // Finished (the children hidden), handed to the source, the yes sign.
  void HandToWell(IWaterSource& source);
  // The effect stops and the fade towards the removal (re)starts.
  void StartGoingOut();
  // Event 203, once.
  void ReportPutOut();
  // Shown, an obstacle as its data says, its effect started.
  void Light();

  // Event 202 was sent; event 203 was sent.
  bool waterOrdered = false;
  bool putOutReported = false;
  // Its data makes it an obstacle once it burns.
  bool obstacleWhenLit = false;

 private:
  // Points the hint arrow at the broken well and makes it blink.
  void MarkBrokenWell(cObject& well);
};

}  // namespace Map
