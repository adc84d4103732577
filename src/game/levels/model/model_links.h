#pragma once
// What the game model, the bonus controller and the all-tasks controller ask
// of the level's other controllers and of a few families of map objects,
// beyond the build's own interfaces (level_controllers.h). The workers
// controller, the operations queue and the level task container implement
// the controller interfaces next to the build's, and the model finds them by
// asking the build's controllers for them; map objects answer the object
// interfaces through cObject::As<I>() (map_interfaces.h, where the bonus's
// IModelBonus stands). A controller or object without the interface is
// treated as absent: every step skips it. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/base/name_id.h"
#include "game/map/map_interfaces.h"

namespace Game {

// The workers controller, as the end of a level and the bonuses drive it.
class IModelWorkers {
 public:
  virtual ~IModelWorkers() = default;
  // 0 while every worker is out for the end of the level; otherwise the free
  // persons of the kind (0: the plain Worker), with inBarnOnly only the
  // Workers free inside their home.
  virtual int CountFreePersons(NameId kind, bool inBarnOnly) = 0;
  // Takes the first free Worker inside its home off the map and the store.
  virtual void RemoveWorker() = 0;
  // The Workers inside the barn come out; the others stand idle.
  virtual void SendAllWorkersOut() = 0;
  // Every person walks to the object.
  virtual void SendAllWorkersTo(int32_t objectId) = 0;
  // Each worker walking to an order lets it go (event 71), and with
  // `workUnderWay` each worker at work too: whatever holds him takes its
  // order back as a take-back does, refunded unless it has taken effect.
  virtual void LetGoOfOrders(bool workUnderWay) = 0;
  // While set, free workers standing outside walk home (set at creation).
  virtual void SetReturnIdleWorkers(bool on) = 0;
  // Ends the barn exit of every Worker still leaving the barn at once (its
  // exit timer finished, marked as out); returns their ids in list order.
  // The caller announces each with event 67.
  virtual std::vector<int32_t> FinishBarnExits() = 0;
  // One logic step.
  virtual void Update(int32_t dt) = 0;
};

// The operations queue: the objects that took an order and wait for workers.
class IModelOperationsQueue {
 public:
  virtual ~IModelOperationsQueue() = default;
  virtual bool Contains(int32_t objectId) = 0;
  // Nothing for -1, nor for a queued id unless duplicates are allowed; a
  // worked-on object that needs more than one worker, or any object with
  // toFront, goes to the front, the others to the back.
  virtual void Enqueue(int32_t objectId, bool toFront, bool allowDuplicate) = 0;
  // Takes the object's order back (its operation cancelled) and the entry out.
  virtual void Remove(int32_t objectId) = 0;
  // Empties the queue at once without cancelling any operation.
  virtual void Clear() = 0;
  // Takes every waiting order back as the player's take-back does
  // (refunded, the object orderable again) and empties the queue.
  virtual void TakeBackAll() = 0;
  virtual void Update(int32_t dt) = 0;
};

// The level task container's step: updates the unfinished tasks and sends
// event 6 once when all are finished.
class IModelLevelTasks {
 public:
  virtual ~IModelLevelTasks() = default;
  virtual void Update(int32_t dt) = 0;
};

// The build's controllers, when they implement the interfaces; else null.
IModelWorkers* GetModelWorkers();
IModelOperationsQueue* GetModelOperationsQueue();
IModelLevelTasks* GetModelLevelTasks();

}  // namespace Game
