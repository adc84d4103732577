/*
 * Runs three brothers who cast a spell and one who lends out torch-bearers. A caster's order goes
 * through EvaluateOrder, the worker's arrival in AssignWorker starts the cast, and timers advanced
 * in Update then spawn the effects and send the event. The fire brother works from a queue: object
 * ids wait in pendingJobs, move to servedJobs once a worker has been requested, and leave in
 * HandOver. His busy flag covers the time between request and hand-over, so one job is served at a
 * time.
 */
#include "game/objects/level/brothers/event_npcs.h"

#include <algorithm>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/indirect_subject_object.h"
#include "game/objects/level/brothers/brothers_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"

namespace Map {

using brothers::kMove;

namespace {

// The workers' looks: walking there, standing by the brother, walking on.
constexpr int kStay = 1;
constexpr int kRunTorch = 26;
constexpr int32_t kCastEffectMs = 1000;
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
// The water brother's rain falls from the top middle of the screen, over
// every map object.
constexpr IntPair kRainPoint{512, 0};
constexpr int32_t kRainLayer = 100;
constexpr char kShowDialogKey[] = "showDialog";

// Each pause is drawn anew, so brothers on the same map do not move in step.
int32_t IdlePause() {
  return Random::getPeriod(kBrotherIdleMinMs, kBrotherIdleMaxMs);
}

void SaveChildScript(cObject& object, const char* file) {
  // The tag name is the ini section, so an object without one has nowhere to write the key.
  if (*object.GetTagName())
    SetIniString(file, object.GetTagName(), "childScript", kBrotherChildScript, false);
}

}  // namespace

// ---------------------------------------------------------------------------
// The casters

bool cEventNPC::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  sounds.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

bool cEventNPC::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  sounds.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

void cEventNPC::SaveToIni(const char* file) {
  if (!file || !*file) return;
  cSubjectObject::SaveToIni(file);
  SaveChildScript(*this, file);
}

void cEventNPC::AfterLoad() {
  cSubjectObject::AfterLoad();
  SetCurrentAnimation(kAnimIdle, false);
  idleTimer.StartPeriod(IdlePause());
}

void cEventNPC::PlayOnceAndHold(int slot) {
  Core::cAnimation& look = GetAnimation(slot);
  look.SetFlag(Core::cAnimation::isLoop, false);
  look.SetFlag(Core::cAnimation::StickOnEnd, true);
  SetCurrentAnimation(slot, false);
}

bool cEventNPC::Update(int32_t dt) {
  sounds.Update(dt);
  // The two timers hand over to each other: the end of the pause starts the variant and its
  // length, and the end of that length starts a new pause.
  if (idleTimer.Update(dt)) {
    SetCurrentAnimation(kAnimIdleVariant, false);
    specialTimer.StartPeriod(GetAnimation(kAnimIdleVariant).GetPeriod());
  }
  // AssignWorker starts this same timer with the work time, so its end brings back the idle look
  // after a cast as well as after a variant.
  if (specialTimer.Update(dt)) {
    SetCurrentAnimation(kAnimIdle, false);
    idleTimer.StartPeriod(IdlePause());
  }
  return cSubjectObject::Update(dt);
}

bool cEventNPC::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  return GetOperationCost(kOperationRepair, cost, false);
}

void cEventNPC::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

int cEventNPC::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  // Anything but 2 from the base is final, and a query stops here too. Only a player's click
  // starts the work, giving 0 on success and 1 when the cost or the start fails.
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  // The operation is set up before StartOperation, which sends the worker off with these settings.
  operation.deliverAll = false;
  operation.SetAnimationKinds(kMove, kStay, kMove);
  return StartOperation(kOperationRepair) ? 0 : 1;
}

bool cEventNPC::AssignWorker(int32_t workerId) {
  // When the base does not count the arrival, no cast starts, yet the caller still gets true.
  if (!cSubjectObject::AssignWorker(workerId)) return true;
  sounds.Play(0, GetIntPosition().x, 0, 1.0f);
  StartCast();
  specialTimer.StartPeriod(WorkTime(kOperationRepair));
  // One cast a level.
  SetFlag(kFlagClickable, false);
  return true;
}

// ---------------------------------------------------------------------------
// The stone and air brothers

void cElementCaster::AfterLoad() {
  cEventNPC::AfterLoad();
  // The sum matches the three waits in Update, so the work lasts until the event goes out. With
  // looks of 2000 and 1500 ms it is 2000 + 1500 + 1000 = 4500 ms.
  operationTimes.times[kOperationRepair] = ClampedSum(
      ClampedSum(GetAnimation(kAnimCast).GetPeriod(), GetAnimation(kAnimCastHit).GetPeriod()),
      kCastEffectMs);
}

void cElementCaster::StartCast() {
  PlayOnceAndHold(kAnimCast);
  castTimer.StartPeriod(GetAnimation(kAnimCast).GetPeriod());
  castStage = 0;
}

bool cElementCaster::Update(int32_t dt) {
  // Each end of the timer runs one stage and starts the next wait. With looks of 2000 and 1500 ms,
  // the cast effect comes at 2000 ms, the hit at 3000 ms and the event at 4500 ms.
  if (castTimer.Update(dt)) {
    const IntPair at = GetIntPosition();
    switch (castStage) {
      case 0:
        castTimer.StartPeriod(kCastEffectMs);
        castStage = 1;
        SpawnMapEffect(CastEffect(), ClampedSum(layer_, 1), kCastEffectMs, at);
        break;
      case 1:
        // The hit slot is read here for its length only; the visible hit is the map effect.
        castTimer.StartPeriod(GetAnimation(kAnimCastHit).GetPeriod());
        castStage = 2;
        SpawnMapEffect(HitEffect(), ClampedSum(layer_, 1), 0, at);
        break;
      default:
        // The timer is left stopped, so one cast sends one event.
        SendGameEvent(GameEvent(CastEvent()));
        OnCastEvent();
        break;
    }
  }
  return cEventNPC::Update(dt);
}

int cStoneBrother::CastEvent() const {
  return kEventStoneBrotherCast;
}

void cStoneBrother::OnCastEvent() {
  // Without a map only the shaking is left out; the event has already been sent.
  if (cMap* map = GetMap()) map->StartShake(true, true);
}

int cAirBrother::CastEvent() const {
  return kEventAirBrotherCast;
}

// ---------------------------------------------------------------------------
// The water brother

cWaterBrother::cWaterBrother() {
  // Clickable while still locked, so that a click can be refused and the waiting hint can explain
  // what is missing.
  SetFlag(kFlagClickable, true);
}

void cWaterBrother::RegisterInModel(GameEventManager& events) {
  cEventNPC::RegisterInModel(events);
  events.Subscribe(kEventDomeChanged, this);
}

void cWaterBrother::OnEvent(const GameEvent& event) {
  cEventNPC::OnEvent(event);
  if (event.id != kEventDomeChanged) return;
  unlocked = true;
  SetFlag(kFlagClickable, true);
}

void cWaterBrother::AfterLoad() {
  cEventNPC::AfterLoad();
  // Three stages of kStageMs make up kCastMs, so the work, the darkness and the rain all run for
  // 6000 ms. Changing one of the two constants alone would pull them apart.
  operationTimes.times[kOperationRepair] = kCastMs;
}

const char* cWaterBrother::GetWaitingHint() {
  return unlocked ? nullptr : "#WATERBROTHER_HINT_TOTEMS";
}

int cWaterBrother::EvaluateOrder(bool byPlayer) {
  // While he is locked, a query gets 1 just as a click does; the base is not asked at all.
  return unlocked ? cEventNPC::EvaluateOrder(byPlayer) : 1;
}

void cWaterBrother::StartCast() {
  PlayOnceAndHold(kAnimCast);
  // The event has its own timer beside the stages, so the dragon hears of the rain at the end of
  // the cast, not at its start.
  eventTimer.StartPeriod(kCastMs);
  for (int i = 0; i < 2; ++i) SpawnMapEffect("Rain", kRainLayer, kCastMs, kRainPoint);
  stage = kDarkening;
  stageTimer.StartPeriod(kStageMs);
}

bool cWaterBrother::Update(int32_t dt) {
  if (eventTimer.Update(dt)) SendGameEvent(GameEvent(kEventWaterBrotherCast));
  // From the start of the cast, the screen is fully dark at 2000 ms, begins to brighten at 4000 ms
  // and is clear at 6000 ms.
  if (stageTimer.Update(dt)) {
    const IntPair at = GetIntPosition();
    switch (stage) {
      case kDarkening:
        stage = kDark;
        stageTimer.StartPeriod(kStageMs);
        // The effect spans two stages, the dark one and the brightening one.
        SpawnMapEffect("WaterBrotherCast", ClampedSum(layer_, 1), 2 * kStageMs, at);
        break;
      case kDark:
        PlayOnceAndHold(kAnimCastHit);
        SpawnMapEffect("WaterBrotherCastHit", ClampedSum(layer_, 1), 0, at);
        stage = kBrightening;
        stageTimer.StartPeriod(kStageMs);
        break;
      default:
        stage = kIdle;
        break;
    }
  }
  return cEventNPC::Update(dt);
}

int32_t cWaterBrother::DarknessAlpha() const {
  // A timer without a period counts as no progress, and the clamp keeps the alpha within 0 to 100.
  // A quarter of the way through a stage, darkening gives 25 and brightening 75.
  const float progress =
      stageTimer.period > 0 ? std::clamp(stageTimer.GetProgress(), 0.0f, 1.0f) : 0.0f;
  switch (stage) {
    case kDarkening:
      return TruncToInt(kDarknessAlpha * progress);
    case kDark:
      return kDarknessAlpha;
    case kBrightening:
      return TruncToInt(kDarknessAlpha * (1.0f - progress));
    default:
      return 0;
  }
}

void cWaterBrother::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  // The alpha goes into the top byte and the colour bytes stay zero, so full darkness is
  // 0x64000000, a see-through black.
  if (stage != kIdle)
    grFillRect(0, 0, kScreenWidth, kScreenHeight, static_cast<uint32_t>(DarknessAlpha()) << 24);
  cEventNPC::Draw(context);
}

// ---------------------------------------------------------------------------
// The fire brother

bool cFireBrother::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // The flag follows the base's data, in the order SaveBinary writes it; changing one side alone
  // would shift everything read after it. Any number but 1 reads as false.
  showDialog = reader.ReadInt() == 1;
  return reader.Ok();
}

bool cFireBrother::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  showDialog = GetIniInt(file, section, kShowDialogKey, 0) == 1;
  return true;
}

void cFireBrother::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(showDialog ? 1 : 0);
}

void cFireBrother::SaveToIni(const char* file) {
  if (!file || !*file) return;
  cSubjectObject::SaveToIni(file);
  if (!*GetTagName()) return;
  SetIniInt(file, GetTagName(), kShowDialogKey, showDialog ? 1 : 0, false);
  SaveChildScript(*this, file);
}

void cFireBrother::AfterLoad() {
  cSubjectObject::AfterLoad();
  SetCurrentAnimation(kAnimIdle, false);
  idleTimer.StartPeriod(IdlePause());
  // The captive state is not stored but derived from showDialog at load; otherwise he keeps the
  // default, kFree.
  if (showDialog) state = kCaptive;
}

void* cFireBrother::FindInterface(NameId id) {
  // IIceThawer is a second base, so its part of the object may lie at another address. The cast
  // has to come before the pointer turns into void*, or the caller would use the wrong address.
  if (id == IIceThawer::kInterface) return static_cast<IIceThawer*>(this);
  return cSubjectObject::FindInterface(id);
}

bool cFireBrother::IsReadyForJob() {
  // Being busy does not count against him: a job taken during a hand-over simply waits in
  // pendingJobs.
  return state == kFree && HasPathForWorkers(true, false);
}

void cFireBrother::TakeJob(int32_t objectId) {
  pendingJobs.push_back(objectId);
}

bool cFireBrother::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                            ResourceAmounts&) {
  // Once free he costs nothing himself; the ice object's price is charged in ServeNextJob.
  return state == kFree || GetOperationCost(kOperationRepair, cost, false);
}

void cFireBrother::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

int cFireBrother::EvaluateOrder(bool byPlayer) {
  // Free, he is never ordered: the ice objects call on him.
  if (state == kFree) return 2;
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.deliverAll = true;
  operation.SetAnimationKinds(kMove, kStay, kMove);
  return StartOperation(kOperationRepair) ? 0 : 1;
}

bool cFireBrother::AssignWorker(int32_t workerId) {
  // An arrival the base does not count changes neither the state nor the lists.
  if (!cSubjectObject::AssignWorker(workerId)) return true;
  if (state == kCaptive) {
    // He becomes free only when this timer ends in Update, while the dialog event goes out at
    // once.
    freeingTimer.StartPeriod(WorkTime(kOperationRepair));
    GameEvent dialog(kEventOpenDialog);
    dialog.value1 = kFreedDialog;
    SendGameEvent(dialog);
  } else {
    // A pause ending now would replace the torch look with the idle variant. The end of
    // specialTimer starts the pauses again.
    idleTimer.Stop();
    SetCurrentAnimation(kAnimTorch, false);
    specialTimer.StartPeriod(GetAnimation(kAnimTorch).GetPeriod());
    // HandOver takes the worker from this list when the operation reaches kKept.
    waitingWorkers.push_back(workerId);
  }
  return true;
}

void cFireBrother::RunIdleVariants(int32_t dt) {
  if (idleTimer.Update(dt)) {
    SetCurrentAnimation(kAnimIdleVariant, false);
    specialTimer.StartPeriod(GetAnimation(kAnimIdleVariant).GetPeriod());
  }
  if (specialTimer.Update(dt)) {
    SetCurrentAnimation(kAnimIdle, false);
    idleTimer.StartPeriod(IdlePause());
  }
}

bool cFireBrother::IsOrderStillNeeded() {
  // A captive's order, or one with no job being served, has no ice object to depend on.
  if (state != kFree || servedJobs.empty()) return true;
  const cMap* map = GetMap();
  const cObject* job = map ? map->FindById(servedJobs.front()) : nullptr;
  // A job whose object can't be found, or is marked deleted, makes the order needless.
  return job && !job->IsDeleted();
}

void cFireBrother::HandOver() {
  // Needs a job in servedJobs, which Update checks before calling. The brother lets go of the
  // worker first, so that the ice object's operation can take him.
  operation.ReleaseWorkers(0, 0);
  operation.state = Game::PersonOperation::kIdle;
  const int32_t jobId = servedJobs.front();
  // Removed before Update goes on, since busy with an idle operation and a job still listed would
  // look like a cancelled order there.
  servedJobs.erase(servedJobs.begin());
  int32_t workerId = -1;
  if (!waitingWorkers.empty()) {
    workerId = waitingWorkers.front();
    waitingWorkers.erase(waitingWorkers.begin());
  }
  busy = false;
  cMap* map = GetMap();
  // The object is looked up again by id because it may have left the map while the worker was on
  // his way.
  cObject* object = map ? map->FindById(jobId) : nullptr;
  auto* job = dynamic_cast<cIndirectSubjectObject*>(object);
  if (job && !job->IsDeleted() && workerId != -1) {
    job->StartQueuedOperation(workerId);
    // The price paid through the brother's operation now belongs to the ice object's work, so this
    // path gives no refund.
    job->TakeOverPayment(operation.cost);
    return;
  }
  // The torch has nobody to go to: what was paid for it comes back.
  if (ResourceStore* store = GetResourceStore(); store && operation.cost.CountPositive() > 0)
    store->AddAll(operation.cost, 0, 0);
}

void cFireBrother::ServeNextJob() {
  cMap* map = GetMap();
  // Jobs whose object is gone are dropped until a live one is found, and at most one is requested
  // per call. Without a map no object can be found, so the whole list empties.
  while (!pendingJobs.empty()) {
    const int32_t jobId = pendingJobs.front();
    cObject* object = map ? map->FindById(jobId) : nullptr;
    auto* job = dynamic_cast<cIndirectSubjectObject*>(object);
    if (!job || job->IsDeleted()) {
      pendingJobs.erase(pendingJobs.begin());
      continue;
    }
    operation.deliverAll = false;
    // Keeping the worker brings the operation to kKept, the state Update waits for before handing
    // over.
    operation.keepWorkers = true;
    operation.SetAnimationKinds(kMove, kStay, kRunTorch);
    // The worker is called to the brother, but the cost is that of the ice object's repair. If the
    // request fails, the job stays at the front and is tried again at the next update.
    if (!operation.Request(-1, kOperationGetResource, kHandOverFallbackMs,
                           job->operationTimes.GetCost(kOperationRepair)))
      return;
    pendingJobs.erase(pendingJobs.begin());
    // An object without an id can't be named in the queue, so it is not entered.
    if (IOperationsQueueFront* queue = GetOperationsQueueFront(); queue && GetId() != -1)
      queue->InsertBack(GetId(), true);
    // Recorded only after the request succeeded, so each served job has an order behind it.
    servedJobs.push_back(jobId);
    busy = true;
    return;
  }
}

bool cFireBrother::Update(int32_t dt) {
  RunIdleVariants(dt);
  if (freeingTimer.Update(dt)) {
    state = kFree;
    SetCurrentAnimation(kAnimIdle, false);
    SetFlag(kFlagClickable, false);
    // From here on he calls worker type 0, whatever kind was set for freeing him.
    workerType = 0;
    workerTypeName.Set("Worker");
  }
  // This runs before the cancel check below, as HandOver itself leaves the operation idle and must
  // clear the job and busy first.
  if (operation.state == Game::PersonOperation::kKept && state == kFree && !servedJobs.empty())
    HandOver();
  // A hand-over whose worker was taken away (the order cancelled and
  // refunded) serves its job again, unless the job has gone meanwhile.
  if (busy && operation.state == Game::PersonOperation::kIdle && !servedJobs.empty()) {
    // The job goes back to the head and keeps its turn: with 5 served and 7, 9 pending, the list
    // becomes 5, 7, 9.
    pendingJobs.insert(pendingJobs.begin(), servedJobs.front());
    servedJobs.erase(servedJobs.begin());
    waitingWorkers.clear();
    busy = false;
  }
  // Coming last, this can request the next worker in the same update that finished or cancelled
  // the previous hand-over.
  if (!pendingJobs.empty() && !busy && state == kFree) ServeNextJob();
  return cSubjectObject::Update(dt);
}

}  // namespace Map
