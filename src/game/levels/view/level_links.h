#pragma once
// The level's workers controller and operations queue with the interfaces
// the model and the tips find them by (game/levels/model/model_links.h,
// view_links.h), made by the level build in place of the plain ones.
// Main thread only.
#include <cstdint>
#include <vector>

#include "game/levels/model/model_links.h"
#include "game/levels/view/view_links.h"
#include "game/levels/workers/operations_queue.h"
#include "game/levels/workers/workers_controller.h"

namespace Game {

class cLinkedWorkersController : public cWorkersController,
                                 public IModelWorkers,
                                 public IViewWorkers {
 public:
  int CountFreePersons(NameId kind, bool inBarnOnly) override {
    return cWorkersController::CountFreePersons(kind, inBarnOnly);
  }
  void RemoveWorker() override { cWorkersController::RemoveWorker(); }
  void SendAllWorkersOut() override { cWorkersController::SendAllWorkersOut(); }
  void SendAllWorkersTo(int32_t objectId) override {
    cWorkersController::SendAllWorkersTo(objectId);
  }
  void LetGoOfOrders(bool workUnderWay) override {
    cWorkersController::LetGoOfOrders(workUnderWay);
  }
  void SetReturnIdleWorkers(bool on) override { returnIdleWorkers = on; }
  // Every Worker still leaving the barn is out at once.
  std::vector<int32_t> FinishBarnExits() override;
  void Update(int32_t dt) override { cWorkersController::Update(dt); }
  // Some free Worker can walk from its home to the object.
  using cWorkersController::IsReachable;
  bool IsReachable(int32_t objectId) override;
};

class cLinkedOperationsQueue : public cOperationsQueue, public IModelOperationsQueue {
 public:
  bool Contains(int32_t objectId) override { return cOperationsQueue::Contains(objectId); }
  void Enqueue(int32_t objectId, bool toFront, bool allowDuplicate) override {
    cOperationsQueue::Enqueue(objectId, toFront, allowDuplicate);
  }
  void Remove(int32_t objectId) override { cOperationsQueue::Remove(objectId); }
  void Clear() override { cOperationsQueue::Clear(); }
  void TakeBackAll() override { cOperationsQueue::TakeBackAll(); }
  void Update(int32_t) override { cOperationsQueue::Update(); }
};

// Installs the makers of both (after the workers' own install).
void InstallLevelLinks();

}  // namespace Game
