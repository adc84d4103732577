/*
 * Lets a creature wander inside a box around its home point, centre. The action timer drives it:
 * while it runs, Walk moves the creature by velocity, and when it ends, Animate picks idling, an
 * action or a new walk. StartWalk chooses a target, the matching animation slot and a velocity
 * that covers the distance in whole animation loops. The parameters have to be loaded before
 * AfterLoad, which fixes the home point, replaces unusable scale and speed values and starts the
 * first idle period. The butterfly shares the walking code but flies from one target to the next
 * without idling.
 */
#include "game/objects/creatures/moving_creature.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"
#include "game/rules/random.h"

namespace Map {

namespace {

constexpr uint32_t kAreaColour = 0xFF0000FFu;
// Directions of a walk, in the creature's own numbering: 0 up, 1 up-right,
// 2 right, 3 down-right, 4 down, 5 up-left, 6 left, 7 down-left.
constexpr int32_t kFirstLeftDirection = 5;
// Closer than this on one axis counts as straight along the other.
constexpr float kStraightBand = 10.0f;

// Sorting the two limits first makes a negative half size work like a positive one: centre 100
// with half -20 still gives 80 to 120.
float Clamped(float value, float centre, int32_t half) {
  const float a = centre - static_cast<float>(half), b = centre + static_cast<float>(half);
  return std::max(std::min(a, b), std::min(std::max(a, b), value));
}

}  // namespace

cMovingCreature::cMovingCreature() {
  SetFlag(kFlagClickable, false);
}

// ---------------------------------------------------------------------------
// Files

void cMovingCreature::ReadCreatureParams(BinReader& reader) {
  // The binary form has no keys, so this order must stay the same as in WriteCreatureParams.
  // Failed reads are not noticed here; LoadBinary asks the reader afterwards.
  arealXS = reader.ReadInt();
  arealYS = reader.ReadInt();
  idlePeriodMin = reader.ReadInt();
  idlePeriodMax = reader.ReadInt();
  actionPeriodMin = reader.ReadInt();
  actionPeriodMax = reader.ReadInt();
  activityFactor = reader.ReadInt();
  isFlipX_ = reader.ReadInt() != 0;
  scale = reader.ReadFloat();
  speed = reader.ReadFloat();
}

void cMovingCreature::ReadCreatureIniParams(const char* file, const char* section) {
  // A missing key reads as 0. For scale and speed, TakeHome later turns that 0 into a usable
  // default.
  const auto read = [&](const char* key) { return GetIniInt(file, section, key, 0); };
  arealXS = read("arealXS");
  arealYS = read("arealYS");
  idlePeriodMin = read("idlePeriodMin");
  idlePeriodMax = read("idlePeriodMax");
  actionPeriodMin = read("actionPeriodMin");
  actionPeriodMax = read("actionPeriodMax");
  activityFactor = read("activityFactor");
  isFlipX_ = read("flipX") != 0;
  scale = GetIniFloat(file, section, "scale", 0.0f);
  speed = GetIniFloat(file, section, "speed", 0.0f);
}

void cMovingCreature::WriteCreatureParams(BinWriter& writer) {
  writer.WriteInt(arealXS);
  writer.WriteInt(arealYS);
  writer.WriteInt(idlePeriodMin);
  writer.WriteInt(idlePeriodMax);
  writer.WriteInt(actionPeriodMin);
  writer.WriteInt(actionPeriodMax);
  writer.WriteInt(activityFactor);
  writer.WriteInt(isFlipX_ ? 1 : 0);
  writer.WriteFloat(scale);
  writer.WriteFloat(speed);
}

void cMovingCreature::WriteCreatureIniParams(const char* file, const char* section) {
  const auto write = [&](const char* key, int32_t value) {
    SetIniInt(file, section, key, value, false);
  };
  write("arealXS", arealXS);
  write("arealYS", arealYS);
  write("idlePeriodMin", idlePeriodMin);
  write("idlePeriodMax", idlePeriodMax);
  write("actionPeriodMin", actionPeriodMin);
  write("actionPeriodMax", actionPeriodMax);
  write("activityFactor", activityFactor);
  write("flipX", isFlipX_ ? 1 : 0);
  SetIniFloat(file, section, "scale", scale, false);
  SetIniFloat(file, section, "speed", speed, false);
}

bool cMovingCreature::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  // Home is where it was loaded until the map places it (after-load step).
  centre = {x_, y_};
  ReadCreatureParams(reader);
  return reader.Ok();
}

bool cMovingCreature::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  centre = {x_, y_};
  ReadCreatureIniParams(file, section);
  return true;
}

void cMovingCreature::SaveBinary(BinWriter& writer) {
  // The position is saved as the home point, since loading takes centre from it. Saving the spot
  // reached on a walk would shift the home: with home x 100 and the creature at 130, the next load
  // would wander around 130. The creature itself is moved home by this.
  SetPosition(centre.x, centre.y);
  cObject::SaveBinary(writer);
  WriteCreatureParams(writer);
}

void cMovingCreature::SaveToIni(const char* file) {
  const char* section = GetTagName();
  // Without a file or a section name nothing is written, and the creature is not moved either.
  if (!file || !*file || !*section) return;
  SetPosition(centre.x, centre.y);
  cObject::SaveToIni(file);
  WriteCreatureIniParams(file, section);
}

// ---------------------------------------------------------------------------
// Spells

void cMovingCreature::TakeHome() {
  // Called after loading, when the map has placed the creature, so this replaces the centre that
  // the load functions took.
  centre = {x_, y_};
  if (scale == 0.0f) scale = 1.0f;
  // A speed of 0 or less (or none at all) would never arrive.
  if (!(speed > 0.0f)) speed = kCreatureDefaultSpeed;
}

void cMovingCreature::AfterLoad() {
  cObject::AfterLoad();
  TakeHome();
  actionTimer.StartPeriod(Random::getPeriod(idlePeriodMin, idlePeriodMax));
  SetSpellAnimation(kSlotIdle);
}

void cMovingCreature::SetSpellAnimation(int32_t slot) {
  SetCurrentAnimation(slot, false);
}

// The target lies within the area on each axis: with centre x 200 and arealXS 50, x falls between
// 150 and 250. It is measured from the home point, not from the present position, so walks do not
// drift away.
FPointXY cMovingCreature::GetRandomTarget() {
  const auto xs = static_cast<float>(arealXS), ys = static_cast<float>(arealYS);
  FPointXY target;
  target.y = centre.y + Random::getPeriodf(-ys, ys);
  target.x = centre.x + Random::getPeriodf(-xs, xs);
  return target;
}

// Screen y grows downward, so dy is turned round to be positive for up. Directions 0 to 4 map to
// slots 2 to 6, and 5 to 7 share slots 3 to 5 with their mirror images. A target 30 right and 40
// up is direction 1, slot 3; 30 left and 40 up is direction 5, slot 3 again but flipped. If both
// distances are under 10, the vertical choice wins because dx is tested first.
int32_t cMovingCreature::GetMoveAnimation(FPointXY target) {
  const float dx = target.x - x_, dy = y_ - target.y;
  int32_t direction = 0;
  if (std::fabs(dx) < kStraightBand) {
    direction = dy > 0.0f ? 0 : 4;
  } else if (std::fabs(dy) < kStraightBand) {
    direction = dx > 0.0f ? 2 : 6;
  } else if (dy > 0.0f) {
    direction = dx > 0.0f ? 1 : 5;
  } else {
    direction = dx > 0.0f ? 3 : 7;
  }
  // Leftward moves use the rightward slot mirrored.
  const bool left = direction >= kFirstLeftDirection;
  SetFlipX(left);
  return left ? direction - 2 : direction + 2;
}

void cMovingCreature::StartWalk() {
  const FPointXY target = GetRandomTarget();
  // The slot must be set before the loop length is read below, because that comes from the current
  // animation.
  SetSpellAnimation(GetMoveAnimation(target));
  const float dx = target.x - x_, dy = target.y - y_;
  const float distance = std::sqrt(dx * dx + dy * dy);
  const float pace = speed > 0.0f ? speed : kCreatureDefaultSpeed;
  int64_t time = TruncToInt(distance / pace * 1000.0f);
  // A walk ends at the end of a loop of its animation; a slot without a
  // period has no loop to round to.
  const Core::cAnimation& animation = GetAnimation(currentAnimation_);
  const int64_t loop = animation.GetPeriod();
  // Rounds up to whole loops: 100 pixels at a speed of 40 take 2500 ms, which with a 600 ms loop
  // becomes 3000 ms. The 64-bit values keep the sum from overflowing.
  if (animation.GetSprite() && loop > 0) time = (time + loop - 1) / loop * loop;
  time = std::clamp<int64_t>(time, 0, std::numeric_limits<int32_t>::max());
  velocity = {};
  // With no time or no distance the velocity stays zero, which also avoids dividing by zero.
  if (time >= 1 && distance > 0.0f) {
    // The pace is worked out again from the rounded time, so the creature arrives as the animation
    // loop ends: 100 pixels in 3000 ms is about 33 per second, not 40.
    const float pixelsPerSecond = distance / static_cast<float>(time) * 1000.0f;
    velocity = {dx / distance * pixelsPerSecond, dy / distance * pixelsPerSecond};
  }
  actionTimer.StartPeriod(static_cast<int32_t>(time));
}

void cMovingCreature::Walk(int32_t dt) {
  const float seconds = static_cast<float>(dt) * 0.001f;
  SetPosition(x_ + velocity.x * seconds, y_ + velocity.y * seconds);
  // Holds the creature inside its area even when a long step would carry it past the target and
  // over the edge.
  SetPosition(Clamped(x_, centre.x, arealXS), Clamped(y_, centre.y, arealYS));
}

// Each step either walks or, once the timer has run out, picks the next activity; the step that
// picks does not move the creature.
bool cMovingCreature::Animate(int32_t dt) {
  const bool completed = cObject::Animate(dt);
  if (!actionTimer.Update(dt)) {
    Walk(dt);
    return completed;
  }
  // 0 idles, 1 plays the action and anything higher walks, so a larger factor favours walking.
  int activity = Random::get(activityFactor);
  // A factor of 1 or less has one outcome: idling.
  if (activityFactor <= 1) activity = 0;
  if (activity <= 0) {
    const int32_t period = Random::getPeriod(idlePeriodMin, idlePeriodMax);
    SetSpellAnimation(kSlotIdle);
    // Walk keeps running during idle periods too, so a velocity left from the last walk would make
    // the idle creature slide.
    velocity = {};
    actionTimer.StartPeriod(period);
  } else if (activity == 1) {
    const int32_t period = Random::getPeriod(actionPeriodMin, actionPeriodMax);
    SetSpellAnimation(kSlotAction);
    velocity = {};
    actionTimer.StartPeriod(period);
  } else {
    StartWalk();
  }
  return completed;
}

bool cMovingCreature::Update(int32_t dt) {
  // The hide animation plays to its end before the creature disappears; hiding it sooner would cut
  // the animation off, as Draw skips hidden creatures.
  if (currentAnimation_ == kSlotHide && GetAnimation(kSlotHide).IsFinished()) SetHidden(true);
  return cObject::Update(dt);
}

// ---------------------------------------------------------------------------
// Drawing

void cMovingCreature::Draw(const MapDrawContext& context) {
  if (!context.target || IsHidden()) return;
  // The context is const, so the scale goes into a copy. It replaces the caller's scale and is not
  // multiplied with it.
  MapDrawContext own = context;
  own.scaleX = scale;
  own.scaleY = scale;
  cObject::Draw(own);
}

void cMovingCreature::DebugDraw(const MapDrawContext& context) {
  cObject::DebugDraw(context);
  if (!context.target || !(debugDrawMask_ & kDebugBound)) return;
  const int32_t cx = ClampedSum(RoundToInt(centre.x), context.dx);
  const int32_t cy = ClampedSum(RoundToInt(centre.y), context.dy);
  // Negating in 64 bits avoids overflow for the lowest 32-bit value, and ClampedSum brings the
  // result back into range.
  grDrawRect(ClampedSum(cx, -int64_t{arealXS}), ClampedSum(cy, -int64_t{arealYS}),
             ClampedSum(cx, arealXS), ClampedSum(cy, arealYS), kAreaColour);
}

// ---------------------------------------------------------------------------
// The butterfly

void cMovingButterfly::AfterLoad() {
  cMovingCreature::AfterLoad();
  TakeHome();
  // The first flight is chosen in the first step.
  actionTimer.StartPeriod(1);
}

// The base step is cObject's, not cMovingCreature's: the latter would advance actionTimer a second
// time and bring in idling and actions.
bool cMovingButterfly::Animate(int32_t dt) {
  if (actionTimer.Update(dt)) {
    StartWalk();
  } else {
    Walk(dt);
  }
  return cObject::Animate(dt);
}

// Two slots serve all directions: 0 for up and level flight, 1 for down, mirrored when flying
// left. A target 30 left and 40 down gives value 3, which is slot 1 flipped. Straight up or down
// is not mirrored.
int32_t cMovingButterfly::GetMoveAnimation(FPointXY target) {
  const float dx = target.x - x_, dy = y_ - target.y;
  int32_t value = 0;
  if (std::fabs(dx) < kStraightBand) {
    value = dy > 0.0f ? 0 : 1;
  } else if (std::fabs(dy) < kStraightBand) {
    value = dx > 0.0f ? 0 : 2;
  } else if (dy > 0.0f) {
    value = dx > 0.0f ? 0 : 2;
  } else {
    value = dx > 0.0f ? 1 : 3;
  }
  const bool left = value >= 2;
  SetFlipX(left);
  return left ? value - 2 : value;
}

}  // namespace Map
