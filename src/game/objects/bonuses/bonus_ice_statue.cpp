/*
 * Runs a breakable statue from order to final pose. EvaluateOrder checks the repair cost against
 * the store and starts the repair operation, AssignWorker counts the arrival and settles whether
 * this statue holds the surprise, and Update shows the result once the operation has stopped. The
 * count and the given flag are static, so the outcome for one statue depends on arrivals at the
 * others, and AfterLoad must reset them before play begins.
 */
#include "game/objects/bonuses/bonus_ice_statue.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_math.h"
#include "game/objects/bonuses/bonus.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"

namespace Map {

namespace {

constexpr char kSparkles[] = "IceSparkles";
constexpr int32_t kAnimSurprise = 1;
constexpr int32_t kAnimBroken = 2;
constexpr int32_t kAnimSurpriseRest = 3;
constexpr int32_t kWorkBreak = 10;

}  // namespace

void cBonusIceStatue::LoadSoundsAndSparkles() {
  soundSet.Load(kObstacleSoundsFile, GetSubTypeName());
  // Slot 0 is the one AfterLoad places, so both loaders have to fill it first.
  effects[0].reset(new FxManager::cSimplePyro(kSparkles));
}

bool cBonusIceStatue::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  LoadSoundsAndSparkles();
  return true;
}

bool cBonusIceStatue::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  LoadSoundsAndSparkles();
  return true;
}

void cBonusIceStatue::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "childScript", kBonusChildScript, false);
}

void cBonusIceStatue::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
}

const char* cBonusIceStatue::GetChildScriptFile() {
  return kBonusChildScript;
}

void cBonusIceStatue::AfterLoad() {
  // Static values outlive a level; without this reset the next level would go on counting from the
  // last one.
  assignments_ = 0;
  surpriseGiven_ = false;
  PlaceEffect(0);
  cSubjectObject::AfterLoad();
}

bool cBonusIceStatue::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& spend,
                                               ResourceAmounts&) {
  // The repair cost applies until the first worker arrives, the cost of getting the resource
  // afterwards.
  return GetOperationCost(workedOn ? kOperationGetResource : kOperationRepair, spend, true);
}

void cBonusIceStatue::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend =
      operationTimes.GetCost(kOperationRepair).CountPositive() > 0 ? "#OBJECT_HINT_SPEND" : nullptr;
  third = nullptr;
}

int cBonusIceStatue::EvaluateOrder(bool byPlayer) {
  const int result = cSubjectObject::EvaluateOrder(byPlayer);
  if (result != 2 || !byPlayer) return result;
  const ResourceStore* store = GetResourceStore();
  // Without a store nothing can be paid, so the order is refused just like one that is too dear.
  if (!store || !ResourceAmountsCover(store->amounts, operationTimes.GetCost(kOperationRepair)))
    return 1;
  operation.SetAnimationKinds(2, kWorkBreak, 1);
  StartOperation(kOperationRepair);
  return 0;
}

bool cBonusIceStatue::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  const float speed = operationTimes.speedFactor;
  // The breaking sound belongs to the first arrival, so this test must stay above the line that
  // sets workedOn. A repair time of 3000 ms at speed 1.5 passes 2000.
  if (!workedOn)
    soundSet.Play(0, GetIntPosition().x,
                  TruncToInt(static_cast<float>(operationTimes.GetTime(kOperationRepair)) / speed),
                  1.0f);
  ++assignments_;
  workedOn = 1;
  // The draws 87 to 99 win, 13 in 100. The count is tested first, so no random number is used up
  // on other arrivals.
  if (assignments_ == 2 && Random::get(100) > kSurpriseDrawAbove) {
    surpriseGiven_ = true;
    hasSurprise = true;
  }
  // The given flag keeps the surprise to one statue: the third arrival gets it only when the
  // second drew too low.
  if (assignments_ == 3 && !surpriseGiven_) {
    surpriseGiven_ = true;
    hasSurprise = true;
  }
  operation.deliverAll = false;
  GameEvent started(kEventProgressWorkStarted);
  started.objectId = GetId();
  started.otherId = GetId();
  started.value1 =
      TruncToInt(static_cast<float>(operationTimes.GetTime(kOperationGetResource)) / speed);
  SendGameEvent(started);
  return true;
}

bool cBonusIceStatue::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  soundSet.Update(dt);
  if (statueTimer.Update(dt)) SetCurrentAnimation(kAnimSurpriseRest, false);
  // workedOn keeps a stopped operation that no worker ever reached from breaking the statue.
  if (operation.state == Game::PersonOperation::kStopped && workedOn) {
    SendObjectEvent(GameEvent(hasSurprise ? kEventStatueSurprise : kEventSearchedEmpty));
    const int32_t x = GetIntPosition().x;
    if (hasSurprise) {
      soundSet.Play(1, x, 0, 1.0f);
      SetCurrentAnimation(kAnimSurprise, false);
      // The timer lasts one period of the surprise animation, after which the check above changes
      // to the resting one.
      statueTimer.StartPeriod(GetAnimation(kAnimSurprise).GetPeriod());
    } else {
      soundSet.Play(2, x, 0, 1.0f);
      SetCurrentAnimation(kAnimBroken, false);
    }
    SetFinished(true);
    SetFlag(kFlagClickable, false);
  }
  return false;
}

}  // namespace Map
