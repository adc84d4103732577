/*
 * Drives Rollo through a small state machine: idling and gesturing by turns, walking to the
 * merman, taking it, then walking to the exit and deleting himself. OnOperationDone starts the
 * first walk; Update moves him along it and calls ArriveAtMerman at its end, and LeaveForExit
 * starts the second. stateTimer serves both the idle loop and the taking, so what its expiry means
 * depends on state. cutSceneTimer runs beside them and opens the cut-scene, which LeaveForExit
 * closes through EndCutScene.
 */
#include "game/objects/level/rollo/rollo.h"

#include <algorithm>

#include "game/map/map.h"
#include "game/map/map_iterators.h"
#include "game/map/map_math.h"
#include "game/map/path_finder.h"
#include "game/objects/level/rollo/rollo_common.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace Map {

using rollo::kStay;
using rollo::kWalk;
using rollo::Loops;

namespace {

constexpr int kCarry = 3;

}  // namespace

cRollo_25::cRollo_25() {
  SetFlag(kFlagClickable, false);
  stateTimer.Stop();
  cutSceneTimer.Stop();
  if (rollo::CurrentLevel() == rollo::kMermanDoneLevel) {
    // Clickable and blocked together let the player point at him and get the waiting hint, while
    // EvaluateOrder still turns each order down.
    SetFlag(kFlagClickable, true);
    blocked = true;
  }
}

void cRollo_25::SaveToIni(const char* file) {
  rollo::SaveWithIcons(*this, file, rollo::kObstacleIcons);
}

const char* cRollo_25::GetChildScriptFile() {
  return rollo::kObstacleIcons;
}

void cRollo_25::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventTagAnnounced, this);
  events.Subscribe(kEventMermanActs, this);
}

void cRollo_25::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  // The event carries a tag as a name id, and only the merman's tag lifts the block; announcements
  // of other objects are ignored.
  if (event.id == kEventTagAnnounced && event.tag == GetNameId(kMermanTag)) blocked = false;
  if (event.id == kEventMermanActs) SetFlag(kFlagClickable, true);
}

void cRollo_25::StartIdle() {
  // The draw is added to a base of 5, so a draw of 2 makes him idle for 7 loops of the current
  // look.
  const int32_t loops = Random::getPeriod(0, 5) + 5;
  stateTimer.StartPeriod(Loops(GetAnimation(GetCurrentAnimation()).GetPeriod(), loops));
}

void cRollo_25::AfterLoad() {
  soundSet.Load(kObstacleSoundsFile, kSoundKey);
  cSubjectObject::AfterLoad();
  // The state number serves directly as the animation slot, which works because kIdle and kGesture
  // have the same values, 0 and 1, as kAnimIdle and kAnimGesture. It has to come before StartIdle,
  // which measures the period of the current look.
  SetCurrentAnimation(state, false);
  StartIdle();
}

bool cRollo_25::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  if (blocked) return true;
  return GetOperationCost(operationKind, cost, false);
}

void cRollo_25::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  spend = rollo::SpendKey(operationTimes, operationKind);
}

int cRollo_25::EvaluateOrder(bool byPlayer) {
  if (blocked) return 1;
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(operationKind)) return 1;
  operation.SetAnimationKinds(kCarry, kStay, kWalk);
  if (!StartOperation(operationKind)) return 1;
  // Marked only after the operation has really started, so a failed start leaves him open to
  // another order. OnOrderTakenBack clears the mark again.
  SetFinished(true);
  return 0;
}

bool cRollo_25::OnOperationDone() {
  cSubjectObject::OnOperationDone();
  cMap* map = GetMap();
  const cObject* merman = map ? map->FindByTag(kMermanTag) : nullptr;
  cPathFinder* finder = GetPathFinder();
  // Without a merman, a path finder or a path he stays where he is, and no cut-scene is scheduled
  // either.
  if (!merman || merman->IsDeleted() || !finder) return true;
  PathPoints path;
  finder->FindPathToNearestPoint(path, this, merman, kMermanMask, 0);
  if (path.Count() == 0) return true;
  StartWalk(path, kToMerman);
  cutSceneTimer.StartPeriod(kCutSceneDelayMs);
  return true;
}

void cRollo_25::StartWalk(const PathPoints& path, int32_t nextState) {
  state = nextState;
  SetCurrentAnimation(kAnimWalk, false);
  mover.Start(path, walkingSpeed);
  // Needs the mover started, since it reads the first segment from it. For a path with no segment
  // left it returns at once, and the look set above stays.
  FaceSegment(true);
  PlaceEffect(0);
}

void cRollo_25::FaceSegment(bool atStart) {
  if (mover.IsFinished()) return;
  const IntPair delta = mover.GetSegmentDelta();
  const int32_t direction = DirectionFromVector(delta.x, delta.y);
  if (atStart) {
    SetCurrentAnimation(kAnimWalk + direction, false);
  } else if (direction != facing) {
    // The new facing goes on at the frame the old one reached; a look
    // without a period or frames has no phase and starts at frame 0.
    const Core::cAnimation& old = GetAnimation(currentAnimation_);
    int32_t frame = 0;
    if (old.GetPeriod() > 0 && old.GetFrameCount() > 0) {
      // A countdown timer holds the time left, so it is turned into time elapsed first. With a
      // period of 800 ms, 300 ms left and 8 frames, 500 ms have elapsed and 500 / 800 * 8 gives
      // frame 5.
      const int32_t elapsed = old.Timer().IsCountDown()
                                  ? ClampedSum(old.GetPeriod(), -int64_t{old.Timer().current})
                                  : old.Timer().current;
      frame = TruncToInt(static_cast<float>(elapsed) / static_cast<float>(old.GetPeriod()) *
                         static_cast<float>(old.GetFrameCount()));
      // A look at the very end of its period would give the frame count itself, such as 8 of 8,
      // one past the last index.
      frame = std::clamp(frame, 0, old.GetFrameCount() - 1);
    }
    currentAnimation_ = kAnimWalk + direction;
    Core::cAnimation& next = GetAnimation(currentAnimation_);
    next.SetTime(next.GetFrameCount() > 0 ? next.GetFrameTime(frame) : 0);
  }
  facing = direction;
}

void cRollo_25::BeginCutScene() {
  // When EndCutScene forces the beginning early, the delay may still be running; stopping it keeps
  // a second begin event from following later.
  cutSceneTimer.Stop();
  cutSceneBegun = true;
  GameEvent begin(kEventCinematicBarsBegin);
  begin.value2 = 1;
  SendGameEvent(begin);
}

void cRollo_25::EndCutScene() {
  // The bars close before they open again, or the level clock stays halted.
  if (!cutSceneBegun) BeginCutScene();
  GameEvent end(kEventCinematicBarsEnd);
  end.value2 = 1;
  SendGameEvent(end);
}

void cRollo_25::ArriveAtMerman() {
  cMap* map = GetMap();
  cObject* merman = map ? map->FindByTag(kMermanTag) : nullptr;
  if (!merman || merman->IsDeleted()) {
    // Gone while he walked: nothing to take, on to the exit.
    LeaveForExit();
    return;
  }
  soundSet.Play(0, GetIntPosition().x, 0, 1.0f);
  // Taken away: the map drops it at its next purge, without removal events.
  merman->SetFlag(kFlagDeleted, true);
  state = kWithMerman;
  SetCurrentAnimation(kAnimTaking, false);
  // One period of the taking look; when it runs out, Update finds kWithMerman and calls
  // LeaveForExit.
  stateTimer.StartPeriod(GetAnimation(kAnimTaking).GetPeriod());
  if (rollo::CurrentLevel() != rollo::kMermanDoneLevel) {
    GameEvent dialog(kEventOpenDialog);
    dialog.value1 = kQuestDialog;
    SendGameEvent(dialog);
  }
}

void cRollo_25::LeaveForExit() {
  // Coming from a merman that is gone, the state is still kToMerman. Changing it here ends the
  // walking branch of Update even if no path to the exit is found.
  state = kWithMerman;
  SendGameEvent(GameEvent(kEventRolloAtExit));
  cMap* map = GetMap();
  const cObject* exit = map ? map->FindByTag(kExitTag) : nullptr;
  cPathFinder* finder = GetPathFinder();
  PathPoints path;
  if (exit && finder) finder->FindPathToNearestPoint(path, this, exit, kExitMask, 0);
  if (path.Count() > 0) StartWalk(path, kToExit);
  EndCutScene();
}

bool cRollo_25::Update(int32_t dt) {
  soundSet.Update(dt);
  if (stateTimer.Update(dt)) {
    switch (state) {
      case kIdle:
        state = kGesture;
        SetCurrentAnimation(kAnimGesture, false);
        stateTimer.StartPeriod(GetAnimation(kAnimGesture).GetPeriod());
        break;
      case kGesture:
        state = kIdle;
        SetCurrentAnimation(kAnimIdle, false);
        StartIdle();
        break;
      case kWithMerman:
        LeaveForExit();
        break;
      // StartWalk does not stop the idle timer, so it can run out during a walk; that expiry is
      // dropped here.
      default:
        break;
    }
  }
  if (state == kToMerman || state == kToExit) {
    // Handed over on every step, so a change of walkingSpeed takes effect in the middle of a walk.
    mover.SetSpeed(walkingSpeed);
    const bool ended = mover.Advance(static_cast<float>(dt));
    if (mover.IsFinished()) {
      const PathPoints& points = mover.Points();
      if (points.Count() > 0) {
        // At the end he is put exactly on the last point of the path instead of on the mover's
        // position.
        const PathPoint& last = points.At(points.Count() - 1);
        MoveWithChildren(this, static_cast<float>(last.x), static_cast<float>(last.y));
      }
    } else {
      const PathMoverPosition at = mover.GetPosition();
      MoveWithChildren(this, at.x, at.y);
    }
    if (ended) {
      // The end of a segment in mid-path only turns him. At the end of the path the state decides,
      // and the else-chain keeps an arrival that sets kToExit from also deleting him in the same
      // step.
      if (!mover.IsFinished()) {
        FaceSegment(false);
      } else if (state == kToMerman) {
        ArriveAtMerman();
      } else {
        Delete();
      }
    }
  }
  if (cutSceneTimer.Update(dt)) BeginCutScene();
  return cSubjectObject::Update(dt);
}

void cRollo_25::IdleUpdate(int32_t dt) {
  // After the level he finishes his walk, his look running twice a step.
  Animate(dt);
  Update(dt);
  Animate(dt);
}

void cRollo_25::Draw(const MapDrawContext& context) {
  if (context.target) cSubjectObject::Draw(context);
}

}  // namespace Map
