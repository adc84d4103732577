/*
 * Moves, animates and draws a person who walks along paths, works, waits and brings cargo home.
 * Outside calls such as StartWalk, StartWork or StartWaiting set the state, and Update carries it
 * on until a timer or the end of the path changes it or posts an event. A trip ends in FinishTrip,
 * which turns the cargo into stock or new workers and frees the person. What is seen comes from a
 * table of animations by kind and facing, so code that changes either must keep the animation's
 * time in order. Speed bonuses arrive as events and act on both the person and the shared worker
 * speed.
 */
#include "game/objects/persons/person.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/anim/animation_manager.h"
#include "engine/anim/fx/simple_pyro.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "game/map/level_services.h"
#include "game/map/load/map_load.h"
#include "game/map/load/object_types.h"
#include "game/map/map.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_math.h"
#include "game/map/map_names.h"
#include "game/map/path_finder.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"
#include "game/rules/text_buffers.h"

namespace Map {

namespace {

// Indexed by animation kind, so the order must follow the kinds' numbers. The names are also the
// first part of the ini keys, and entry 0 stays empty because no keys are read for it.
constexpr const char* kAnimNames[kPersonAnimKinds] = {"",
                                                      "stay",
                                                      "move",
                                                      "moveWithBag",
                                                      "happy",
                                                      "happy2",
                                                      "repair",
                                                      "build",
                                                      "gather",
                                                      "axe",
                                                      "pick",
                                                      "greetings",
                                                      "chop",
                                                      "stay2",
                                                      "trade",
                                                      "giveheart",
                                                      "trade2",
                                                      "climb",
                                                      "climbWithBag",
                                                      "startclimb",
                                                      "startclimbWithBag",
                                                      "ropeClimb",
                                                      "ropeClimbBag",
                                                      "run_bucket",
                                                      "get_bucket",
                                                      "turn_bucket",
                                                      "run_torch",
                                                      "use_torch"};

constexpr NameId kGoodsQuill = NameIdOf("quill");
constexpr NameId kGoodsBerry = NameIdOf("berry");
constexpr NameId kGoodsHeart = NameIdOf("heart");
constexpr NameId kGoodsRoses = NameIdOf("roses_bush");
constexpr NameId kGoodsKey = NameIdOf("Key");

constexpr float kSpeedBonusFactor = 1.5f;
constexpr int32_t kIdleVariantMaxMs = 7000;
constexpr int32_t kUnderBrokenPathLayer = -10;
constexpr int32_t kLadderStartClimbRise = 40;

// The bucket and torch runs do not count as walking here, so their animations follow animSpeed and
// not the walking speed.
bool IsWalkKind(int kind) {
  return kind == kAnimMove || kind == kAnimMoveWithBag;
}

// The height of the first broken path under the point (as the map's own
// lookup, through the index).
float BrokenPathHeightAt(IntPair p) {
  const cMap* map = GetMap();
  if (!map) return 0.0f;
  for (int32_t id : PassageIds()) {
    cObject* object = map->FindById(id);
    if (object && object->GetType() == kNameBrokenPath && object->ContainsPoint(p))
      return object->GetHeightAt(p, 0);
  }
  return 0.0f;
}

void Send(GameEvent& event) {
  SendGameEvent(event);
}

// One shared instance that stands in for a bad kind or facing, so callers of AnimationOf always
// get a valid reference. Whatever a caller sets on it stays for the next one.
Core::cAnimation& EmptyAnimation() {
  static Core::cAnimation empty;
  return empty;
}

}  // namespace

const char* PersonAnimName(int kind) {
  return kind > 0 && kind < kPersonAnimKinds ? kAnimNames[kind] : "";
}

// How fast the walk animation has to play for the feet to match the ground: with a base of 0.08, a
// speed of 0.12 gives 1.5. A base of zero or less cannot be divided by, so the ratio is then 1,
// and this is logged once and not in each step.
float WorkerSpeedRatio(float speed) {
  const float base = GetBaseWorkerSpeed();
  if (base > 0.0f) return speed / base;
  static bool reported = false;
  if (!reported) {
    reported = true;
    LogPrintf(
        "[cPerson] the base worker speed is %g ([Worker] \"vel\" of data/balance.ini); "
        "walk animations play at their own speed",
        static_cast<double>(base));
  }
  return 1.0f;
}

cPerson::cPerson() : runningTrail_(std::make_unique<FxManager::cSimplePyro>("RunningTrail")) {
  runningTrail_->SetPlayOnce(false);
  SetFlag(kFlagHidden, true);
  SetFlag(kFlagSaveable, false);
  // A person is itself nothing to be worked on, so it asks for no workers and counts as finished
  // from the start.
  workersNeeded = 0;
  SetFinished(true);
}

cPerson::~cPerson() = default;

void cPerson::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  const float base = GetBaseWorkerSpeed();
  switch (event.id) {
    case kEventActivateSpeedBonus:
      // The exact comparison is meant for a speed copied from the base. It keeps a second
      // activation from raising 1.5 to 2.25 times the base, and leaves a person alone who walks at
      // some other speed.
      if (speed == base) {
        speed = base * kSpeedBonusFactor;
        // A person standing still gets the trail later, when SetAnimationKind picks a walk and
        // finds the speed above the base.
        if (IsWalkKind(animKind) || animKind == kAnimRunBucket) ShowRunningTrail(true);
      }
      // The shared speed is raised by the first person to get the event; the others find it
      // changed already. People who join during the bonus take it over in AfterLoad.
      if (GetWorkerSpeed() == base) SetWorkerSpeed(base * kSpeedBonusFactor);
      break;
    case kEventSpeedBonusEnded:
      // A speed below the base was set for a single walk and is kept.
      if (speed > base) {
        speed = base;
        ShowRunningTrail(false);
      }
      SetWorkerSpeed(base);
      break;
    case kEventActivateMoreResourcesBonus:
      moreResources = 1;
      break;
    case kEventMoreResourcesBonusEnded:
      moreResources = 0;
      break;
    case kEventActivateFastOperationsBonus:
      fastOperations = true;
      break;
    case kEventFastOperationsBonusEnded:
      fastOperations = false;
      break;
    default:
      break;
  }
}

bool cPerson::LoadFromIni(const char* file, const char* section) {
  if (file && section) {
    const char* key = GetIniString(file, section, "GatherSoundKey", "");
    if (key && *key) {
      // The key is copied before Load reads another file, so nothing depends on how long the
      // pointer from GetIniString stays valid. Without a key no gathering sounds are loaded here.
      LineBuffer copy;
      copy.AppendFormat("%s", key);
      gatherSounds.Load(kPersonSoundsFile, copy.c_str());
    }
  }
  return cSubjectObject::LoadFromIni(file, section);
}

void cPerson::AfterLoad() {
  cSubjectObject::AfterLoad();
  speed = GetWorkerSpeed();
}

void cPerson::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  for (int id : {kEventActivateSpeedBonus, kEventSpeedBonusEnded, kEventActivateMoreResourcesBonus,
                 kEventMoreResourcesBonusEnded})
    events.Subscribe(id, this);
}

// Builds keys from kind and facing, so kind 2 with facing 3 is read from "move_anim3". A missing
// or empty value, the word "null" or a name unknown to the catalogue leaves that slot as it was.
// The result is false just for a null file or section, and does not tell whether any animation was
// found.
bool cPerson::LoadAnimationsFromIni(const char* file, const char* section) {
  if (!file || !section) return false;
  Core::cAnimationManager* catalogue = Core::GetAnimationManager();
  for (int k = 1; k < kPersonAnimKinds; ++k) {
    for (int f = 0; f < kPersonFacings; ++f) {
      LabelBuffer key;
      key.AppendFormat("%s_anim%d", kAnimNames[k], f);
      const char* value = GetIniString(file, section, key.c_str(), "");
      if (!value || !*value || std::strcmp(value, "null") == 0) continue;
      LabelBuffer name;
      name.AppendFormat("%s", value);
      if (const Core::cAnimation* found = catalogue ? catalogue->Get(name.c_str()) : nullptr)
        animations_[k][f].Assign(*found);
    }
  }
  RestartAnimation();
  return true;
}

// --- Animations -------------------------------------------------------------

Core::cAnimation& cPerson::AnimationOf(int animationKind, int facingIndex) {
  if (animationKind < 0 || animationKind >= kPersonAnimKinds || facingIndex < 0 ||
      facingIndex >= kPersonFacings)
    return EmptyAnimation();
  return animations_[animationKind][facingIndex];
}

// With kAnimNone there is nothing to draw, and callers must expect null. The second standing
// animation is not a kind of its own here: animKind stays kAnimStay and idleVariant swaps the
// picture.
Core::cAnimation* cPerson::CurrentAnimation() {
  if (animKind == kAnimNone) return nullptr;
  if (animKind == kAnimStay && idleVariant) return &AnimationOf(kAnimStay2, facing);
  return &AnimationOf(animKind, facing);
}

void cPerson::RestartAnimation() {
  AnimationOf(animKind, facing).SetTime(0);
}

// Carries the stride over to the other facing in proportion, so a turn does not restart the walk:
// frame 6 of 12 becomes 6 * 8 / 12 = 4 of 8. An animation without frames would divide by zero, so
// it gives frame 0. The caller sets facing itself afterwards, since this needs the old one.
void cPerson::SwitchFacing(int newFacing) {
  const Core::cAnimation& from = AnimationOf(animKind, facing);
  Core::cAnimation& to = AnimationOf(animKind, newFacing);
  const int32_t frames = from.GetFrameCount();
  const int32_t frame = frames > 0 ? from.GetCurrentFrame() * to.GetFrameCount() / frames : 0;
  to.SetTime(to.GetFrameTime(frame));
}

void cPerson::SetAnimationKind(int newKind) {
  idleVariant = false;
  if (newKind == kAnimStay) {
    // Standing still gets a random wait before the second animation, so that people do not all
    // change at once. Update does the switching.
    idleVariantTimer.StartPeriod(Random::getPeriod(0, kIdleVariantMaxMs));
    animKind = kAnimStay;
    return;
  }
  idleVariantTimer.Stop();
  if (IsWalkKind(newKind)) ShowRunningTrail(speed > GetBaseWorkerSpeed());
  // On a ladder a request to walk is not taken up, so the climbing animation goes on; the trail
  // has been brought up to date all the same.
  if (!(IsWalkKind(newKind) && onLadder)) animKind = newKind;
}

// Needed wherever animKind is set directly and not through SetAnimationKind, or the timer would go
// on switching the variant under another animation.
void cPerson::StopIdleVariant() {
  idleVariant = false;
  idleVariantTimer.Stop();
}

void cPerson::ShowRunningTrail(bool on) {
  trailShown = on;
  if (on) {
    const IntPair at = GetIntPosition();
    runningTrail_->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    runningTrail_->Start();
  } else {
    runningTrail_->Stop(false);
  }
}

// --- Operations ---------------------------------------------------------------

void cPerson::GetPosition(float& x, float& y) const {
  x = GetX();
  y = GetY();
}

bool cPerson::IsOnRopeOutsideNormalMode() const {
  const int mode = GetPlayerProfile().mode;
  return onRope && (mode == kGameModeMulticlick || mode == kGameModeNoTime);
}

// A person on the way back can be given a new order only while reassignable is set. A rope blocks
// new orders in the two modes named above, whatever the state.
bool cPerson::IsFree() const {
  const bool free = state == kPersonFree || state == kPersonWaiting ||
                    (state == kPersonReturning && reassignable);
  return free && !IsOnRopeOutsideNormalMode();
}

void cPerson::SetKind(NameId personKind) {
  kind = personKind;
  const char* section = personKind == kPersonExorcist    ? "Exorcist"
                        : personKind == kPersonWarrior   ? "Warrior"
                        : personKind == kPersonCracksman ? "Cracksman"
                                                         : "Worker";
  voiceSounds.Load(kPersonSoundsFile, section);
  // PlayOrderPhrase counts this down, so a worker lets the first order pass in silence and the
  // other kinds may speak at once.
  phraseCounter = personKind == kPersonWorker ? 1 : 0;
}

void cPerson::Appear(bool silent) {
  appearTimer.StartPeriod(kAppearMs);
  if (silent) return;
  GameEvent appeared(kEventPersonAppeared);
  // For this event objectId carries the person's kind and not the object's id.
  appeared.objectId = static_cast<int32_t>(kind);
  Send(appeared);
}

// A walkSpeed of 0 keeps the present speed; any other value replaces it and stays in force after
// the walk. The mover must be started before the facing is chosen, because the facing comes from
// its first segment. The event goes out last, when state, path and facing already agree.
void cPerson::StartWalk(const PathPoints& path, int32_t target, bool returning, float walkSpeed) {
  targetId = target;
  animSpeed = 1.0f;
  if (walkSpeed != 0.0f) speed = walkSpeed;
  state = returning ? kPersonReturning : kPersonWalking;
  mover.Start(path, speed * speedFactor);
  ApplySegmentFacing(SegmentStart::kStart);
  GameEvent started(kEventPersonStartedWalking);
  started.objectId = GetId();
  Send(started);
}

void cPerson::ApplySegmentFacing(SegmentStart how) {
  if (mover.IsFinished()) return;
  const IntPair delta = mover.GetSegmentDelta();
  const int direction = DirectionFromVector(delta.x, delta.y);
  if (how == SegmentStart::kStart) {
    if (onLadder) {
      // Screen y grows downwards, so a negative difference means climbing up.
      const bool up = delta.y < 0;
      if (up != goingUp) {
        goingUp = up;
        // The climb plays the other way, from the frame it shows now.
        Core::cAnimation& climb = AnimationOf(animKind, facing);
        const int32_t shown = climb.Timer().current;
        climb.SetFlag(Core::cAnimation::isReverse, !up);
        // Played backwards, the same picture lies at the mirrored time: a climb of 800 ms showing
        // 300 goes on at 800 - 300 = 500. That is why the shown time is read before the flag
        // changes.
        climb.SetTime(climb.GetPeriod() - shown);
      }
    } else {
      // A new walk starts its animation from the beginning, while a later segment keeps the stride
      // through SwitchFacing and does so only when the direction changes.
      AnimationOf(animKind, direction).SetTime(0);
    }
  } else if (direction != facing) {
    SwitchFacing(direction);
  }
  facing = onLadder ? ladderFacing : direction;
}

void cPerson::StartIdle(int32_t delayMs, int variant) {
  state = kPersonIdle;
  int happy = kAnimHappy;
  if (variant == 1)
    happy = kAnimHappy;
  else if (variant != 0)
    happy = kAnimHappy2;
  else
    happy = Random::get(100) >= 51 ? kAnimHappy2 : kAnimHappy;
  SetAnimationKind(happy);
  Core::cAnimation& animation = AnimationOf(happy, facing);
  // Starts the animation at a random point, so that a group does not move in unison: with a period
  // of 2000, a draw of 8192 gives 2000 * 8192 / 32768 = 500. The product is taken in 64 bits, as a
  // period of 65536 or more could overflow 32.
  const int32_t v = Random::get(32768, true);
  animation.SetTime(static_cast<int32_t>(int64_t{animation.GetPeriod()} * v / 32768));
  SetHidden(false);
  // With a delay of zero or less the timer is not started here, so this call asks for no timeout
  // event.
  if (delayMs > 0) idleTimer.StartPeriod(delayMs);
  cargoKind = kResourceNone;
}

// The animation kind must have been chosen before, as the restart and the sound depend on it. A
// workFacing of 8 turns the person to the target, a valid facing is taken as given, and any other
// value keeps the present one. The time goes to the sound alone: Update does not end the work,
// StopWork does.
void cPerson::StartWork(int32_t timeMs, int workFacing) {
  state = kPersonWorking;
  if (workFacing == 8)
    FaceTarget();
  else if (workFacing >= 0 && workFacing < kPersonFacings)
    facing = workFacing;
  animSpeed = fastOperations ? 2.0f : 1.0f;
  RestartAnimation();
  // Kind 8 is the entry "gather" in kAnimNames.
  if (animKind == 8) gatherSounds.Play(0, GetIntPosition().x, timeMs, 1.0f);
}

void cPerson::StopWork(bool still) {
  animSpeed = 1.0f;
  state = kPersonWorkEnded;
  // With still set no figure is drawn afterwards, since kAnimNone has no animation. The turn to
  // the target has to come before the restart, which rewinds the animation of the current facing.
  SetAnimationKind(still ? kAnimNone : kAnimStay);
  FaceTarget();
  RestartAnimation();
}

// A waiting person already counts as free in IsFree, so an order may come before the time is up.
void cPerson::StartWaiting(int32_t timeMs) {
  state = kPersonWaiting;
  SetAnimationKind(kAnimStay);
  facing = 4;
  RestartAnimation();
  waitTimer.StartPeriod(timeMs);
}

void cPerson::StartBarnExit() {
  state = kPersonLeavingBarn;
  StopIdleVariant();
  animKind = kAnimGreetings;
  RestartAnimation();
  SetHidden(false);
  barnExitTimer.StartPeriod(kBarnExitMs);
}

void cPerson::SetCargo(int resourceKind, int amount) {
  cargoKind = resourceKind;
  cargoAmount = amount;
}

void cPerson::SetCarriedGoods(int nameId) {
  goodsId = static_cast<NameId>(nameId);
  // Drops the effect of earlier goods first, so goods without an effect of their own show none.
  // The id itself is kept until FinishTrip, which picks the homecoming event by it.
  bagEffect_.reset();
  const char* effect = goodsId == kGoodsQuill || goodsId == kGoodsKey ? "QuillInBag"
                       : goodsId == kGoodsBerry                       ? "BerryInBag"
                       : goodsId == kGoodsHeart                       ? "HeartInBag"
                       : goodsId == kGoodsRoses                       ? "RosesInBag"
                                                                      : nullptr;
  if (!effect) return;
  bagEffect_ = std::make_unique<FxManager::cSimplePyro>(effect);
  bagEffect_->SetPlayOnce(false);
  const IntPair at = GetIntPosition();
  bagEffect_->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  bagEffect_->Start();
}

bool cPerson::SpawnJoiningWorkers(int32_t count) {
  IPersonSpawner* spawner = GetLevelServices().spawner;
  const cMap* map = GetMap();
  const cObject* home = map ? map->FindById(homeId) : nullptr;
  // False means that nobody was spawned, and FinishTrip then adds the workers to the store.
  if (!spawner || !home) return false;
  for (int32_t i = 0; i < count; ++i)
    spawner->SpawnPerson(home->GetSupportPoint(0), "Worker", -1, true);
  return true;
}

void cPerson::FinishTrip() {
  state = kPersonFree;
  StopIdleVariant();
  animKind = kAnimNone;
  afterTripTimer.StartPeriod(kAfterTripMs);
  // Filled now but sent near the end: it must report the cargo, which is cleared in between, while
  // those who receive it should find the person free and with empty hands.
  GameEvent arrived(kEventPersonTripFinished);
  arrived.objectId = GetId();
  arrived.otherId = targetId;
  arrived.kind = cargoKind;
  arrived.amount = cargoAmount;
  const IntPair at = GetIntPosition();
  if (cargoKind != kResourceNone && cargoAmount > 0) {
    // The bonus adds one unit to a load, whatever its size. A load of 2 is stored as 3, while the
    // trip event still reports the 2 that were carried.
    const int32_t amount = cargoAmount + moreResources;
    // A joining worker brought home becomes a person there, whom the store
    // counts as it counts every worker the level spawns; only a level that
    // cannot spawn counts him in the store alone.
    const bool joined = cargoKind == kResourceWorker && SpawnJoiningWorkers(amount);
    if (ResourceStore* store = GetResourceStore(); store && !joined)
      store->Add(cargoKind, amount, true, at.x, at.y);
    GameEvent stored(kEventCargoStored);
    stored.objectId = GetId();
    stored.x = at.x;
    stored.y = at.y;
    stored.kind = cargoKind;
    stored.amount = amount;
    Send(stored);
  }
  const int goodsEvent = goodsId == kGoodsQuill   ? kEventQuillCargoHome
                         : goodsId == kGoodsBerry ? kEventBerryCargoHome
                         : goodsId == kGoodsHeart ? kEventHeartCargoHome
                         : goodsId == kGoodsRoses ? kEventRosesCargoHome
                         : goodsId == kGoodsKey   ? kEventKeyCargoHome
                                                  : -1;
  if (goodsEvent != -1) {
    GameEvent goods(goodsEvent);
    goods.objectId = GetId();
    goods.x = at.x;
    goods.y = at.y;
    Send(goods);
    if (bagEffect_) bagEffect_->Stop(false);
  }
  cargoKind = kResourceNone;
  cargoAmount = 0;
  goodsId = 0;
  Send(arrived);
  onLadder = false;
  RestartAnimation();
}

void cPerson::PlayOrderPhrase() {
  if (!GetPlayerProfile().voices) return;
  if (phraseCounter > 0) {
    --phraseCounter;
    return;
  }
  voiceSounds.Play(0, GetIntPosition().x, 0, 1.0f);
  // Leaves at least three orders silent between two phrases. With voices switched off the counter
  // stands still.
  phraseCounter = Random::getPeriod(0, 2) + 3;
}

// Looks from the person to the target's position plus its bound offset. If the target no longer
// exists, the facing is kept.
void cPerson::FaceTarget() {
  const cMap* map = GetMap();
  const cObject* target = map ? map->FindById(targetId) : nullptr;
  if (!target) return;
  const IntPair at = GetIntPosition(), there = target->GetIntPosition();
  const IntPair bound = target->GetBoundOffset();
  facing = DirectionFromVector(ClampedSum(there.x, bound.x, -int64_t{at.x}),
                               ClampedSum(there.y, bound.y, -int64_t{at.y}));
}

// --- Logic step -------------------------------------------------------------------

void cPerson::PlaceOnSupport(int32_t objectId, int32_t support) {
  const cMap* map = GetMap();
  if (const cObject* object = map ? map->FindById(objectId) : nullptr) {
    const IntPair p = object->GetSupportPoint(support);
    SetPosition(static_cast<float>(p.x), static_cast<float>(p.y));
  }
}

void cPerson::IdleUpdate(int32_t dt) {
  Animate(dt);
  Update(dt);
}

bool cPerson::Update(int32_t dt) {
  if (ropeTimer.Update(dt)) {
    const cMap* map = GetMap();
    if (const cObject* rope = map ? map->FindById(ropeId) : nullptr)
      PlaceOnSupport(ropeId, GetY() > rope->GetY() ? 1 : 0);
  }
  if (teleportTimer.Update(dt)) PlaceOnSupport(teleporterId, 0);
  if (idleVariantTimer.Update(dt)) {
    // The two standing animations take turns: the plain one for a random time, then the second for
    // exactly one period, so it is not cut off in the middle.
    if (idleVariant) {
      idleVariantTimer.StartPeriod(Random::getPeriod(0, kIdleVariantMaxMs));
      idleVariant = false;
      AnimationOf(kAnimStay, facing).SetTime(0);
    } else {
      Core::cAnimation& stay2 = AnimationOf(kAnimStay2, facing);
      idleVariantTimer.StartPeriod(stay2.GetPeriod());
      idleVariant = true;
      stay2.SetTime(0);
    }
  }
  spawnTimer.Update(dt);
  afterTripTimer.Update(dt);
  if (spawnTimer.IsFinished()) SetSupportOffset(0, {0, 5});

  switch (state) {
    case kPersonWalking:
    case kPersonReturning: {
      CheckPassages();
      // Worked out anew in each step, so a bonus or a changed factor takes effect in the middle of
      // a walk.
      const float effective = speed * speedFactor;
      mover.SetSpeed(effective);
      GameEvent walked(kEventPersonWalked);
      walked.objectId = GetId();
      // Sent in thousandths because the field is a whole number: 0.125 becomes 125.
      walked.value1 = TruncToInt(effective * 1000.0f);
      Send(walked);
      const bool segmentEnded = mover.Advance(static_cast<float>(dt));
      const PathPoints& points = mover.Points();
      if (mover.IsFinished()) {
        // The end of the path, not the overshoot past it.
        if (points.Count() > 0) {
          const PathPoint last = points.At(points.Count() - 1);
          SetPosition(static_cast<float>(last.x), static_cast<float>(last.y));
        }
      } else {
        const PathMoverPosition p = mover.GetPosition();
        SetPosition(p.x, p.y);
      }
      // Handled after the position is set, so FinishTrip reports the cargo at the very end of the
      // path.
      if (segmentEnded) {
        if (mover.IsFinished())
          FinishTrip();
        else
          ApplySegmentFacing(SegmentStart::kContinue);
      }
      break;
    }
    case kPersonIdle:
      if (idleTimer.Update(dt)) {
        GameEvent timeout(kEventPersonIdleTimeout);
        timeout.objectId = GetId();
        Send(timeout);
      }
      break;
    case kPersonLeavingBarn:
      if (barnExitTimer.Update(dt)) {
        GameEvent left(kEventPersonLeftBarn);
        left.objectId = GetId();
        Send(left);
      }
      break;
    case kPersonWaiting:
      if (waitTimer.Update(dt)) state = kPersonFree;
      break;
    default:
      break;
  }
  appearTimer.Update(dt);
  gatherSounds.Update(dt);
  voiceSounds.Update(dt);
  // Comes after the movement, so layer and height fit the new position.
  UpdateLayer();
  return cSubjectObject::Update(dt);
}

// A path point with a nonzero z puts the person on the lower layer without any lift. Otherwise the
// person is on layer 0 and raised by the broken path underfoot. The count is tested first, as
// someone who has not walked yet has no points to read.
void cPerson::UpdateLayer() {
  const PathPoints& points = mover.Points();
  if (points.Count() > 0 && points.At(mover.Segment()).z != 0) {
    SetLayer(kUnderBrokenPathLayer);
    heightOffset_ = 0.0f;
  } else {
    SetLayer(0);
    heightOffset_ = IsHidden() ? 0.0f : BrokenPathHeightAt(GetIntPosition());
  }
}

bool cPerson::Animate(int32_t dt) {
  const bool completed = cObject::Animate(dt);
  // Despite its name this is dt unchanged, in the milliseconds the timers use.
  const float seconds = static_cast<float>(dt);
  runningTrail_->Update(seconds);
  // The bag effect is advanced under kAnimNone as well, the kind FinishTrip leaves behind,
  // although Draw shows it just while the bag is carried.
  if (bagEffect_ && (animKind == kAnimNone || animKind == kAnimMoveWithBag))
    bagEffect_->Update(seconds);
  if (IsWalkKind(animKind)) {
    // At 1.5 times the base speed and a factor of 1, a step of 20 ms advances the walk by 30 ms.
    const float step = static_cast<float>(dt) * WorkerSpeedRatio(speed) * speedFactor;
    AnimationOf(animKind, facing).Update(RoundToInt(step));
  } else if (idleVariant) {
    AnimationOf(kAnimStay2, facing).Update(dt);
  } else {
    AnimationOf(animKind, facing).Update(RoundToInt(static_cast<float>(dt) * animSpeed));
  }
  return completed;
}

void cPerson::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  int32_t x = ClampedSum(RoundToInt(GetX()), context.dx);
  // The height is subtracted, as a smaller y lies higher on the screen.
  int32_t y = ClampedSum(RoundToInt(GetY()), context.dy, -int64_t{RoundToInt(heightOffset_)});
  if (onLadder) {
    // On a ladder the figure is pinned to the ladder's x, whatever the path says. While the climb
    // begins, y is fixed too: a ladderY of 300 draws at 260 plus the map's shift.
    x = ClampedSum(ladderX, context.dx);
    if (animKind == kAnimStartClimb || animKind == kAnimStartClimbWithBag)
      y = ClampedSum(ladderY, -kLadderStartClimbRise, context.dy);
  }
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  runningTrail_->SetPosition(fx, fy);
  runningTrail_->Draw();
  // Until the spawn timer has ended the figure is left out, though the trail may already show.
  if (Core::cAnimation* animation = CurrentAnimation(); animation && spawnTimer.IsFinished())
    animation->Draw(ScreenPoint{x, y});
  if (animKind == kAnimMoveWithBag && bagEffect_) {
    bagEffect_->SetPosition(fx, fy);
    bagEffect_->Draw();
  }
  if (IsDeveloperFlagSet(Game_Map_Show_Path) &&
      (state == kPersonWalking || state == kPersonReturning))
    mover.DrawPath();
}

void RegisterPersonClasses() {
  // Ties the class name to its factory, so that objects can be created from the name.
  RegisterObjectClass("Map::cPerson", MakeObjectOfClass<cPerson>);
}

}  // namespace Map
