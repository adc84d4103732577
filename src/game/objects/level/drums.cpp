/*
 * Runs the drums' one-time ritual as two separate chains of timed steps and tells the drum fires
 * when to go out. A worker's arrival in AssignWorker starts both chains: the drummer's animation
 * phases on one timer, the darkness and rain on another. Update steps them, an expired timer
 * choosing the next state and its length, while Draw reads the ritual's state and progress to
 * shade the screen. The rain reaches cDrumFire through a game event it subscribes to, so neither
 * object holds the other.
 */
#include "game/objects/level/drums.h"

#include <algorithm>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "game/map/map_effects.h"
#include "game/map/map_iterators.h"
#include "game/map/map_math.h"
#include "game/objects/level/level_objects_common.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"

namespace Map {

using level_objects::kIconsIni;
using level_objects::kWalkWithBag;

namespace {

constexpr char kBerryType[] = "berry";
constexpr char kHeadHit[] = "HeadHit";
constexpr char kRain[] = "Rain";
// Indexes into the sound set loaded under the subtype's name, so they must agree with the order of
// that set.
constexpr int kSoundDrumming = 0;
constexpr int kSoundRain = 1;
// Where the rain effect stands: the top middle of the 1024 x 768 screen.
constexpr IntPair kRainPoint{512, 0};
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
// The workers' walk, work and leave looks.
constexpr int kHappy = 4;
constexpr int kStay = 1;

}  // namespace

// ---------------------------------------------------------------------------
// The drums

cDrums::cDrums() {
  SetFlag(kFlagClickable, true);
  // AfterLoad starts the drum timer. The other two rest until a worker arrives, so Update cannot
  // step a ritual that has not begun.
  drumTimer.Stop();
  rainHitTimer.Stop();
  ritualTimer.Stop();
}

bool cDrums::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  soundSet.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

bool cDrums::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  soundSet.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

void cDrums::SaveToIni(const char* file) {
  // The tag names the section, so an untagged object has nowhere to be written.
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "childScript", kIconsIni, false);
}

const char* cDrums::GetChildScriptFile() {
  return kIconsIni;
}

// The phase is both the animation slot and the state Update switches on. The timer spans whole
// loops: four periods of an 800 ms animation run 3200 ms.
void cDrums::PlayDrum(int32_t phase, int32_t periods) {
  drumPhase = phase;
  SetCurrentAnimation(phase, false);
  drumTimer.StartPeriod(periods * GetAnimation(phase).GetPeriod());
}

void cDrums::PlayIdle() {
  PlayDrum(kIdle, 6 + Random::getPeriod(0, 4));
}

// The first idle starts here and not in the constructor because its length comes from the loaded
// animation's period.
void cDrums::AfterLoad() {
  cSubjectObject::AfterLoad();
  PlayIdle();
}

bool cDrums::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  return GetOperationCost(kOperationRepair, cost, false);
}

void cDrums::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  // A repair that costs nothing shows no spending line.
  spend =
      operationTimes.GetCost(kOperationRepair).CountPositive() > 0 ? "#OBJECT_HINT_SPEND" : nullptr;
}

// A base answer other than 2, or a call not made for the player, is passed on with nothing
// started. For the player's order, 0 means the work has begun and 1 that it was refused, a missing
// store counting as too poor.
int cDrums::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  const ResourceStore* store = GetResourceStore();
  if (!store || !ResourceAmountsCover(store->amounts, operationTimes.GetCost(kOperationRepair)))
    return 1;
  operation.deliverAll = false;
  operation.SetAnimationKinds(kWalkWithBag, kHappy, kStay);
  // Accepted only when the operation really started.
  return StartOperation(kOperationRepair) ? 0 : 1;
}

// Earlier layers are not remembered: the ritual ends with LiftTo(0), which puts the drums and the
// bushes on layer 0 wherever they stood before.
void cDrums::LiftTo(int32_t layer) {
  SetLayer(layer);
  MapObjectIterator berries(kBerryType, nullptr);
  while (cObject* berry = berries.Next()) berry->SetLayer(layer);
}

// If the base turns the worker down, neither chain starts and the drums can still be ordered.
bool cDrums::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // The ritual happens once.
  SetFinished(true);
  PlayDrum(kStart, 1);
  ritualTimer.StartPeriod(kDarkeningMs);
  ritualState = kDarkening;
  LiftTo(kLiftedLayer);
  soundSet.Play(kSoundDrumming, GetIntPosition().x, 0, 1.0f);
  SendGameEvent(GameEvent(kEventDrummerBurns));
  return true;
}

bool cDrums::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  soundSet.Update(dt);
  if (drumTimer.Update(dt)) {
    switch (drumPhase) {
      case kIdle:
        PlayDrum(kBeat, 1);
        break;
      case kStart:
        PlayDrum(kRitual, 4);
        break;
      case kRitual:
        PlayDrum(kFinalBlow, 1);
        // One layer above the drums, so 102 while they are lifted to 101.
        SpawnMapEffect(kHeadHit, ClampedSum(GetLayer(), 1), -1, GetIntPosition());
        break;
      default:  // a beat or the final blow
        PlayIdle();
        break;
    }
  }
  // Once: the timer is not started again. Advanced before the ritual's
  // timer starts it, so that the rain hits 500 ms after it starts to fall.
  if (rainHitTimer.Update(dt)) SendGameEvent(GameEvent(kEventDrumsSounded));
  if (ritualTimer.Update(dt)) {
    // Counted from the worker's arrival, the rain effect appears at 6000 ms, falls from 10000,
    // hits at 10500, the second phase is announced at 11000 and the layers drop at 14000. Each
    // time can slip by up to the length of a step.
    switch (ritualState) {
      case kDarkening:
        soundSet.Play(kSoundRain, rainSoundPoint.x, 0, 1.0f);
        ritualTimer.StartPeriod(kRainStartMs);
        // The darkness is painted with the drums at layer 101, so the rain at 102 is not dimmed by
        // it.
        SpawnMapEffect(kRain, kRainLayer, kDarkeningMs, kRainPoint);
        ritualState = kRainStarting;
        break;
      case kRainStarting:
        rainHitTimer.StartPeriod(kRainHitMs);
        ritualTimer.StartPeriod(kRainFallMs);
        ritualState = kRainFalling;
        break;
      case kRainFalling:
        ritualTimer.StartPeriod(kBrighteningMs);
        SendGameEvent(GameEvent(kEventDrumsSecondPhase));
        ritualState = kBrightening;
        break;
      case kBrightening:
        LiftTo(0);
        ritualState = kOver;
        break;
      default:
        break;
    }
  }
  return false;
}

// Halfway through the darkening the progress is 0.5 and the alpha 50; a quarter into the
// brightening it is 75. It meets the constant 100 at both ends, so the stages join without a jump.
int32_t cDrums::DarknessAlpha() const {
  switch (ritualState) {
    case kDarkening:
      return std::min(TruncToInt(ritualTimer.GetProgress() * kDarknessAlpha), 255);
    case kRainStarting:
    case kRainFalling:
      return kDarknessAlpha;
    case kBrightening:
      return std::min(TruncToInt((1.0f - ritualTimer.GetProgress()) * kDarknessAlpha), 255);
    default:
      return -1;
  }
}

void cDrums::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const int32_t alpha = DarknessAlpha();
  // The alpha fills the top byte over a zero colour, so the full darkness of 100 is 0x64000000.
  if (alpha >= 0) grFillRect(0, 0, kScreenWidth, kScreenHeight, static_cast<uint32_t>(alpha) << 24);
  cSubjectObject::Draw(context);
}

void cDrums::OnEditorKey(IntPair point, int32_t key) {
  cSubjectObject::OnEditorKey(point, key);
  if (key == kEditorKeyRainSound) rainSoundPoint = point;
}

void cDrums::DebugDraw(const MapDrawContext& context) {
  cSubjectObject::DebugDraw(context);
  if (!context.target || !(GetDebugDrawMask() & kDebugBound)) return;
  // The point is kept in map coordinates; the offset moves the mark with the map.
  const int32_t x = ClampedSum(rainSoundPoint.x, context.dx);
  const int32_t y = ClampedSum(rainSoundPoint.y, context.dy);
  grDrawRect(ClampedSum(x, -kRainSoundMarkHalf), ClampedSum(y, -kRainSoundMarkHalf),
             ClampedSum(x, kRainSoundMarkHalf), ClampedSum(y, kRainSoundMarkHalf),
             kRainSoundMarkColour);
}

// ---------------------------------------------------------------------------
// The drum fire

void cDrumFire::OnEvent(const GameEvent& event) {
  cEffect::OnEvent(event);
  if (event.id == kEventDrumsSounded) StopEmission();
}

void cDrumFire::RegisterInModel(GameEventManager& events) {
  events.Subscribe(kEventDrumsSounded, this);
}

ObjectPtr cDrumFire::Clone() const {
  ObjectPtr copy(new cDrumFire(*this));
  // The copy comes from new, so it is marked as heap-owned whatever the source's flag says.
  copy->SetFlag(kFlagHeapOwned, true);
  return copy;
}

}  // namespace Map
