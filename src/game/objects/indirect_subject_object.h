#pragma once
// A worked-on object whose work another actor takes on (the fire brother
// that thaws ice): the player's order only hands it over when the actor is
// ready; the actor later starts the free repair through
// StartQueuedOperation, which puts the object at the front of the
// operations queue. When the work completes the obstacle goes, the second
// animation shows and the level hears of it. A particle effect named by the
// class plays over the object from its link until the first worker comes.
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"

namespace Map {

// The child-icon list of the family.
inline constexpr char kIndirectChildScript[] = "data/bonus/icons.ini";

class cIndirectSubjectObject : public cSubjectObject {
 public:
  // The worked-on object's record or keys, then the object's own sounds
  // under its subType name.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  // The worked-on object's keys and the child-icon list.
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override { return kIndirectChildScript; }
  // In place of the worked-on object's link: the first animation and the
  // class's effect over the object (mirrored with the object). The family
  // keeps the plain Worker and has no parent or removal names.
  void AfterLoad() override;
  bool IsWorkerOperation() override { return IsActorReady(); }
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool Update(int32_t dt) override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  bool AssignWorker(int32_t workerId) override;
  // The brother's torch is spent on it.
  bool WorkHasTakenEffect() override { return true; }
  int EvaluateOrder(bool byPlayer) override;
  // The order marked it finished when it was handed to the actor: taken
  // back before the work, it takes the order again.
  void OnOrderTakenBack() override { finished = false; }

  virtual void OnFinished() {}
  virtual void StartQueuedOperation(int32_t workerId);
  virtual const char* GetEffectName() { return "MapFire"; }
  virtual bool IsActorReady() { return false; }
  virtual void OnStartedByActor() {}
  virtual void PrepareOperation() { operation.SetAnimationKinds(23, 25, 2); }
  // Null once the actor is ready.
  const char* GetWaitingHint() override { return IsActorReady() ? nullptr : "#REPAIR_THE_WELL"; }

  bool ownDrawMode = false;  // no class of the family draws on its own yet
  cPeriodTimer actorTimer;   // free for the classes of the family
  cPeriodTimer finishTimer;  // kept for the family; nothing starts it
  ObjectSoundSet objectSounds;

 private:
  void Announce(int eventId);
};

}  // namespace Map
