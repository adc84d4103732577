/*
 * Takes a piece of the way from broken to repaired and draws it at each point between.
 * EvaluateOrder starts the operation, AssignWorker starts the fade timer, Animate lowers
 * fadeAlpha, and Update notices that the operation has stopped and has SetBroken settle look,
 * obstacle and events. Both drawing paths take their alphas from isBroken, isDrawAfterRepair and
 * fadeAlpha, so a change to one of these has to keep the others in step. The free functions hold
 * the arch arithmetic and the order rules that the dry tree uses too.
 */
#include "game/objects/ways/broken_path_patch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/render/draw/draw_calls.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/ways/ways_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

using ways::kFlipTurn;

namespace {

constexpr int32_t kSunShineLayer = 52;
constexpr uint32_t kArchColour = 0xFF0000FFu;  // opaque blue
constexpr int32_t kArchDots = 30;
// Three half turns: a mirrored piece runs its arch the other way round.

bool IsStatue(const char* subType) {
  // The comparison is exact, case included; a match adds the sunshine effect when the repair ends.
  static const char* const kStatues[] = {"statue1", "statue2", "statue3", "statue4", "statue5"};
  for (const char* statue : kStatues)
    if (std::strcmp(subType, statue) == 0) return true;
  return false;
}

// An angle from a map file: one that is no number would turn every vertex
// into one.
float CheckedAngle(float value, const char* key, const char* tag) {
  if (std::isfinite(value)) return value;
  LogPrintf("[cBrokenPathPatch] %s: \"%s\" is no number; 0 is taken", tag, key);
  return 0.0f;
}

// The multiplication copies one byte into all four channels: 128 (0x80) becomes 0x80808080. The
// clamp keeps a larger value from spilling into the neighbouring channel.
uint32_t Grey(int32_t alpha) {
  const auto a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
  return a * 0x01010101u;
}

}  // namespace

// Projects p onto the segment and feeds its place t into a parabola. With centre (100, 50), half
// 50, angle 0 and height 40 the segment runs from x 50 to 150: x 100 gives t 0.5 and a lift of 20,
// x 75 gives t 0.25 and 15. The peak is thus half of height. Past the ends the result turns
// negative: x 170 gives t 1.2 and about -19.2.
float ArchHeightAt(IntPair centre, int32_t half, float angle, int32_t height, IntPair p) {
  const auto h = static_cast<float>(half);
  const float c = std::cos(angle), s = std::sin(angle);
  const auto mx = static_cast<float>(centre.x), my = static_cast<float>(centre.y);
  // Screen y grows downwards, so the sine is added at the left end and subtracted at the right one
  // for the angle to turn counter-clockwise.
  const float x1 = mx - h * c, y1 = my + h * s;
  const float dx = (mx + h * c) - x1, dy = (my - h * s) - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A piece of no width has no arch (and no division by its length).
  if (!(length > 0.0f)) return 0.0f;
  // Dividing twice by the length divides by its square, which scales the dot product to 0 at the
  // left end and 1 at the right.
  const float t =
      ((static_cast<float>(p.x) - x1) * dx + (static_cast<float>(p.y) - y1) * dy) / length / length;
  return 2.0f * static_cast<float>(height) * t * (1.0f - t);
}

int StartRepairOrder(cSubjectObject& subject, int baseAnswer, bool byPlayer) {
  if (baseAnswer != 2 || !byPlayer) return baseAnswer;
  if (!subject.CanAffordOperation(kOperationRepair)) return 1;
  // The kinds for the walk, the work and the way back are set before the operation starts.
  subject.operation.SetAnimationKinds(2, subject.personVisibleState, 2);
  subject.StartOperation(kOperationRepair);
  return 0;
}

const char* RepairCantStartHint(const cSubjectObject& subject, const char* baseKey) {
  // The inherited reason wins; the repair hint only fills in for a null or empty one.
  if ((!baseKey || !*baseKey) && subject.operation.state == Game::PersonOperation::kWorking)
    return "#OBJECT_HINT_REPAIR";
  return baseKey;
}

void DrawArchOverlay(cObject& object, const MapDrawContext& context, float angle, int32_t height,
                     bool up) {
  const IntPair at = object.GetIntPosition();
  const IntPair p{ClampedSum(at.x, context.dx), ClampedSum(at.y, context.dy)};
  // The height is widened to 64 bits before it is negated, since the lowest 32-bit value has no
  // positive counterpart.
  grDrawLine(p.x, p.y, p.x, ClampedSum(p.y, up ? -int64_t{height} : int64_t{height}), kArchColour);
  const auto h = static_cast<float>(object.GetBoundSize().x);
  const float c = std::cos(angle), s = std::sin(angle);
  for (int32_t i = 0; i < kArchDots; ++i) {
    // Runs from -h towards h: dot 0 lies at -h, dot 15 at the centre and dot 29 at 14/15 of h, so
    // the right end itself gets no dot.
    const float along = (2.0f * static_cast<float>(i) / static_cast<float>(kArchDots) - 1.0f) * h;
    const IntPair dot{ClampedSum(at.x, TruncToInt(along * c)),
                      ClampedSum(at.y, TruncToInt(-along * s))};
    const int32_t lift = TruncToInt(object.GetHeightAt(dot, 0));
    const int32_t x = ClampedSum(dot.x, context.dx);
    // The lift is subtracted because y grows downwards; a concave piece returns a negative lift
    // and its dots sink below the line.
    const int32_t y = ClampedSum(dot.y, context.dy, -int64_t{lift});
    grFillRect(ClampedSum(x, -2), ClampedSum(y, -2), ClampedSum(x, 2), ClampedSum(y, 2),
               kArchColour);
  }
}

cBrokenPathPatch::cBrokenPathPatch() {
  SetFlag(kFlagClickable, true);
}

// ---------------------------------------------------------------------------
// Files

bool cBrokenPathPatch::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  // A missing key reads as 0 and so as false, whatever default the member has.
  const auto flag = [&](const char* key) { return GetIniInt(file, section, key, 0) != 0; };
  isBroken = flag("isBroken");
  isHidden = flag("isHidden");
  isDrawAfterRepair = flag("isDrawAfterRepair");
  angle = CheckedAngle(GetIniFloat(file, section, "angle", 0.0f), "angle", section);
  imageAngle = CheckedAngle(GetIniFloat(file, section, "imageAngle", 0.0f), "imageAngle", section);
  heightMax = GetIniInt(file, section, "heightMax", 0);
  isConvex = flag("isConvex");
  isFlipY = flag("isFlipY");
  SetHidden(isHidden);
  repairSounds.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

bool cBrokenPathPatch::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // The record has no keys, so the order and widths here must match SaveBinary: every flag takes
  // an int except isFlipY, which takes a byte.
  isBroken = reader.ReadInt() != 0;
  isHidden = reader.ReadInt() != 0;
  isDrawAfterRepair = reader.ReadInt() != 0;
  angle = CheckedAngle(reader.ReadFloat(), "angle", GetTagName());
  imageAngle = CheckedAngle(reader.ReadFloat(), "imageAngle", GetTagName());
  heightMax = reader.ReadInt();
  isConvex = reader.ReadInt() != 0;
  isFlipY = reader.ReadByte() != 0;
  // Checked before anything is applied, so a record that is too short leaves the hidden state and
  // the sounds alone.
  if (!reader.Ok()) return false;
  SetHidden(isHidden);
  repairSounds.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

void cBrokenPathPatch::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(isBroken ? 1 : 0);
  writer.WriteInt(isHidden ? 1 : 0);
  writer.WriteInt(isDrawAfterRepair ? 1 : 0);
  writer.WriteFloat(angle);
  writer.WriteFloat(imageAngle);
  writer.WriteInt(heightMax);
  writer.WriteInt(isConvex ? 1 : 0);
  writer.WriteByte(isFlipY ? 1 : 0);
}

void cBrokenPathPatch::SaveToIni(const char* file) {
  if (!file || !*file) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  // Without a tag name there is no section to write the piece's keys to.
  if (!*section) return;
  SetIniInt(file, section, "isBroken", isBroken ? 1 : 0, false);
  SetIniInt(file, section, "isHidden", isHidden ? 1 : 0, false);
  SetIniInt(file, section, "isDrawAfterRepair", isDrawAfterRepair ? 1 : 0, false);
  SetIniFloat(file, section, "angle", angle, false);
  SetIniFloat(file, section, "imageAngle", imageAngle, false);
  SetIniInt(file, section, "heightMax", heightMax, false);
  SetIniInt(file, section, "isConvex", isConvex ? 1 : 0, false);
  SetIniInt(file, section, "isFlipY", isFlipY ? 1 : 0, false);
  SetIniString(file, section, "childScript", kBrokenPathChildScript, false);
}

// ---------------------------------------------------------------------------
// State

void cBrokenPathPatch::AfterLoad() {
  cSubjectObject::AfterLoad();
  // Passing false for byWork keeps a piece that was saved as repaired from sending the completion
  // event, revealing fog or deleting itself on load.
  SetBroken(isBroken, false);
  SetFlipY(isFlipY);
}

void cBrokenPathPatch::SetBroken(bool broken, bool byWork) {
  if (broken) {
    SetCurrentAnimation(1, false);
    SetObstacle(true);
  } else {
    SetCurrentAnimation(0, false);
  }
  // These steps belong to a finished repair alone; loading takes only the look and the obstacle
  // above and the two assignments at the end.
  if (!broken && byWork) {
    if (IsStatue(GetSubTypeName()))
      SpawnMapEffect("SunShine", kSunShineLayer, -1, {RoundToInt(x_), RoundToInt(y_)});
    if (IsObstacle()) SetObstacle(false);
    SendObjectEvent(GameEvent(kEventActionCompleted));
    RevealFogArea(0, 0);
    fadeTimer.Stop();
    // From here on fadeAlpha applies to the repaired look, which is now the current animation.
    // Left at the fade's last value, often 3, it would make the piece all but invisible.
    fadeAlpha = 255;
    // The object is still used after Delete(), and Update reports the deletion through
    // IsDeleted().
    if (!isDrawAfterRepair) Delete();
    SetFlag(kFlagClickable, false);
  }
  isBroken = broken;
  SetFinished(!broken);
}

void cBrokenPathPatch::SetFlipY(bool flip) {
  isFlipY = flip;
  for (Core::cAnimation& animation : animations_)
    animation.SetFlag(Core::cAnimation::isFlipY, flip);
}

int32_t cBrokenPathPatch::RepairTime() const {
  // A speedFactor of 2 turns a time of 7000 into 3500; the fraction is cut off.
  return TruncToInt(static_cast<float>(operationTimes.GetTime(kOperationRepair)) /
                    operationTimes.speedFactor);
}

void cBrokenPathPatch::Reveal(int32_t periodMs) {
  SetHidden(false);
  // A period of zero or less shows the piece at once, and stopping the timer ends a reveal that
  // may still be running.
  if (periodMs > 0)
    revealTimer.StartPeriod(periodMs);
  else
    revealTimer.Stop();
}

void* cBrokenPathPatch::FindInterface(NameId interfaceId) {
  // The cast comes before the conversion to void*: IPathReveal is a second base, so its address
  // can differ from that of the object.
  if (interfaceId == IPathReveal::kInterface) return static_cast<IPathReveal*>(this);
  return cSubjectObject::FindInterface(interfaceId);
}

// ---------------------------------------------------------------------------
// Steps

bool cBrokenPathPatch::Animate(int32_t dt) {
  // Each elapsed period takes off one step: 255, 219, 183 and so on down to 3 after seven. An
  // eighth would give -33, which the max holds at 0.
  if (fadeTimer.Update(dt)) {
    // The broken look stays gone however long the work runs past its
    // seventh period.
    fadeAlpha = std::max(0, fadeAlpha - fadeStep);
    fadeTimer.Restart();
  }
  revealTimer.Update(dt);
  return cSubjectObject::Animate(dt);
}

bool cBrokenPathPatch::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  // SetBroken clears isBroken, so the end of the repair is handled once even if the operation
  // stays stopped. It may also delete the piece, hence the result is read from IsDeleted()
  // afterwards and not from the inherited step.
  if (isBroken && operation.state == Game::PersonOperation::kStopped) SetBroken(false, true);
  repairSounds.Update(dt);
  return IsDeleted();
}

float cBrokenPathPatch::GetHeightAt(IntPair point, int32_t flag) {
  if (flag != 0 || heightMax == 0) return 0.0f;
  float direction = angle + imageAngle;
  if (isFlipX_) direction += kFlipTurn;
  // The arch is centred on the bounding box, which can lie away from the position by the bound
  // offset.
  const IntPair centre{ClampedSum(TruncToInt(x_), boundX_), ClampedSum(TruncToInt(y_), boundY_)};
  const float height = ArchHeightAt(centre, boundXS_, direction, heightMax, point);
  return isConvex ? height : -height;
}

// ---------------------------------------------------------------------------
// Orders and work

bool cBrokenPathPatch::OnSelect(int32_t argument) {
  return isBroken && cSubjectObject::OnSelect(argument);
}

// The unnamed gain and hint amounts are left as the caller passed them, and once repaired so is
// the cost.
bool cBrokenPathPatch::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                                ResourceAmounts&) {
  if (!isBroken) return true;
  return GetOperationCost(kOperationRepair, cost, true);
}

void cBrokenPathPatch::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = nullptr;
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

const char* cBrokenPathPatch::GetCantStartHint() {
  return RepairCantStartHint(*this, cSubjectObject::GetCantStartHint());
}

int cBrokenPathPatch::EvaluateOrder(bool byPlayer) {
  return StartRepairOrder(*this, cSubjectObject::EvaluateOrder(byPlayer), byPlayer);
}

bool cBrokenPathPatch::AssignWorker(int32_t workerId) {
  // If the inherited step turns the worker down, no event, dust, fade or sound begins.
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  const int32_t time = RepairTime();
  GameEvent started(kEventProgressWorkStarted);
  started.objectId = GetId();
  started.otherId = GetId();
  started.value1 = time;
  SendGameEvent(started);
  const IntPair at = GetIntPosition();
  // The dust sits one layer above the piece, at the centre of its bounding box, and is given the
  // work time as its duration.
  SpawnMapEffect(RepairDustEffect(), ClampedSum(layer_, 1), time,
                 {ClampedSum(at.x, boundX_), ClampedSum(at.y, boundY_)});
  // Integer division: a work time of 5000 gives periods of 714 ms, so the seventh step is due at
  // 4998, just before the work ends.
  fadeTimer.StartPeriod(time / kRepairFadeSteps);
  fadeStep = kRepairFadeStep;
  repairSounds.Play(0, at.x, time, operationTimes.speedFactor);
  return true;
}

void cBrokenPathPatch::OnOrderTakenBack() {
  // After the repair the broken look is gone, so there is no fade left to undo.
  if (!isBroken) return;
  fadeTimer.Stop();
  fadeAlpha = 255;
}

// ---------------------------------------------------------------------------
// Drawing

void cBrokenPathPatch::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  // While revealed the whole look rises from transparent.
  const float shown = revealTimer.IsFinished() ? 1.0f : revealTimer.GetProgress();
  const auto faded = [shown](int32_t alpha) {
    return TruncToInt(static_cast<float>(std::clamp(alpha, 0, 255)) * shown);
  };
  // Only an angle of exactly 0 takes the plain path below; it hands its alphas over through the
  // context, while the rotated path passes them as a colour.
  if (angle != 0.0f) {
    DrawRotated(context, faded(255));
    return;
  }
  if (!isBroken && !isDrawAfterRepair) return;
  MapDrawContext own = context;
  // The repaired look goes underneath first. At fadeAlpha 147 it gets 108 and the broken look 147;
  // halfway through a reveal these become 54 and 73.
  if (isBroken && isDrawAfterRepair && fadeAlpha < 255) {
    own.alpha = faded(255 - fadeAlpha);
    DrawAnimation(own, GetAnimation(0), GetAnimationDelta(0));
  }
  own.alpha = faded(fadeAlpha);
  cSubjectObject::Draw(own);
}

void cBrokenPathPatch::DrawRotated(const MapDrawContext& context, int32_t revealAlpha) {
  const IntPair at = GetIntPosition();
  const IntPair p{ClampedSum(at.x, context.dx), ClampedSum(at.y, context.dy)};
  const FPoint centre{static_cast<float>(p.x), static_cast<float>(p.y)};
  const auto scaled = [revealAlpha](int32_t alpha) {
    // Combines fade and reveal in whole numbers: 219 with a reveal alpha of 128 gives 109.
    return std::clamp(alpha, 0, 255) * revealAlpha / 255;
  };
  // The object's mirror is lent to each slot for this draw only.
  const auto draw = [&](Core::cAnimation& animation, const DrawState& state, uint32_t colour) {
    const bool ownFlip = animation.HasFlag(Core::cAnimation::isFlipX);
    animation.SetFlag(Core::cAnimation::isFlipX, isFlipX_);
    animation.DrawRotatedColored(centre, state, colour, objectScale_, 0, -1, angle);
    animation.SetFlag(Core::cAnimation::isFlipX, ownFlip);
  };
  const DrawState plain;
  if (isBroken && isDrawAfterRepair && fadeAlpha < 255)
    draw(GetAnimation(0), plain, Grey(scaled(255 - fadeAlpha)));
  Core::cAnimation& current = GetAnimation(currentAnimation_);
  draw(current, plain, Grey(scaled(fadeAlpha)));
  // The highlight waits until both fades are over, since the overlay colour does not take their
  // alpha into account.
  if (IsHighlighted() && fadeAlpha == 255 && revealAlpha == 255)
    draw(current, overlayDrawState_, overlayColour_);
  DrawSigns(p);
  if (effects[0]) effects[0]->Draw();
}

void cBrokenPathPatch::DebugDraw(const MapDrawContext& context) {
  cSubjectObject::DebugDraw(context);
  if (!context.target || !(debugDrawMask_ & kDebugBound) || heightMax <= 0) return;
  // The direction is built as in GetHeightAt, so that the line of dots follows the arch whose
  // heights it shows.
  float direction = angle + imageAngle;
  if (isFlipX_) direction += kFlipTurn;
  DrawArchOverlay(*this, context, direction, heightMax, isConvex);
}

}  // namespace Map
