/*
 * Gives map objects their shared behaviour: hit tests, animation slots, blinking, selection, links
 * to parent and children, and removal. An event that carries one of the object's removal names
 * starts a fade; Update runs the fade timer and at its end calls Delete, which ends the work,
 * reveals the fog area, posts the deletion event and sets the deleted flag. Destruction is a
 * separate step in ObjectDeleter, which takes the object off the event bus first. Parents are held
 * as ids and looked up in the map, and AfterLoad turns a parent's tag into such an id.
 */
#include "game/map/map_object.h"

#include <bit>

#include "engine/core/files/log.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/map/map_names.h"
#include "game/rules/game_sounds.h"
#include "game/rules/random.h"

namespace Map {

namespace {

// What an out-of-range slot index reads and writes: reset before each use, so
// nothing written through it survives.
Core::cAnimation& ScratchAnimation() {
  static Core::cAnimation scratch;
  // One object serves all callers, so a second out-of-range request also clears what an earlier
  // caller still refers to.
  scratch = Core::cAnimation();
  return scratch;
}

bool InSlotRange(int32_t i) {
  return i >= 0 && i < kAnimationSlots;
}

bool InSupportRange(int32_t i) {
  return i >= 0 && i < kSupportPoints;
}

// Inside the box of centre (x, y) + offset (rounded) and half sizes, strictly.
bool BoxContains(float x, float y, IntPair offset, IntPair half, IntPair p) {
  // With a centre of 100 and a half size of 20, 81 to 119 lie inside while 80 and 120 do not; a
  // half size of 0 contains nothing. The comparison works in 64 bits because a centre near the
  // int32 limits plus a half size would overflow.
  const int32_t cx = RoundToInt(x + static_cast<float>(offset.x));
  const int32_t cy = RoundToInt(y + static_cast<float>(offset.y));
  const int64_t px = p.x, py = p.y;
  return int64_t{cx} - half.x < px && px < int64_t{cx} + half.x && int64_t{cy} - half.y < py &&
         py < int64_t{cy} + half.y;
}

// The blink: three 1000 ms pulses rising to 1 and falling back, no pause.
constexpr int32_t kBlinkRunMs = 1000;
constexpr int32_t kBlinkRuns = 3;

}  // namespace

const DrawState& HighlightDrawState() {
  static const DrawState state = DrawState::Init(2, 7, 1, kBlendAlpha);
  return state;
}

void ObjectDeleter::operator()(cObject* object) const {
  if (!object) return;
  // The bus keeps plain pointers and does not know when an observer goes.
  if (GameEventManager* events = GetGameEventManager()) events->RemoveObserver(object);
  // With neither ownership flag set, the object is only taken off the bus and its lifetime is left
  // to others.
  if (object->HasFlag(kFlagHeapOwned)) {
    delete object;
  } else if (object->HasFlag(kFlagDestroyInPlace)) {
    // Runs the destructor but frees no memory: the storage stays with whoever provided it.
    object->~cObject();
  }
}

cObject::cObject() : overlayDrawState_(HighlightDrawState()) {}

// A copy takes over look, geometry, type and removal names. Id, tag, parent and fade state are
// left out of the list, and the flag mask drops selected, blinking and deleted, so copying an
// object in the middle of its removal does not give a copy that is being removed too.
cObject::cObject(const cObject& source)
    : Game::cObserver(),
      x_(source.x_),
      y_(source.y_),
      flags_(source.flags_ &
             (kFlagHidden | kFlagObstacle | kFlagFogArea | kFlagClickable | kFlagSaveable |
              kFlagReserved | kFlagHeapOwned | kFlagDestroyInPlace)),
      layer_(source.layer_),
      type_(source.type_),
      subType_(source.subType_),
      isFlipX_(source.isFlipX_),
      objectScale_(source.objectScale_),
      debugDrawMask_(source.debugDrawMask_),
      removeBlockName_(source.removeBlockName_),
      removeBlockName2_(source.removeBlockName2_),
      removeBlockId_(source.removeBlockId_),
      removeBlockId2_(source.removeBlockId2_),
      boundX_(source.boundX_),
      boundY_(source.boundY_),
      boundXS_(source.boundXS_),
      boundYS_(source.boundYS_),
      supportsAmount_(source.supportsAmount_),
      obstacleX_(source.obstacleX_),
      obstacleY_(source.obstacleY_),
      obstacleXS_(source.obstacleXS_),
      obstacleYS_(source.obstacleYS_),
      obstacleLayer_(source.obstacleLayer_),
      fogAreaDeltaX_(source.fogAreaDeltaX_),
      fogAreaDeltaY_(source.fogAreaDeltaY_),
      fogAreaRadius_(source.fogAreaRadius_),
      fogAreaRadius2_(source.fogAreaRadius2_),
      overlayColour_(source.overlayColour_),
      overlayDrawState_(source.overlayDrawState_),
      childsKey_(source.childsKey_),
      subTypeName_(source.subTypeName_),
      isDecore_(source.isDecore_) {
  for (int i = 0; i < kAnimationSlots; ++i) {
    animations_[i].Assign(source.animations_[i]);
    animDelta_[i] = source.animDelta_[i];
  }
  for (int i = 0; i < kSupportPoints; ++i) supports_[i] = source.supports_[i];
  animations_[0].Timer().Restart();
}

cObject::~cObject() = default;

// ---------------------------------------------------------------------------
// Events

void cObject::OnEvent(const GameEvent& event) {
  if (event.id != kEventActionCompleted && event.id != kEventSourceHarvested &&
      event.id != kEventCreatureDrivenAway) {
    return;
  }
  // An empty removal name names nothing: objects without a tag send 0 too.
  const bool named = (removeBlockId_ != 0 && event.tag == removeBlockId_) ||
                     (removeBlockId2_ != 0 && event.tag == removeBlockId2_);
  if (!named || fading_) return;
  // Set once and tested above, so a second matching event cannot restart the timer and put off the
  // removal.
  fading_ = true;
  fadeTimer_.StartPeriod(kRemovalFadeMs);
}

void cObject::PostEvent(const GameEvent& event) {
  SendGameEvent(event);
}

void cObject::NotifyTagEvent() {
  GameEvent event(kEventTagAnnounced);
  event.objectId = id_;
  event.tag = tag_;
  PostEvent(event);
}

void cObject::Delete() {
  // Its work ends before the level hears that it goes.
  EndWork();
  // Comes after the work has ended and before the deletion event. It clears the fog flag, so an
  // area already revealed is not announced again.
  RevealFogArea(0, 0);
  GameEvent event(kEventObjectDeleted);
  event.objectId = id_;
  event.tag = tag_;
  PostEvent(event);
  // Nothing is freed here; Update reports this flag to its caller.
  SetFlag(kFlagDeleted, true);
}

void cObject::EndWork() {
  if (workEnded_) return;
  // Raised before the hook runs, so a hook that leads back into EndWork, for instance through
  // Delete, is not entered twice.
  workEnded_ = true;
  EndWorkOnLeaving();
}

void cObject::RegisterInModel(GameEventManager&) {}

void cObject::AfterLoad() {
  cMap* map = GetMap();
  // An object whose parent tag equals its own tag could find itself and become its own parent, so
  // that case is skipped. When no object bears the tag, parentId_ keeps its value.
  if (parentTag_ != 0 && parentTag_ != tag_ && map) {
    if (const cObject* parent = map->FindByTagId(parentTag_)) parentId_ = parent->GetId();
  }
  GameEventManager* events = GetGameEventManager();
  // These are the three events OnEvent accepts; an object without a removal name could not match
  // any of them and does not subscribe.
  if ((!removeBlockName_.Empty() || !removeBlockName2_.Empty()) && events) {
    events->Subscribe(kEventCreatureDrivenAway, this);
    events->Subscribe(kEventActionCompleted, this);
    events->Subscribe(kEventSourceHarvested, this);
  }
}

// ---------------------------------------------------------------------------
// Small slots

ObjectPtr cObject::Clone() const {
  return CloneOnHeap(*this);
}

void cObject::SetHidden(bool hidden) {
  SetFlag(kFlagHidden, hidden);
}

void cObject::SetFogAreaRadius(uint16_t radius) {
  fogAreaRadius_ = radius;
}

void cObject::SetFogAreaRadius2(uint16_t radius) {
  fogAreaRadius2_ = radius;
}

void cObject::SetPositionFromPoint(IntPair point) {
  SetPosition(static_cast<float>(point.x), static_cast<float>(point.y));
}

void cObject::SetPosition(float x, float y) {
  // Compares bits, not values: a NaN set again counts as no change, though NaN != NaN would report
  // one each time, while going from 0.0 to -0.0 does count.
  if (std::bit_cast<uint32_t>(x) != std::bit_cast<uint32_t>(x_) ||
      std::bit_cast<uint32_t>(y) != std::bit_cast<uint32_t>(y_))
    ++drawKeyChanges_;
  x_ = x;
  y_ = y;
}

float cObject::GetHeightAt(IntPair, int32_t) {
  return 0.0f;
}

int32_t cObject::GetOperationState() {
  return 4;
}

const char16_t* cObject::GetDisplayName() {
  return nullptr;
}

const char* cObject::GetNameKey() {
  return nullptr;
}

int32_t cObject::GetCursor() {
  return 0;
}

void cObject::SetEnabled(bool) {}

bool cObject::RequestOperation(bool) {
  return false;
}

bool cObject::RequestIconOperation(int32_t, NameId, bool) {
  return false;
}

void cObject::CallWorkers() {}

void cObject::CancelOperation() {}

const char* cObject::GetHintSubType() {
  return "hint";
}

const char* cObject::GetChildScriptFile() {
  return "";
}

void cObject::SetBoundSize(IntPair halfSize) {
  boundXS_ = halfSize.x;
  boundYS_ = halfSize.y;
}

void cObject::SetFlipX(bool flip) {
  isFlipX_ = flip;
}

// The result decides the selection: Select stores it in the selected flag, so returning false
// refuses.
bool cObject::OnSelect(int32_t) {
  return true;
}

void cObject::OnDeselect(int32_t) {}

void cObject::OnSelectedAgain(int32_t) {}

bool cObject::IsHighlighted() {
  return HasFlag(kFlagSelected | kFlagBlinking);
}

void* cObject::FindInterface(NameId) {
  return nullptr;
}

void cObject::OnEditorKey(IntPair point, int32_t key) {
  const IntPair at = GetIntPosition();
  // The click becomes an offset from the object: at (100, 50) a click on (130, 40) gives (30,
  // -10). The negation is done in 64 bits because the lowest int32 has no positive counterpart.
  const IntPair offset{ClampedSum(point.x, -int64_t{at.x}), ClampedSum(point.y, -int64_t{at.y})};
  if (key == 'p') {
    supports_[1] = offset;
    // Point 1 needs a count of at least 2, as the count includes point 0. A count of 3 or more
    // stays, so that setting this point again does not drop the later ones.
    if (supportsAmount_ < 3) supportsAmount_ = 2;
  } else if (key == 'q') {
    supports_[2] = offset;
    if (supportsAmount_ < 4) supportsAmount_ = 3;
  }
}

void cObject::PlaySound(const char* name) {
  if (!name || !*name) return;
  // Through the rules' sound output, so that tests can hear it too.
  PlaySoundAt(name, FitsInt(x_) ? TruncToInt(x_) : kNoSoundPosition, 1.0f);
}

// ---------------------------------------------------------------------------
// Logic steps

void cObject::IdleUpdate(int32_t dt) {
  Animate(dt);
}

bool cObject::Animate(int32_t dt) {
  bool completed = false;
  if (InSlotRange(currentAnimation_)) completed = animations_[currentAnimation_].Update(dt);
  if (HasFlag(kFlagBlinking)) {
    // Read before the timer advances below, so the first step of a blink shows its starting value.
    const float v = blinkTimer_.GetValue();
    const auto channel = [v](float scale) {
      return static_cast<uint32_t>(TruncToInt(scale * v)) & 0xFF;
    };
    // The top byte stays at 50 while the other three follow the pulse: at 0.5 they are 50, 50 and
    // 25.
    overlayColour_ =
        (50u << 24) | (channel(100.0f) << 16) | (channel(100.0f) << 8) | channel(50.0f);
    if (blinkTimer_.Update(dt)) {
      SetFlag(kFlagBlinking, false);
      // Without this, an object that is still selected would go on being highlighted in the last
      // shade of the blink.
      overlayColour_ = kDefaultOverlayColour;
    }
  }
  return completed;
}

bool cObject::Update(int32_t dt) {
  // Delete sets the flag that the return reads, so the result turns true in the very step in which
  // the fade ends.
  if (fading_ && fadeTimer_.Update(dt)) Delete();
  return IsDeleted();
}

void cObject::SetBlinking(bool on) {
  SetFlag(kFlagBlinking, on);
  if (!on) return;
  // Set up anew on each call, so switching on a blink that is already running starts its pulses
  // over.
  blinkTimer_.Setup(kBlinkRunMs, kBlinkRuns, 0, 0.0f, 1.0f);
  blinkTimer_.Start();
}

void cObject::SetCurrentAnimation(int32_t index, bool randomStart) {
  // An out-of-range index is stored as well; Animate then advances no slot.
  currentAnimation_ = index;
  if (!InSlotRange(index)) return;
  Core::cAnimation& animation = animations_[index];
  // A random start keeps objects that share an animation from moving in step.
  const int32_t offset = randomStart ? Random::get(animation.GetPeriod(), true) : 0;
  animation.Timer().Start(offset);
}

// ---------------------------------------------------------------------------
// Geometry

IntPair cObject::GetIntPosition() const {
  return {TruncToInt(x_), TruncToInt(y_)};
}

IntPair cObject::GetSupportPoint(int32_t i) const {
  // Truncated before the offset is added: an object at (100.9, -3.5) counts as (100, -3), so an
  // offset of (10, 5) gives (110, 2).
  const IntPair p = GetIntPosition();
  if (!InSupportRange(i)) return p;
  return {ClampedSum(p.x, supports_[i].x), ClampedSum(p.y, supports_[i].y)};
}

IntPair cObject::GetSupportOffset(int32_t i) const {
  return InSupportRange(i) ? supports_[i] : IntPair{};
}

void cObject::SetSupportOffset(int32_t i, IntPair offset) {
  if (InSupportRange(i)) supports_[i] = offset;
}

void cObject::SetObstacleRect(IntPair offset, IntPair halfSize, int32_t gridLevel) {
  obstacleX_ = offset.x;
  obstacleY_ = offset.y;
  obstacleXS_ = halfSize.x;
  obstacleYS_ = halfSize.y;
  obstacleLayer_ = gridLevel;
}

bool cObject::ContainsPoint(IntPair p) const {
  if (IsHidden()) return false;
  return BoxContains(x_, y_, {boundX_, boundY_}, {boundXS_, boundYS_}, p);
}

// Unlike ContainsPoint, this ignores the hidden state, and it does not ask for the obstacle flag
// either: the rectangle alone decides.
bool cObject::ObstacleContainsPoint(IntPair p) const {
  return BoxContains(x_, y_, {obstacleX_, obstacleY_}, {obstacleXS_, obstacleYS_}, p);
}

void cObject::SetObstacle(bool on) {
  SetFlag(kFlagObstacle, on);
  // Without a map, the flag alone records the state.
  if (cMap* map = GetMap()) map->MarkObstacle(*this, on);
}

// Has the map mark the obstacle for `at` while x_ and y_ stay as they are; the caller still has to
// move the object there.
void cObject::SetObstacleAhead(IntPair at) {
  SetFlag(kFlagObstacle, true);
  if (cMap* map = GetMap()) map->MarkObstacleAt(*this, at);
}

// ---------------------------------------------------------------------------
// Identity

void cObject::SetId(int32_t id) {
  // A non-zero serial means the object is in the map. Children refer to their parent by id and
  // GetParent searches by it, so a change now would cut those links. Setting the same id again
  // passes without a message.
  if (mapSerial_ != 0 && id != id_) {
    LogPrintf("[cMap] the id of object %d cannot change to %d while it is in the map", id_, id);
    return;
  }
  if (id != id_) ++drawKeyChanges_;
  id_ = id;
}

const char* cObject::GetRemoveBlockName(int32_t i) const {
  return i == 0 ? removeBlockName_.c_str() : i == 1 ? removeBlockName2_.c_str() : "";
}

void cObject::SetTag(const char* name) {
  tagName_.Set(name);
  // Derived from the stored name, so that the id matches what Set kept.
  tag_ = GetNameId(tagName_.c_str());
  // AfterLoad finds parents by tag through the map, so the map has to learn of each change.
  if (cMap* map = GetMap()) map->InvalidateTagIndex();
}

void cObject::SetType(const char* name) {
  typeName_.Set(name);
  type_ = GetNameId(typeName_.c_str());
}

void cObject::SetSubType(const char* name) {
  // Unlike SetType, a null or empty name leaves the present subType in place.
  if (!name || !*name) return;
  subTypeName_.Set(name);
  subType_ = GetNameId(subTypeName_.c_str());
}

void cObject::SetRemoveBlockName(int32_t i, const char* name) {
  if (i == 0) {
    removeBlockName_.Set(name);
    removeBlockId_ = GetNameId(removeBlockName_.c_str());
  } else if (i == 1) {
    removeBlockName2_.Set(name);
    removeBlockId2_ = GetNameId(removeBlockName2_.c_str());
  }
}

// ---------------------------------------------------------------------------
// Animations

Core::cAnimation& cObject::GetAnimation(int32_t i) {
  // A caller always gets an object it can write to; for a bad index the write goes to the scratch
  // animation and is lost.
  return InSlotRange(i) ? animations_[i] : ScratchAnimation();
}

void cObject::SetAnimation(const Core::cAnimation* source, int32_t i) {
  if (source && InSlotRange(i)) animations_[i].Assign(*source);
}

IntPair cObject::GetAnimationDelta(int32_t i) const {
  return InSlotRange(i) ? animDelta_[i] : IntPair{};
}

void cObject::SetAnimationDelta(int32_t i, IntPair delta) {
  if (InSlotRange(i)) animDelta_[i] = delta;
}

// ---------------------------------------------------------------------------
// Relations

cObject* cObject::GetParent() const {
  cMap* map = GetMap();
  if (!map || parentId_ == -1) return nullptr;
  // Looked up on each call instead of being kept as a pointer, which could outlive the parent.
  return map->FindById(parentId_);
}

void cObject::HideChildren() {
  cMap* map = GetMap();
  // Id -1 is "no parent": an object without an id has no children.
  if (!map || id_ == -1) return;
  for (int32_t i = 0; i < map->Count(); ++i) {
    cObject* child = map->ObjectAt(i);
    // Reaches direct children only. Those of subType "upgradeLevel" keep their visibility, and a
    // child already hidden gets no second SetHidden call.
    if (child->parentId_ == id_ && !child->IsHidden() && child->subType_ != kNameUpgradeLevel) {
      child->SetHidden(true);
    }
  }
}

cObject* cObject::FindChildBySubTypeId(NameId subType) const {
  cMap* map = GetMap();
  if (!map || id_ == -1) return nullptr;
  for (int32_t i = 0; i < map->Count(); ++i) {
    cObject* child = map->ObjectAt(i);
    // When several children share the subType, the first in list order wins, hidden or not.
    if (child->parentId_ == id_ && child->subType_ == subType) return child;
  }
  return nullptr;
}

cObject* cObject::FindChildBySubType(const char* name) const {
  if (!name || !*name) return nullptr;
  return FindChildBySubTypeId(GetNameId(name));
}

void cObject::RevealFogArea(int32_t duration, int32_t delay) {
  // Without an event manager the flag stays set, so a later call can still reveal the area.
  if (!HasFlag(kFlagFogArea) || !GetGameEventManager()) return;
  const IntPair at = GetIntPosition();
  GameEvent event(kEventFogRevealed);
  event.objectId = id_;
  // The centre is the object's position plus the fog offset: (200, 150) with an offset of (-20,
  // 30) gives (180, 180).
  event.x = ClampedSum(at.x, fogAreaDeltaX_);
  event.y = ClampedSum(at.y, fogAreaDeltaY_);
  event.value1 = fogAreaRadius_;
  event.value2 = fogAreaRadius2_;
  event.value3 = duration;
  event.value4 = delay;
  event.value5 = 1;
  PostEvent(event);
  // Makes the reveal happen once: Delete calls this method too and then posts nothing for an area
  // that was opened earlier.
  SetFlag(kFlagFogArea, false);
}

void cObject::CopyFogArea(const cObject* source, cObject* target) {
  if (!source || !target) return;
  // The flag is copied in both directions: a source whose area is already revealed also switches
  // off the target's.
  target->SetFlag(kFlagFogArea, source->HasFlag(kFlagFogArea));
  target->fogAreaDeltaX_ = source->fogAreaDeltaX_;
  target->fogAreaDeltaY_ = source->fogAreaDeltaY_;
  target->SetFogAreaRadius(source->fogAreaRadius_);
  target->SetFogAreaRadius2(source->fogAreaRadius2_);
}

void cObject::Select(int32_t argument) {
  if (IsSelected()) {
    OnSelectedAgain(argument);
  } else {
    // The flag changes only after OnSelect returns, so during the hook the object still counts as
    // unselected.
    SetFlag(kFlagSelected, OnSelect(argument));
  }
}

void cObject::Deselect(int32_t argument) {
  // The hook runs while the flag is still set, and only for an object that was selected.
  if (IsSelected()) OnDeselect(argument);
  SetFlag(kFlagSelected, false);
}

}  // namespace Map
