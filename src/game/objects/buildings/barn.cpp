/*
 * Adds a worker point and worker counting to the common building. The base's loaders and savers
 * call the Own hooks for the two offsets, and AfterLoad then applies one of them to the icons.
 * When the base's state machine finishes an upgrade it calls Upgrade, which asks for a new worker
 * before the level goes up. Cost, gain and arrival sounds build on the base's answers.
 */
#include "game/objects/buildings/barn.h"

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "game/map/level_services.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/map/map_names.h"
#include "game/rules/bin_stream.h"

namespace Map {

namespace {

constexpr uint32_t kWorkerPointColour = 0xFFFF00FFu;  // opaque magenta
constexpr int32_t kWorkerPointHalf = 5;

}  // namespace

cBarn::cBarn() {
  isBreak = false;
}

void* cBarn::FindInterface(NameId interfaceId) {
  // The cast must come before the pointer becomes void*: with two base classes the interface part
  // may lie at another address than the barn itself.
  if (interfaceId == IPersonHome::kInterface) return static_cast<IPersonHome*>(this);
  return cBuilding::FindInterface(interfaceId);
}

IntPair cBarn::GetWorkerPoint() const {
  const IntPair at = GetIntPosition();
  return {ClampedSum(at.x, workerOffset.x), ClampedSum(at.y, workerOffset.y)};
}

void cBarn::AfterLoad() {
  cBuilding::AfterLoad();
  for (const char* icon : {"barnWorkers", "upgradeLevel"}) {
    if (cObject* child = FindChildBySubType(icon)) {
      const IntPair at = child->GetIntPosition();
      // The offset is added to where the icon stands, so a second run would shift it again: 100
      // with an offset of 20 becomes 120, then 140.
      child->SetPosition(static_cast<float>(ClampedSum(at.x, iconsOffset.x)),
                         static_cast<float>(ClampedSum(at.y, iconsOffset.y)));
    }
  }
}

void cBarn::OnEditorKey(IntPair point, int32_t key) {
  cBuilding::OnEditorKey(point, key);
  if (key == kEditorKeyWorkerPoint) {
    const IntPair at = GetIntPosition();
    // Stored relative to the barn, so the point moves with it: a barn at 300 and a click at 340
    // give 40.
    workerOffset = {point.x - at.x, point.y - at.y};
  }
}

void cBarn::DebugDraw(const MapDrawContext& context) {
  cBuilding::DebugDraw(context);
  if (!context.target || !(debugDrawMask_ & kDebugBound)) return;
  const int32_t cx = ClampedSum(RoundToInt(x_), context.dx, workerOffset.x);
  const int32_t cy = ClampedSum(RoundToInt(y_), context.dy, workerOffset.y);
  grDrawRect(ClampedSum(cx, -kWorkerPointHalf), ClampedSum(cy, -kWorkerPointHalf),
             ClampedSum(cx, kWorkerPointHalf), ClampedSum(cy, kWorkerPointHalf),
             kWorkerPointColour);
}

bool cBarn::HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                     ResourceAmounts& hint) {
  Game::IPersonOperationWorkers* workers = Game::GetPersonOperationWorkers();
  if (!workers) return false;
  if (state_ == kBuildingBroken || state_ == kBuildingUnbuilt)
    return cBuilding::HasResourcesForOperation(gain, cost, hint);
  // In the working and done states the answer is yes and no amounts are filled in.
  if (state_ != kBuildingBuilt) return true;
  const int persons = workers->CountPersons(0, false);
  gain[kResourceWorker] = persons;
  if (upgradeLevel >= upgradeLevelMax) return true;
  cost = operationTimes.GetCost(UpgradeKind());
  // With 3 workers and a level to go, the gain shows 3 and the hint 4; at the top level only the
  // gain is filled in.
  hint[kResourceWorker] = persons + 1;
  return CanAffordOperation(UpgradeKind());
}

bool cBarn::AssignWorker(int32_t workerId) {
  const bool signWasYes = lastSignYes;
  // Both values are taken before the base call, which may change the sign and the operation's
  // workers.
  const bool ofOperation = workerId != -1 && operation.HasWorker(workerId);
  const bool result = cBuilding::AssignWorker(workerId);
  if (!ofOperation) {
    const IOperationsQueueFront* queue = GetOperationsQueueFront();
    if (!queue || queue->Count() == 0) sounds.Play(kSoundArrival, GetIntPosition().x, 0, 1.0f);
    // A worker coming home leaves the yes sign of the last order shown.
    lastSignYes = signWasYes;
  }
  return result;
}

void cBarn::Upgrade(bool silent) {
  IPersonSpawner* workers = GetLevelServices().spawner;
  cMap* map = GetMap();
  if (workers && map) {
    // New workers all appear at the first barn, whichever barn grew.
    if (cObject* first = map->FindByTypeId(kNameBuilding, kNameBarn)) {
      const cBarn* barn = dynamic_cast<const cBarn*>(first);
      workers->SpawnPerson(barn ? barn->GetWorkerPoint() : first->GetIntPosition(), "Worker", -1,
                           false);
    }
  }
  cBuilding::Upgrade(silent);
}

void cBarn::LoadOwnIni(const char* file, const char* section) {
  const auto read = [&](const char* key) { return GetIniInt(file, section, key, 0); };
  iconsOffset = {read("iconsX"), read("iconsY")};
  workerOffset = {read("workerX"), read("workerY")};
}

bool cBarn::LoadOwnBinary(BinReader& reader) {
  // Same order as SaveOwnBinary: icons x and y, then worker x and y.
  iconsOffset.x = reader.ReadInt();
  iconsOffset.y = reader.ReadInt();
  workerOffset.x = reader.ReadInt();
  workerOffset.y = reader.ReadInt();
  return reader.Ok();
}

void cBarn::SaveOwnIni(const char* file, const char* section) {
  SetIniInt(file, section, "iconsX", iconsOffset.x, false);
  SetIniInt(file, section, "iconsY", iconsOffset.y, false);
  SetIniInt(file, section, "workerX", workerOffset.x, false);
  SetIniInt(file, section, "workerY", workerOffset.y, false);
}

void cBarn::SaveOwnBinary(BinWriter& writer) {
  for (int32_t v : {iconsOffset.x, iconsOffset.y, workerOffset.x, workerOffset.y})
    writer.WriteInt(v);
}

}  // namespace Map
