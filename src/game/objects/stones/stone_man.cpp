/*
 * Turns a worker's arrival at a statue into a delayed break. An order passes EvaluateOrder, which
 * starts the operation; AssignWorker then arms breakTimer, Update runs it down and calls Break,
 * and Break arms afterBreakTimer for the change to slot 1. The field state ties these together: it
 * gates new orders, and WorkHasTakenEffect reads it to decide how a cancelled work ends.
 */
#include "game/objects/stones/stone_man.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_math.h"
#include "game/objects/stones/stones_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

using stones::kAxeAnimation;

namespace {

constexpr char kStoneManSoundKey[] = "StoneMan";

}  // namespace

bool cStoneMan::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  SetFlipX(GetIniInt(file, section, "flipX", 0) != 0);
  return true;
}

bool cStoneMan::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  const bool flip = reader.ReadInt() != 0;
  if (!reader.Ok()) return false;
  // The flip is applied only after Ok, so a record that ends early does not mirror the statue.
  SetFlipX(flip);
  return true;
}

void cStoneMan::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(isFlipX_ ? 1 : 0);
}

void cStoneMan::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniInt(file, GetTagName(), "flipX", isFlipX_ ? 1 : 0, false);
  SetIniString(file, GetTagName(), "childScript", stones::kIconsFile, false);
}

const char* cStoneMan::GetChildScriptFile() {
  return stones::kIconsFile;
}

void cStoneMan::AfterLoad() {
  cSubjectObject::AfterLoad();
  stoneManSounds.Load(kObstacleSoundsFile, kStoneManSoundKey);
  SetCurrentAnimation(0, false);
  // The standing statue does not animate: its slot waits on the first
  // frame until the break.
  if (state == kStanding) GetAnimation(0).Timer().SetFlags(cPeriodTimer::kPaused, true);
}

int cStoneMan::EvaluateOrder(bool byPlayer) {
  if (state != kStanding) return 1;
  return stones::StartStoneOrder(*this, cSubjectObject::EvaluateOrder(byPlayer), byPlayer,
                                 kOperationRepair, kAxeAnimation);
}

bool cStoneMan::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  return GetOperationCost(kOperationRepair, cost, false);
}

void cStoneMan::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = nullptr;
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

bool cStoneMan::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  stoneManSounds.Play(0, GetIntPosition().x, stones::WorkTime(*this, kOperationRepair), 1.0f);
  breakTimer.StartPeriod(kBreakDelayMs);
  return true;
}

void cStoneMan::Break() {
  SetFinished(true);
  // From here on a cancelled work is ended by EndWorkNow instead of being taken back, because
  // WorkHasTakenEffect now answers true.
  state = kBroken;
  SetCurrentAnimation(0, false);
  // AfterLoad paused this slot, so without clearing the flag the break would stay on its first
  // frame.
  GetAnimation(0).Timer().SetFlags(cPeriodTimer::kPaused, false);
  afterBreakTimer.StartPeriod(GetAnimation(0).GetPeriod());
  SendCountedEvent(kEventActionCompleted);
  stoneManSounds.Play(1, GetIntPosition().x, 0, 1.0f);
}

bool cStoneMan::Update(int32_t dt) {
  // Break comes before the base step, so a work that ends in this same dt finds the statue already
  // broken.
  if (breakTimer.Update(dt)) Break();
  if (afterBreakTimer.Update(dt)) SetCurrentAnimation(1, false);
  stoneManSounds.Update(dt);
  return cSubjectObject::Update(dt);
}

}  // namespace Map
