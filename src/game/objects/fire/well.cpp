#include "game/objects/fire/well.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/fire/fire.h"
#include "game/objects/fire/fire_common.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/game_log.h"
#include "game/rules/resource_store.h"

namespace Map {

using fire::kIconsIni;

namespace {

constexpr char kWellSoundKey[] = "Well";
constexpr char kWellRepairDust[] = "RepairDust_small";
constexpr int kWellSoundRepair = 0;
constexpr int kSoundDrawing = 1;
constexpr NameId kWorker = NameIdOf("Worker");
// The worker's looks: walking, repairing; walking, fetching the bucket,
// running with it.
constexpr int kWalk = 2;
constexpr int kRepairing = 6;
constexpr int kGetBucket = 24;
constexpr int kRunBucket = 23;

}  // namespace

cFire* FindFire(int32_t id) {
  const cMap* map = GetMap();
  auto* fire = map ? dynamic_cast<cFire*>(map->FindById(id)) : nullptr;
  return fire && !fire->IsDeleted() ? fire : nullptr;
}

void* cWell::FindInterface(NameId interfaceId) {
  if (interfaceId == IWaterSource::kInterface) return static_cast<IWaterSource*>(this);
  return cSubjectObject::FindInterface(interfaceId);
}

void cWell::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "childScript", kIconsIni, false);
}

const char* cWell::GetChildScriptFile() {
  return kIconsIni;
}

void cWell::AfterLoad() {
  wellSounds.Load(kObstacleSoundsFile, kWellSoundKey);
  cSubjectObject::AfterLoad();
  SetCurrentAnimation(0, false);
}

bool cWell::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  return state == kBroken && GetOperationCost(kOperationRepair, cost, false);
}

void cWell::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

int cWell::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (!byPlayer || answer != 2 || IsRepaired()) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.deliverAll = true;
  operation.SetAnimationKinds(kWalk, kRepairing, kWalk);
  StartOperation(kOperationRepair);
  return 0;
}

bool cWell::IsOrderStillNeeded() {
  if (!IsRepaired() || requestsInProgress.Empty()) return true;
  const cFire* fire = FindFire(requestsInProgress.At(0));
  return fire && fire->WantsWater();
}

bool cWell::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return true;
  const int32_t x = GetIntPosition().x;
  if (state == kBroken) {
    // Every arrival starts the repair anew: it ends t after the last one.
    const int32_t time = WorkTime(kOperationRepair);
    SpawnMapEffect(kWellRepairDust, ClampedSum(GetLayer(), 1), time, GetIntPosition());
    repairTimer.StartPeriod(time);
    wellSounds.Play(kWellSoundRepair, x, time, 1.0f);
  } else {
    arrivedWorkers.PushBack(workerId);
    wellSounds.Play(kSoundDrawing, x, 0, 1.0f);
  }
  return true;
}

void cWell::OnOrderTakenBack() {
  if (state != kBroken) return;
  repairTimer.Stop();
  wellSounds.ResetSlot(kWellSoundRepair);
}

void cWell::FinishRepair() {
  // The well's own action: its tag, not its id.
  SendCountedEvent(kEventActionCompleted);
  state = kRepaired;
  SetCurrentAnimation(kAnimRepaired, false);
  SetFlag(kFlagClickable, false);
  workerType = kWorker;
}

void cWell::HandOver() {
  operation.ReleaseWorkers(0, 0);
  operation.state = Game::PersonOperation::kIdle;
  const int32_t fireId = requestsInProgress.At(0);
  const int32_t workerId = arrivedWorkers.Empty() ? -1 : arrivedWorkers.At(0);
  requestsInProgress.RemoveAt(0);
  arrivedWorkers.RemoveAt(0);
  cFire* fire = FindFire(fireId);
  const bool handed =
      fire && fire->WantsWater() && workerId != -1 && fire->QueueExtinguish(workerId);
  // The fire's put-out holds the water's cost from now on; rain was
  // faster, or the fire is gone: it comes back.
  if (handed) {
    fire->TakeOverPayment(operation.cost);
  } else if (ResourceStore* store = GetResourceStore()) {
    store->AddAll(operation.cost, 0, 0);
  }
  GameLog("[WELL] Operation complete %s;", GetTagName());
  busy = false;
}

void cWell::StartDrawing() {
  // Requests of fires that no longer burn go unserved and unpaid.
  while (!waitingRequests.Empty()) {
    const cFire* fire = FindFire(waitingRequests.At(0));
    if (fire && fire->WantsWater()) break;
    waitingRequests.RemoveAt(0);
  }
  if (waitingRequests.Empty() || operation.state != Game::PersonOperation::kIdle) return;
  const int32_t fireId = waitingRequests.At(0);
  const ResourceAmounts cost = FindFire(fireId)->operationTimes.GetCost(kOperationRepair);
  // Two fires ordered together were each checked against the same store:
  // the later waits until the store can pay its water.
  if (const ResourceStore* store = GetResourceStore();
      store && !ResourceAmountsCover(store->amounts, cost))
    return;
  waitingRequests.RemoveAt(0);
  operation.deliverAll = false;
  operation.keepWorkers = true;
  operation.SetAnimationKinds(kWalk, kGetBucket, kRunBucket);
  operation.Request(-1, kOperationGetResource, kDrawPlannedMs, cost);
  if (IOperationsQueueFront* queue = GetOperationsQueueFront(); queue && GetId() != -1)
    queue->InsertBack(GetId(), true);
  requestsInProgress.PushBack(fireId);
  busy = true;
}

bool cWell::Update(int32_t dt) {
  wellSounds.Update(dt);
  if (repairTimer.Update(dt)) FinishRepair();
  if (operation.state == Game::PersonOperation::kKept) {
    GameLog("[WELL] Operation complete before if %s;", GetTagName());
    GameLog("[WELL] Queue size is %d;", requestsInProgress.Count());
    if (IsRepaired() && !requestsInProgress.Empty()) HandOver();
  }
  // A drawing taken back (its worker lost his way, the water refunded)
  // serves its fire again, first; one whose fire is out meanwhile goes.
  if (busy && operation.state == Game::PersonOperation::kIdle && !requestsInProgress.Empty()) {
    waitingRequests.PushFront(requestsInProgress.At(0));
    requestsInProgress.RemoveAt(0);
    arrivedWorkers.Clear();
    busy = false;
  }
  if (!busy) StartDrawing();
  return cSubjectObject::Update(dt);
}

}  // namespace Map
