/*
 * Drives a boss scene in which a witch idles, casts at arriving creatures, flies to a fighting
 * place, is beaten by two workers and leaves. OnEvent starts the casts and the first flight, while
 * Update advances the state whenever stateTimer runs out. An accepted order fills two work
 * records, the inherited one for the warrior and exorcistOperation for the exorcist; CallWorkers
 * sends the first and sets a timer for the second. The end of the exorcist's record leads to
 * Beaten, and from there the timer alone carries her through leaving and fading to deletion.
 */
#include "game/objects/level/witches/witch_47.h"

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "game/map/map_effects.h"
#include "game/map/map_iterators.h"
#include "game/map/map_math.h"
#include "game/objects/level/witches/witch_scenes.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/game_names.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"

namespace Map {

namespace {

constexpr char kSoundKey[] = "Witch_47lvl";
constexpr char kIconsIni[] = "data/obstacles/icons.ini";
constexpr char kBatsEffect[] = "WitchBatsExplosion";
constexpr char kFireballEffect[] = "WitchFireball";
constexpr char kWarriorEffect[] = "WarriorAttack";
constexpr char kExorcistEffect[] = "ExorcistSpell";
constexpr NameId kNecro1 = NameIdOf("Necro_SE1");
constexpr NameId kNecro2 = NameIdOf("Necro_SE2");
// The fog area lifts over 2000 ms after 50 ms.
constexpr int32_t kFogRevealMs = 2000;
constexpr int32_t kFogRevealDelayMs = 50;
// The flights arc this high over the line between their ends.
constexpr float kFlightLift = 200.0f;

}  // namespace

bool cWitch_47lvl::Fireball::IsFree() const {
  // A fireball waiting for its launch is as busy as one in the air: a second
  // creature must not take it over.
  return effect && launchDelay.IsFinished() && timeline.IsOver(effect.get());
}

cWitch_47lvl::cWitch_47lvl() {
  // She cannot be clicked until the first flight lands. EvaluateOrder reads the same flag to
  // refuse orders given before that.
  SetFlag(kFlagClickable, false);
  effects[0].reset(new FxManager::cSimplePyro(kBatsEffect));
  for (Fireball& fireball : fireballs)
    fireball.effect.reset(new FxManager::cBezierPyro(kFireballEffect));
  soundSet.Load(kWitchSoundsFile, kSoundKey);
  needsFreeWorkers = true;
}

cWitch_47lvl::~cWitch_47lvl() = default;

// ---------------------------------------------------------------------------
// Files

bool cWitch_47lvl::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // The two integers follow the base object's data, in the order SaveBinary writes them; changing
  // one side alone would misread the record.
  targetX = static_cast<float>(reader.ReadInt());
  targetY = static_cast<float>(reader.ReadInt());
  // Checked once after both reads, so a record that ends early fails the load.
  return reader.Ok();
}

bool cWitch_47lvl::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  targetX = static_cast<float>(GetIniInt(file, section, "targetX", 0));
  targetY = static_cast<float>(GetIniInt(file, section, "targetY", 0));
  return true;
}

void cWitch_47lvl::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(RoundToInt(targetX));
  writer.WriteInt(RoundToInt(targetY));
}

void cWitch_47lvl::SaveToIni(const char* file) {
  // Without a file name or a tag name there is no section to write to, so nothing is saved, the
  // base data included.
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniInt(file, GetTagName(), "targetX", RoundToInt(targetX), false);
  SetIniInt(file, GetTagName(), "targetY", RoundToInt(targetY), false);
  SetIniString(file, GetTagName(), "childScript", kIconsIni, false);
}

const char* cWitch_47lvl::GetChildScriptFile() {
  return kIconsIni;
}

void cWitch_47lvl::OnEditorKey(IntPair point, int32_t key) {
  cSubjectObject::OnEditorKey(point, key);
  if (key == '1') {
    targetX = static_cast<float>(point.x);
    targetY = static_cast<float>(point.y);
  }
}

// ---------------------------------------------------------------------------
// Her scene

void cWitch_47lvl::Play(int slot) {
  soundSet.Play(slot, TruncToInt(x_), 0, 1.0f);
}

void cWitch_47lvl::AfterLoad() {
  cSubjectObject::AfterLoad();
  state = kIdle;
  const int32_t loops = Random::getPeriod(0, 4) + 6;
  stateTimer.StartPeriod(loops * Period(kAnimIdle));
  SetCurrentAnimation(kAnimIdle, false);
}

void cWitch_47lvl::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventWolvesAppear, this);
  events.Subscribe(kEventCreatureDrivenAway, this);
}

// Serves both places through animBase: idle is slot 0 before the flight and slot 4 after it. Later
// idles last 20 to 30 loops, against 6 to 10 for the first one in AfterLoad.
void cWitch_47lvl::BackToIdle() {
  state = kIdle;
  const int32_t loops = Random::getPeriod(0, 10) + 20;
  stateTimer.StartPeriod(loops * Period(animBase));
  SetCurrentAnimation(animBase, false);
}

void cWitch_47lvl::StartFlight() {
  state = kFlying;
  stateTimer.StartPeriod(kFlightMs);
  SetCurrentAnimation(kAnimFlight, false);
  // Update works out each flight position afresh from fixed ends, so the start is kept apart from
  // x_ and y_, which change with every step.
  startX = x_, startY = y_;
  PlaceEffect(0);
  // The path grid is closed at the fighting place from now on, while she is
  // still drawn where she starts.
  SetObstacle(false);
  SetObstacleAhead({TruncToInt(targetX), TruncToInt(targetY)});
  SendGameEvent(GameEvent(kEventWitch47Acts));
}

// Picks the first free fireball and prepares it, but does not launch it: Update does that when
// launchDelay runs out. Until then the running delay keeps IsFree false.
void cWitch_47lvl::ThrowAt(int32_t x, int32_t y) {
  Fireball* free = nullptr;
  for (Fireball& fireball : fireballs) {
    if (fireball.IsFree()) {
      free = &fireball;
      break;
    }
    Play(1);
  }
  // With both fireballs in use there is no cast, and her state and its timer stay as they were.
  if (!free) return;
  free->launchDelay.StartPeriod(kFireballDelayMs);
  const float tx = static_cast<float>(x), ty = static_cast<float>(y);
  // Half the way back from the target to her, so target plus half is the midpoint, and the curve's
  // control point lies 100 above it. From (200, 300) to (600, 500) the halves are -200 and -100,
  // which puts the control point at (400, 300).
  const float hx = static_cast<float>(RoundToInt((x_ - tx) * 0.5f));
  const float hy = static_cast<float>(RoundToInt((y_ - ty) * 0.5f));
  BezierRecord path[2];
  path[0] = BezierRecord{0.0f, 0.0f, x_, y_};
  path[1] = BezierRecord{tx + hx, ty + hy - 100.0f, tx, ty};
  free->effect->SetPath(path, 2);
  free->effect->SetDuration(kFireballFlightMs);
  state = kCast;
  stateTimer.StartPeriod(Period(animBase + kAnimCast));
  SetCurrentAnimation(animBase + kAnimCast, false);
}

void cWitch_47lvl::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  // An exorcist who lost his way takes the whole fight back, as a warrior
  // does.
  if (event.id == kEventWorkerReleased && exorcistOperation.HasWorker(event.objectId)) {
    CancelOperation();
  } else if (event.id == kEventCreatureDrivenAway) {
    if (event.tag != kNecro1 && event.tag != kNecro2) return;
    // Either name may come first. Testing for exactly 2 means that a further matching event cannot
    // start the flight again.
    if (++necroCount == 2) StartFlight();
  } else if (event.id == kEventWolvesAppear) {
    // In the air or beaten she lets creatures be: a cast would end her
    // flight where she is, or bring her back after her defeat.
    if (state >= kFlying) return;
    ThrowAt(event.x, event.y);
  }
}

// The bats are due at 800 ms and the beaten state ends at 1000 ms, so the cloud is there 200 ms
// before she starts to leave. Her look is the cast at the fighting place, slot 4 + 2 = 6.
void cWitch_47lvl::Beaten() {
  RevealFogArea(kFogRevealMs, kFogRevealDelayMs);
  state = kBeaten;
  stateTimer.StartPeriod(kBeatenMs);
  batsTimer.StartPeriod(kBatsDelayMs);
  SetCurrentAnimation(animBase + kAnimCast, false);
  SendGameEvent(GameEvent(kEventWitchFlewAway));
}

void cWitch_47lvl::CallExorcist() {
  using Op = Game::PersonOperation;
  // A record that is neither requested nor assigned has no use for an exorcist, as after a
  // cancelled order, so the call is dropped.
  if (exorcistOperation.state != Op::kRequested && exorcistOperation.state != Op::kAssigned) {
    exorcistWanted = false;
    return;
  }
  exorcistOperation.AssignNearestWorker(this, static_cast<int>(kNameExorcist), false, 1, -1);
  // The wish outlives the attempt only while the record is assigned but has no worker; Update then
  // tries again in the next step.
  if (!exorcistOperation.workers.Empty() || exorcistOperation.state != Op::kAssigned)
    exorcistWanted = false;
}

bool cWitch_47lvl::Update(int32_t dt) {
  soundSet.Update(dt);
  exorcistOperation.Update(dt);
  if (stateTimer.Update(dt)) {
    switch (state) {
      case kIdle:
        state = kGesture;
        stateTimer.StartPeriod(Period(animBase + kAnimGesture));
        SetCurrentAnimation(animBase + kAnimGesture, false);
        Play(0);
        break;
      case kFlying:
        // The last step of the flight stops short of its end.
        MoveWithChildren(this, targetX, targetY);
        // From here on EvaluateOrder lets orders through to the base check.
        SetFlag(kFlagClickable, true);
        // Must come before BackToIdle, which takes the idle slot and its period from animBase.
        animBase = kFightingBase;
        StopEffect(0);
        // One layer down for the fight; the start of the leaving flight adds it back.
        SetLayer(ClampedSum(GetLayer(), -1));
        BackToIdle();
        break;
      case kBeaten:
        state = kLeaving;
        stateTimer.StartPeriod(kLeavingMs);
        SetCurrentAnimation(kAnimFlight, false);
        startX = x_, startY = y_;
        SetFlag(kFlagClickable, false);
        // The exit replaces the fighting place as target, so the flight code below serves both
        // flights unchanged.
        targetX = kExitX, targetY = kExitY;
        SetObstacle(false);
        SetFinished(true);
        SetLayer(ClampedSum(GetLayer(), 1));
        break;
      case kLeaving:
        MoveWithChildren(this, targetX, targetY);
        StopEffect(0);
        state = kFading;
        stateTimer.StartPeriod(kFadingMs);
        break;
      case kFading:
        Delete();
        break;
      default:  // gesture, cast
        BackToIdle();
        break;
    }
  }
  // Started by Beaten, this brings the cloud back for the leaving flight; the first flight placed
  // its own in StartFlight.
  if (batsTimer.Update(dt)) PlaceEffect(0);
  if (exorcistCallTimer.Update(dt)) exorcistWanted = true;
  if (exorcistWanted) CallExorcist();
  if (exorcistOperation.state == Game::PersonOperation::kStopped) Beaten();
  if (effects[0]) effects[0]->SetPosition(x_, y_);
  if (state == kFlying || state == kLeaving) {
    const float t = stateTimer.GetProgress(), u = 1.0f - t;
    // Middle control point of a quadratic curve. It counts for half at t = 0.5, so the path itself
    // rises 100, not 200: from (100, 400) to (500, 400) the control point is (300, 200) and the
    // halfway position (300, 300).
    const float mx = (startX + targetX) * 0.5f, my = (startY + targetY) * 0.5f - kFlightLift;
    MoveWithChildren(this, startX * u * u + mx * 2.0f * t * u + targetX * t * t,
                     startY * u * u + my * 2.0f * t * u + targetY * t * t);
  }
  // Runs in every state, so a fireball already thrown flies on after she has taken off or been
  // beaten.
  for (Fireball& fireball : fireballs) {
    if (!fireball.effect) continue;
    fireball.effect->Update(static_cast<float>(dt));
    fireball.timeline.Advance(dt);
    // The flight's end stops the emission, as the flying effect itself does.
    if (fireball.timeline.RunMs() >= fireball.effect->GetDuration()) fireball.timeline.Stop();
    // Over by the file's timing: whatever the kit's particles still do, the
    // fireball shows no more.
    if (fireball.timeline.IsRunning() && fireball.timeline.IsOver(fireball.effect.get()) &&
        !fireball.effect->IsFinished(true))
      fireball.effect->Stop(true);
    // Tested after the effect and timeline have advanced, so a fireball launched in this step gets
    // its first time in the next one.
    if (fireball.launchDelay.Update(dt)) {
      fireball.effect->Start();
      fireball.timeline.Start();
      Play(1);
    }
  }
  return cSubjectObject::Update(dt);
}

void cWitch_47lvl::Draw(const MapDrawContext& context) {
  if (IsHidden() || !context.target) return;
  // In the first flight the bats are drawn before her and so lie behind her. In the leaving flight
  // they are drawn alone, and she is not seen.
  if (state == kFlying) {
    if (effects[0]) effects[0]->Draw();
    cObject::Draw(context);
  } else if (state == kLeaving) {
    if (effects[0]) effects[0]->Draw();
  } else {
    cSubjectObject::Draw(context);
  }
  for (Fireball& fireball : fireballs)
    if (fireball.effect) fireball.effect->Draw();
}

void cWitch_47lvl::DebugDraw(const MapDrawContext& context) {
  cSubjectObject::DebugDraw(context);
  if (!context.target || !(debugDrawMask_ & kDebugBound)) return;
  const int32_t x = ClampedSum(TruncToInt(x_), context.dx);
  const int32_t y = ClampedSum(TruncToInt(y_), context.dy);
  const int32_t tx = ClampedSum(TruncToInt(targetX), context.dx);
  const int32_t ty = ClampedSum(TruncToInt(targetY), context.dy);
  grDrawLine(x, y, tx, ty, kDebugColour);
  // Marks the target with a square reaching 4 to each side, at the end of a line from her own
  // position.
  grFillRect(ClampedSum(tx, -4), ClampedSum(ty, -4), ClampedSum(tx, 4), ClampedSum(ty, 4),
             kDebugColour);
}

// ---------------------------------------------------------------------------
// Her fight

bool cWitch_47lvl::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                            ResourceAmounts&) {
  return GetOperationCost(kOperationGetResource, cost, true);
}

void cWitch_47lvl::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  const ResourceAmounts cost = operationTimes.GetCost(kOperationGetResource);
  bool any = false;
  // One nonzero amount is enough for the spend hint; an order that costs nothing shows none.
  for (const int32_t amount : cost.values) any = any || amount != 0;
  spend = any ? "#OBJECT_HINT_SPEND" : nullptr;
}

// Needs at least one of each kind, counted separately, so two warriors do not make up for a
// missing exorcist. Without a worker service the answer is false.
bool cWitch_47lvl::HasEnoughWorkers(bool all) {
  Game::IPersonOperationWorkers* workers = Game::GetPersonOperationWorkers();
  return workers && workers->CountPersons(kNameWarrior, !all) >= 1 &&
         workers->CountPersons(kNameExorcist, !all) >= 1;
}

void cWitch_47lvl::CallWorkers() {
  operation.AssignNearestWorker(this, static_cast<int>(kNameWarrior), false, 1, -1);
  // When this runs out Update sets exorcistWanted, and CallExorcist does the rest.
  exorcistCallTimer.StartPeriod(kExorcistDelayMs);
}

void cWitch_47lvl::CancelOperation() {
  // Her fight is one piece of work: both records go back, a warrior already
  // fighting too.
  TakeBackOrder();
  exorcistOperation.Cancel();
  // The pending call goes with the order, so that it cannot send an exorcist ahead of the next
  // order's own delay.
  exorcistCallTimer.Stop();
  exorcistWanted = false;
  // The order marked her finished; a fight taken back must not leave her
  // unbeatable.
  if (state < kBeaten) finished = false;
}

void cWitch_47lvl::EndWorkOnLeaving() {
  cSubjectObject::EndWorkOnLeaving();
  // The second record belongs to this class, so the base call above cannot end it.
  exorcistOperation.Abandon();
  exorcistCallTimer.Stop();
  exorcistWanted = false;
}

bool cWitch_47lvl::AssignWorker(int32_t workerId) {
  if (workerId == -1) return false;
  lastSignYes = false;
  const IntPair at = GetIntPosition();
  // Both records are offered the id and each tells whether the arrival was its own. An id that
  // neither accepts gives false and leaves the hint as it is.
  const bool warrior = operation.OnWorkerArrived(workerId);
  if (warrior) SpawnMapEffect(kWarriorEffect, GetLayer(), 0, {at.x, ClampedSum(at.y, 1)});
  const bool exorcist = exorcistOperation.OnWorkerArrived(workerId);
  if (exorcist) SpawnMapEffect(kExorcistEffect, GetLayer(), 0, {at.x, ClampedSum(at.y, 2)});
  if (!warrior && !exorcist) return false;
  if (cObject* hint = FindHintChild(); hint && !hint->IsHidden()) hint->SetHidden(true);
  return true;
}

int cWitch_47lvl::EvaluateOrder(bool byPlayer) {
  // Only at her fighting place, before her defeat, is she there to fight.
  if (!HasFlag(kFlagClickable)) return 1;
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  // Only an answer of 2 to a player's order goes on to start the fight; other answers are passed
  // back unchanged.
  if (answer != 2 || !byPlayer) return answer;
  // Refused, not taken, when the store cannot pay: a taken order would mark
  // her finished with no fight under way.
  if (!CanAffordOperation(kOperationGetResource)) return 1;
  const int32_t time = WorkTime(kOperationGetResource);
  operation.SetAnimationKinds(kFighterWalk, kFighterFight, kFighterWalk);
  operation.Request(-1, kOperationGetResource, time, operationTimes.GetCost(kOperationGetResource));
  exorcistOperation.SetAnimationKinds(kFighterWalk, kFighterFight, kFighterWalk);
  // Both records get the same work time, but the cost stands in the warrior's alone; the empty
  // amounts here keep the price from being counted twice.
  exorcistOperation.Request(-1, kOperationGetResource, time, ResourceAmounts{});
  RestartSign(true);
  // CancelOperation clears this mark again if the fight is taken back before she is beaten.
  SetFinished(true);
  return 0;
}

}  // namespace Map
