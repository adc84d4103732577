/*
 * Runs a bush through one picking, from loading to its picked look. Both loaders end in the same
 * private step, which sets up sounds and effects. A player's order passes the price check and
 * starts the operation, assigned workers are told what to carry, and the update waits for the
 * operation to stop before it turns the bush into its picked state.
 */
#include "game/objects/gathering/simple_roses.h"

#include "engine/core/files/ini_cache.h"
#include "game/objects/gathering/gathering_common.h"
#include "game/rules/game_event_ids.h"

namespace Map {

// Needs the base data loaded first, because the subtype name selects the sound section. Both
// effects are created here, but only the first is placed.
void cSimpleRoses::LoadOwn() {
  roseSounds.Load(kObstacleSoundsFile, GetSubTypeName());
  effects[0].reset(new FxManager::cSimplePyro("SnowSparkles"));
  effects[1].reset(new FxManager::cSimplePyro("RoseBush"));
  PlaceEffect(0);
}

bool cSimpleRoses::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  LoadOwn();
  return true;
}

bool cSimpleRoses::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  LoadOwn();
  return true;
}

void cSimpleRoses::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  gathering::WriteChildScript(file, GetTagName());
  SetIniString(file, GetTagName(), "soundKey", GetSubTypeName(), false);
}

const char* cSimpleRoses::GetChildScriptFile() {
  return gathering::kIconsIni;
}

void cSimpleRoses::AfterLoad() {
  cSubjectObject::AfterLoad();
  SetCurrentAnimation(0, false);
}

bool cSimpleRoses::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                            ResourceAmounts&) {
  return GetOperationCost(kOperationGetResource, cost, false);
}

void cSimpleRoses::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gathering::GetAndSpendHintKeys(operationTimes, gain, spend, third);
}

// Only a base answer of 2 to a player's order goes further: it becomes 1 when the price cannot be
// paid and 0 once the operation has started. With byPlayer false the base answer is returned and
// nothing is started here.
int cSimpleRoses::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationGetResource)) return 1;
  operation.SetAnimationKinds(2, 8, 3);
  StartOperation(kOperationGetResource);
  return 0;
}

bool cSimpleRoses::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  operation.SetWorkersCarryEffect(static_cast<int>(GetNameId(gathering::kRosesGoods)));
  // The roses are no resource: the pickers walk home with them all the same.
  operation.deliverAll = true;
  operation.keepWorkers = false;
  return true;
}

bool cSimpleRoses::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  roseSounds.Update(dt);
  // Everything below waits for the stopped state; until then the frame ends here, and the return
  // value tells whether the object is deleted.
  if (operation.state != Game::PersonOperation::kStopped) return IsDeleted();
  SetCurrentAnimation(1, false);
  SetObstacle(false);
  StopEffect(0);
  roseSounds.Play(1, GetIntPosition().x, 0, 1.0f);
  gathering::SpawnCollecting(*this, gathering::WorkTime(operationTimes, kOperationGetResource));
  SendObjectEvent(GameEvent(kEventHeartPicked));
  SetFinished(true);
  SetFlag(kFlagClickable, false);
  StopEffect(1);
  return IsDeleted();
}

}  // namespace Map
