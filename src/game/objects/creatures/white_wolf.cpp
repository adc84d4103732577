/*
 * Leads the wolf through its stages, each one a feeding followed by a run to that stage's target.
 * An order pays for and starts the repair operation, and OnOperationDone then finds the way and
 * hands it to StartRun. Update carries the wolf along the path and ends in ArriveAtStage, which
 * either opens the next stage for orders or makes the wolf lie down. startMoveTimer leads from the
 * start animation into the run, while idleTimer, read in Animate, moves between staying, howling,
 * lying down and resting. The picture comes from a grid of animations indexed by wolfState and
 * facing, so these two must agree with what SelectAnimation was last given.
 */
#include "game/objects/creatures/white_wolf.h"

#include <strings.h>

#include <cstdio>

#include "engine/anim/animation_manager.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/load/fog.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_iterators.h"
#include "game/map/map_math.h"
#include "game/map/path_finder.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"

namespace Map {

namespace {

// A state's value picks both its word here and its row in wolfAnimations, so the order must follow
// the state constants. Row 1 with facing 3 reads the key start_move_anim3.
constexpr const char* kStateWords[kWolfStates] = {"stay", "start_move", "move",
                                                  "howl", "lie_down",   "rest"};
constexpr char kRunEffect[] = "WhiteWolfRun";
constexpr char kFocusMarker[] = "focusMarker";
constexpr NameId kSaveWolfTask = NameIdOf("SaveWolf");
// The worker animation kinds of a feeding: walk with a bag, gather, walk.
constexpr int32_t kWalkWithBag = 3;
constexpr int32_t kGather = 8;
constexpr int32_t kWalk = 2;

// "word" + index, as the indexed keys are written.
struct IndexedKey {
  // The text lives inside the object. A temporary lasts to the end of the full expression, so its
  // text can go straight into a call but must not be kept. The word targetX with index 2 gives
  // targetX2.
  char text[48];
  IndexedKey(const char* word, int index) { std::snprintf(text, sizeof text, "%s%d", word, index); }
};

}  // namespace

cWhiteWolf::cWhiteWolf() {
  effects[0].reset(new FxManager::cSimplePyro(kRunEffect));
}

// ---------------------------------------------------------------------------
// Files

void cWhiteWolf::LoadAnimations(int32_t row) {
  // A row outside the grid is ignored, since it indexes both the words and the cells.
  if (row < 0 || row >= kWolfStates) return;
  Core::cAnimationManager* catalogue = Core::GetAnimationManager();
  for (int f = 0; f < kWolfFacings; ++f) {
    char key[40];
    std::snprintf(key, sizeof key, "%s_anim%d", kStateWords[row], f);
    const char* name = GetIniString(kWhiteWolfLookFile, "animations", key, "");
    Core::cAnimation& cell = wolfAnimations[row][f];
    // A missing or empty name, or the word null in any letter case, skips the catalogue and leaves
    // the cell with an empty animation. A name for which the catalogue returns null ends the same
    // way.
    const Core::cAnimation* found =
        !name || !*name || strcasecmp(name, "null") == 0 ? nullptr : catalogue->Get(name);
    if (found) {
      cell.Assign(*found);
    } else {
      cell = Core::cAnimation();
    }
  }
}

void cWhiteWolf::FinishLoading() {
  // The pauses between howls are the wolf's own, whatever the map says.
  idlePeriodMin = kWolfIdleMinMs;
  idlePeriodMax = kWolfIdleMaxMs;
  wolfSounds.Load(kWhiteWolfLookFile, "sounds");
  for (int32_t row = 0; row < kWolfStates; ++row) LoadAnimations(row);
  // Must follow the loading of the grid, because it reads the cell's frame count and period to set
  // its time.
  SelectAnimation(wolfState, facing, 0);
}

bool cWhiteWolf::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  const auto read = [&](const char* word, int i) {
    return GetIniInt(file, section, IndexedKey(word, i).text, 0);
  };
  // One set of values for each stage, with the stage number at the end of the key. A missing key
  // reads as 0, and a target of 0, 0 means that there is no such stage.
  for (int i = 0; i < kWolfStages; ++i) {
    targets[i] = {read("targetX", i), read("targetY", i)};
    wolfSupport[i] = {read("wolfSupportX", i), read("wolfSupportY", i)};
    flipX[i] = read("flipX", i) != 0;
    obstacleSize[i] = {read("obstacleSizeX", i), read("obstacleSizeY", i)};
    obstacleDelta[i] = {read("obstacleDeltaX", i), read("obstacleDeltaY", i)};
    stageFood[i] = read("Person_Repair_Time_Food", i);
  }
  FinishLoading();
  return true;
}

bool cWhiteWolf::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // The order within a stage must match SaveBinary, as the values are stored without keys.
  for (int i = 0; i < kWolfStages; ++i) {
    targets[i] = reader.ReadIntPair();
    wolfSupport[i] = reader.ReadIntPair();
    flipX[i] = reader.ReadInt() != 0;
    obstacleSize[i] = reader.ReadIntPair();
    obstacleDelta[i] = reader.ReadIntPair();
    stageFood[i] = reader.ReadInt();
  }
  // Read and replaced, also when the record ran short.
  reader.ReadInt();
  reader.ReadInt();
  idlePeriodMin = kWolfIdleMinMs;
  idlePeriodMax = kWolfIdleMaxMs;
  if (!reader.Ok()) return false;
  FinishLoading();
  return true;
}

void cWhiteWolf::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  for (int i = 0; i < kWolfStages; ++i) {
    writer.WriteIntPair(targets[i]);
    writer.WriteIntPair(wolfSupport[i]);
    writer.WriteInt(flipX[i] ? 1 : 0);
    writer.WriteIntPair(obstacleSize[i]);
    writer.WriteIntPair(obstacleDelta[i]);
    writer.WriteInt(stageFood[i]);
  }
  // LoadBinary drops these two values but still reads them, so they have to stay in the record.
  writer.WriteInt(idlePeriodMin);
  writer.WriteInt(idlePeriodMax);
}

void cWhiteWolf::SaveToIni(const char* file) {
  const char* section = GetTagName();
  if (!file || !*file || !*section) return;
  cSubjectObject::SaveToIni(file);
  const auto write = [&](const char* word, int i, int32_t value) {
    SetIniInt(file, section, IndexedKey(word, i).text, value, false);
  };
  for (int i = 0; i < kWolfStages; ++i) {
    write("targetX", i, targets[i].x);
    write("targetY", i, targets[i].y);
    write("wolfSupportX", i, wolfSupport[i].x);
    write("wolfSupportY", i, wolfSupport[i].y);
    write("flipX", i, flipX[i] ? 1 : 0);
    write("obstacleSizeX", i, obstacleSize[i].x);
    write("obstacleSizeY", i, obstacleSize[i].y);
    write("obstacleDeltaX", i, obstacleDelta[i].x);
    write("obstacleDeltaY", i, obstacleDelta[i].y);
    write("Person_Repair_Time_Food", i, stageFood[i]);
  }
  SetIniInt(file, section, "idlePeriodMin", idlePeriodMin, false);
  SetIniInt(file, section, "idlePeriodMax", idlePeriodMax, false);
  SetIniString(file, section, "childScript", kWhiteWolfChildScript, false);
}

// ---------------------------------------------------------------------------
// Life

void cWhiteWolf::AfterLoad() {
  cSubjectObject::AfterLoad();
  // Without a first target the wolf never takes orders.
  if (targets[0] == IntPair{}) SetFinished(true);
  // If the wolf is staying when this pause ends, Animate makes it howl.
  idleTimer.StartPeriod(Random::getPeriod(kWolfIdleMinMs, kWolfIdleMaxMs));
}

void cWhiteWolf::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventTaskCompleted, this);
}

void cWhiteWolf::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  if (event.id == kEventTaskCompleted && static_cast<NameId>(event.value2) == kSaveWolfTask)
    Howl(true);
}

Core::cAnimation& cWhiteWolf::CurrentGridAnimation() {
  // A state or facing outside the grid falls back to kStay or to facing 4, so callers need not
  // check them first.
  const int32_t state = wolfState >= 0 && wolfState < kWolfStates ? wolfState : kStay;
  const int32_t face = facing >= 0 && facing < kWolfFacings ? facing : 4;
  return wolfAnimations[state][face];
}

// Sets only the clock of one cell. It changes neither wolfState nor facing, so the caller must set
// those itself, or another cell will be drawn.
void cWhiteWolf::SelectAnimation(int32_t state, int32_t face, int32_t frame) {
  if (state < 0 || state >= kWolfStates || face < 0 || face >= kWolfFacings) return;
  Core::cAnimation& animation = wolfAnimations[state][face];
  const int32_t frames = animation.GetFrameCount();
  const int32_t period = animation.GetPeriod();
  int32_t time = 0;
  if (frames > 0) {
    // Turns a frame into a time within the loop: frame 3 of 8 with a period of 800 ms gives 3 *
    // 800 / 8 = 300 ms. The product is taken in 64 bits so that it cannot overflow.
    time = static_cast<int32_t>(int64_t{frame} * period / frames);
    // For an animation that sticks on its end, the frame after the last would give the full
    // period, 800 in the same example. One less, 799, keeps it inside the loop on the last frame.
    if (animation.HasFlag(Core::cAnimation::StickOnEnd) && frame == frames)
      time = period > 0 ? period - 1 : 0;
  }
  animation.Timer().Start(time);
}

// ---------------------------------------------------------------------------
// Orders and the feeding

int cWhiteWolf::EvaluateOrder(bool byPlayer) {
  const int result = cSubjectObject::EvaluateOrder(byPlayer);
  // Only a player's order that the base answers with 2 goes on to the feeding. Other answers are
  // passed on unchanged.
  if (result != 2 || !byPlayer) return result;
  // Without a store, or when the cost cannot be paid, the answer is 1 and nothing is started. A
  // started feeding answers 0.
  if (!GetResourceStore() || !CanAffordOperation(kOperationRepair)) return 1;
  operation.deliverAll = true;
  operation.SetAnimationKinds(kWalkWithBag, kGather, kWalk);
  StartOperation(kOperationRepair);
  return 0;
}

bool cWhiteWolf::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& spend,
                                          ResourceAmounts&) {
  // Only the amounts to spend are filled, and the other two are left as the caller passed them.
  return GetOperationCost(kOperationRepair, spend, false);
}

void cWhiteWolf::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = nullptr;
  // The spend line is shown only if the cost has at least one positive amount, so a free feeding
  // gives no hint.
  spend =
      operationTimes.GetCost(kOperationRepair).CountPositive() > 0 ? "#OBJECT_HINT_SPEND" : nullptr;
  third = nullptr;
}

bool cWhiteWolf::OnOperationDone() {
  const bool done = cSubjectObject::OnOperationDone();
  cPathFinder* finder = GetPathFinder();
  if (!finder || stage < 0 || stage >= kWolfStages) return done;
  // The pause between howls ends here. ArriveAtStage starts the timer again through Howl or
  // LieDown.
  idleTimer.Stop();
  // Takes the wolf out of orders for the run. ArriveAtStage undoes this only when another stage
  // follows.
  SetFinished(true);

  // The obstacle moves to the target at once: the way there is the wolf's,
  // and nobody else's from now on. The way is found first, so that the new
  // rectangle does not close the wolf's own target.
  const IntPair at = GetIntPosition();
  // The wolf's own rectangle is lifted first, as it may cover the cell where the path begins.
  SetObstacle(false);
  PathPoints path;
  finder->FindPath(path, at, targets[stage], cPathFinder::kWalkMask);
  // Uses the rectangle of the stage being run to. The stage number is raised only on arrival, so
  // until then it names this target.
  SetObstacleRect(obstacleDelta[stage], obstacleSize[stage], obstacleLayer_);
  SetObstacleAhead(targets[stage]);

  // Without a way there it stays, and so does its rectangle.
  if (path.Count() == 0) {
    SetObstacle(true);
    return done;
  }
  StartRun(path);
  SendCountedEvent(kEventCreatureDrivenAway);
  return done;
}

void cWhiteWolf::StartRun(const PathPoints& path) {
  wolfState = kStartMove;
  // The mover gets its path now, but Update advances it only in kMove. The wolf therefore stands
  // still while the start animation plays its one loop.
  mover.Start(path, runSpeed);
  SelectAnimation(kStartMove, facing, 0);
  startMoveTimer.StartPeriod(wolfAnimations[kStartMove][facing].GetPeriod());
}

void cWhiteWolf::UpdateFacing(bool restart) {
  const IntPair delta = mover.GetSegmentDelta();
  const int32_t direction = DirectionFromVector(delta.x, delta.y);
  // The start of a run plays the new facing from its first frame, while a turn on the way keeps
  // the phase.
  if (restart) {
    SelectAnimation(wolfState, direction, 0);
  } else if (direction != facing) {
    // The run goes on at the same phase in the new facing. An empty slot,
    // or one without a period, has no phase: frame 0.
    const Core::cAnimation& old = CurrentGridAnimation();
    int32_t frame = 0;
    if (old.GetSprite() && old.GetPeriod() > 0) {
      // At 325 ms of an 800 ms loop with 8 frames this is 3.25, cut to frame 3. SelectAnimation
      // then turns the frame into a time for the new facing's own period.
      frame =
          TruncToInt(static_cast<float>(old.Timer().current) / static_cast<float>(old.GetPeriod()) *
                     static_cast<float>(old.GetFrameCount()));
    }
    SelectAnimation(wolfState, direction, frame);
  }
  // Set last, because CurrentGridAnimation above must still find the old facing.
  facing = direction;
}

void cWhiteWolf::ArriveAtStage() {
  StopEffect(0);
  // The run's path ends on a cell's centre, a few pixels off the target its
  // rectangle was marked at ahead of it: the rectangle moves to where the
  // wolf stands.
  if (IsObstacle()) SetObstacle(true);
  // With no valid stage there are no table entries to read, so the wolf just lies down.
  if (stage < 0 || stage >= kWolfStages) {
    LieDown();
    return;
  }
  SetSupportOffset(0, wolfSupport[stage]);
  // Update clears the wolf's mirroring when a run starts, so for later stages the mirroring of the
  // previous stop has to come from the table.
  const bool previous = stage == 0 ? IsFlipX() : flipX[stage - 1];
  // The marker is reflected about the wolf's x: with the wolf at 400 and the marker at 430 it
  // moves to 2 * 400 - 430 = 370.
  if (flipX[stage] != previous) {
    // The marker over the wolf is mirrored with it.
    if (cObject* marker = FindChildBySubType(kFocusMarker))
      marker->SetPosition(2.0f * x_ - marker->GetX(), marker->GetY());
  }
  SetFlipX(flipX[stage]);
  // Must come before the stage is raised. The entry of the target just reached prices the next
  // feeding, so stageFood[0] is the price of the second one.
  operationTimes.costs[kOperationRepair][kResourceFood] = stageFood[stage];
  ++stage;
  // After the last stage, or when the next target is 0, 0, no further run is possible and the wolf
  // lies down. Otherwise it howls and takes orders again.
  if (stage < kWolfStages && targets[stage] != IntPair{}) {
    Howl(true);
    SetFinished(false);
  } else {
    LieDown();
  }
}

void cWhiteWolf::Howl(bool isLong) {
  wolfState = kHowl;
  SelectAnimation(kHowl, facing, 0);
  int32_t period = CurrentGridAnimation().GetPeriod();
  // A long howl lasts two periods, so 1500 ms becomes 3000 ms. The sum is clamped instead of
  // overflowing, and the sound is given the same length.
  if (isLong) period = ClampedSum(period, period);
  idleTimer.StartPeriod(period);
  wolfSounds.Play(0, GetIntPosition().x, period, 1.0f);
}

void cWhiteWolf::LieDown() {
  SetFinished(true);
  RevealFogArea(0, 0);
  wolfState = kLieDown;
  SelectAnimation(kLieDown, facing, 0);
  // Lasts one loop of lying down, after which Animate changes the state to kRest.
  idleTimer.StartPeriod(CurrentGridAnimation().GetPeriod());
}

// ---------------------------------------------------------------------------
// Steps

bool cWhiteWolf::Update(int32_t dt) {
  if (wolfState == kMove) {
    // Passed on in each step, so a change of runSpeed takes effect in the middle of a run.
    mover.SetSpeed(runSpeed);
    const bool ended = mover.Advance(static_cast<float>(dt));
    const PathMoverPosition at = mover.GetPosition();
    // The wolf's children move along with it, which keeps the focus marker at its distance from
    // the wolf.
    MoveWithChildren(this, at.x, at.y);
    if (ended) {
      // Advance also reports an end at a corner of the path. Only a finished path means arrival;
      // at a corner the wolf just turns.
      if (mover.IsFinished()) {
        ArriveAtStage();
      } else {
        UpdateFacing(false);
      }
    }
    if (cFog* fog = GetFog())
      fog->RevealEllipse(true, GetIntPosition(), kWolfFogRadius, kWolfFogRadius);
  }
  // Stands after the movement block, so the step that ends the start animation only changes the
  // state, and the first movement comes in the next step.
  if (startMoveTimer.Update(dt)) {
    wolfState = kMove;
    UpdateFacing(true);
    // The run's pictures are chosen by facing, so the mirroring left from the last stop would turn
    // them the wrong way.
    SetFlipX(false);
    PlaceEffect(0);
  }
  // The run's dust stays under the wolf where it is drawn.
  if (effects[0]) {
    const cMap* map = GetMap();
    const IntPair at = GetIntPosition();
    // Draw lifts the wolf by this same height, so the two calculations have to change together or
    // the dust will part from the wolf. Without a map the height is 0.
    const float height = map ? map->GetBrokenPathHeightAt(at) : 0.0f;
    effects[0]->SetPosition(static_cast<float>(RoundToInt(x_)),
                            static_cast<float>(RoundToInt(y_) - RoundToInt(height)));
  }
  wolfSounds.Update(dt);
  return cSubjectObject::Update(dt);
}

bool cWhiteWolf::Animate(int32_t dt) {
  const bool completed = cSubjectObject::Animate(dt);
  // Only the current cell advances. The others keep their time until SelectAnimation sets it.
  CurrentGridAnimation().Update(dt);
  // The run's dust plays at twice the speed of other effects.
  if (effects[0]) effects[0]->Update(static_cast<float>(dt));
  if (idleTimer.Update(dt)) {
    switch (wolfState) {
      case kStay:
        Howl(false);
        break;
      case kHowl:
        // A howl, short or long, returns to staying, and a newly drawn pause leads to the next
        // howl.
        wolfState = kStay;
        SelectAnimation(kStay, facing, 0);
        idleTimer.StartPeriod(Random::getPeriod(idlePeriodMin, idlePeriodMax));
        break;
      case kLieDown:
        // No timer is started here, so resting does not lead on to another state by itself.
        wolfState = kRest;
        SelectAnimation(kRest, facing, 0);
        break;
      // In the run states an ended pause changes nothing, as Update controls them.
      default:
        break;
    }
  }
  return completed;
}

void cWhiteWolf::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const cMap* map = GetMap();
  const float height = map ? map->GetBrokenPathHeightAt(GetIntPosition()) : 0.0f;
  const ScreenPoint point{
      RoundToInt(x_ + static_cast<float>(context.dx)),
      ClampedSum(RoundToInt(y_ + static_cast<float>(context.dy)), -int64_t{RoundToInt(height)})};
  // Drawn before the wolf, so that the wolf covers it.
  if (effects[0]) effects[0]->Draw();
  Core::cAnimation& animation = CurrentGridAnimation();
  // Mirrored when exactly one of the animation's own mirror and the wolf's
  // is set; the animation's own is given back after the draw.
  const bool ownFlip = animation.HasFlag(Core::cAnimation::isFlipX);
  animation.SetFlag(Core::cAnimation::isFlipX, ownFlip != IsFlipX());
  animation.Draw(point);
  // The overlay is drawn over the normal picture at the same point, using the same cell and
  // mirroring.
  if (IsHighlighted()) {
    Core::cAnimation::DrawExRecord record;
    record.point = &point;
    record.state = overlayDrawState_;
    record.colour = overlayColour_;
    record.frame = -1;
    record.scaleX = context.scaleX * objectScale_;
    record.scaleY = context.scaleY * objectScale_;
    animation.DrawEx(record);
  }
  // Restored only after both draws, or the overlay could be mirrored differently from the wolf
  // beneath it.
  animation.SetFlag(Core::cAnimation::isFlipX, ownFlip);
  // Signs show only while the wolf stays or howls, not during a run or once it lies down.
  if (wolfState == kStay || wolfState == kHowl) DrawSigns({point.x, point.y});
}

}  // namespace Map
