/*
 * Lets two workers push a snowball from target to target until it bursts. EvaluateOrder starts the
 * push operation, AssignWorker counts the arrivals, and the second one starts the roll. Update
 * then moves the ball along its path until rollTimer runs out, and EndStage either prepares the
 * next push or starts the burst. The same rollTimer times the roll and the burst, so its progress
 * has to be read together with state. Loading fills the targets and stage costs that each push
 * depends on.
 */
#include "game/objects/together/snowball.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "game/map/map.h"
#include "game/map/map_iterators.h"
#include "game/map/map_math.h"
#include "game/map/path_finder.h"
#include "game/objects/together/big_obstacles.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr char kRollingEffect[] = "SnowBallRolling";
constexpr char kBurstEffect[] = "SnowBallExplode";
constexpr char kChildScript[] = "data/obstacles/icons.ini";
// Alpha 200, blue.
constexpr uint32_t kStageLineColour = 0xC80000FFu;
constexpr int32_t kMarkerHalf = 4;

// Keeps the stage count within the targets array, on loading and on saving: 7 becomes 4, -1
// becomes 0.
int32_t CappedStages(int32_t value) {
  return std::clamp(value, 0, kSnowballStageCount);
}

// Stages count from 0 but keys from 1: stage 0 with 'X' gives "target1X".
std::string TargetKey(int stage, char axis) {
  return "target" + std::to_string(stage + 1) + axis;
}

}  // namespace

cSnowball::cSnowball() {
  // AssignWorker tests for the first and second arrival by number, so another count here needs
  // changes there too.
  workersNeeded = 2;
  needsFreeWorkers = true;
}

// Slot 0 is the rolling effect and slot 1 the burst; PlaceEffect, StopEffect and Draw use these
// indices. Both loaders call this last, once the record has been read in full.
void cSnowball::LoadOwnParts() {
  snowballSounds.Load(kObstacleSoundsFile, GetSubTypeName());
  effects[0].reset(new FxManager::cSimplePyro(kRollingEffect));
  effects[1].reset(new FxManager::cSimplePyro(kBurstEffect));
}

bool cSnowball::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  stageTable.ReadIni(file, section);
  stagesMax = CappedStages(GetIniInt(file, section, "stagesMax", 0));
  for (int i = 0; i < kSnowballStageCount; ++i)
    targets[i] = {GetIniInt(file, section, TargetKey(i, 'X').c_str(), 0),
                  GetIniInt(file, section, TargetKey(i, 'Y').c_str(), 0)};
  underlayX = GetIniInt(file, section, "underlayX", 0);
  underlayY = GetIniInt(file, section, "underlayY", 0);
  LoadOwnParts();
  return true;
}

// The fields are read in the order SaveBinary writes them; a change to one must be made in the
// other. The reader's state is tested once at the end, so a short record returns false with some
// fields already overwritten.
bool cSnowball::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  stageTable.ReadBin(reader);
  stagesMax = CappedStages(reader.ReadInt());
  for (IntPair& target : targets) {
    target.x = reader.ReadInt();
    target.y = reader.ReadInt();
  }
  underlayX = reader.ReadInt();
  underlayY = reader.ReadInt();
  if (!reader.Ok()) return false;
  LoadOwnParts();
  return true;
}

void cSnowball::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  stageTable.WriteBin(writer);
  writer.WriteInt(CappedStages(stagesMax));
  for (const IntPair& target : targets) {
    writer.WriteInt(target.x);
    writer.WriteInt(target.y);
  }
  writer.WriteInt(underlayX);
  writer.WriteInt(underlayY);
}

void cSnowball::SaveToIni(const char* file) {
  // The tag name serves as the section, so without a tag or a file nothing is written.
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  stageTable.WriteIni(file, section);
  SetIniInt(file, section, "stagesMax", CappedStages(stagesMax), false);
  for (int i = 0; i < kSnowballStageCount; ++i) {
    SetIniInt(file, section, TargetKey(i, 'X').c_str(), targets[i].x, false);
    SetIniInt(file, section, TargetKey(i, 'Y').c_str(), targets[i].y, false);
  }
  SetIniInt(file, section, "underlayX", underlayX, false);
  SetIniInt(file, section, "underlayY", underlayY, false);
  SetIniString(file, section, "childScript", kChildScript, false);
}

void cSnowball::AfterLoad() {
  cSubjectObject::AfterLoad();
  PreparePush();
}

// The push always runs as kPushKind, so the current stage's cost is copied into that slot. Stage 0
// takes kind 1, stage 1 kind 2, and so on; the slot's earlier cost is lost. Call it whenever stage
// changes, or the hint and the order use the old price.
void cSnowball::PreparePush() {
  operationTimes.costs[kPushKind] = operationTimes.GetCost(stage + 1);
  operationTimes.times[kPushKind] = kSnowballPushMs;
}

// After the fourth stage, stage is 4, one past the array; the clamp then gives the last target.
IntPair cSnowball::StageTarget() const {
  return targets[std::clamp(stage, 0, kSnowballStageCount - 1)];
}

// ---------------------------------------------------------------------------
// Orders

bool cSnowball::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  const bool covered = GetOperationCost(kPushKind, cost, true);
  // Once the hint is up, the worker amount is left as the cost lookup gave it.
  if (!hintShown) cost[kResourceWorker] = workersNeeded;
  return covered;
}

void cSnowball::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  spend = operationTimes.GetCost(kPushKind).CountPositive() > 0 ? "#OBJECT_HINT_SPEND" : nullptr;
}

// The push is started here, so an order taken answers 0 instead of the base class's 2; one that
// cannot be paid answers 1.
int cSnowball::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kPushKind)) return 1;
  operation.SetAnimationKinds(2, 0, 2);
  // The first pusher waits at the ball without a look of its own: the
  // ball's look shows it pushing.
  operation.waitStill = true;
  StartOperation(kPushKind);
  return 0;
}

void cSnowball::OnOrderTakenBack() {
  // Once the ball rolls or bursts, its look belongs to that state and must stay.
  if (state == kWaiting) SetCurrentAnimation(kResting, false);
}

void cSnowball::CallWorkers() {
  CallEveryWorker(*this);
}

bool cSnowball::OnOperationDone() {
  cSubjectObject::OnOperationDone();
  return true;
}

bool cSnowball::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // Index of the pusher who just came: 0 for the first, 1 for the second. It relies on the base
  // call above having counted the arrival.
  const int32_t k = operation.arrived - 1;
  const IntPair target = StageTarget();
  Game::IPersonOperationWorkers* workers = Game::GetPersonOperationWorkers();
  if (Game::IOperationWorker* worker = workers ? workers->FindPerson(workerId) : nullptr) {
    // Pushers are placed by the target, not by the ball, so they stand beside it when the roll
    // gets there. With target (400, 300), boundXS_ 30 and no flip, the first goes to (370, 300)
    // and the second to (370, 316). Negating in 64 bits cannot overflow.
    const int32_t side = isFlipX_ ? boundXS_ : -int64_t{boundXS_};
    const IntPair at{ClampedSum(target.x, side),
                     ClampedSum(target.y, k != 0 ? kSnowballSecondPusherDy : 0)};
    worker->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    const IntPair offset{ClampedSum(at.x, -int64_t{target.x}),
                         ClampedSum(at.y, -int64_t{target.y})};
    // The next place gets the same offset for now; the second pusher's arrival overwrites it with
    // his own.
    SetSupportOffset(k, offset);
    SetSupportOffset(k + 1, offset);
  }
  if (operation.arrived == 1) SetCurrentAnimation(kOnePusher, false);
  if (operation.arrived == 2) {
    SetCurrentAnimation(kRollingLook, false);
    RevealFogArea(0, 0);
    state = kRolling;
    SetFinished(true);
    StartRoll();
    PlaceEffect(0);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Rolling

void cSnowball::StartRoll() {
  // The roll lasts one period of the rolling look, whatever the path's length. At 0.045 pixels per
  // millisecond a period of 4000 ms covers about 180 pixels, so a farther target is not reached in
  // that stage.
  rollStart = GetIntPosition();
  PathPoints path;
  if (cPathFinder* finder = GetPathFinder())
    finder->FindPath(path, rollStart, StageTarget(), kSnowballPathMask);
  mover.Start(path, kSnowballSpeed);
  // The way ahead is blocked for the whole roll: the obstacle jumps to the
  // path's end.
  SetObstacle(false);
  // Without a path finder or a route the ball stays put and keeps its obstacle; the timer still
  // runs and the stage still counts.
  if (path.Empty()) {
    SetObstacle(true);
  } else {
    const PathPoint end = path.At(path.Count() - 1);
    SetObstacleAhead({end.x, end.y});
  }

  SetCurrentAnimation(kRollingLook, false);
  const int32_t period = GetAnimation(kRollingLook).GetPeriod();
  rollTimer.StartPeriod(period);
  snowballSounds.Play(0, rollStart.x, period, 1.0f);
  state = kRolling;
}

// With stagesMax 2 the first roll leaves stage at 1 and the ball waits again; the second makes it
// 2 and the ball bursts. A stagesMax of 0 bursts after the first roll, just as 1 does.
void cSnowball::EndStage() {
  ++stage;
  if (stage < stagesMax) {
    // The new cost goes in before SetFinished(false) opens the ball to orders again.
    PreparePush();
    SetFinished(false);
    SetCurrentAnimation(kResting, false);
    state = kWaiting;
    return;
  }
  SetFinished(true);
  SetCurrentAnimation(kBurst, false);
  PlaceEffect(1);
  state = kBursting;
  rollTimer.StartPeriod(kSnowballBurstMs);
  snowballSounds.Play(1, GetIntPosition().x, 0, 1.0f);
}

bool cSnowball::Update(int32_t dt) {
  if (state == kRolling) {
    if (rollTimer.Update(dt)) {
      // The push's own work time is far longer than a roll, so the operation is stopped here by
      // hand.
      operation.Stop(0, 0);
      // Sent after each roll, not just the last, with the place where the ball stands at that
      // moment.
      GameEvent rolled(kEventSnowballRemoved);
      const IntPair at = GetIntPosition();
      rolled.x = at.x;
      rolled.y = at.y;
      SendGameEvent(rolled);
      SetCurrentAnimation(kResting, false);
      // Waiting is the default outcome; EndStage replaces state and look when this was the last
      // stage.
      state = kWaiting;
      EndStage();
      StopEffect(0);
    }
    const PathPoints& path = mover.Points();
    // This also runs in the frame that ended the roll, so the ball still makes its last move. An
    // empty path leaves it in place.
    if (!path.Empty()) {
      mover.Advance(static_cast<float>(dt));
      // A finished mover would read a little past the path's end.
      const PathPoint end = path.At(path.Count() - 1);
      const PathMoverPosition p = mover.IsFinished() ? PathMoverPosition{static_cast<float>(end.x),
                                                                         static_cast<float>(end.y)}
                                                     : mover.GetPosition();
      MoveWithChildren(this, p.x, p.y);
    }
    // The roll ended, at the path's end or short of it: the rectangle that
    // stood at the path's end moves to where the ball stands.
    if (state != kRolling && IsObstacle()) SetObstacle(true);
    // The effect does not follow the ball by itself and is moved along each frame.
    if (effects[0]) {
      const IntPair at = GetIntPosition();
      effects[0]->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    }
  } else if (state == kBursting && rollTimer.Update(dt)) {
    state = kGone;
    SetCurrentAnimation(kBurst, false);
  }
  snowballSounds.Update(dt);
  return cSubjectObject::Update(dt);
}

// ---------------------------------------------------------------------------
// Drawing

void cSnowball::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const bool bursting = state == kBursting;
  // Has a meaning only while bursting; during a roll the same timer gives the roll's progress.
  const float burst = rollTimer.GetProgress();
  Core::cAnimation& trail = GetAnimation(kTrail);
  if (state != kGone && trail.GetSprite()) {
    CSprite* sprite = trail.GetSprite();
    const int32_t alpha = bursting ? RoundToInt((1.0f - burst) * 255.0f) : 255;
    // Alpha goes in the top byte over white, so the sprite keeps its colours: alpha 128 gives
    // 0x80FFFFFF.
    const uint32_t colour = (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0xFFFFFFu;
    static const DrawState kTrailState = DrawState::Init(2, 2, 1, 101);
    const int32_t ballX = ClampedSum(TruncToInt(x_), context.dx);
    const int32_t anchorX = ClampedSum(underlayX, context.dx);
    const int32_t anchorY = ClampedSum(underlayY, context.dy);
    const int32_t full = sprite->GetWidth();
    const int32_t h = sprite->GetHeight();
    // The trail never reaches past its sprite, however far the ball went.
    const int32_t w = std::clamp(ClampedSum(anchorX, -int64_t{ballX}), -full, full);
    // Distance between the ball and the trail's left edge. With a sprite 600 wide, the anchor at
    // 100 and the ball at 300 it is 200. Flipped, columns 0 to 199 are drawn from the anchor up to
    // the ball; otherwise columns 200 to 599 are drawn from the ball to the sprite's right end.
    const int32_t along = std::abs(w);
    if (isFlipX_) {
      grDrawSpriteRect(kTrailState, anchorX, anchorY, along, h, sprite, 0, 0, along, h, colour, 0);
    } else if (full - along > 0) {
      grDrawSpriteRect(kTrailState, ballX, anchorY, full - along, h, sprite, along, 0, full - along,
                       h, colour, 0);
    }
  }
  if (effects[0]) effects[0]->Draw();
  if (bursting) {
    // The burst look rises as the ball fades; neither restarts here.
    MapDrawContext faded = context;
    // The two opacities add up to about 255: at a quarter of the burst the burst look has 64 and
    // the ball 191.
    faded.alpha = RoundToInt(burst * 255.0f);
    DrawAnimation(faded, GetAnimation(kBurst), GetAnimationDelta(kBurst));
    faded.alpha = RoundToInt((1.0f - burst) * 255.0f);
    DrawAnimation(faded, GetAnimation(kResting), GetAnimationDelta(kResting));
  } else {
    cObject::Draw(context);
  }
  if (effects[1]) effects[1]->Draw();
  // The answer to a click shows over the ball as over any worked-on
  // object: the yes sign for a push taken, the refusal while two workers
  // are not free.
  DrawSigns({ClampedSum(RoundToInt(x_), context.dx, boundX_),
             ClampedSum(RoundToInt(y_), context.dy, boundY_)});
}

void cSnowball::OnEditorKey(IntPair point, int32_t key) {
  if (key >= '1' && key <= '4') {
    // '1' maps to index 0 and '4' to index 3, so the key range must match the size of targets.
    targets[key - '1'] = point;
    return;
  }
  if (key == '0') {
    underlayX = point.x;
    underlayY = point.y;
    return;
  }
  cSubjectObject::OnEditorKey(point, key);
}

void cSnowball::DebugDraw(const MapDrawContext& context) {
  cSubjectObject::DebugDraw(context);
  if (!context.target || !(debugDrawMask_ & kDebugBound)) return;
  IntPair from = GetIntPosition();
  // Draws the route as a chain, from the ball to the first target and on from each target to the
  // next. At least one target is shown, even when stagesMax is 0.
  for (int i = 0; i < std::max(stagesMax, 1); ++i) {
    const IntPair to = targets[i];
    grDrawLine(ClampedSum(from.x, context.dx), ClampedSum(from.y, context.dy),
               ClampedSum(to.x, context.dx), ClampedSum(to.y, context.dy), kStageLineColour);
    grFillRect(ClampedSum(to.x, context.dx, -kMarkerHalf),
               ClampedSum(to.y, context.dy, -kMarkerHalf),
               ClampedSum(to.x, context.dx, kMarkerHalf), ClampedSum(to.y, context.dy, kMarkerHalf),
               kStageLineColour);
    from = to;
  }
}

}  // namespace Map
