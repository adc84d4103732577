/*
 * Runs the lever that opens an arm door, with armState deciding what an order means: repair when
 * broken, a pull when ready, nothing while the door is open. EvaluateOrder starts the work and
 * AssignWorker reacts to the worker's arrival. A pull opens the door at that moment, while a
 * repair opens it only when OnOperationDone reaches FinishArmOperation. The door later calls
 * OnDoorClosed, which makes the arm ready for another pull.
 */
#include "game/objects/gates/arm.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/objects/gates/arm_door.h"
#include "game/objects/gates/gates_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr char kSoundKey[] = "ArmFix";
constexpr int kWorkAnimRepair = 6;
constexpr int kWorkAnimPull = 0;

}  // namespace

bool cArm::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  armSounds.Load(kObstacleSoundsFile, kSoundKey);
  // Any stored value but 0 loads as kReady. An arm saved as 2 (door open) comes back as 1, so it
  // does not wait for a call from a door that it has not opened since loading.
  armState = GetIniInt(file, section, "state", 0) != 0 ? kReady : kBroken;
  doortag.Set(GetIniString(file, section, "doortag", ""));
  SetCurrentAnimation(armState, false);
  return true;
}

bool cArm::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  armSounds.Load(kObstacleSoundsFile, kSoundKey);
  // The same order as in SaveBinary: the state, then the tag.
  armState = reader.ReadInt() != 0 ? kReady : kBroken;
  doortag.Set(reader.ReadString());
  return reader.Ok();
}

void cArm::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniInt(file, section, "state", armState, false);
  SetIniString(file, section, "doortag", doortag.c_str(), false);
  gates::WriteChildScript(file, section, gates::kObstacleIconsIni);
}

void cArm::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(armState);
  writer.WriteString(doortag.c_str());
}

const char* cArm::GetChildScriptFile() {
  return gates::kObstacleIconsIni;
}

void cArm::FindDoorByTag() {
  // Cleared first, so that a missing map, an empty tag or a tag of some other kind of object
  // leaves no link to an earlier door.
  doorId = -1;
  const cMap* map = GetMap();
  if (!map || doortag.Empty()) return;
  if (auto* door = dynamic_cast<cArmDoor*>(map->FindByTag(doortag.c_str()))) doorId = door->GetId();
}

// Looks the door up anew on each call instead of keeping a pointer; callers must expect null.
cArmDoor* cArm::FindDoor() const {
  const cMap* map = GetMap();
  return map ? dynamic_cast<cArmDoor*>(map->FindById(doorId)) : nullptr;
}

void cArm::AfterLoad() {
  cSubjectObject::AfterLoad();
  FindDoorByTag();
  SetCurrentAnimation(0, false);
}

void cArm::SetDoorTag(const char* tag) {
  doortag.Set(tag);
  FindDoorByTag();
}

bool cArm::Update(int32_t dt) {
  armSounds.Update(dt);
  return cSubjectObject::Update(dt);
}

bool cArm::OnSelect(int32_t argument) {
  if (cArmDoor* door = FindDoor()) door->SetBlinking(true);
  return cSubjectObject::OnSelect(argument);
}

void cArm::OnDeselect(int32_t argument) {
  if (cArmDoor* door = FindDoor()) door->SetBlinking(false);
  cSubjectObject::OnDeselect(argument);
}

bool cArm::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  // Prices the work that EvaluateOrder would start in this state; with the door open there is
  // nothing to pay and cost is left untouched.
  switch (armState) {
    case kBroken:
      return GetOperationCost(kOperationRepair, cost, true);
    case kReady:
      return GetOperationCost(kOperationGetResource, cost, true);
    default:
      return true;
  }
}

void cArm::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  spend = "#OBJECT_HINT_SPEND";
}

int cArm::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer || armState == kDoorOpen) return answer;
  const bool repair = armState == kBroken;
  const int kind = repair ? kOperationRepair : kOperationGetResource;
  if (!CanAffordOperation(kind)) return 1;
  operation.SetAnimationKinds(2, repair ? kWorkAnimRepair : kWorkAnimPull, 2);
  StartOperation(kind);
  return 0;
}

bool cArm::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // A repair only makes noise and dust here; the state stays kBroken until the work is done, which
  // is what WorkHasTakenEffect reports.
  if (armState == kBroken) {
    armSounds.Play(0, GetIntPosition().x, 0, 1.0f);
    gates::SpawnRepairDust(*this, WorkTime(kOperationRepair));
    return true;
  }
  SetCurrentAnimation(kAnimPulled, false);
  // Without a door the arm still shows the pull but stays kReady.
  if (cArmDoor* door = FindDoor()) {
    door->OpenByArm(GetId());
    armState = kDoorOpen;
  }
  return true;
}

bool cArm::OnOperationDone() {
  const bool result = cSubjectObject::OnOperationDone();
  FinishArmOperation();
  return result;
}

// Ends both kinds of work. After a pull that opened the door armState is already kDoorOpen, so the
// branch below is skipped and the event is sent for repairs only.
void cArm::FinishArmOperation() {
  SetFinished(true);
  cArmDoor* door = FindDoor();
  if (door && armState == kBroken) {
    // The arm's own action: its tag, not its id.
    SendCountedEvent(kEventActionCompleted);
    door->OpenByArm(GetId());
    armState = kDoorOpen;
  }
  SetCurrentAnimation(kAnimDone, false);
}

void cArm::OnDoorClosed() {
  // Keeps a broken arm broken: only one that is waiting for its door becomes ready.
  if (armState != kDoorOpen) return;
  armState = kReady;
  SetFinished(false);
}

}  // namespace Map
