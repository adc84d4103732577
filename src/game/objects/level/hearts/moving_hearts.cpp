/*
 * Drives three hearts that cannot simply be picked up where they first stand, each through a state
 * machine stepped by Update. The bat heart is carried off from its workers until its flights are
 * used up, the jumping heart leaps out once its place is free of fog, and the cage heart is opened
 * by sparks that events launch. EvaluateOrder checks whether the heart can be worked on, and
 * AssignWorker gives it to the worker or starts the next flight. Timers are reused from state to
 * state, so the state must be set together with the period that belongs to it.
 */
#include "game/objects/level/hearts/moving_hearts.h"

#include <algorithm>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "game/map/load/fog.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_iterators.h"
#include "game/map/map_math.h"
#include "game/objects/gathering/gathering_common.h"
#include "game/objects/level/hearts/hearts_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

using hearts::Progress;

namespace {

constexpr NameId kEvilStone = NameIdOf("evilstone");
constexpr uint32_t kTargetMarkColour = 0xC80000FF;  // blue at alpha 200
constexpr int32_t kTargetMarkHalf = 4;

FPoint ToPoint(IntPair p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

void DrawTargetMark(const MapDrawContext& context, IntPair at) {
  // Targets come from the map file unchecked, so the sums are clamped; a plain signed overflow
  // would be undefined. With at.x = 100 and dx = 20 the mark spans 116 to 124.
  const int32_t x = ClampedSum(at.x, context.dx), y = ClampedSum(at.y, context.dy);
  grDrawRect(ClampedSum(x, -kTargetMarkHalf), ClampedSum(y, -kTargetMarkHalf),
             ClampedSum(x, kTargetMarkHalf), ClampedSum(y, kTargetMarkHalf), kTargetMarkColour);
}

// The keys count from 1 while the array counts from 0: targets[0] is stored as "target1X" and
// "target1Y".
std::string TargetKey(int n, const char* axis) {
  return "target" + std::to_string(n) + axis;
}

}  // namespace

// ---------------------------------------------------------------------------
// The bat heart

void cBatHeart::LoadOwn(bool fromBinary) {
  effects[0].reset(new FxManager::cSimplePyro(hearts::kHeartEffect));
  // The bats' effect depends on the kind of file loaded. Update hands this same effect to the
  // timeline to learn when the bats are gone, so the choice can also change how long the landed
  // heart stays blocked.
  effects[1].reset(new FxManager::cSimplePyro(fromBinary ? "WitchBatsExplosion" : "HeartBats"));
  PlaceEffect(0);
}

bool cBatHeart::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  // Only the upper end is limited, which keeps the stages within the array. A value of 0 or less
  // means no flights: the first worker already takes the heart.
  stagesMax = std::min(GetIniInt(file, section, "stagesMax", 0), kMaxStages);
  for (int i = 0; i < kMaxStages; ++i)
    targets[i] = {GetIniInt(file, section, TargetKey(i + 1, "X").c_str(), 0),
                  GetIniInt(file, section, TargetKey(i + 1, "Y").c_str(), 0)};
  LoadOwn(false);
  return true;
}

bool cBatHeart::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  stagesMax = std::min(reader.ReadInt(), kMaxStages);
  // All kMaxStages targets are read whatever stagesMax says, just as SaveBinary writes them;
  // skipping the unused ones would shift everything read afterwards.
  for (IntPair& target : targets) {
    target.x = reader.ReadInt();
    target.y = reader.ReadInt();
  }
  if (!reader.Ok()) return false;
  LoadOwn(true);
  return true;
}

void cBatHeart::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(std::min(stagesMax, kMaxStages));
  for (const IntPair& target : targets) {
    writer.WriteInt(target.x);
    writer.WriteInt(target.y);
  }
}

void cBatHeart::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cHeartHolder::SaveToIni(file);
  const char* section = GetTagName();
  SetIniInt(file, section, "stagesMax", std::min(stagesMax, kMaxStages), false);
  for (int i = 0; i < kMaxStages; ++i) {
    SetIniInt(file, section, TargetKey(i + 1, "X").c_str(), targets[i].x, false);
    SetIniInt(file, section, TargetKey(i + 1, "Y").c_str(), targets[i].y, false);
  }
}

int cBatHeart::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  // The last worker takes the heart home; the ones before only bring the
  // bats and wait.
  const bool last = stage >= stagesMax;
  operation.SetAnimationKinds(2, 8, last ? 3 : 1);
  operation.deliverAll = last;
  return StartOperation(kOperationGetResource) ? 0 : 1;
}

bool cBatHeart::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  if (stage < stagesMax) {
    state = kBatsArriving;
    timer.StartPeriod(kBatsArriveMs);
    StopEffect(0);
    // Update takes the same lift off again after the landing; changing only one of the two would
    // make the layer drift with each flight.
    SetLayer(ClampedSum(layer_, kLayerLift));
    PlaceEffect(1);
    batsTimeline.Start();
    PlaySound("BatsFly");
    PlaySound("WitchLaugh");
    // Marks the heart as done for the length of the flight; Update clears the mark once the bats
    // are gone.
    SetFinished(true);
  } else {
    hearts::GiveHeart(*this);
    StopEffect(0);
    removalTimer.StartPeriod(kLeaveMs);
  }
  return true;
}

// Inputs: dt. State: the bats' timeline, the stage's timer, the flight's
// position, the state (arriving, flying, landed, resting once the bats are
// gone by their file's timing). Out: the worked-on object's step.
bool cBatHeart::Update(int32_t dt) {
  batsTimeline.Advance(dt);
  // After the last possible landing the stage equals kMaxStages, one past the array, hence the
  // clamp. The target is copied, so raising the stage further down does not change it within this
  // step.
  const IntPair target = targets[std::clamp(stage, 0, kMaxStages - 1)];
  if (state == kFlying) {
    const FPoint from = ToPoint(flightStart), to = ToPoint(target);
    // In 64 bits: the map file may place a target anywhere in int range.
    const FPoint lift{static_cast<float>((int64_t{target.x} + flightStart.x) / 2),
                      static_cast<float>((int64_t{target.y} + flightStart.y) / 2 - kFlightLift)};
    const FPoint at = hearts::CurvePoint(from, lift, to, Progress(timer));
    MoveWithChildren(this, at.x, at.y);
    if (effects[1]) effects[1]->SetPosition(at.x, at.y);
  }
  // The bats gone, the heart can be ordered again: by the effect file's
  // timing, never the kit's random lifetimes. Without a bats effect there is
  // nothing to wait for.
  if (state == kLanded && batsTimeline.IsOver(effects[1].get())) {
    SetLayer(ClampedSum(layer_, -kLayerLift));
    state = kResting;
    SetFinished(false);
  }
  if (timer.Update(dt)) {
    if (state == kBatsArriving) {
      // Taken only now, as the flight starts, so that the curve begins where the heart really
      // stands.
      flightStart = GetIntPosition();
      // The landing point is blocked from the start, so that no worker walks
      // into the place the heart comes down on.
      if (IsObstacle()) {
        SetObstacle(false);
        SetObstacleAhead(target);
      }
      timer.StartPeriod(kFlightMs);
      state = kFlying;
    } else if (state == kFlying) {
      // Sets the exact target, since the last point on the curve was computed before the timer ran
      // out.
      MoveWithChildren(this, static_cast<float>(target.x), static_cast<float>(target.y));
      SetFlag(kFlagClickable, true);
      ++stage;
      state = kLanded;
      StopEffect(1);
      batsTimeline.Stop();
      PlaceEffect(0);
    }
  }
  return cSubjectObject::Update(dt);
}

void cBatHeart::OnEditorKey(IntPair point, int32_t key) {
  cSubjectObject::OnEditorKey(point, key);
  // Key '1' sets targets[0], and the upper bound keeps the index inside the array.
  if (key >= '1' && key < '1' + kMaxStages) targets[key - '1'] = point;
}

void cBatHeart::DebugDraw(const MapDrawContext& context) {
  cSubjectObject::DebugDraw(context);
  if (!context.target || !(GetDebugDrawMask() & kDebugBound)) return;
  // At least one flight is drawn, so the first target stays visible even with stagesMax at 0. Each
  // line starts at the previous target, because that is where the next flight begins.
  const int32_t flights = std::clamp(stagesMax, 1, kMaxStages);
  IntPair from = GetIntPosition();
  for (int i = 0; i < flights; ++i) {
    grDrawLine(ClampedSum(from.x, context.dx), ClampedSum(from.y, context.dy),
               ClampedSum(targets[i].x, context.dx), ClampedSum(targets[i].y, context.dy),
               kTargetMarkColour);
    DrawTargetMark(context, targets[i]);
    from = targets[i];
  }
}

// ---------------------------------------------------------------------------
// The jumping heart

cJumpingHeart::cJumpingHeart() {
  // Stays off until the landing in Update turns it on.
  SetFlag(kFlagClickable, false);
}

void cJumpingHeart::LoadOwn() {
  effects[0].reset(new FxManager::cSimplePyro(hearts::kHeartEffect));
}

bool cJumpingHeart::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  target = {GetIniInt(file, section, "targetPosX", 0), GetIniInt(file, section, "targetPosY", 0)};
  LoadOwn();
  return true;
}

bool cJumpingHeart::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  target.x = reader.ReadInt();
  target.y = reader.ReadInt();
  // A single check after both reads is enough to reject a short record before the glow is made.
  if (!reader.Ok()) return false;
  LoadOwn();
  return true;
}

void cJumpingHeart::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(target.x);
  writer.WriteInt(target.y);
}

void cJumpingHeart::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cHeartHolder::SaveToIni(file);
  SetIniInt(file, GetTagName(), "targetPosX", target.x, false);
  SetIniInt(file, GetTagName(), "targetPosY", target.y, false);
}

void cJumpingHeart::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  hearts::GetAndSpendHintKeys(operationTimes, kOperationGetResource, gain, spend, third);
}

int cJumpingHeart::EvaluateOrder(bool byPlayer) {
  // Not out yet (under fog it may never be): nothing to take.
  if (state != kLanded) return 1;
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationGetResource)) return 1;
  operation.deliverAll = true;
  operation.SetAnimationKinds(2, 8, 3);
  return StartOperation(kOperationGetResource) ? 0 : 1;
}

bool cJumpingHeart::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  gathering::SpawnCollecting(*this, WorkTime(kOperationGetResource));
  hearts::GiveHeart(*this);
  return true;
}

bool cJumpingHeart::Update(int32_t dt) {
  switch (state) {
    // The fog is asked again on each update until the place is clear; on a map without fog the
    // wait starts at once.
    case kHidden: {
      const cFog* fog = GetFog();
      if (!fog || !fog->IsPointFogged(GetIntPosition())) {
        state = kAboutToJump;
        jumpTimer.StartPeriod(kWaitMs);
      }
      break;
    }
    case kAboutToJump:
      if (jumpTimer.Update(dt)) {
        state = kJumping;
        // The timer that measured the wait now measures the jump. The start point is taken here
        // too, so a heart moved during the wait still leaves from its current place.
        jumpTimer.StartPeriod(kJumpMs);
        jumpStart = GetIntPosition();
        PlaceEffect(0);
      }
      break;
    case kJumping:
      if (jumpTimer.Update(dt)) {
        MoveWithChildren(this, static_cast<float>(target.x), static_cast<float>(target.y));
        SetFlag(kFlagClickable, true);
        SetLayer(ClampedSum(layer_, -1));
        state = kLanded;
      } else {
        // The control point sits above the target at y = 0, so the arc's height follows from the
        // heart's distance to the map's top. From (100, 400) to (300, 400) the halfway point is
        // (250, 200).
        const FPoint at =
            hearts::CurvePoint(ToPoint(jumpStart), {static_cast<float>(target.x), 0.0f},
                               ToPoint(target), Progress(jumpTimer));
        MoveWithChildren(this, at.x, at.y);
      }
      // The glow goes with the heart (moved here, not in the draw, which
      // changes nothing).
      if (effects[0]) {
        const IntPair at = GetIntPosition();
        effects[0]->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
      }
      break;
    case kLanded:
      // `fading` makes this run once, although the operation may still be stopped on later
      // updates.
      if (operation.state == Game::PersonOperation::kStopped && !fading) {
        SendObjectEvent(GameEvent(kEventHeartPicked));
        fading = true;
        SetFinished(true);
        SetFlag(kFlagClickable, false);
        fadeTimer.SetFlags(cPeriodTimer::kHold, true);
        fadeTimer.StartPeriod(kFadeMs);
        StopEffect(0);
      }
      break;
    default:
      break;
  }
  // Kept outside the switch because the state remains kLanded while the heart fades out.
  if (fading && fadeTimer.Update(dt)) Delete();
  return cSubjectObject::Update(dt);
}

void cJumpingHeart::Draw(const MapDrawContext& context) {
  if (!context.target || state == kHidden || state == kAboutToJump) return;
  MapDrawContext own = context;
  if (state == kJumping) {
    // The heart grows from nothing to full size during the jump; the scale replaces the caller's
    // instead of multiplying it.
    own.scaleX = own.scaleY = Progress(jumpTimer);
  } else if (fading) {
    own.alpha = RoundToInt(255.0f * (1.0f - Progress(fadeTimer)));
  }
  cSubjectObject::Draw(own);
}

void cJumpingHeart::OnEditorKey(IntPair point, int32_t key) {
  cSubjectObject::OnEditorKey(point, key);
  if (key == '1') target = point;
}

void cJumpingHeart::DebugDraw(const MapDrawContext& context) {
  cSubjectObject::DebugDraw(context);
  if (context.target && (GetDebugDrawMask() & kDebugBound)) DrawTargetMark(context, target);
}

// ---------------------------------------------------------------------------
// The cage heart

bool cCageHeart::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  effects[0].reset(new FxManager::cSimplePyro(hearts::kHeartEffect));
  return true;
}

bool cCageHeart::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  effects[0].reset(new FxManager::cSimplePyro(hearts::kHeartEffect));
  return true;
}

void cCageHeart::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventActionCompleted, this);
  events.Subscribe(kEventWorkOrdered, this);
}

void cCageHeart::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  // A finished stone sends a spark from the event's position. The spark is kept by id, with -1 for
  // none, and its flight time runs on the timer that also drives the blows.
  if (event.id == kEventActionCompleted && event.type == kEvilStone) {
    const IntPair from{event.x, event.y};
    cObject* spark = SpawnMapEffect("CageMagicSparkle", ClampedSum(layer_, 1), kSparkMs, from);
    sparkId = spark ? spark->GetId() : -1;
    sparkStart = from;
    timer.StartPeriod(kSparkMs);
    ++sparksLaunched;
  } else if (event.id == kEventWorkOrdered && event.subType == kEvilStone) {
    // The player works on the stones: hacking at the cage is over.
    if (++evilStoneOrders == 2) SetFinished(true);
  }
}

// One timer measures the spark's flight, the blow animations and the taking, so the state alone
// tells what has ended. In order: a spark lands, the first blow plays, the cage is cracked,
// another spark lands, the second blow plays and the heart is free. The taking ends in the empty
// cage.
void cCageHeart::TimerEnded() {
  const IntPair at = GetIntPosition();
  switch (state) {
    case kClosed:
      state = kFirstBlow;
      timer.StartPeriod(GetAnimation(1).GetPeriod());
      SetCurrentAnimation(1, false);
      SpawnMapEffect("CageMagicExplosion", ClampedSum(layer_, 1), -1, at);
      sparkId = -1;
      PlaySound("EvilClawsFall");
      break;
    case kFirstBlow:
      state = kCracked;
      SetCurrentAnimation(2, false);
      break;
    case kCracked:
      state = kSecondBlow;
      timer.StartPeriod(GetAnimation(3).GetPeriod());
      SetCurrentAnimation(3, false);
      SpawnMapEffect("CageMagicExplosion", ClampedSum(layer_, 1), -1, at);
      sparkId = -1;
      PlaySound("CageDestroy");
      break;
    case kSecondBlow:
      state = kOpen;
      // Lifts the mark set by the second stone order, so that the heart can now be ordered.
      SetFinished(false);
      SetCurrentAnimation(4, false);
      PlaceEffect(0);
      break;
    case kTaking:
      state = kEmpty;
      SetCurrentAnimation(6, false);
      SetFinished(true);
      break;
    default:
      break;
  }
}

bool cCageHeart::Update(int32_t dt) {
  if (timer.Update(dt)) TimerEnded();
  // Two sparks landed within one flight: the second restarted the flight and
  // the blow of the first falls once the cage is cracked.
  if (state == kCracked && timer.IsFinished() && sparksLaunched >= 2) TimerEnded();
  if (sparkId != -1 && !timer.IsFinished()) {
    cMap* map = GetMap();
    // Looked up by id on each update, since the effect can be removed from the map before its
    // flight is over; the id is then dropped.
    cObject* spark = map ? map->FindById(sparkId) : nullptr;
    if (spark && !spark->IsDeleted()) {
      const IntPair to = GetIntPosition();
      // The control point is straight above or below the start, at half the cage's y. From (200,
      // 300) to a cage at (400, 240) it is (200, 120), and the halfway point is (250, 195).
      const FPoint at = hearts::CurvePoint(
          ToPoint(sparkStart), {static_cast<float>(sparkStart.x), static_cast<float>(to.y) * 0.5f},
          ToPoint(to), Progress(timer));
      spark->SetPosition(static_cast<float>(RoundToInt(at.x)),
                         static_cast<float>(RoundToInt(at.y)));
    } else {
      sparkId = -1;
    }
  }
  return cSubjectObject::Update(dt);
}

int cCageHeart::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  // Hacking at the cage runs as the repair kind and leaves `state` alone; only the sparks' blows
  // open it.
  if (state == kClosed || state == kCracked) {
    operation.deliverAll = false;
    operation.SetAnimationKinds(2, 9, 1);
    if (!StartOperation(kOperationRepair)) return 1;
    RestartSign(true);
    return 0;
  }
  if (state == kOpen && CanAffordOperation(kOperationGetResource)) {
    operation.deliverAll = true;
    operation.SetAnimationKinds(2, 8, 3);
    return StartOperation(kOperationGetResource) ? 0 : 1;
  }
  return answer;
}

bool cCageHeart::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // Hacking workers skip this part. For the taking the timer is started anew, and both Draw's fade
  // and the change to kEmpty depend on it.
  if (operation.kind == kOperationGetResource) {
    hearts::GiveHeart(*this);
    state = kTaking;
    timer.StartPeriod(kTakeMs);
    SetFlag(kFlagClickable, false);
  }
  return true;
}

bool cCageHeart::OnOperationDone() {
  if (operation.kind == kOperationRepair) SendGameEvent(GameEvent(kEventHeartCageOpened));
  if (operation.kind == kOperationGetResource) StopEffect(0);
  return cSubjectObject::OnOperationDone();
}

void cCageHeart::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  if (state != kTaking) {
    cSubjectObject::Draw(context);
    return;
  }
  // The empty cage goes underneath and the full one fades out above it. When the timer ends,
  // TimerEnded makes the empty look current, so plain drawing carries on without a jump.
  DrawAnimation(context, GetAnimation(6), GetAnimationDelta(6));
  MapDrawContext own = context;
  own.alpha = RoundToInt(255.0f * (1.0f - Progress(timer)));
  cSubjectObject::Draw(own);
}

// Measures animation 1 whatever the cage currently shows, so the size does not change with its
// state. The sprite has to be loaded before its dimensions are read; without one the base decides.
FrameSize cCageHeart::GetFrameSize() {
  if (CSprite* sprite = GetAnimation(1).GetSprite()) {
    sprite->EnsureLoaded();
    return {sprite->GetWidth(), sprite->GetHeight(), sprite->FrameCount()};
  }
  return cSubjectObject::GetFrameSize();
}

}  // namespace Map
