#pragma once
// The appearing obstacle (type "appear_obstacle"): not there at first (not
// drawn, no obstacle, not clickable). When the object tagged "handlerName"
// completes an action, is harvested or is driven away (events 27, 80, 104;
// an empty name listens to objects without a tag), it shows up 5000 ms
// later with its effect; once no worker is crossing its place it stands
// as an obstacle, and workers clear it (kind 1). Cleared, it fades out over
// 1000 ms and is gone. Workers crossing its place are tracked as the arm
// door tracks them. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_text.h"
#include "game/objects/gates/crossing_tracker.h"
#include "game/objects/subject_object.h"

namespace Map {

class cAppearObstacle : public cSubjectObject, public IPersonGate {
 public:
  enum ShowState : int32_t { kNotShown = 0, kAppearing = 1, kStanding = 2, kFading = 3 };
  static constexpr int32_t kShowDelayMs = 5000;
  static constexpr int32_t kRemoveMs = 1000;

  cAppearObstacle();

  void OnEvent(const GameEvent& event) override;
  // The worked-on object's record or keys, then "handlerName", "effectName"
  // and "soundKey"; the sounds and the effect.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  // The worked-on object's link and worker type, the first animation, and
  // no obstacle.
  void AfterLoad() override;
  void RegisterInModel(GameEventManager& events) override;
  void* FindInterface(NameId interfaceId) override;
  bool IsWorkerOperation() override { return showState == kStanding; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // The work taken back: it takes orders again.
  void OnOrderTakenBack() override { finished = false; }
  int EvaluateOrder(bool byPlayer) override;

  // --- IPersonGate ---
  void AddOutgoingPerson(int32_t personId) override { crossing.AddOutgoing(personId); }
  void AddReturningPerson(int32_t personId) override { crossing.AddReturning(personId); }

  // --- Added operations ---
  virtual const char* GetHandlerName() { return handlerName.c_str(); }
  virtual void SetHandlerName(const char* name) { handlerName.Set(name); }
  virtual bool DeleteObstacle() {
    Delete();
    return true;
  }

  ObjectSoundSet obstacleSounds;
  int32_t showState = kNotShown;
  FixedText<100> handlerName;
  FixedText<100> effectName;
  FixedText<100> soundKey;
  cPeriodTimer showTimer;
  cPeriodTimer removeTimer;
  CrossingTracker crossing;

 private:
  void LoadOwn();
};

}  // namespace Map
