#include "game/objects/indirect_subject_object.h"

#include "game/map/map.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"

namespace Map {

namespace {
IOperationsQueueFront* g_queue = nullptr;
}

void SetOperationsQueueFront(IOperationsQueueFront* queue) {
  g_queue = queue;
}

void cIndirectSubjectObject::Announce(int eventId) {
  GameEvent event(eventId);
  event.objectId = GetId();
  event.tag = GetTag();
  event.type = GetType();
  event.subType = GetSubType();
  const IntPair at = GetIntPosition();
  event.x = at.x;
  event.y = at.y;
  SendGameEvent(event);
}

bool cIndirectSubjectObject::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts&,
                                                      ResourceAmounts&) {
  return CanAffordOperation(kOperationRepair);
}

bool cIndirectSubjectObject::AssignWorker(int32_t workerId) {
  cSubjectObject::AssignWorker(workerId);
  return true;
}

int cIndirectSubjectObject::EvaluateOrder(bool byPlayer) {
  const int result = cSubjectObject::EvaluateOrder(byPlayer);
  if (!byPlayer || result != 2) return result;
  if (!CanAffordOperation(kOperationRepair) || !IsActorReady()) return 2;
  SetFinished(true);
  OnStartedByActor();
  RestartSign(true);
  Announce(kEventFireWorkStarted);
  // The actor queues the work itself, so the player's order never starts it.
  return 2;
}

void cIndirectSubjectObject::StartQueuedOperation(int32_t workerId) {
  operation.keepWorkers = false;
  PrepareOperation();
  const int32_t time = static_cast<int32_t>(
      static_cast<float>(operationTimes.GetTime(kOperationRepair)) / operationTimes.speedFactor);
  operation.Request(workerId, kOperationRepair, time, ResourceAmounts{});
  if (GetId() != -1 && g_queue) g_queue->InsertFront(GetId());
}

bool cIndirectSubjectObject::Update(int32_t dt) {
  if (operation.state == Game::PersonOperation::kStopped) {
    SetCurrentAnimation(1, false);
    SetFlag(kFlagObstacle, false);
    if (cMap* map = GetMap()) map->MarkObstacle(*this, false);
    SetFinished(true);
    Announce(kEventActionCompleted);
    Announce(kEventFirePutOut);
    OnFinished();
  }
  return cSubjectObject::Update(dt);
}

}  // namespace Map
