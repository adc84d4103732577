#pragma once
// Map::cObject, the base of everything that stands on the level map: workers,
// buildings, obstacles, bonuses, decor, icons over objects, effect objects
// and weather. It keeps a position on the fixed 1024 x 768 map and geometry
// relative to it (a bounding box for clicks, up to three support points where
// workers stand, an obstacle rectangle, a fog area), a draw layer, 21
// animation slots with offsets, a scale, its identity (id, parent id, tag,
// type and subType name IDs) and a flags word; it fades out when an object
// named in its removal names goes, blinks, and draws a highlight overlay
// while selected or blinking. It loads itself from its map.ini section or its
// map.bin record and writes both back, and it is an observer of the game
// event bus.
//
// Objects are owned by the map container (map.h) through ObjectPtr, whose
// deleter takes the object off the event bus before destroying it, as the
// ownership flags say: heap objects are deleted, objects in a level's arena
// are destroyed in place, and an object with neither flag (the fog) is not
// destroyed at all. Links between objects are ids, never pointers.
//
// Classes replace the virtual operations below by name; operations that only
// one family offers to others are interfaces reached through As<I>()
// (map_interfaces.h). Main thread only.
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/anim/animation.h"
#include "engine/anim/curve_timer.h"
#include "engine/anim/period_timer.h"
#include "engine/core/base/allocator.h"
#include "engine/core/base/int_pair.h"
#include "engine/core/base/name_id.h"
#include "engine/render/draw/draw_state.h"
#include "game/map/map_draw_context.h"
#include "game/map/map_text.h"
#include "game/rules/game_event.h"

class BinReader;
class BinWriter;
class cMap;

namespace Map {

// The flags word.
inline constexpr uint32_t kFlagDeleted = 0x1;     // removed with its descendants at the next purge
inline constexpr uint32_t kFlagHidden = 0x2;      // not drawn, never hit, sorted last
inline constexpr uint32_t kFlagObstacle = 0x4;    // the obstacle rectangle is in the path grid
inline constexpr uint32_t kFlagFogArea = 0x8;     // the fog area is still to be revealed
inline constexpr uint32_t kFlagClickable = 0x10;  // the map's hit test may return it
inline constexpr uint32_t kFlagSelected = 0x20;
inline constexpr uint32_t kFlagBlinking = 0x40;
inline constexpr uint32_t kFlagSaveable = 0x80;  // one of the map's own objects (not made in play)
inline constexpr uint32_t kFlagReserved = 0x100;
inline constexpr uint32_t kFlagHeapOwned = 0x200;       // destroyed and freed by the map
inline constexpr uint32_t kFlagDestroyInPlace = 0x400;  // without 0x200: destroyed, memory kept
inline constexpr uint32_t kConstructedFlags =
    kFlagSaveable | kFlagReserved | kFlagHeapOwned | kFlagDestroyInPlace;

inline constexpr int kAnimationSlots = 21;
inline constexpr int kSupportPoints = 3;
// Alpha 50, red 30, green 30, blue 16.
inline constexpr uint32_t kDefaultOverlayColour = 0x321E1E10;
// The removal fade started by a removal name.
inline constexpr int32_t kRemovalFadeMs = 1000;

// Bits of the developer overlay mask.
inline constexpr int32_t kDebugBound = 0x1;
inline constexpr int32_t kDebugSupports = 0x2;
inline constexpr int32_t kDebugId = 0x4;
inline constexpr int32_t kDebugFogArea = 0x10;

class cObject;

// The size of an object's look: one frame of its sprite and the number of
// frames.
struct FrameSize {
  int16_t width = 0;
  int16_t height = 0;
  int32_t frames = 0;
};

// Takes the object off the event bus, then destroys it as its ownership
// flags say (see the file comment).
struct ObjectDeleter {
  void operator()(cObject* object) const;
};
using ObjectPtr = std::unique_ptr<cObject, ObjectDeleter>;

// The draw state of the highlight overlay (built once).
const DrawState& HighlightDrawState();

class cObject : public Game::cObserver {
 public:
  cObject();
  ~cObject() override;
  cObject& operator=(const cObject&) = delete;

  // --- Virtual operations (later classes replace them by these names) ---

  // Removal by name: events 27, 80 and 104 whose tag is one of the removal
  // names start the 1000 ms fade-out (once).
  void OnEvent(const GameEvent& event) override;
  // The base record (after the type and subType strings, which the factory
  // reads), then LoadAnimationsBinary. False when the stream ran short.
  virtual bool LoadBinary(BinReader& reader);
  // The base keys of the section, then LoadAnimationsFromIni. False for a
  // null or empty file or section name.
  virtual bool LoadFromIni(const char* file, const char* section);
  // A new heap object copied from this one (see the copy constructor).
  virtual ObjectPtr Clone() const;
  virtual void SetHidden(bool hidden);
  // Posts event 49 with the id and tag.
  virtual void NotifyTagEvent();
  virtual void SetFogAreaRadius(uint16_t radius);
  virtual void SetFogAreaRadius2(uint16_t radius);
  // Ends the object's work (EndWork), reveals the fog area at once, posts
  // event 25, and marks the object deleted; the map removes it with its
  // descendants.
  virtual void Delete();
  virtual void SetPositionFromPoint(IntPair point);
  virtual void SetPosition(float x, float y);
  // The height of the surface under a walking worker (broken paths, bridges).
  virtual float GetHeightAt(IntPair point, int32_t flag);
  // 4: no operation (worked-on objects say more).
  virtual int32_t GetOperationState();
  virtual const char16_t* GetDisplayName();
  virtual const char* GetNameKey();
  virtual int32_t GetCursor();
  // The step after the level is over: Animate.
  virtual void IdleUpdate(int32_t dt);
  // One logic step of the current animation and the blink; true when the
  // animation's period completed.
  virtual bool Animate(int32_t dt);
  // One logic step of the removal fade; true when the object is deleted.
  virtual bool Update(int32_t dt);
  // Draws the current animation slot.
  virtual void Draw(const MapDrawContext& context);
  // Once every object of the map file is in the map (or right after being
  // added, for objects made later): resolves the parent tag and subscribes
  // the removal names.
  virtual void AfterLoad();
  virtual void SetEnabled(bool enabled);
  virtual bool RequestOperation(bool byPlayer);
  virtual bool RequestIconOperation(int32_t iconId, NameId iconSubType, bool byPlayer);
  virtual void CallWorkers();
  virtual void CancelOperation();
  // The object leaves the map during the level (deleted or removed, not at
  // the level's teardown): work on it ends and its workers go free. Nothing
  // here; worked-on objects end their records. Called once, through
  // EndWork.
  virtual void EndWorkOnLeaving() {}
  // Three 1000 ms pulses of the overlay colour, then the blink stops.
  virtual void SetBlinking(bool on);
  virtual const char* GetHintSubType();
  // Classes subscribe here to the events their OnEvent handles.
  virtual void RegisterInModel(GameEventManager& events);
  // Developer editing: 'p' and 'q' place support points 1 and 2.
  virtual void OnEditorKey(IntPair point, int32_t key);
  // The type and subType strings, then the base record.
  virtual void SaveBinary(BinWriter& writer);
  // The base keys into the section named by the tag (nothing without a tag
  // or file name); the file stays in the ini cache until it is saved.
  virtual void SaveToIni(const char* file);
  // The child-icon list file of the class ("" for none).
  virtual const char* GetChildScriptFile();
  virtual void SetBoundSize(IntPair halfSize);
  virtual bool LoadAnimationsBinary(BinReader& reader);
  virtual bool LoadAnimationsFromIni(const char* file, const char* section);
  virtual void SaveAnimationsBinary(BinWriter& writer);
  virtual void SaveAnimationsToIni(const char* file, const char* section);
  // Selects the slot and restarts its timer, at a random point of the
  // visual stream with randomStart.
  virtual void SetCurrentAnimation(int32_t index, bool randomStart);
  virtual void SetFlipX(bool flip);
  // The sprite of slot 0, or of slot 1 when slot 0 has none; zeros without
  // either.
  virtual FrameSize GetFrameSize();
  // The developer overlays chosen by the debug mask and developer flags.
  virtual void DebugDraw(const MapDrawContext& context);
  // True: the object takes the selection.
  virtual bool OnSelect(int32_t argument);
  virtual void OnDeselect(int32_t argument);
  virtual void OnSelectedAgain(int32_t argument);
  virtual bool IsHighlighted();
  // Plays a sound panned by the object's x.
  virtual void PlaySound(const char* name);
  // The interface of that name ID when the class implements it, else null
  // (see map_interfaces.h).
  virtual void* FindInterface(NameId interfaceId);

  template <class I>
  I* As() {
    return static_cast<I*>(FindInterface(I::kInterface));
  }

  // --- Geometry ---

  float GetX() const { return x_; }
  float GetY() const { return y_; }
  // The position truncated toward zero (0 for a position that is no number).
  IntPair GetIntPosition() const;
  // The truncated position plus support offset i (0..2); above 2 the
  // truncated position.
  IntPair GetSupportPoint(int32_t i) const;
  // Offset i (0..2); outside, (0, 0) and writes change nothing.
  IntPair GetSupportOffset(int32_t i) const;
  void SetSupportOffset(int32_t i, IntPair offset);
  int32_t GetSupportsAmount() const { return supportsAmount_; }
  IntPair GetBoundOffset() const { return {boundX_, boundY_}; }
  IntPair GetBoundSize() const { return {boundXS_, boundYS_}; }
  void SetBoundOffset(IntPair offset) { boundX_ = offset.x, boundY_ = offset.y; }
  IntPair GetObstacleOffset() const { return {obstacleX_, obstacleY_}; }
  IntPair GetObstacleSize() const { return {obstacleXS_, obstacleYS_}; }
  int32_t GetObstacleLayer() const { return obstacleLayer_; }
  void SetObstacleRect(IntPair offset, IntPair halfSize, int32_t gridLevel);
  IntPair GetFogAreaOffset() const { return {fogAreaDeltaX_, fogAreaDeltaY_}; }
  uint16_t GetFogAreaRadius() const { return fogAreaRadius_; }
  uint16_t GetFogAreaRadius2() const { return fogAreaRadius2_; }
  void SetFogAreaOffset(IntPair offset) { fogAreaDeltaX_ = offset.x, fogAreaDeltaY_ = offset.y; }
  int32_t GetLayer() const { return layer_; }
  void SetLayer(int32_t layer) {
    if (layer != layer_) ++drawKeyChanges_;
    layer_ = layer;
  }
  float GetScale() const { return objectScale_; }
  void SetScale(float scale) { objectScale_ = scale; }
  bool IsFlipX() const { return isFlipX_; }
  bool IsDecore() const { return isDecore_; }

  // Inside the bounding box (strictly; its centre rounded to whole pixels);
  // false while hidden.
  bool ContainsPoint(IntPair p) const;
  // The same on the obstacle rectangle, hidden or not.
  bool ObstacleContainsPoint(IntPair p) const;

  // --- Identity ---

  int32_t GetId() const { return id_; }
  // The id is fixed once the object is in the map (the map's id index
  // relies on it); later changes are refused with a log line.
  void SetId(int32_t id);
  int32_t GetParentId() const { return parentId_; }
  void SetParentId(int32_t id) { parentId_ = id; }
  NameId GetTag() const { return tag_; }
  NameId GetParentTag() const { return parentTag_; }
  void SetParentTag(NameId tag) { parentTag_ = tag; }
  NameId GetType() const { return type_; }
  NameId GetSubType() const { return subType_; }
  const char* GetTagName() const { return tagName_.c_str(); }
  const char* GetTypeName() const { return typeName_.c_str(); }
  const char* GetSubTypeName() const { return subTypeName_.c_str(); }
  const char* GetChildsKey() const { return childsKey_.c_str(); }
  const char* GetRemoveBlockName(int32_t i) const;
  // The tag (0 for an empty name).
  void SetTag(const char* name);
  // The type (the factory's; 0 for an empty name).
  void SetType(const char* name);
  // A non-empty name sets the subType; an empty one changes nothing.
  void SetSubType(const char* name);
  void SetRemoveBlockName(int32_t i, const char* name);

  // --- Flags ---

  uint32_t GetFlags() const { return flags_; }
  bool HasFlag(uint32_t mask) const { return (flags_ & mask) != 0; }
  // The ownership bits (0x200, 0x400) decide how the map destroys the
  // object; MakeMapObject and cMap::AddFog set them.
  void SetFlag(uint32_t mask, bool on) {
    const uint32_t flags = on ? (flags_ | mask) : (flags_ & ~mask);
    if ((flags ^ flags_) & kFlagHidden) ++drawKeyChanges_;
    flags_ = flags;
  }
  bool IsDeleted() const { return HasFlag(kFlagDeleted); }
  bool IsHidden() const { return HasFlag(kFlagHidden); }
  bool IsObstacle() const { return HasFlag(kFlagObstacle); }
  bool IsSelected() const { return HasFlag(kFlagSelected); }
  bool IsFading() const { return fading_; }
  // Sets the obstacle flag and marks or clears the rectangle in the path
  // grid through the map. An obstacle marked where it stands keeps its
  // cells under it as it moves (the map marks it again after each step).
  void SetObstacle(bool on);
  // An obstacle from now on whose rectangle is marked where it is going to
  // stand, at `at`, rather than where it stands: the way there is its own.
  // The cells stay there while it moves, until it stands there or marks
  // itself again.
  void SetObstacleAhead(IntPair at);
  // The fog-area flag (set: the area is still to be revealed).
  void SetFogArea(bool on) { SetFlag(kFlagFogArea, on); }

  // --- Animations ---

  // Slot i, or an empty animation for i outside 0..20 (writes to it are
  // dropped).
  Core::cAnimation& GetAnimation(int32_t i);
  // Slot i becomes a counted copy of the template; null changes nothing.
  void SetAnimation(const Core::cAnimation* source, int32_t i);
  IntPair GetAnimationDelta(int32_t i) const;
  void SetAnimationDelta(int32_t i, IntPair delta);
  int32_t GetCurrentAnimation() const { return currentAnimation_; }
  // Draws one slot at the object's position with its delta: the shared
  // draw of Draw, usable by classes that draw more than one slot.
  void DrawAnimation(const MapDrawContext& context, Core::cAnimation& animation, IntPair delta);

  uint32_t GetOverlayColour() const { return overlayColour_; }
  int32_t GetDebugDrawMask() const { return debugDrawMask_; }
  void SetDebugDrawMask(int32_t mask) { debugDrawMask_ = mask; }

  // --- Relations through the map ---

  // The object of the parent id, or null.
  cObject* GetParent() const;
  // Hides every visible child except the upgrade-level icon.
  void HideChildren();
  // EndWorkOnLeaving, the first time only: whatever deletes the object
  // (Delete, the map's deletion, removal or purge) calls it first.
  void EndWork();
  // The first child (in map order) of that subType, or null.
  cObject* FindChildBySubTypeId(NameId subType) const;
  cObject* FindChildBySubType(const char* name) const;

  // With the fog-area flag set and an event bus: posts event 34 (reveal the
  // fog area over `duration` ms after `delay` ms; 0 reveals at once) and
  // clears the flag.
  void RevealFogArea(int32_t duration, int32_t delay);
  // The target takes the source's fog-area flag, offset and radii.
  static void CopyFogArea(const cObject* source, cObject* target);

  // Selected: OnSelectedAgain; else selected becomes OnSelect's answer.
  void Select(int32_t argument);
  void Deselect(int32_t argument);

 protected:
  // The copy a clone starts from: the source's geometry, look, type and
  // subType, without identity (id and parent -1, no tag, no type name) and
  // without running fades or blinks; deleted, selected and blinking cleared.
  cObject(const cObject& source);

  // A heap copy of the object as its own class, owned as a heap object
  // whatever memory the source came from.
  template <class T>
  static ObjectPtr CloneOnHeap(const T& source) {
    ObjectPtr copy(new T(source));
    copy->SetFlag(kFlagHeapOwned, true);
    return copy;
  }

  // Sends through the level's bus (dropped without one).
  static void PostEvent(const GameEvent& event);

 private:
  friend class ::cMap;
  // Set by the map while the object is in it: the order of adding, the last
  // key of the draw order (two objects never compare equal).
  uint64_t mapSerial_ = 0;
  // The obstacle rectangle the map marked for the object in the path grid
  // (level -1: none marked). Clearing clears these cells, wherever the
  // object has moved since. A copy starts with none.
  IntPair markedFrom_;
  IntPair markedTo_;
  int32_t markedLevel_ = -1;
  // The rectangle was marked where the object is going (SetObstacleAhead),
  // so the map leaves it there while the object moves.
  bool markedAhead_ = false;
  // The map has cleared the object's cells before destroying it.
  bool leftMap_ = false;
  // EndWork has run.
  bool workEnded_ = false;
  // Counts the changes of any object's draw order key (hidden flag, layer,
  // position, id), so that a map whose list has not changed since it was
  // last found in order need not walk it again.
  static inline uint64_t drawKeyChanges_ = 0;

 protected:
  // What every logic pass, the draw sort and the lookups read comes first,
  // together, then the animation slots: a step over thousands of objects
  // touches few cache lines of each.
  float x_ = 0.0f;
  float y_ = 0.0f;
  uint32_t flags_ = kConstructedFlags;
  int32_t layer_ = 0;
  int32_t id_ = -1;
  int32_t parentId_ = -1;
  NameId tag_ = 0;
  NameId type_ = 0;
  NameId subType_ = 0;
  int32_t currentAnimation_ = 0;
  bool fading_ = false;
  bool isFlipX_ = false;
  float objectScale_ = 1.0f;
  int32_t debugDrawMask_ = 0;
  Core::cAnimation animations_[kAnimationSlots];
  IntPair animDelta_[kAnimationSlots];

  cPeriodTimer fadeTimer_;
  FixedText<32> removeBlockName_;
  FixedText<32> removeBlockName2_;
  NameId removeBlockId_ = 0;
  NameId removeBlockId2_ = 0;
  int32_t boundX_ = 0, boundY_ = 0;
  int32_t boundXS_ = 0, boundYS_ = 0;
  int32_t supportsAmount_ = 1;
  IntPair supports_[kSupportPoints];
  int32_t obstacleX_ = 0, obstacleY_ = 0;
  int32_t obstacleXS_ = 0, obstacleYS_ = 0;
  int32_t obstacleLayer_ = 0;
  int32_t fogAreaDeltaX_ = 0, fogAreaDeltaY_ = 0;
  uint16_t fogAreaRadius_ = 0;
  uint16_t fogAreaRadius2_ = 0;
  uint32_t overlayColour_ = kDefaultOverlayColour;
  DrawState overlayDrawState_;
  cRepeatCurveTimer blinkTimer_;
  NameId parentTag_ = 0;
  FixedText<100> childsKey_;
  FixedText<52> tagName_;
  FixedText<52> typeName_;
  FixedText<52> subTypeName_;
  bool isDecore_ = false;
};

// A new object of class T: in the arena when one is given (destroyed in
// place at removal, its memory going with the arena), else on the heap
// (destroyed and freed). An arena that cannot hold it gives a heap object.
template <class T, class... Args>
ObjectPtr MakeMapObject(cArenaAllocator* arena, Args&&... args) {
  static_assert(std::is_base_of_v<cObject, T>);
  if (arena && alignof(T) <= static_cast<size_t>(cArenaAllocator::kAlignment)) {
    if (void* memory = arena->Alloc(sizeof(T))) {
      T* object = new (memory) T(std::forward<Args>(args)...);
      object->SetFlag(kFlagHeapOwned, false);
      object->SetFlag(kFlagDestroyInPlace, true);
      return ObjectPtr(object);
    }
  }
  return ObjectPtr(new T(std::forward<Args>(args)...));
}

}  // namespace Map
