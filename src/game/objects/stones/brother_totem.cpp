/*
 * Runs a totem that can be built only after its named parts are in. The names come from the ini or
 * binary data, AfterLoad counts them, and OnEvent counts them down as tagged objects report.
 * Orders are held back until the count is 0; then AssignWorker moves the state from waiting to
 * building, OnOperationDone to built, and the next Update to activated. The same state picks what
 * Draw shows, with a cross-fade while building.
 */
#include "game/objects/stones/brother_totem.h"

#include <algorithm>

#include "engine/core/base/name_id.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_math.h"
#include "game/objects/stones/stones_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"

namespace Map {

using stones::kBuildAnimation;

namespace {

constexpr char kBrotherTotemSoundKey[] = "brothertotem";
constexpr char kPreBuildEffect[] = "BrotherTotemPreBuild";
// Animation slot 0 is the waiting totem and slot 1 the built one; slot 2 plays once on activation
// and slot 3 follows it.
constexpr int32_t kActivationSlot = 2;
constexpr int32_t kActiveSlot = 3;

// The keys count from 1, so index 0 reads "blockname1".
std::string BlockKey(int i) {
  return "blockname" + std::to_string(i + 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Files

bool cBrotherTotem::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  totemSounds.Load(kObstacleSoundsFile, kBrotherTotemSoundKey);
  for (int i = 0; i < kParts; ++i)
    blockNames[i] =
        stones::CutText(GetIniString(file, section, BlockKey(i).c_str(), ""), kNameBytes);
  return true;
}

// The names follow the base data in the same order and number as SaveBinary writes them.
bool cBrotherTotem::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  totemSounds.Load(kObstacleSoundsFile, kBrotherTotemSoundKey);
  for (std::string& name : blockNames) name = stones::CutText(reader.ReadString(), kNameBytes);
  return reader.Ok();
}

void cBrotherTotem::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  for (const std::string& name : blockNames) writer.WriteString(name.c_str());
}

// The tag name is the ini section, so a totem without one is not written.
void cBrotherTotem::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  for (int i = 0; i < kParts; ++i)
    SetIniString(file, section, BlockKey(i).c_str(), blockNames[i].c_str(), false);
  SetIniString(file, section, "childScript", stones::kIconsFile, false);
}

const char* cBrotherTotem::GetChildScriptFile() {
  return stones::kIconsFile;
}

// Progress is not among the data saved here, so a loaded totem starts waiting with its parts
// missing. Only filled names count: "a", "" and "b" give 2, and with no names at all the totem can
// be built at once.
void cBrotherTotem::AfterLoad() {
  totemState = kWaiting;
  operationKind = kOperationRepair;
  currentAnimation_ = 0;
  cSubjectObject::AfterLoad();
  activatedTotems = 0;
  partsRemaining = 0;
  partReceived.fill(false);
  for (const std::string& name : blockNames)
    if (!name.empty()) ++partsRemaining;
  effects[0].reset(new FxManager::cSimplePyro(kPreBuildEffect));
  PlaceEffect(0);
}

void cBrotherTotem::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventActionCompleted, this);
  events.Subscribe(kEventSourceHarvested, this);
}

void cBrotherTotem::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  if (event.id != kEventActionCompleted && event.id != kEventSourceHarvested) return;
  if (event.tag == 0) return;
  // Each part counts once: a part that is in already does not count again
  // (its object may report more than once), and an object named for two
  // parts brings both.
  for (int i = 0; i < kParts; ++i) {
    if (blockNames[i].empty() || partReceived[i]) continue;
    if (GetNameId(blockNames[i].c_str()) != event.tag) continue;
    partReceived[i] = true;
    --partsRemaining;
  }
}

// Missing parts override the base's state, whatever it would be.
int32_t cBrotherTotem::GetOperationState() {
  if (partsRemaining > 0) return 3;
  return cSubjectObject::GetOperationState();
}

// ---------------------------------------------------------------------------
// Orders and work

int cBrotherTotem::EvaluateOrder(bool byPlayer) {
  if (totemState != kWaiting) return 1;
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (partsRemaining <= 0)
    return stones::StartStoneOrder(*this, answer, byPlayer, operationKind, kBuildAnimation);
  // Only an answer of 2 from the base leads to the hint; it is turned into 1, so no work starts
  // while parts are missing.
  if (answer != 2) return answer;
  PointAtMissingPart();
  return 1;
}

// Shows only the first missing part in name order. If that part is not on the map, nothing is
// marked; without a marker object it still blinks.
void cBrotherTotem::PointAtMissingPart() {
  cMap* map = GetMap();
  if (!map) return;
  for (int i = 0; i < kParts; ++i) {
    if (partReceived[i] || blockNames[i].empty()) continue;
    cObject* part = map->FindByTagId(GetNameId(blockNames[i].c_str()));
    if (!part) return;
    cObject* marker = map->FindByType("icon", "objectHintMarker");
    if (auto* arrow = marker ? marker->As<IObjectHintMarker>() : nullptr)
      arrow->AddTarget(part->GetId(), true);
    part->SetBlinking(true);
    return;
  }
}

bool cBrotherTotem::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                             ResourceAmounts&) {
  if (totemState != kWaiting) return true;
  return GetOperationCost(operationKind, cost, false);
}

void cBrotherTotem::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = nullptr;
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

// The base's hint goes first. The totem's own is given only when the cost can be paid, so it does
// not hide a lack of resources.
const char* cBrotherTotem::GetCantStartHint() {
  const char* key = cSubjectObject::GetCantStartHint();
  if (key && *key) return key;
  if (GetResourceStore() && CanAffordOperation(operationKind) &&
      (totemState == kBuilt || partsRemaining > 0))
    return "#HINT_BROTHERTOTEM_ACTIVATE";
  return key;
}

bool cBrotherTotem::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  StopEffect(0);
  const int32_t time = stones::WorkTime(*this, operationKind);
  stones::SendWorkStarted(*this, time, 0);
  const IntPair at = GetIntPosition();
  SpawnMapEffect("RepairDust_big", ClampedSum(layer_, 1), time, at);
  totemSounds.Play(0, at.x, time, 1.0f);
  // Only the worker that finds the totem waiting starts the fade. Its steps divide the work time,
  // so the fade spreads over the work.
  if (totemState == kWaiting) {
    totemState = kBuilding;
    glowTimer.StartPeriod(time / stones::kFadeSteps);
    glowAlpha = 255;
    glowStep = stones::kFadeStep;
  }
  return true;
}

// Undoes AssignWorker: the effect stopped there is placed again. The parts already received stay
// counted.
void cBrotherTotem::OnOrderTakenBack() {
  if (totemState != kBuilding) return;
  totemState = kWaiting;
  glowTimer.Stop();
  glowAlpha = 255;
  PlaceEffect(0);
}

bool cBrotherTotem::OnOperationDone() {
  OnDeselect(0);
  if (totemState == kBuilding) Build();
  return cSubjectObject::OnOperationDone();
}

void cBrotherTotem::Build() {
  totemState = kBuilt;
  // Slot 1 is the picture the cross-fade was bringing in, so the totem does not jump to another
  // look when the work ends.
  SetCurrentAnimation(1, false);
  SetObstacle(false);
  finished = false;
  glowTimer.StartPeriod(stones::FlickerPeriod());
  glowStep = Random::getPeriod(200, 255);
  glowAlpha = 0;
  SendObjectEvent(GameEvent(kEventActionCompleted));
}

// ---------------------------------------------------------------------------
// Steps

bool cBrotherTotem::Update(int32_t dt) {
  totemSounds.Update(dt);
  cSubjectObject::Update(dt);
  // The change to kActivated keeps this block from running again on the next step.
  if (partsRemaining <= 0 && totemState == kBuilt) {
    ++activatedTotems;
    totemState = kActivated;
    SetFinished(true);
    SetCurrentAnimation(kActivationSlot, false);
    activationTimer.StartPeriod(GetAnimation(kActivationSlot).GetPeriod());
    if (activatedTotems > kQuietActivations) {
      GameEvent complete(kEventBrotherTotemComplete);
      complete.objectId = GetId();
      SendGameEvent(complete);
    }
  }
  // When the activation animation has run for its period, the lasting one takes over.
  if (activationTimer.Update(dt)) SetCurrentAnimation(kActiveSlot, false);
  if (glowTimer.Update(dt) && totemState == kBuilding) {
    // Widened to 64 bits so that the subtraction cannot overflow before the clamp.
    glowAlpha = stones::ClampAlpha(int64_t{glowAlpha} - glowStep);
    glowTimer.Restart();
  }
  return IsDeleted();
}

void cBrotherTotem::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const int32_t slot = currentAnimation_;
  MapDrawContext own = context;
  // The two pictures share 255 between them: at alpha 200 the old one is drawn with 200 and the
  // next slot with 55.
  if (totemState == kBuilding) {
    own.alpha = stones::ClampAlpha(glowAlpha);
    DrawAnimation(own, GetAnimation(slot), GetAnimationDelta(slot));
    own.alpha = 255 - own.alpha;
    DrawAnimation(own, GetAnimation(slot + 1), GetAnimationDelta(slot + 1));
  } else {
    DrawAnimation(own, GetAnimation(slot), GetAnimationDelta(slot));
  }
  const IntPair at = GetIntPosition();
  DrawSigns({ClampedSum(at.x, context.dx), ClampedSum(at.y, context.dy)});
  if (effects[0]) effects[0]->Draw();
}

}  // namespace Map
