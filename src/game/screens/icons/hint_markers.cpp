/*
 * Runs a bobbing arrow drawn beside requested map objects, and a pulsing marker whose picture
 * follows its parent. Requests enter through AddTarget as records in targets_; Animate ages their
 * timers and drops the finished ones, and Draw paints one arrow for each running record with a
 * single shared animation. The focus marker copies its parent's operation state in Update,
 * advances its pulse in Animate and combines the two in Draw. Its pulse is started in AfterLoad,
 * not in the constructor.
 */
#include "game/screens/icons/hint_markers.h"

#include <cmath>
#include <cstdlib>

#include "engine/anim/animation_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/sprite.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"

namespace Icon {

using Map::ClampedSum;
using Map::RoundToInt;
using Map::TruncToInt;

// ---------------------------------------------------------------------------
// The hint arrow

cObjectHintMarker::cObjectHintMarker() {
  SetLayer(kLayer);
  SetAnimation(Core::GetAnimationManager()->Get(kArrowAnimation), 0);
  SetCurrentAnimation(0, false);
  SetFlag(Map::kFlagHidden, false);
  SetFlag(Map::kFlagClickable | Map::kFlagSaveable, false);
  targets_.reserve(5);
  // The ramp spans a full turn, and Draw takes the sine's absolute value, so the arrow swings out
  // and back twice in each 2000 ms.
  bob_.Start(kBobMs, 0.0f, kBobTurn);
  bob_.Restart();
}

Map::ObjectPtr cObjectHintMarker::Clone() const {
  Map::ObjectPtr copy(new cObjectHintMarker(*this));
  // The flag is set on the copy itself, because the source may be an object that was not made on
  // the heap.
  copy->SetFlag(Map::kFlagHeapOwned, true);
  return copy;
}

void* cObjectHintMarker::FindInterface(NameId interfaceId) {
  if (interfaceId == IObjectHintMarker::kInterface) return static_cast<IObjectHintMarker*>(this);
  return cObject::FindInterface(interfaceId);
}

// The position is read once, here: the arrow does not follow an object that moves later. Starting
// a record again takes the new position and a full 3000 ms.
bool cObjectHintMarker::StartArrow(Target& target) {
  const cMap* map = GetMap();
  const Map::cObject* object = map ? map->FindById(target.objectId) : nullptr;
  if (!object) return false;
  const IntPair at = object->GetIntPosition();
  target.x = at.x;
  target.y = at.y;
  target.timer.StartPeriod(kShowMs);
  return true;
}

// Returns whether an arrow was started. Without force the first request only makes a record with
// refCount 0, the second raises it to 1 and is still refused, and the third raises it to 2 and
// starts the arrow. A forced request on an existing record also counts.
bool cObjectHintMarker::AddTarget(int32_t objectId, bool force) {
  for (Target& target : targets_) {
    if (target.objectId != objectId) continue;
    ++target.refCount;
    if (target.refCount <= 1 && !force) return false;
    return StartArrow(target);
  }
  Target& added = targets_.emplace_back();
  added.objectId = objectId;
  added.timer.SetPeriod(kShowMs);
  if (!force) return false;
  return StartArrow(added);
}

bool cObjectHintMarker::Animate(int32_t dt) {
  // After an erase the next record moves into slot i, so the index advances only when nothing was
  // removed.
  for (size_t i = 0; i < targets_.size();) {
    if (targets_[i].timer.Update(dt))
      targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  bob_.Update(dt);
  return cObject::Animate(dt);
}

bool cObjectHintMarker::Update(int32_t) {
  return false;
}

void cObjectHintMarker::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  Core::cAnimation& arrow = GetAnimation(currentAnimation_);
  const CSprite* sprite = arrow.GetSprite();
  const int32_t w = sprite ? sprite->GetWidth() : 0;
  // The offset is never negative: a ramp value of 1.57 gives about 30 pixels, 3.14 gives 0 and
  // 4.71 gives about 30 again.
  const int32_t bob = TruncToInt(std::fabs(std::sin(bob_.value) * amplitude_));
  const bool ownFlip = arrow.HasFlag(Core::cAnimation::isFlipX);
  for (const Target& target : targets_) {
    if (target.timer.IsFinished()) continue;
    // The arrow stands on the object's side towards the screen's middle,
    // pointing at it, and bobs away from it and back.
    const bool right = ClampedSum(context.dx, target.x) < kScreenMiddle;
    // With a sprite 40 wide and a bob of 10, an object at screen x 200 gets its arrow at 250, and
    // one at 800 gets a mirrored arrow at 750.
    const ScreenPoint point{right ? ClampedSum(context.dx, target.x, w, bob)
                                  : ClampedSum(context.dx, target.x, -w, -bob),
                            ClampedSum(context.dy, target.y)};
    // The mirror is lent to the shared animation for this draw only.
    arrow.SetFlag(Core::cAnimation::isFlipX, !right);
    arrow.DrawScaledXY(point, context.alpha, context.scaleX * objectScale_,
                       context.scaleY * objectScale_);
  }
  arrow.SetFlag(Core::cAnimation::isFlipX, ownFlip);
}

// ---------------------------------------------------------------------------
// The focus marker

cFocusMarker::cFocusMarker() {
  SetFlag(Map::kFlagClickable | Map::kFlagSaveable, false);
  SetFlag(Map::kFlagHidden, true);
}

// state_ is left out on purpose of the list, so a copy starts at kNoState and draws nothing until
// a parent or a loaded record gives it a look.
cFocusMarker::cFocusMarker(const cFocusMarker& source)
    : cObject(source),
      isSmall_(source.isSmall_),
      scale_(source.scale_),
      pulse_(source.pulse_),
      pulseAmplitude_(source.pulseAmplitude_) {}

Map::ObjectPtr cFocusMarker::Clone() const {
  Map::ObjectPtr copy(new cFocusMarker(*this));
  copy->SetFlag(Map::kFlagHeapOwned, true);
  return copy;
}

float cFocusMarker::SaneScale(float scale) {
  return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

bool cFocusMarker::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  isSmall_ = GetIniInt(file, section, "isSmall", 0) != 0;
  // A missing key reads as 0, which SaneScale turns into 1.0.
  scale_ = SaneScale(GetIniFloat(file, section, "scale", 0.0f));
  if (GetIniInt(file, section, "isGreen", 0) != 0) state_ = 0;
  SetFlag(Map::kFlagSaveable, GetIniInt(file, section, "isSaveble", 0) != 0);
  return true;
}

// The fields must be read in the order SaveBinary writes them: int, float, byte, byte, after the
// base record.
bool cFocusMarker::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  isSmall_ = reader.ReadInt() != 0;
  scale_ = SaneScale(reader.ReadFloat());
  // The green byte means the first look, as the ini key does; a record
  // without it reads back as it was written.
  const uint8_t green = reader.ReadByte();
  const uint8_t saveable = reader.ReadByte();
  // A record that ends early fails here, before the state and the saveable flag are changed;
  // isSmall_ and scale_ have been overwritten by then.
  if (!reader.Ok()) return false;
  if (green != 0) state_ = 0;
  SetFlag(Map::kFlagSaveable, saveable != 0);
  return true;
}

void cFocusMarker::SaveToIni(const char* file) {
  // The tag name is the section written to, so an object without one cannot be saved.
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniInt(file, section, "isSmall", isSmall_ ? 1 : 0, false);
  SetIniFloat(file, section, "scale", scale_, false);
  SetIniInt(file, section, "isGreen", state_ == 0 ? 1 : 0, false);
  SetIniInt(file, section, "isSaveble", HasFlag(Map::kFlagSaveable) ? 1 : 0, false);
}

void cFocusMarker::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  writer.WriteInt(isSmall_ ? 1 : 0);
  writer.WriteFloat(scale_);
  writer.WriteByte(state_ == 0 ? 1 : 0);
  writer.WriteByte(HasFlag(Map::kFlagSaveable) ? 1 : 0);
}

void cFocusMarker::AfterLoad() {
  cObject::AfterLoad();
  pulse_.Start(kPulseMs, 0.0f, kPulseTurn);
  pulse_.Restart();
  pulseAmplitude_ = kPulseAmplitude;
}

bool cFocusMarker::Update(int32_t dt) {
  cObject::Update(dt);
  // A marker without a parent keeps the state it was loaded with, and a hidden one does not follow
  // its parent until it is shown again.
  if (IsHidden() || parentId_ == -1) return false;
  if (Map::cObject* parent = GetParent()) state_ = parent->GetOperationState();
  return false;
}

bool cFocusMarker::Animate(int32_t dt) {
  const bool completed = cObject::Animate(dt);
  pulse_.Update(dt);
  return completed;
}

// The pulse runs over half a turn, where the sine is not negative, so the marker only shrinks: at
// scale 1.0 it goes down to 0.9 at the middle of the pulse and back to 1.0.
float cFocusMarker::DrawScale() const {
  return scale_ - std::sin(pulse_.value) * pulseAmplitude_;
}

void cFocusMarker::Draw(const MapDrawContext& context) {
  // A parent's state outside the four looks (none, or a negative one from
  // a broken parent) draws nothing rather than a slot beside them.
  if (!context.target || state_ < 0 || state_ > 3) return;
  const float scale = DrawScale();
  const ScreenPoint point{ClampedSum(RoundToInt(x_), context.dx),
                          ClampedSum(RoundToInt(y_), context.dy)};
  GetAnimation(state_).DrawScaledXY(point, 255, scale, scale);
}

bool cFocusMarker::RequestOperation(bool) {
  return false;
}

}  // namespace Icon
