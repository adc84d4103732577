#include "game/objects/subject_object.h"

#include <set>
#include <string>
#include <string_view>

#include "engine/anim/animation_manager.h"
#include "engine/core/files/log.h"
#include "game/map/map_math.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/resource_store.h"

namespace Map {

namespace {

IOperationsQueueFront* g_queue = nullptr;

constexpr int32_t kNoSignHoldMs = 400;
constexpr int32_t kRefusalSoundWindowMs = 1500;
constexpr int kRefusalSoundsPerWindow = 2;

void AssignSign(Core::cAnimation& sign, const char* name) {
  if (Core::cAnimationManager* manager = Core::GetAnimationManager()) {
    if (const Core::cAnimation* found = manager->Get(name)) {
      sign.Assign(*found);
    } else {
      // Without it every order and refusal goes unseen: said once a run.
      static std::set<std::string> told;
      if (told.insert(name).second)
        LogPrintf("Animations: no \"%s\": the objects' %s signs are not drawn", name,
                  std::string_view(name).ends_with("Yes") ? "yes" : "no");
    }
  }
  // A sign only plays when restarted.
  sign.Timer().SetFlags(cPeriodTimer::kFinished, true);
}

}  // namespace

void SetOperationsQueueFront(IOperationsQueueFront* queue) {
  g_queue = queue;
}

IOperationsQueueFront* GetOperationsQueueFront() {
  return g_queue;
}

cSubjectObject::cSubjectObject() {
  SetFlag(kFlagClickable, true);
  AssignSign(yesSign, "Object_Sign_Yes");
  AssignSign(noSign, "Object_Sign_No");
  AssignSign(forbiddenSign, "Object_Sign_No");
}

void cSubjectObject::OnEvent(const GameEvent& event) {
  cObject::OnEvent(event);
  switch (event.id) {
    case kEventSelectionCleared:  // game play is over
      yesSign.Timer().Stop();
      noSign.Timer().Stop();
      lastSignYes = false;
      if (deleteOnGamePlayFinished) ClearObstacle();
      break;
    case kEventClearObstacle:
      if (event.tag == GetTag()) ClearObstacle();
      break;
    case kEventPersonTripFinished:
      if (event.objectId != -1 && event.otherId == GetId()) AssignWorker(event.objectId);
      break;
    case kEventWorkerSent:
      // The level is won and every worker walks out: nothing is left to do.
      // The work ends as a take-back ends it, refunded unless it has taken
      // effect (the resources score counts the store), and the record lets
      // go of any worker it still holds: his walk is the level's now.
      if (operation.HasWorker(event.objectId)) {
        CancelOperation();
        operation.ClearWorkers();
      }
      SetFinished(true);
      break;
    case kEventWorkerReleased:
      if (operation.HasWorker(event.objectId)) CancelOperation();
      break;
    case kEventActivateFastOperationsBonus:
      operationTimes.speedFactor = 2.0f;
      break;
    case kEventFastOperationsBonusEnded:
      operationTimes.speedFactor = 1.0f;
      break;
    default:
      break;
  }
}

void cSubjectObject::RegisterInModel(GameEventManager& events) {
  for (int id :
       {kEventSelectionCleared, kEventPersonTripFinished, kEventWorkerReleased, kEventWorkerSent,
        kEventClearObstacle, kEventActivateFastOperationsBonus, kEventFastOperationsBonusEnded})
    events.Subscribe(id, this);
}

void cSubjectObject::AfterLoad() {
  cObject::AfterLoad();
  workerType = workerTypeName.Empty() ? 0 : GetNameId(workerTypeName.c_str());
}

bool cSubjectObject::ResumeWork(int, int32_t) {
  operation.ResumeWork();
  return true;
}

bool cSubjectObject::HasEnoughWorkers(bool all) {
  Game::IPersonOperationWorkers* workers = Game::GetPersonOperationWorkers();
  return workers && workers->CountPersons(workerType, !all) >= workersNeeded;
}

bool cSubjectObject::HasPathForWorkers(bool fromHome, bool freeOnly) {
  Game::IPersonOperationWorkers* workers = Game::GetPersonOperationWorkers();
  return workers && workers->IsReachable(GetId(), fromHome, workerType, freeOnly);
}

bool cSubjectObject::LacksResources() {
  ResourceAmounts gain, cost, hint;
  return !HasResourcesForOperation(gain, cost, hint);
}

int32_t cSubjectObject::GetOperationState() {
  const int32_t state = operation.state;
  if (state != Game::PersonOperation::kIdle && state != Game::PersonOperation::kRequested) return 4;
  if (!HasPathForWorkers(true, false) || LacksResources()) return 3;
  if (needsFreeWorkers && !HasEnoughWorkers(true)) return 3;
  if (HasEnoughWorkers(false) && state == Game::PersonOperation::kIdle) return 0;
  return 1;
}

void cSubjectObject::SendWithIdentity(GameEvent event) const {
  event.tag = GetTag();
  event.type = GetType();
  event.subType = GetSubType();
  const IntPair at = GetIntPosition();
  event.x = at.x;
  event.y = at.y;
  SendGameEvent(event);
}

void cSubjectObject::SendObjectEvent(GameEvent event) const {
  event.objectId = GetId();
  SendWithIdentity(event);
}

void cSubjectObject::SendCountedEvent(int id) const {
  GameEvent event(id);
  event.value1 = 1;
  SendWithIdentity(event);
}

bool cSubjectObject::RequestOperation(bool byPlayer) {
  if (operation.state != Game::PersonOperation::kIdle || IsOwnOperationPending()) {
    // Its work under way, it takes no other order now: a player's click on
    // it (highlighted with its work's progress) is refused with the sign
    // where it was clicked rather than passing unanswered.
    if (byPlayer && !finished) OnOrderRefused();
    return false;
  }
  if (byPlayer) {
    if (finished) return false;
    ShowSign(true);
    if (GetGameEventManager()) {
      const IntPair at = GetIntPosition();
      SendObjectEvent(GameEvent(kEventWorkOrdered));
      if (!HasEnoughWorkers(true) || (needsFreeWorkers && !HasEnoughWorkers(false))) {
        GameEvent missing(kEventWorkerTypeMissing);
        missing.type = workerType;
        SendGameEvent(missing);
        OnOrderRefused();
        return false;
      }
      if (!HasPathForWorkers(true, false)) {
        GameEvent noPath(kEventNoPath);
        noPath.objectId = GetId();
        noPath.x = at.x;
        noPath.y = at.y;
        SendGameEvent(noPath);
        OnOrderRefused();
        return false;
      }
      if (!IsOperationAvailable()) {
        OnOperationUnavailable();
        OnOrderRefused();
        return false;
      }
      if (LacksResources()) {
        NotifyResourceShortage();
        OnOrderRefused();
        return false;
      }
    }
  }
  const int result = EvaluateOrder(byPlayer);
  if (result == 1) {
    OnOrderRefused();
    return false;
  }
  if (result == 0) {
    RestartSign(true);
    refusalCount = 0;
    ownOperationRunning = kOperationNone;
    return true;
  }
  return false;
}

int cSubjectObject::EvaluateOrder(bool) {
  // Only the Normal mode waits for a free worker; the others queue the work.
  if (GetPlayerProfile().mode == kGameModeNormal && Game::GetPersonOperationWorkers() &&
      !HasEnoughWorkers(false))
    return 1;
  return operation.state == Game::PersonOperation::kIdle ? 2 : 1;
}

void cSubjectObject::OnOrderRefused() {
  noSign.Timer().Restart();
  ++refusalCount;
  lastSignYes = false;
  if (refusalSoundCount < kRefusalSoundsPerWindow) {
    refusalSounds.Play(0, GetIntPosition().x, 0, 1.0f);
    ++refusalSoundCount;
    if (refusalSoundTimer.IsFinished()) refusalSoundTimer.StartPeriod(kRefusalSoundWindowMs);
  }
}

bool cSubjectObject::StartOperation(int kind) {
  if (!CanAffordOperation(kind)) return false;
  const int32_t time =
      TruncToInt(static_cast<float>(operationTimes.GetTime(kind)) / operationTimes.speedFactor);
  const bool started = operation.Request(-1, kind, time, operationTimes.GetCost(kind));
  RestartSign(true);
  if (started) ShowSign(false);
  return started;
}

void cSubjectObject::CallWorkers() {
  operation.AssignNearestWorker(this, static_cast<int>(workerType), TakesWorkersTogether(),
                                workersNeeded > 1 ? workersNeeded : 1, -1);
}

void cSubjectObject::CancelOperation() {
  const int32_t state = operation.state;
  const bool working =
      state == Game::PersonOperation::kArrived || state == Game::PersonOperation::kWorking;
  if (working && WorkHasTakenEffect()) {
    EndWorkNow();
    if (g_queue && !g_queue->TakesOrders()) finishesCutWork = true;
  } else {
    TakeBackOrder();
  }
}

void cSubjectObject::TakeBackOrder() {
  using Op = Game::PersonOperation;
  const int32_t state = operation.state;
  const bool open = state >= Op::kRequested && state <= Op::kWorking;
  operation.Cancel();
  yesSign.Timer().Stop();
  noSign.Timer().Stop();
  lastSignYes = false;
  SetForbiddenSign(false);
  if (!open) return;
  if (state == Op::kArrived || state == Op::kWorking) {
    // A bar that shows the work's progress ends with it.
    GameEvent bar(kEventProgressWorkStarted);
    bar.objectId = bar.otherId = GetId();
    bar.value1 = 0;
    SendGameEvent(bar);
  }
  OnOrderTakenBack();
  if (ownOperationRunning != kOperationNone) {
    const int kind = ownOperationRunning;
    ownOperationRunning = kOperationNone;
    RequestOwnOperation(kind, ownOperationToFront);
  }
}

void cSubjectObject::TakeOverPayment(const ResourceAmounts& paid) {
  if (operation.state != Game::PersonOperation::kIdle) operation.cost = paid;
}

void cSubjectObject::EndWorkNow() {
  operation.EndNow();
  ownOperationRunning = kOperationNone;
  yesSign.Timer().Stop();
  noSign.Timer().Stop();
  lastSignYes = false;
  SetForbiddenSign(false);
}

void cSubjectObject::EndWorkOnLeaving() {
  // Work cut short sends its workers home empty-handed, unless it took
  // effect as they arrived (a heart given to its bearer).
  const int32_t state = operation.state;
  const bool working =
      state == Game::PersonOperation::kArrived || state == Game::PersonOperation::kWorking;
  operation.Abandon(working && WorkHasTakenEffect());
  ownOperationKind = ownOperationRunning = kOperationNone;
  // Whatever way it left (its own step may end it, with no event to say
  // so), a queued order of it must not wait for ever.
  if (g_queue && GetId() != -1) g_queue->Forget(GetId());
}

bool cSubjectObject::AssignWorker(int32_t workerId) {
  if (workerId == -1) return false;
  lastSignYes = false;
  if (!operation.OnWorkerArrived(workerId)) return false;
  if (cObject* hint = FindHintChild(); hint && !hint->IsHidden()) hint->SetHidden(true);
  return true;
}

bool cSubjectObject::Update(int32_t dt) {
  cObject::Update(dt);
  refusalSounds.Update(dt);
  if (refusalSoundTimer.Update(dt)) refusalSoundCount = 0;
  operation.Update(dt);
  if (operation.state == Game::PersonOperation::kStopped) {
    ownOperationRunning = kOperationNone;
    OnOperationDone();
  }
  if (noSign.Timer().Update(dt)) {
    if (noSign.HasFlag(Core::cAnimation::isLoop)) noSign.Timer().Restart();
    noSignHold.StartPeriod(kNoSignHoldMs);
  }
  if (yesSign.Timer().Update(dt) && yesSign.HasFlag(Core::cAnimation::isLoop))
    yesSign.Timer().Restart();
  noSignHold.Update(dt);
  TryOwnOperation();
  return IsDeleted();
}

void cSubjectObject::RequestOwnOperation(int kind, bool toFront) {
  ownOperationKind = kind;
  ownOperationToFront = toFront;
  TryOwnOperation();
}

void cSubjectObject::TryOwnOperation() {
  if (!IsOwnOperationPending() || IsDeleted()) return;
  // Once play is over the work stays undone and unpaid: set up again when
  // the end of play takes it back, it would be paid and taken back for
  // ever.
  if (g_queue && !g_queue->TakesOrders()) return;
  if (operation.state != Game::PersonOperation::kIdle || !StartOperation(ownOperationKind)) return;
  ownOperationRunning = ownOperationKind;
  ownOperationKind = kOperationNone;
  if (!g_queue || GetId() == -1) return;
  if (ownOperationToFront) {
    g_queue->InsertFront(GetId());
  } else {
    g_queue->InsertBack(GetId(), false);
  }
}

void cSubjectObject::RestartSign(bool yes) {
  (yes ? yesSign : noSign).Timer().Restart();
  lastSignYes = yes;
}

cSubjectObject::Sign cSubjectObject::GetSignToDraw() const {
  if (forbiddenShown) return Sign::kForbidden;
  if (!yesSign.IsFinished()) return Sign::kYesAnimated;
  if (lastSignYes) return Sign::kYesHeld;
  if (!noSign.IsFinished()) return Sign::kNoAnimated;
  if (!noSignHold.IsFinished()) return Sign::kNoHeld;
  return Sign::kNone;
}

bool cSubjectObject::CanAffordOperation(int kind) const {
  const ResourceStore* store = GetResourceStore();
  return store && ResourceAmountsCover(store->amounts, operationTimes.GetCost(kind));
}

int32_t cSubjectObject::WorkTime(int kind) const {
  return TruncToInt(static_cast<float>(operationTimes.GetTime(kind)) / operationTimes.speedFactor);
}

bool cSubjectObject::GetOperationCost(int kind, ResourceAmounts& out, bool full) const {
  const ResourceStore* store = GetResourceStore();
  if (!store) return false;
  const ResourceAmounts cost = operationTimes.GetCost(kind);
  out = full && !hintShown ? cost : ResourceAmountsDiff(cost, store->amounts);
  return ResourceAmountsCover(store->amounts, cost);
}

bool cSubjectObject::AreAllWorkersAssigned() const {
  return operation.workers.Count() == operation.workersNeeded &&
         operation.state == Game::PersonOperation::kAssigned;
}

void cSubjectObject::SetFinished(bool on) {
  if (on && !finished) HideChildren();
  finished = on;
  // A finished object is never selected (OnSelect): one that was when its
  // work ended lets go, or it would stay highlighted, running off or not,
  // under a pointer that has not moved.
  if (on && IsSelected()) Deselect(0);
}

void cSubjectObject::NotifyResourceShortage() {
  GameEvent shortage(kEventNoResourcesForWork);
  shortage.objectId = GetId();
  SendGameEvent(shortage);
  RestartSign(false);
}

}  // namespace Map
