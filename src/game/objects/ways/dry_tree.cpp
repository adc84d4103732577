/*
 * Turns a standing tree into a lying trunk that serves as a way, using the same order rules and
 * arch as the broken pieces. The current animation is the state: an arriving worker starts the
 * cut, the end of the operation starts the fall, and Animate calls Fell when the fall has played
 * out. The obstacle and the completion event therefore wait for the fall, not for the end of the
 * work.
 */
#include "game/objects/ways/dry_tree.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/objects/ways/broken_path_patch.h"
#include "game/objects/ways/ways_common.h"
#include "game/rules/game_event_ids.h"

namespace Map {

using ways::kFlipTurn;

namespace {

// The lying trunk's bounds (boundX negated for a mirrored tree).
constexpr IntPair kTrunkOffset{75, 60};
constexpr IntPair kTrunkHalfSize{75, 30};

}  // namespace

bool cDryTree::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  repairSounds.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

bool cDryTree::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  repairSounds.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

void cDryTree::SaveToIni(const char* file) {
  if (!file || !*file) return;
  cSubjectObject::SaveToIni(file);
  if (*GetTagName()) SetIniString(file, GetTagName(), "childScript", kBrokenPathChildScript, false);
}

const char* cDryTree::GetChildScriptFile() {
  return kBrokenPathChildScript;
}

void cDryTree::AfterLoad() {
  cSubjectObject::AfterLoad();
  // StartRepairOrder passes this value on as the work animation, so it must be set before the
  // first order.
  personVisibleState = kDryTreeWorkKind;
}

float cDryTree::GetHeightAt(IntPair point, int32_t flag) {
  if (flag != 0 || archHeight == 0) return 0.0f;
  const IntPair centre{ClampedSum(TruncToInt(x_), boundX_), ClampedSum(TruncToInt(y_), boundY_)};
  // The angle is 0 and the sign stays positive: the trunk lies level and walkers rise on it.
  return ArchHeightAt(centre, boundXS_, 0.0f, archHeight, point);
}

bool cDryTree::Animate(int32_t dt) {
  // While the tree falls the inherited step is skipped, and Fell runs as soon as the animation
  // reports its end.
  if (currentAnimation_ != kFalling) return cSubjectObject::Animate(dt);
  // The fall alone plays: no effects, no removal fade, no blink.
  if (!GetAnimation(kFalling).Update(dt)) return false;
  Fell();
  return true;
}

bool cDryTree::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  repairSounds.Update(dt);
  return IsDeleted();
}

bool cDryTree::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  return GetOperationCost(kOperationRepair, cost, true);
}

void cDryTree::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = nullptr;
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

const char* cDryTree::GetCantStartHint() {
  return RepairCantStartHint(*this, cSubjectObject::GetCantStartHint());
}

int cDryTree::EvaluateOrder(bool byPlayer) {
  return StartRepairOrder(*this, cSubjectObject::EvaluateOrder(byPlayer), byPlayer);
}

bool cDryTree::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  const int32_t time = TruncToInt(static_cast<float>(operationTimes.GetTime(kOperationRepair)) /
                                  operationTimes.speedFactor);
  GameEvent started(kEventProgressWorkStarted);
  started.objectId = GetId();
  started.otherId = GetId();
  started.value1 = time;
  SendGameEvent(started);
  // The chopping lasts as long as the work.
  GetAnimation(kCut).SetPeriod(time);
  SetCurrentAnimation(kCut, false);
  repairSounds.Play(0, GetIntPosition().x, time, 1.0f);
  return true;
}

void cDryTree::OnOrderTakenBack() {
  // Only a cut can be undone; a tree already falling or lying keeps its state.
  if (currentAnimation_ == kCut) SetCurrentAnimation(kStanding, false);
}

bool cDryTree::OnOperationDone() {
  // From this point Animate takes its falling branch, which leads to Fell.
  SetCurrentAnimation(kFalling, false);
  return cSubjectObject::OnOperationDone();
}

void cDryTree::Fell() {
  // Leaving the falling slot first also keeps Animate from calling this a second time.
  SetCurrentAnimation(kLying, false);
  const IntPair at = GetIntPosition();
  repairSounds.Play(1, at.x, 0, 1.0f);
  SendObjectEvent(GameEvent(kEventActionCompleted));
  if (IsObstacle()) SetObstacle(false);
  SetFlag(kFlagClickable, false);
  SetFinished(true);
  // The box moves from the standing tree to the trunk: with offset 75 and half width 75 it spans x
  // 0 to 150 from the position, or -150 to 0 when mirrored.
  SetBoundOffset({isFlipX_ ? -kTrunkOffset.x : kTrunkOffset.x, kTrunkOffset.y});
  SetBoundSize(kTrunkHalfSize);

  cMap* map = GetMap();
  // The trunk is already complete here; without a map only the branches are left out.
  if (!map) return;
  ObjectPtr branches = MakeMapObject<cObject>(nullptr);
  if (!branches->LoadFromIni(kDryTreeBranchesFile, "branches")) return;
  // The branches are made directly and not by the factory, so they have to fetch an id from it
  // before they join the map.
  if (cObjectFactory* factory = GetObjectFactory()) branches->SetId(factory->TakeId());
  branches->SetPosition(x_, y_);
  branches->SetFlipX(isFlipX_);
  // Made in play: a saved map gets it from the tree again.
  branches->SetFlag(kFlagSaveable, false);
  map->AddObject(std::move(branches));
}

void cDryTree::DebugDraw(const MapDrawContext& context) {
  cSubjectObject::DebugDraw(context);
  if (!context.target || !(debugDrawMask_ & kDebugBound) || archHeight < 1) return;
  DrawArchOverlay(*this, context, isFlipX_ ? kFlipTurn : 0.0f, archHeight, true);
}

}  // namespace Map
