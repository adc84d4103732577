/*
 * Takes an order from its acceptance to the obstacle's end. A player's order that EvaluateOrder
 * finds affordable starts the operation, AssignWorker counts the workers as they arrive, and the
 * last one triggers OnAllArrived. Each obstacle's override starts its delay timer and then calls
 * the shared step, which marks the object finished, plays the sound and sends the event. From
 * there Update follows that timer: the ice shatters and is deleted, the spider changes to its
 * leaving look.
 */
#include "game/objects/together/big_obstacles.h"

#include <algorithm>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/map_math.h"
#include "game/rules/game_event_ids.h"

namespace Map {

// ---------------------------------------------------------------------------
// What both share

cBigObstacle::cBigObstacle() {
  // A starting value until AfterLoad sets the number from the support points.
  workersNeeded = kSupportPoints;
  needsFreeWorkers = true;
}

void cBigObstacle::SaveToIni(const char* file) {
  if (!file || !*file) return;
  cSubjectObject::SaveToIni(file);
  if (*GetTagName()) SetIniString(file, GetTagName(), "childScript", kTogetherChildScript, false);
}

void cBigObstacle::AfterLoad() {
  cSubjectObject::AfterLoad();
  NeedWorkerPerSupport(*this);
  SetCurrentAnimation(0, false);
}

bool cBigObstacle::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                            ResourceAmounts&) {
  return SeveralWorkersCost(*this, cost);
}

void cBigObstacle::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  SeveralWorkersHintKeys(*this, gain, spend, third);
}

bool cBigObstacle::HasPathForWorkers(bool fromHome, bool freeOnly) {
  return EverySupportReachable(*this, fromHome, freeOnly);
}

bool cBigObstacle::AssignWorker(int32_t workerId) {
  const bool counted = cSubjectObject::AssignWorker(workerId);
  // Only a counted arrival is compared: with 3 needed the third one gets here, and a later worker
  // who is not counted cannot trigger it again.
  if (counted && operation.arrived == workersNeeded) OnAllArrived();
  return counted;
}

void cBigObstacle::OnAllArrived() {
  SetFinished(true);
  sounds.Play(0, GetIntPosition().x, 0, 1.0f);
  // The object is still on the map at this point, so the event goes without its id; the ice sends
  // one that carries the id when it is deleted.
  SendCountedEvent(kEventCreatureDrivenAway);
}

bool cBigObstacle::OnOperationDone() {
  cSubjectObject::OnOperationDone();
  return true;
}

int cBigObstacle::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.SetAnimationKinds(2, 9, 2);
  operation.waitStill = false;
  StartOperation(kOperationRepair);
  return 0;
}

// ---------------------------------------------------------------------------
// The big ice

cBigIce::cBigIce() = default;
// Defined here because the header only forward-declares N_Animation, and unique_ptr needs the full
// type to delete it.
cBigIce::~cBigIce() = default;

void cBigIce::LoadOwnParts() {
  shatterAnimation = std::make_unique<N_Animation>();
  shatterAnimation->LoadFile(kBigIceShatterFile, kBigIceShatterFolder);
  shatterAnimation->SetVisible(true);
  sounds.Load(kObstacleSoundsFile, "BigIce");
}

bool cBigIce::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  LoadOwnParts();
  return true;
}

bool cBigIce::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  LoadOwnParts();
  return true;
}

void cBigIce::OnAllArrived() {
  breakTimer.StartPeriod(kBigObstacleDelayMs);
  cBigObstacle::OnAllArrived();
}

bool cBigIce::Update(int32_t dt) {
  sounds.Update(dt);
  // One timer serves both phases, 580 ms up to the shattering and then 1500 ms of it; shatterTime
  // stays 0 through the first.
  if (breaking == 0) {
    if (breakTimer.Update(dt)) {
      breaking = 1;
      breakTimer.StartPeriod(kBigIceShatterMs);
    }
  } else {
    shatterTime += static_cast<float>(dt) / 1000.0f;
    if (breakTimer.Update(dt)) {
      Delete();
      // The event is filled from the object after Delete, and the base update follows, so Delete
      // must leave the object intact for the rest of this step.
      SendObjectEvent(GameEvent(kEventActionCompleted));
    }
  }
  return cSubjectObject::Update(dt);
}

void cBigIce::Draw(const MapDrawContext& context) {
  if (breaking == 0 || !shatterAnimation) {
    cSubjectObject::Draw(context);
    return;
  }
  if (!context.target) return;
  const IntPair at = GetIntPosition();
  shatterAnimation->Draw(shatterTime, static_cast<float>(ClampedSum(at.x, 10, context.dx)),
                         static_cast<float>(ClampedSum(at.y, 10, context.dy)), 1.0f, objectScale_,
                         objectScale_, 0.0f);
}

// ---------------------------------------------------------------------------
// The big spider

cBigSpider::cBigSpider() {
  // The idle move plays once right after the start.
  spiderTimer.StartPeriod(1);
}

bool cBigSpider::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  sounds.Load(kObstacleSoundsFile, "BigSpider");
  return true;
}

bool cBigSpider::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  sounds.Load(kObstacleSoundsFile, "BigSpider");
  return true;
}

void cBigSpider::OnAllArrived() {
  // Replaces whatever period the idle rhythm had running, so the spider leaves after 580 ms and
  // not after the remainder of a 15 s rest.
  spiderTimer.StartPeriod(kBigObstacleDelayMs);
  drivenAway = true;
  cBigObstacle::OnAllArrived();
}

bool cBigSpider::Update(int32_t dt) {
  sounds.Update(dt);
  if (spiderTimer.Update(dt)) {
    if (drivenAway) {
      // No new period is started in this branch, so the idle rhythm ends with this look.
      Core::cAnimation& leaving = GetAnimation(kLeaving);
      leaving.SetFlag(Core::cAnimation::isLoop, false);
      leaving.SetFlag(Core::cAnimation::StickOnEnd, true);
      SetCurrentAnimation(kLeaving, false);
    } else if (currentAnimation_ != kResting) {
      SetCurrentAnimation(kResting, false);
      spiderTimer.StartPeriod(kBigSpiderRestMs);
    } else {
      Core::cAnimation& move = GetAnimation(kIdleMove);
      move.SetFlag(Core::cAnimation::isLoop, false);
      move.SetFlag(Core::cAnimation::StickOnEnd, false);
      SetCurrentAnimation(kIdleMove, false);
      // A move without length still gets 1 ms, so a period of 0 is never started.
      spiderTimer.StartPeriod(std::max(move.GetPeriod(), 1));
    }
  }
  return cSubjectObject::Update(dt);
}

}  // namespace Map
