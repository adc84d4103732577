/*
 * Runs three kinds of witch scene as small state machines driven by timers. In each, Update
 * advances the effects and sounds with the step's time, and when stateTimer ends, the switch picks
 * the next state together with its period, animation and sound. The throw and the hit have timers
 * of their own, because a spell may still be in the air when the state moves on. Two kinds begin
 * in AfterLoad, the third when an event arrives. Draw reads the state and the effects that Update
 * left behind, and the level learns of the hits through game events alone.
 */
#include "game/objects/level/witches/witch_scenes.h"

#include <string>

#include "engine/anim/animation_manager.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_math.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr char kEvilSmokeTag[] = "EvilSmoke1";
constexpr char kWolfTag[] = "Wolf_SE1";
constexpr char kSnowslipEffect[] = "Snowslip";

// Tells the object of that tag that a spell hit it.
void PostSpellHit(const char* tag) {
  GameEvent hit(kEventEvilSmokeCast);
  hit.tag = GetNameId(tag);
  SendGameEvent(hit);
}

// Slot `slot` takes the catalogue's animation of that name (kept as it was
// without a catalogue or such an animation).
void TakeAnimation(cObject& object, const char* name, int slot) {
  if (Core::cAnimationManager* catalogue = Core::GetAnimationManager())
    object.SetAnimation(catalogue->Get(name), slot);
}

void Advance(FxManager::cSimplePyro* effect, int32_t dt) {
  if (effect) effect->Update(static_cast<float>(dt));
}

void DrawEffect(FxManager::cSimplePyro* effect) {
  if (effect) effect->Draw();
}

// Hands the projectile its flight and starts it.
void Launch(FxManager::cBezierPyro* projectile, FPoint launch, FPoint own, FPoint target) {
  // This only prepares the flight, and both callers start the projectile themselves: the throwing
  // witch sets the path at load and calls Start when her cast timer ends, the flying witch calls
  // Start right after this.
  if (!projectile) return;
  BezierRecord path[2];
  WitchSpellPath(path, launch, own, target);
  projectile->SetPath(path, 2);
  // The same constant feeds the timers that post the hit, so the effect reaches the target as the
  // hit is reported. Changing one without the other would pull them apart.
  projectile->SetDuration(kWitchFlightMs);
}

}  // namespace

void WitchSpellPath(BezierRecord (&path)[2], FPoint launch, FPoint own, FPoint target) {
  // The control point is stored in the second record, beside the end knot. With own at (100, 300)
  // and target at (300, 500), it becomes x = 300 - 200 * 0.5 = 200 and y = 500 - 200 * 0.5 - 100 =
  // 300. It is taken from own and not from launch, so a sideways launch offset leaves the top of
  // the arc where it was.
  path[0] = BezierRecord{0.0f, 0.0f, launch.x, launch.y};
  path[1] = BezierRecord{target.x + (own.x - target.x) * 0.5f,
                         target.y + (own.y - target.y) * 0.5f - 100.0f, target.x, target.y};
}

// ---------------------------------------------------------------------------
// Levels 1 and 33

cThrowingWitch::cThrowingWitch(const char* typeWord, const char* spell)
    : appearEffect(new FxManager::cSimplePyro("WitchAppear")),
      projectile(new FxManager::cBezierPyro(spell)) {
  SetFlag(kFlagClickable, false);
  soundSet.Load(kWitchSoundsFile, typeWord);
  TakeAnimation(*this, "Witch_idle_w", kAnimIdle);
  TakeAnimation(*this, "Witch_laugh_w", kAnimLaugh);
  TakeAnimation(*this, "Witch_cast_w", kAnimCast);
}

cThrowingWitch::~cThrowingWitch() = default;

void cThrowingWitch::Play(int slot) {
  soundSet.Play(slot, TruncToInt(x_), 0, 1.0f);
}

void cThrowingWitch::AfterLoad() {
  cObject::AfterLoad();
  state = kAppear;
  stateTimer.StartPeriod(kAppearMs);
  SetCurrentAnimation(kAnimIdle, false);
  const IntPair at = GetIntPosition();
  if (appearEffect) {
    appearEffect->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    appearEffect->Start();
  }
  // Without a map or an object of that tag the target stays at 0, 0. The flight is aimed once,
  // here, so a target that moves later is not followed.
  if (cMap* map = GetMap())
    if (const cObject* target = map->FindByTagId(GetNameId(TargetTag())))
      targetX = target->GetX(), targetY = target->GetY();
  Launch(projectile.get(), {x_ + LaunchOffsetX(), y_}, {x_, y_}, {targetX, targetY});
  Play(0);
}

// Returns true just in the step that deletes the witch. The scene from the start of the cast must
// outlast throw and flight, about 3000 ms together, since impactTimer stops being advanced once
// she is gone.
bool cThrowingWitch::Update(int32_t dt) {
  Advance(appearEffect.get(), dt);
  Advance(projectile.get(), dt);
  soundSet.Update(dt);
  if (stateTimer.Update(dt)) {
    switch (state) {
      case kAppear:
        state = kIdle;
        // The idle animation has been running since AfterLoad, so it is not set again. The wait is
        // counted in whole loops: an idle animation of 1500 ms gives 2 * 1500 = 3000 ms.
        stateTimer.StartPeriod(kIdleLoopsBefore * Period(kAnimIdle));
        break;
      case kIdle:
        state = kLaugh;
        stateTimer.StartPeriod(Period(kAnimLaugh));
        SetCurrentAnimation(kAnimLaugh, false);
        Play(1);
        break;
      case kLaugh:
        state = kCast;
        stateTimer.StartPeriod(Period(kAnimCast));
        SetCurrentAnimation(kAnimCast, false);
        castTimer.StartPeriod(kWitchCastMs);
        break;
      case kCast:
        state = kIdleAfter;
        stateTimer.StartPeriod(kIdleLoopsAfter * Period(kAnimIdle));
        SetCurrentAnimation(kAnimIdle, false);
        break;
      case kIdleAfter:
        // This hit hangs on the state timer and not on the projectile, which reports its own
        // through impactTimer.
        PostSpellHit(kEvilSmokeTag);
        state = kLeaving;
        stateTimer.StartPeriod(kLeaveMs);
        break;
      default:
        OnLeave();
        Delete();
        // Leaves at once, so that no timer below can act for a deleted witch.
        return true;
    }
  }
  // Checked before castTimer on purpose: an impact timer started below gets its first time in the
  // next step, exactly as the projectile does, whose Update has already run in this one. Swapping
  // the two checks would post the hit a step ahead of the effect.
  if (impactTimer.Update(dt)) {
    PostSpellHit(TargetTag());
    if (projectile) projectile->Stop(false);
  }
  if (castTimer.Update(dt)) {
    if (projectile) projectile->Start();
    impactTimer.StartPeriod(kWitchFlightMs);
    Play(2);
  }
  return false;
}

void cThrowingWitch::Draw(const MapDrawContext& context) {
  if (IsHidden() || !context.target) return;
  // While she appears, the effects are drawn without her figure.
  if (state != kAppear) {
    Core::cAnimation& animation = GetAnimation(GetCurrentAnimation());
    const bool ownFlip = animation.HasFlag(Core::cAnimation::isFlipX);
    const bool mirrored = DrawsMirrored() && isFlipX_;
    // The map's mirroring is combined with the animation's own flip, so an already flipped
    // animation turns back when mirrored. The flag has to be restored after drawing, since the
    // next Draw reads it as the animation's own and would otherwise turn her round each frame.
    if (mirrored) animation.SetFlag(Core::cAnimation::isFlipX, !ownFlip);
    animation.Draw(ScreenPoint{TruncToInt(x_), TruncToInt(y_)});
    if (mirrored) animation.SetFlag(Core::cAnimation::isFlipX, ownFlip);
  }
  DrawEffect(appearEffect.get());
  DrawEffect(projectile.get());
}

cWitch_1lvl::cWitch_1lvl() : cThrowingWitch("Witch_1lvl", "WitchFireball") {}

cWitch_33lvl::cWitch_33lvl() : cThrowingWitch("Witch_33lvl", "WitchIceball") {}

void cWitch_33lvl::OnLeave() {
  SendGameEvent(GameEvent(kEventWitch33Acts));
}

// ---------------------------------------------------------------------------
// Level 8

cWitch_8lvl::cWitch_8lvl() {
  SetFlag(kFlagClickable, false);
  soundSet.Load(kWitchSoundsFile, "Witch_8lvl");
  MakeEffects();
  TakeAnimation(*this, "FlyingWitch_move", kAnimMove);
  TakeAnimation(*this, "FlyingWitch_cast8", kAnimCast);
  TakeAnimation(*this, "FlyingWitch_cast8a", kAnimCastAgain);
  TakeAnimation(*this, "FlyingWitch_laugh", kAnimLaugh);
}

cWitch_8lvl::~cWitch_8lvl() = default;

void cWitch_8lvl::MakeEffects() {
  areaSpell.reset(new FxManager::cSimplePyro("WitchAreaSpell"));
  projectileA.reset(new FxManager::cBezierPyro("WitchFireball"));
  projectileB.reset(new FxManager::cBezierPyro("WitchFireball"));
  airTrail.reset(new FxManager::cSimplePyro("WitchAirTrail"));
}

void cWitch_8lvl::Play(int slot, int32_t duration) {
  soundSet.Play(slot, TruncToInt(x_), duration, 1.0f);
}

void cWitch_8lvl::AfterLoad() {
  cObject::AfterLoad();
  state = kFlyIn;
  stateTimer.StartPeriod(kFlightMs);
  if (airTrail) airTrail->Start();
  SetCurrentAnimation(kAnimMove, false);
  vx = vy = 10.0f;
  Play(0, kFlightMs);
}

void cWitch_8lvl::BurnGroup(const int (&fires)[4]) {
  // The tags are built from the numbers, so 3 becomes "Fire3".
  for (const int n : fires) PostSpellHit(("Fire" + std::to_string(n)).c_str());
  if (areaSpell) {
    // Both fireballs share targetX and targetY, which hold the target of the latest throw.
    areaSpell->SetPosition(targetX, targetY);
    areaSpell->Start();
  }
  Play(3, 0);
}

// The state tells which of the two throws is due, so castTimer must end while the cast that
// started it is still the current state: both cast animations have to last at least kWitchCastMs.
// In another state no projectile is chosen and just the sound plays. Each throw has its own
// projectile and fire timer, so the first may still be flying when the second leaves.
void cWitch_8lvl::Throw() {
  FxManager::cBezierPyro* projectile = nullptr;
  if (state == kFirstCast) {
    targetX = kFirstTargetX, targetY = kFirstTargetY;
    fireTimerA.StartPeriod(kWitchFlightMs);
    projectile = projectileA.get();
  } else if (state == kSecondCast) {
    targetX = kSecondTargetX, targetY = kSecondTargetY;
    fireTimerB.StartPeriod(kWitchFlightMs);
    projectile = projectileB.get();
  }
  Launch(projectile, {x_, y_}, {x_, y_}, {targetX, targetY});
  if (projectile) projectile->Start();
  Play(2, 0);
}

bool cWitch_8lvl::Update(int32_t dt) {
  Advance(airTrail.get(), dt);
  Advance(areaSpell.get(), dt);
  Advance(projectileA.get(), dt);
  Advance(projectileB.get(), dt);
  soundSet.Update(dt);
  // The fire and cast timers are checked before the state timer, so Throw still sees the old state
  // if both end in one step. It also means that a timer started further down first advances in the
  // next step, unlike the cast timer of the throwing witch.
  if (fireTimerA.Update(dt)) BurnGroup({3, 4, 5, 8});
  if (fireTimerB.Update(dt)) BurnGroup({1, 2, 6, 7});
  if (castTimer.Update(dt)) Throw();
  if (stateTimer.Update(dt)) {
    switch (state) {
      case kFlyIn:
        state = kLaugh;
        stateTimer.StartPeriod(GetAnimation(kAnimLaugh).GetPeriod());
        SetCurrentAnimation(kAnimLaugh, false);
        if (airTrail) airTrail->Stop(false);
        Play(1, 0);
        break;
      case kLaugh:
        state = kFirstCast;
        stateTimer.StartPeriod(GetAnimation(kAnimCast).GetPeriod());
        SetCurrentAnimation(kAnimCast, false);
        castTimer.StartPeriod(kWitchCastMs);
        break;
      case kFirstCast:
        state = kSecondCast;
        stateTimer.StartPeriod(GetAnimation(kAnimCastAgain).GetPeriod());
        SetCurrentAnimation(kAnimCastAgain, false);
        castTimer.StartPeriod(kWitchCastMs);
        break;
      case kSecondCast:
        state = kFlyAway;
        stateTimer.StartPeriod(kFlightMs);
        SetCurrentAnimation(kAnimMove, false);
        if (airTrail) airTrail->Start();
        Play(0, kFlightMs);
        break;
      default:
        Delete();
        return true;
    }
  }
  // Works on the state just entered, so a change above already moves her in the new way. The
  // shifts are per step and do not use dt, so the distance covered depends on the step length.
  switch (state) {
    case kFlyIn:
      // The glide slows by 3 percent a step: from 10 the first steps move her 9.7, then about
      // 9.41, and the whole way on each axis stays below 10 * 0.97 / 0.03, about 323 pixels.
      vx *= 0.97f, vy *= 0.97f;
      SetPosition(x_ + vx, y_ + vy);
      break;
    case kFirstCast:
      SetPosition(x_ + 0.2f, y_);
      break;
    case kSecondCast:
      SetPosition(x_ + 0.5f, y_);
      break;
    case kFlyAway:
      // Gathers speed again from what was left of the fly-in, as the casts do not touch vx and vy.
      vx += 0.1f, vy += 0.1f;
      SetPosition(x_ + vx, y_ + vy);
      break;
    default:
      break;
  }
  return false;
}

void cWitch_8lvl::Draw(const MapDrawContext& context) {
  if (IsHidden() || !context.target) return;
  const ScreenPoint at{ClampedSum(TruncToInt(x_), context.dx),
                       ClampedSum(TruncToInt(y_), context.dy)};
  if (airTrail) {
    // She moves during the scene, so the trail is set anew before each draw, at the same shifted
    // point as her figure.
    airTrail->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    airTrail->Draw();
  }
  GetAnimation(GetCurrentAnimation()).Draw(at);
  DrawEffect(areaSpell.get());
  DrawEffect(projectileA.get());
  DrawEffect(projectileB.get());
}

// ---------------------------------------------------------------------------
// Level 37

cWitch_37lvl::cWitch_37lvl() {
  SetFlag(kFlagClickable, false);
  soundSet.Load(kWitchSoundsFile, "Witch_37lvl");
}

void cWitch_37lvl::RegisterInModel(GameEventManager& events) {
  events.Subscribe(kEventCreatureDrivenAway, this);
}

void cWitch_37lvl::OnEvent(const GameEvent& event) {
  cObject::OnEvent(event);
  // The state is not looked at: a matching event puts the scene at kCalled from wherever it
  // stands. From there the periods add up to 3000 + 2200 + 1500 = 6700 ms until Uncover and 9700
  // ms until the closing event.
  if (event.id != kEventCreatureDrivenAway || event.tag != GetNameId(kWolfTag)) return;
  state = kCalled;
  stateTimer.StartPeriod(kCalledMs);
  soundSet.Play(0, TruncToInt(x_), 0, 1.0f);
}

void cWitch_37lvl::Uncover() {
  cMap* map = GetMap();
  if (!map) return;
  for (const char* tag : kUncovered) {
    cObject* object = map->FindByTagId(GetNameId(tag));
    // A tag without an object is passed over, and the remaining ones are still uncovered.
    if (!object) continue;
    // A path patch fades in; whatever else the tag names is shown as it is.
    if (IPathReveal* reveal = object->As<IPathReveal>()) {
      reveal->Reveal(kRevealMs);
    } else {
      object->SetHidden(false);
    }
  }
}

bool cWitch_37lvl::Update(int32_t dt) {
  soundSet.Update(dt);
  if (!stateTimer.Update(dt)) return false;
  switch (state) {
    case kCalled:
      state = kSnowslip;
      stateTimer.StartPeriod(kSnowslipMs);
      // The effect goes one layer above her own.
      SpawnMapEffect(kSnowslipEffect, ClampedSum(GetLayer(), 1), 0,
                     {RoundToInt(x_), RoundToInt(y_)});
      soundSet.Play(1, TruncToInt(x_), 0, 1.0f);
      break;
    case kSnowslip:
      state = kFading;
      stateTimer.StartPeriod(kFadeMs);
      break;
    case kFading:
      state = kGone;
      stateTimer.StartPeriod(kGoneMs);
      Uncover();
      break;
    case kGone:
      SendGameEvent(GameEvent(kEventSnowSlides));
      state = kDone;
      Delete();
      break;
    default:
      break;
  }
  return false;
}

void cWitch_37lvl::Draw(const MapDrawContext& context) {
  // Relies on the numeric order of the states: from kGone on she is invisible, yet stays on the
  // map until her last event is posted.
  if (state >= kGone) return;
  if (state != kFading) {
    cObject::Draw(context);
    return;
  }
  MapDrawContext faded = context;
  // During kFading the state timer measures the fade itself, so its progress gives the alpha: at
  // 0.25 it is 0.75 * 255 = 191.25, cut to 191.
  faded.alpha = TruncToInt((1.0f - stateTimer.GetProgress()) * 255.0f);
  cObject::Draw(faded);
}

}  // namespace Map
