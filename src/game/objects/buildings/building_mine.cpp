/*
 * Runs a mine from the order to the counted trip. EvaluateOrder starts the get-resource operation,
 * AssignWorker sets the progress bar to the work time and loads the worker's cargo, and Update
 * watches for the operation to stop and then calls CountTrip. The running total in mined is
 * checked against resourceMax throughout: it decides whether orders start, what the hint shows and
 * when the mine counts as finished. The kind in resource has to be loaded before LoadExtras, which
 * picks the board pictures and the dust by it.
 */
#include "game/objects/buildings/building_mine.h"

#include <cmath>
#include <numbers>

#include "engine/anim/animation_manager.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr int32_t kBoardRise = 20;
constexpr int32_t kResourceRise = 2;
// The bob's value is the angle passed to sin in DrawBoard. 6.28 is just short of a full turn (2
// pi), so the wave ends almost where it began and a new round shows no jump.
constexpr float kBobRange = 6.28f;

}  // namespace

cBuildingMine::cBuildingMine() {
  bob.Start(kBobMs, 0.0f, kBobRange);
  bob.Restart();
}

const char* cBuildingMine::GetSoundSetKey() {
  if (resource.kind == kResourceGold) return "GoldMine";
  if (resource.kind == kResourceOre) return "OreMine";
  return "";
}

// Stock left is enough for a yes; once it is used up, the base class alone decides.
bool cBuildingMine::IsWorkerOperation() {
  return cBuilding::IsWorkerOperation() || mined < resourceMax;
}

// In the broken and unbuilt states the base check comes first, and its refusal ends the call
// before hint is touched. The hint shows the stock that is left: with resourceMax 50 and mined 20
// it is 30. The gain of one trip is shown only in the built state.
bool cBuildingMine::HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                             ResourceAmounts& hint) {
  if ((state_ == kBuildingBroken || state_ == kBuildingUnbuilt) &&
      !cBuilding::HasResourcesForOperation(gain, cost, hint))
    return false;
  if (state_ == kBuildingBuilt || state_ == kBuildingUnbuilt || state_ == kBuildingBroken)
    hint[resource.kind] = resourceMax - mined;
  if (state_ == kBuildingBuilt) gain[resource.kind] = resource.amount;
  if (mined < resourceMax) return true;
  cost = operationTimes.GetCost(kOperationGetResource);
  return CanAffordOperation(kOperationGetResource);
}

// The base call must come first: it fills all three keys, and the mine then replaces two of them.
// The action key stays as the base set it.
void cBuildingMine::GetHintKeys(const char*& get, const char*& willGet, const char*& action) {
  cBuilding::GetHintKeys(get, willGet, action);
  get = "#OBJECT_HINT_MINE";
  willGet = "#OBJECT_HINT_STOCK";
}

// The base judges the order first, and only its result 2 can become a trip. The order must also
// come from the player, find the mine built with stock left, and be affordable. Otherwise the base
// result goes back unchanged; a started trip returns 0 instead.
int cBuildingMine::EvaluateOrder(bool byPlayer) {
  const int result = cBuilding::EvaluateOrder(byPlayer);
  if (result != 2 || !byPlayer || state_ != kBuildingBuilt || mined >= resourceMax ||
      !CanAffordOperation(kOperationGetResource))
    return result;
  // The workers go inside: their work resource.kind draws nothing.
  operation.SetAnimationKinds(2, 0, 3);
  StartOperation(kOperationGetResource);
  return 0;
}

// An id of -1 is accepted with nothing done. Outside the built state the work is not a trip, so
// cBuilding handles it; a trip goes straight to cSubjectObject::AssignWorker.
bool cBuildingMine::AssignWorker(int32_t workerId) {
  if (workerId == -1) return true;
  if (state_ != kBuildingBuilt) return cBuilding::AssignWorker(workerId);
  Core::cAnimation& bar = GetAnimation(kSlotBar);
  // The bar gets the operation's duration as its period, so one run of it spans the work of one
  // trip. The restart keeps progress from an earlier trip out of it.
  bar.SetPeriod(OperationDuration(operation.kind));
  bar.Timer().Restart();
  sounds.Play(kSoundArrival, GetIntPosition().x, 0, 1.0f);
  PlaceEffect(1);
  if (cSubjectObject::AssignWorker(workerId) && resource.kind != kResourceNone)
    operation.SetWorkersCargo(resource.kind, resource.amount);
  return true;
}

void cBuildingMine::CountTrip() {
  mined += resource.amount;
  StopEffect(0);
  StopEffect(1);
  // The last trip counts in full even if less was left, so mined can pass the limit: with a stock
  // of 10 and 4 per trip it goes 4, 8, 12. An equality test would miss that.
  if (mined >= resourceMax) {
    SetCurrentAnimation(1, false);
    SetFinished(true);
    NotifyStateEvent(false);
  }
  // A mine without a kind still uses up its stock above, but sends neither event.
  if (resource.kind == kResourceNone) return;
  GameEvent harvested(kEventSourceHarvested);
  harvested.kind = resource.kind;
  harvested.amount = resource.amount;
  SendObjectEvent(harvested);
  GameEvent produced(kEventMineProduced);
  const IntPair at = GetIntPosition();
  produced.x = at.x;
  produced.y = at.y;
  produced.kind = resource.kind;
  produced.amount = resource.amount;
  SendGameEvent(produced);
}

void cBuildingMine::OnOrderTakenBack() {
  cBuilding::OnOrderTakenBack();
  StopEffect(1);
  ShowChild("bar", state_ == kBuildingBuilt || state_ == kBuildingBuildDone);
}

// The built state is required so that the end of building or repair work is not counted as a trip.
// CountTrip must run once per step at most, or a single stop would be booked twice.
bool cBuildingMine::Update(int32_t dt) {
  // The operation shows its end (state 6) for exactly the one step after
  // the work timer ran out.
  if (state_ == kBuildingBuilt && operation.state == Game::PersonOperation::kStopped) CountTrip();
  return cBuilding::Update(dt);
}

void cBuildingMine::SetState(int32_t state, bool flag) {
  cBuilding::SetState(state, flag);
  ShowChild("bar", state == kBuildingBuilt || state == kBuildingBuildDone);
}

// The bar and the bob advance next to the building's own animation; the result speaks for the base
// animation only.
bool cBuildingMine::Animate(int32_t dt) {
  const bool completed = cBuilding::Animate(dt);
  GetAnimation(kSlotBar).Timer().Update(dt);
  bob.Update(dt);
  return completed;
}

// The order sets what covers what: the board lies over the building, effects and signs over both.
// A finished mine has no board.
void cBuildingMine::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  DrawBuilding(context);
  if (state_ == kBuildingBuilt && !finished) DrawBoard(context);
  DrawEffectsAndSigns(context);
}

void cBuildingMine::DrawBoard(const MapDrawContext& context) {
  // With an amplitude of 2 the board floats between 18 and 22 pixels above the mine's y: at y 100
  // it moves between 78 and 82.
  const float lift = bobAmplitude * std::sin(bob.value);
  const ScreenPoint board{
      ClampedSum(RoundToInt(x_), context.dx),
      ClampedSum(RoundToInt(y_ - static_cast<float>(kBoardRise) + lift), context.dy)};
  if (operation.state == Game::PersonOperation::kWorking) {
    GetAnimation(kSlotBoard).Draw(board);
    GetAnimation(kSlotBar).Draw(board);
  } else {
    GetAnimation(kSlotBoardEmpty).Draw(board);
  }
  // Drawn last so that the resource picture lies on top of either board.
  GetAnimation(kSlotResource).Draw({board.x, board.y - kResourceRise});
}

void cBuildingMine::LoadOwnIni(const char* file, const char* section) {
  resource.ReadIni(file, section);
  resourceMax = GetIniInt(file, section, "resourceMax", 0);
}

// The stream holds values without names, so the order must match SaveOwnBinary: the resource
// first, then the limit.
bool cBuildingMine::LoadOwnBinary(BinReader& reader) {
  resource.ReadBin(reader);
  resourceMax = reader.ReadInt();
  return reader.Ok();
}

void cBuildingMine::SaveOwnIni(const char* file, const char* section) {
  ResourceValue::WriteIni(file, section, resource.kind, resource.amount);
  SetIniInt(file, section, "resourceMax", resourceMax, false);
}

void cBuildingMine::SaveOwnBinary(BinWriter& writer) {
  resource.WriteBin(writer);
  writer.WriteInt(resourceMax);
}

void cBuildingMine::LoadExtras() {
  cBuilding::LoadExtras();
  if (!HasBoard()) return;
  const bool gold = resource.kind == kResourceGold;
  if (Core::cAnimationManager* manager = Core::GetAnimationManager()) {
    SetAnimation(manager->Get("CircleBoard"), kSlotBoard);
    SetAnimation(manager->Get("CircleBar"), kSlotBar);
    SetAnimation(manager->Get(gold ? "Mine_Gold" : "Mine_Ore"), kSlotResource);
    SetAnimation(manager->Get("CircleBoardEmpty"), kSlotBoardEmpty);
  }
  // Effect 1 is the one AssignWorker places and CountTrip stops. It is set even when there is no
  // animation manager.
  SetEffect(1, gold ? "GoldMineDust" : "OreMineDust");
}

}  // namespace Map
