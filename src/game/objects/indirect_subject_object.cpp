/*
 * Splits the work on an object into two steps. A player's order is checked for the price and a
 * ready actor, then marks the object finished and notifies the level, but starts no operation. A
 * later call to StartQueuedOperation makes the request and puts the object in the operations
 * queue; an accepted worker stops the effect, and Update closes the work once the operation has
 * stopped.
 */
#include "game/objects/indirect_subject_object.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_math.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"

namespace Map {

void cIndirectSubjectObject::Announce(int eventId) {
  SendObjectEvent(GameEvent(eventId));
}

bool cIndirectSubjectObject::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  objectSounds.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

bool cIndirectSubjectObject::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  objectSounds.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

void cIndirectSubjectObject::SaveToIni(const char* file) {
  if (!file || !*file) return;
  cSubjectObject::SaveToIni(file);
  if (*GetTagName()) SetIniString(file, GetTagName(), "childScript", kIndirectChildScript, false);
}

void cIndirectSubjectObject::AfterLoad() {
  SetCurrentAnimation(0, false);
  // The effect has to exist before it can be placed and mirrored, so these lines keep their order.
  effects[0].reset(new FxManager::cSimplePyro(GetEffectName()));
  PlaceEffect(0);
  if (IsFlipX()) effects[0]->MirrorX();
}

void cIndirectSubjectObject::GetHintKeys(const char*& gain, const char*& spend,
                                         const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

bool cIndirectSubjectObject::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                                      ResourceAmounts&) {
  return GetOperationCost(kOperationRepair, cost, true);
}

bool cIndirectSubjectObject::AssignWorker(int32_t workerId) {
  // The effect marks the object as waiting for its workers.
  if (cSubjectObject::AssignWorker(workerId)) StopEffect(0);
  return true;
}

int cIndirectSubjectObject::EvaluateOrder(bool byPlayer) {
  const int result = cSubjectObject::EvaluateOrder(byPlayer);
  if (!byPlayer || result != 2) return result;
  // Without its actor ready (or the price in the store) the player's order
  // is refused with the sign where it was clicked; the waiting hint says
  // why.
  if (!CanAffordOperation(kOperationRepair) || !IsActorReady()) return 1;
  // Marked finished already at the hand-over; OnOrderTakenBack clears the mark if the order is
  // withdrawn before the work.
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
  // The base time is divided by the speed factor and cut to a whole number: 1000 with a factor of
  // 3 gives 333. The empty amounts make the request carry no price.
  const int32_t time = TruncToInt(static_cast<float>(operationTimes.GetTime(kOperationRepair)) /
                                  operationTimes.speedFactor);
  operation.Request(workerId, kOperationRepair, time, ResourceAmounts{});
  // The request above is made even when there is no queue or the object's id is -1; only the queue
  // entry is skipped.
  if (IOperationsQueueFront* queue = GetOperationsQueueFront(); queue && GetId() != -1)
    queue->InsertFront(GetId());
}

bool cIndirectSubjectObject::Update(int32_t dt) {
  objectSounds.Update(dt);
  // Completion is handled before the base update, so the obstacle is cleared and both events are
  // sent by the time OnFinished and then the base run.
  if (operation.state == Game::PersonOperation::kStopped) {
    SetCurrentAnimation(1, false);
    SetObstacle(false);
    SetFinished(true);
    Announce(kEventActionCompleted);
    Announce(kEventFirePutOut);
    OnFinished();
  }
  return cSubjectObject::Update(dt);
}

}  // namespace Map
