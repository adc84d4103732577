#pragma once
// A worked-on object whose work another actor takes on (the fire brother
// that thaws ice): the player's order only hands it over when the actor is
// ready; the actor later starts the free repair through
// StartQueuedOperation, which puts the object at the front of the
// operations queue. When the work completes the obstacle goes, the second
// animation shows and the level hears of it. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"

namespace Map {

// The operations queue as the family uses it; the queue installs itself.
class IOperationsQueueFront {
 public:
  virtual ~IOperationsQueueFront() = default;
  // Puts the object first unless it is queued already.
  virtual void InsertFront(int32_t objectId) = 0;
};
void SetOperationsQueueFront(IOperationsQueueFront* queue);

class cIndirectSubjectObject : public cSubjectObject {
 public:
  bool Update(int32_t dt) override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  bool AssignWorker(int32_t workerId) override;
  int EvaluateOrder(bool byPlayer) override;

  virtual void OnFinished() {}
  virtual void StartQueuedOperation(int32_t workerId);
  virtual const char* GetEffectName() { return "MapFire"; }
  virtual bool IsActorReady() { return false; }
  virtual void OnStartedByActor() {}
  virtual void PrepareOperation() { operation.SetAnimationKinds(23, 25, 2); }
  // Null once the actor is ready.
  const char* GetWaitingHint() { return IsActorReady() ? nullptr : "#REPAIR_THE_WELL"; }

  cPeriodTimer actorTimer;  // free for the classes of the family

 private:
  void Announce(int eventId);
};

}  // namespace Map
