#include "game/map/map.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/fx/fx_manager.h"
#include "engine/core/files/log.h"
#include "engine/render/draw/draw_capture.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_math.h"
#include "game/map/map_names.h"
#include "game/map/map_path_finder.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_event.h"

using Map::cObject;
using Map::ObjectPtr;

namespace {

// A plain pointer, with an owner that deletes the map at the program's end:
// globals end in no set order there, and one that asks for the map after it
// has gone (the path finder's unhooks itself from it) must find null. A
// unique_ptr's own end may leave its old value in place, a freed map.
cMap* gMap = nullptr;
struct MapOwner {
  ~MapOwner() { delete std::exchange(gMap, nullptr); }
} gMapOwner;

// Strong shakes start at 15 pixels, weak ones at 3; below 2 the shake ends.
constexpr int32_t kStrongShake = 15;
constexpr int32_t kWeakShake = 3;
constexpr int32_t kShakeEnd = 2;
constexpr float kSlowDecay = 0.9f;
constexpr float kFastDecay = 0.8f;

// Paths from the barn are warmed on both grid levels' marks.
constexpr uint8_t kWarmPathMask = 3;

// A total order on floats (no number sorts past the infinities), so that a
// position that is no number cannot break the sort; -0 counts as 0.
uint32_t FloatKey(float f) {
  if (f == 0.0f) f = 0.0f;
  const auto bits = std::bit_cast<uint32_t>(f);
  return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

int32_t ClampTo(int64_t v, int32_t high) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, 0, high));
}

bool IdBelow(const auto& entry, int32_t id) {
  return entry.id < id;
}

}  // namespace

cMap* GetMap() {
  return gMap;
}

cMap* CreateMapContainer() {
  delete std::exchange(gMap, nullptr);
  gMap = new cMap();
  return gMap;
}

void DestroyMapContainer() {
  delete std::exchange(gMap, nullptr);
}

bool cMap::DrawsBefore(const cObject* a, const cObject* b) {
  const bool hiddenA = a->IsHidden(), hiddenB = b->IsHidden();
  if (hiddenA != hiddenB) return hiddenB;
  if (!hiddenA) {
    if (a->GetLayer() != b->GetLayer()) return a->GetLayer() < b->GetLayer();
    const uint32_t ya = FloatKey(a->GetY()), yb = FloatKey(b->GetY());
    if (ya != yb) return ya < yb;
    const uint32_t xa = FloatKey(a->GetX()), xb = FloatKey(b->GetX());
    if (xa != xb) return xa < xb;
  }
  if (a->GetId() != b->GetId()) return a->GetId() < b->GetId();
  return a->mapSerial_ < b->mapSerial_;
}

namespace {
// Shared by every map, so that no two lists ever carry the same revision.
uint64_t gListRevisions = 0;
}  // namespace

void cMap::ListChanged() {
  tagIndexValid_ = false;
  revision_ = ++gListRevisions;
}

cMap::cMap() : revision_(++gListRevisions) {
  objects_.reserve(kInitialCapacity);
  drawList_.reserve(kInitialCapacity);
  idIndex_.reserve(kInitialCapacity);
}

cMap::~cMap() {
  Teardown();
}

// ---------------------------------------------------------------------------
// Adding

int32_t cMap::AddObject(ObjectPtr object) {
  if (!object) return -1;
  if (object->mapSerial_ != 0) {
    // Already in a map, which owns it: this handle must not destroy it.
    LogPrintf("[cMap] object %d is already in a map", object->GetId());
    (void)object.release();
    return -1;
  }
  const int32_t id = object->GetId();
  object->SetDebugDrawMask(
      (IsDeveloperFlagSet(Game_Map_Show_Object_Bound) ? Map::kDebugBound : 0) |
      (IsDeveloperFlagSet(Game_Map_Show_Object_Support_Point) ? Map::kDebugSupports : 0) |
      (IsDeveloperFlagSet(Game_Map_Show_Object_Id) ? Map::kDebugId : 0));
  Append(std::move(object));
  if (GetGameEventManager()) {
    GameEvent event(kEventObjectAdded);
    event.objectId = id;
    SendGameEvent(event);
  }
  return id;
}

int32_t cMap::AddFog(cObject* fog) {
  if (!fog) return -1;
  if (fog->mapSerial_ != 0) return fog->GetId();
  fog->SetFlag(Map::kFlagHeapOwned | Map::kFlagDestroyInPlace, false);
  fog_ = fog;
  return AddObject(ObjectPtr(fog));
}

void cMap::Append(ObjectPtr object) {
  cObject* added = object.get();
  added->mapSerial_ = nextSerial_++;
  objects_.push_back(std::move(object));
  drawList_.push_back(added);
  // Ids grow in creation order: an append, except for the hashed ids of map
  // effects and objects without an id, which go after their equals.
  const int32_t id = added->GetId();
  if (idIndex_.empty() || idIndex_.back().id <= id) {
    idIndex_.push_back({id, added});
  } else {
    const auto at = std::upper_bound(idIndex_.begin(), idIndex_.end(), id,
                                     [](int32_t key, const IdEntry& e) { return key < e.id; });
    idIndex_.insert(at, {id, added});
  }
  ListChanged();
}

// ---------------------------------------------------------------------------
// Lookups

cObject* cMap::ObjectAt(int32_t i) const {
  return (i >= 0 && i < Count()) ? objects_[static_cast<size_t>(i)].get() : nullptr;
}

cObject* cMap::DrawnAt(int32_t i) const {
  return (i >= 0 && static_cast<size_t>(i) < drawList_.size()) ? drawList_[static_cast<size_t>(i)]
                                                               : nullptr;
}

int32_t cMap::IndexOfId(int32_t id) const {
  const auto at = std::lower_bound(idIndex_.begin(), idIndex_.end(), id, IdBelow<IdEntry>);
  if (at == idIndex_.end() || at->id != id) return -1;
  return static_cast<int32_t>(at - idIndex_.begin());
}

cObject* cMap::FindById(int32_t id) const {
  if (id == -1) return nullptr;
  const int32_t at = IndexOfId(id);
  return at < 0 ? nullptr : idIndex_[static_cast<size_t>(at)].object;
}

cObject* cMap::FindByTypeId(NameId type, NameId subType) const {
  if (type == 0 || subType == 0) return nullptr;
  for (const ObjectPtr& object : objects_)
    if (object->GetType() == type && object->GetSubType() == subType) return object.get();
  return nullptr;
}

cObject* cMap::FindByType(const char* type, const char* subType) const {
  return FindByTypeId(GetNameId(type), GetNameId(subType));
}

cObject* cMap::FindByTagId(NameId tag) const {
  if (tagIndexValid_) {
    const auto at =
        std::lower_bound(tagIndex_.begin(), tagIndex_.end(), std::pair<NameId, int32_t>(tag, -1));
    if (at == tagIndex_.end() || at->first != tag) return nullptr;
    return objects_[static_cast<size_t>(at->second)].get();
  }
  for (const ObjectPtr& object : objects_)
    if (object->GetTag() == tag) return object.get();
  return nullptr;
}

cObject* cMap::FindByTag(const char* tag) const {
  return FindByTagId(GetNameId(tag));
}

void cMap::BuildTagIndex() {
  tagIndex_.clear();
  tagIndex_.reserve(objects_.size());
  for (size_t i = 0; i < objects_.size(); ++i)
    tagIndex_.emplace_back(objects_[i]->GetTag(), static_cast<int32_t>(i));
  std::sort(tagIndex_.begin(), tagIndex_.end());
  tagIndexValid_ = true;
}

cObject* cMap::HitTest(IntPair point) const {
  for (size_t i = drawList_.size(); i-- > 0;) {
    cObject* object = drawList_[i];
    if (object->HasFlag(Map::kFlagClickable) && object->ContainsPoint(point)) return object;
  }
  return nullptr;
}

float cMap::GetBrokenPathHeightAt(IntPair point) const {
  for (const ObjectPtr& object : objects_) {
    if (object->GetType() == Map::kNameBrokenPath && object->ContainsPoint(point))
      return object->GetHeightAt(point, 0);
  }
  return 0.0f;
}

// ---------------------------------------------------------------------------
// Passes

void cMap::SortObjects() {
  const auto less = [](const ObjectPtr& a, const ObjectPtr& b) {
    return DrawsBefore(a.get(), b.get());
  };
  // Nothing in the list and no object's key changed since it was last in
  // order: most steps of a level where nothing moves.
  if (orderedRevision_ == revision_ && orderedKeyChanges_ == cObject::drawKeyChanges_) return;
  orderedKeyChanges_ = cObject::drawKeyChanges_;
  if (std::is_sorted(objects_.begin(), objects_.end(), less)) {
    orderedRevision_ = revision_;
    return;
  }
  // From one step to the next only the objects that moved are out of place
  // (walking workers, a few pixels each): an insertion sort puts them back
  // in time proportional to how far they moved. A list far from sorted
  // goes to the full sort once the moves pass a budget. The order is
  // total, so both give the same list.
  int64_t budget = 8 * static_cast<int64_t>(objects_.size());
  for (size_t i = 1; i < objects_.size() && budget > 0; ++i) {
    for (size_t j = i; j > 0 && less(objects_[j], objects_[j - 1]) && budget > 0; --j, --budget)
      std::swap(objects_[j], objects_[j - 1]);
  }
  if (budget <= 0) std::sort(objects_.begin(), objects_.end(), less);
  ListChanged();
  orderedRevision_ = revision_;
}

template <class Step>
void cMap::StepLiveObjects(Step&& step) {
  SortObjects();
  ++passDepth_;
  // The count is read anew: objects may add objects.
  for (size_t i = 0; i < objects_.size(); ++i) {
    cObject* object = objects_[i].get();
    if (!object->IsDeleted()) step(*object);
  }
  --passDepth_;
}

void cMap::Animate(int32_t dt) {
  StepLiveObjects([dt](cObject& object) { object.Animate(dt); });
}

void cMap::Update(int32_t dt) {
  if (shakeTimer_.Update(dt) && shakeAmplitude_ != 0) {
    int32_t next = Map::TruncToInt(-(shakeDecay_ * static_cast<float>(shakeAmplitude_)));
    if (std::abs(next) < kShakeEnd) next = 0;
    shakeAmplitude_ = next;
    shakeTimer_.StartPeriod(kShakeSegmentMs);
  }
  ++passDepth_;
  for (size_t i = 0; i < objects_.size(); ++i) {
    cObject* object = objects_[i].get();
    if (object->IsDeleted() || object->Update(dt) || object->IsDeleted())
      DeleteWithChildren(*object);
  }
  --passDepth_;
  KeepObstaclesUnder();
  Purge();
}

void cMap::KeepObstaclesUnder() {
  if (!pathFinder_) return;
  for (size_t i = 0; i < objects_.size(); ++i) {
    cObject& object = *objects_[i];
    if (object.IsDeleted() || object.markedLevel_ < 0) continue;
    if (!object.IsObstacle()) {
      Unmark(object);
      continue;
    }
    IntPair from, to;
    ObstacleRect(object, from, to);
    const bool under = object.markedLevel_ == object.GetObstacleLayer() &&
                       object.markedFrom_ == from && object.markedTo_ == to;
    if (under) {
      object.markedAhead_ = false;
    } else if (!object.markedAhead_) {
      MarkRectOf(object, from, to);
    }
  }
}

void cMap::IdleUpdate(int32_t dt) {
  StepLiveObjects([dt](cObject& object) { object.IdleUpdate(dt); });
}

void cMap::Draw(const std::vector<ScreenBox>* covered) {
  if (!std::is_sorted(drawList_.begin(), drawList_.end(), DrawsBefore))
    std::sort(drawList_.begin(), drawList_.end(), DrawsBefore);
  MapDrawContext context = DrawContext();
  context.covered = covered;
  if (fog_) {
    if (auto* mesh = fog_->As<IMapFogMesh>()) mesh->SetDrawOffset(context.dx, context.dy);
  }
  ++passDepth_;
  for (size_t i = 0; i < drawList_.size(); ++i) {
    cObject* object = drawList_[i];
    // A draw capture learns whose draws come.
    const DrawCapture::OwnerScope owner({object, DrawOwnerKind::kMapObject});
    if (!object->HasFlag(Map::kFlagHidden | Map::kFlagDeleted)) object->Draw(context);
    object->DebugDraw(context);
  }
  --passDepth_;
}

MapDrawContext cMap::DrawContext() const {
  MapDrawContext context;
  context.target = this;
  context.dy = ShakeOffset();
  return context;
}

// ---------------------------------------------------------------------------
// Deletion

void cMap::MarkDeleted(cObject& object) {
  // The cells open at once; cleared once, they are not cleared again when
  // the deleted object comes up later in the pass.
  if (object.IsObstacle() || object.markedLevel_ >= 0) {
    MarkObstacle(object, false);
    object.SetFlag(Map::kFlagObstacle, false);
  }
  object.SetFlag(Map::kFlagDeleted, true);
  object.EndWork();
}

void cMap::DeleteWithChildren(int32_t id) {
  if (cObject* object = FindById(id)) DeleteWithChildren(*object);
}

void cMap::DeleteWithChildren(cObject& object) {
  MarkDeleted(object);
  const int32_t rootId = object.GetId();
  if (rootId == -1) return;
  // Each id's children are looked for once, so parent links that run in a
  // circle end.
  std::vector<int32_t> pending{rootId};
  std::vector<int32_t> seen{rootId};
  while (!pending.empty()) {
    const int32_t parentId = pending.back();
    pending.pop_back();
    for (size_t i = 0; i < objects_.size(); ++i) {
      cObject& child = *objects_[i];
      if (child.GetParentId() != parentId) continue;
      MarkDeleted(child);
      const int32_t childId = child.GetId();
      const auto at = std::lower_bound(seen.begin(), seen.end(), childId);
      if (childId == -1 || (at != seen.end() && *at == childId)) continue;
      seen.insert(at, childId);
      pending.push_back(childId);
    }
  }
}

void cMap::Unindex(const cObject* object) {
  const auto drawn = std::find(drawList_.begin(), drawList_.end(), object);
  if (drawn != drawList_.end()) drawList_.erase(drawn);
  auto at = std::lower_bound(idIndex_.begin(), idIndex_.end(), object->GetId(), IdBelow<IdEntry>);
  while (at != idIndex_.end() && at->object != object) ++at;
  if (at != idIndex_.end()) idIndex_.erase(at);
}

void cMap::Leave(cObject& object) {
  if (object.leftMap_) return;
  object.leftMap_ = true;
  if (object.markedLevel_ >= 0) Unmark(object);
  object.SetFlag(Map::kFlagObstacle, false);
  object.EndWork();
}

void cMap::Purge() {
  if (passDepth_ > 0) return;
  const auto deleted = [](const cObject* o) { return o->IsDeleted(); };
  if (std::none_of(drawList_.begin(), drawList_.end(), deleted)) return;
  // Every object leaves before any is destroyed, while the others can still
  // be found; what leaving does may delete more (only marked during the
  // pass), and they leave too.
  ++passDepth_;
  for (bool more = true; more;) {
    more = false;
    for (size_t i = 0; i < objects_.size(); ++i) {
      cObject& object = *objects_[i];
      if (object.IsDeleted() && !object.leftMap_) {
        Leave(object);
        more = true;
      }
    }
  }
  --passDepth_;
  // One walk by position keeps the order of the others; nothing is looked up
  // by id again (ids may repeat, and -1 names no object).
  std::vector<ObjectPtr> doomed;
  size_t kept = 0;
  for (ObjectPtr& object : objects_) {
    if (object->IsDeleted()) {
      doomed.push_back(std::move(object));
    } else {
      objects_[kept++] = std::move(object);
    }
  }
  objects_.resize(kept);
  std::erase_if(drawList_, deleted);
  std::erase_if(idIndex_, [](const IdEntry& e) { return e.object->IsDeleted(); });
  ListChanged();
  for (ObjectPtr& object : doomed) {
    if (object.get() == fog_) fog_ = nullptr;
    object->mapSerial_ = 0;
  }
  for (ObjectPtr& object : doomed) object.reset();
}

int32_t cMap::Remove(int32_t id) {
  if (id == -1) return -1;
  const auto at = std::find_if(objects_.begin(), objects_.end(),
                               [id](const ObjectPtr& o) { return o->GetId() == id; });
  if (at == objects_.end()) return -1;
  const auto index = static_cast<int32_t>(at - objects_.begin());
  if (passDepth_ > 0) {
    // The object may be the one running: the purge after the pass takes it.
    (*at)->SetFlag(Map::kFlagDeleted, true);
    return index;
  }
  ++passDepth_;
  Leave(**at);
  --passDepth_;
  // Leaving may add objects (the list may move): the object is found again.
  const auto still = std::find_if(objects_.begin(), objects_.end(),
                                  [id](const ObjectPtr& o) { return o->GetId() == id; });
  if (still == objects_.end()) return index;
  ObjectPtr doomed = std::move(*still);
  objects_.erase(still);
  Unindex(doomed.get());
  ListChanged();
  if (doomed.get() == fog_) fog_ = nullptr;
  doomed->mapSerial_ = 0;
  doomed.reset();
  return index;
}

void cMap::Teardown() {
  if (passDepth_ > 0) {
    LogPrintf("[cMap] teardown during a pass is not done");
    return;
  }
  // The level's fireworks go quiet before the objects they burst over.
  if (FxManager::cFireWorks* fireWorks = FxManager::cFxManager::FireWorks()) fireWorks->Stop(true);
  std::vector<ObjectPtr> doomed = std::move(objects_);
  objects_ = decltype(objects_)();
  drawList_ = decltype(drawList_)();
  idIndex_ = decltype(idIndex_)();
  tagIndex_ = decltype(tagIndex_)();
  levelValues_ = decltype(levelValues_)();
  ListChanged();
  fog_ = nullptr;
  for (ObjectPtr& object : doomed) object->mapSerial_ = 0;
  for (ObjectPtr& object : doomed) object.reset();
}

// ---------------------------------------------------------------------------
// Obstacles and linking

int32_t cMap::MarkObstacle(int32_t id, bool set) {
  cObject* object = FindById(id);
  return object ? MarkObstacle(*object, set) : -1;
}

void cMap::ObstacleRect(const cObject& object, IntPair& from, IntPair& to) {
  ObstacleRectAt(object, object.GetIntPosition(), from, to);
}

void cMap::ObstacleRectAt(const cObject& object, IntPair at, IntPair& from, IntPair& to) {
  const IntPair offset = object.GetObstacleOffset(), half = object.GetObstacleSize();
  const int64_t cx = int64_t{at.x} + offset.x, cy = int64_t{at.y} + offset.y;
  from = {ClampTo(cx - half.x, kWidth), ClampTo(cy - half.y, kHeight)};
  to = {ClampTo(cx + half.x, kWidth), ClampTo(cy + half.y, kHeight)};
}

namespace {

// Rectangles that come within a cell of each other may mark the same cells.
bool MayShareCells(IntPair from1, IntPair to1, IntPair from2, IntPair to2) {
  constexpr int32_t kCell = 10;
  return from1.x < to2.x + kCell && from2.x < to1.x + kCell && from1.y < to2.y + kCell &&
         from2.y < to1.y + kCell;
}

}  // namespace

int32_t cMap::MarkObstacle(cObject& object, bool set) {
  if (object.mapSerial_ == 0) return -1;
  if (!pathFinder_) return 1;
  if (!set) {
    Unmark(object);
    return 0;
  }
  IntPair from, to;
  ObstacleRect(object, from, to);
  MarkRectOf(object, from, to);
  return 0;
}

int32_t cMap::MarkObstacleAt(cObject& object, IntPair at) {
  if (object.mapSerial_ == 0) return -1;
  if (!pathFinder_) return 1;
  IntPair from, to, hereFrom, hereTo;
  ObstacleRectAt(object, at, from, to);
  ObstacleRect(object, hereFrom, hereTo);
  MarkRectOf(object, from, to);
  object.markedAhead_ = from != hereFrom || to != hereTo;
  return 0;
}

void cMap::MarkRectOf(cObject& object, IntPair from, IntPair to) {
  const int32_t level = object.GetObstacleLayer();
  // Marked elsewhere before (an obstacle that moved on): the old cells open.
  if (object.markedLevel_ >= 0 &&
      (object.markedLevel_ != level || object.markedFrom_ != from || object.markedTo_ != to))
    Unmark(object);
  pathFinder_->MarkRect(object.GetId(), level, from, to, true);
  object.markedFrom_ = from;
  object.markedTo_ = to;
  object.markedLevel_ = level;
  object.markedAhead_ = false;
}

void cMap::Unmark(cObject& object) {
  if (!pathFinder_) return;
  IntPair from = object.markedFrom_, to = object.markedTo_;
  int32_t level = object.markedLevel_;
  // Never marked through this map (its rectangle came with a grid made
  // elsewhere): the rectangle where it stands.
  if (level < 0) {
    ObstacleRect(object, from, to);
    level = object.GetObstacleLayer();
  }
  object.markedLevel_ = -1;
  object.markedAhead_ = false;
  // Obstacles may overlap: the cells of the ones still standing stay closed.
  std::vector<IMapPathFinder::StandingRect> standing;
  for (const ObjectPtr& other : objects_) {
    if (other.get() == &object || other->IsDeleted()) continue;
    IntPair otherFrom, otherTo;
    if (other->markedLevel_ >= 0) {
      if (other->markedLevel_ != level) continue;
      otherFrom = other->markedFrom_;
      otherTo = other->markedTo_;
    } else {
      if (!other->IsObstacle() || other->GetObstacleLayer() != level) continue;
      ObstacleRect(*other, otherFrom, otherTo);
    }
    if (MayShareCells(from, to, otherFrom, otherTo))
      standing.push_back({other->GetId(), otherFrom, otherTo});
  }
  if (standing.empty()) {
    pathFinder_->MarkRect(object.GetId(), level, from, to, false);
  } else {
    pathFinder_->ClearRectKeeping(object.GetId(), level, from, to, standing);
  }
}

std::vector<IMapPathFinder::StandingRect> cMap::StandingObstacles() const {
  std::vector<IMapPathFinder::StandingRect> standing;
  for (const ObjectPtr& object : objects_) {
    if (!object->IsObstacle() || object->IsDeleted()) continue;
    IMapPathFinder::StandingRect rect{object->GetId(), {}, {}, object->GetObstacleLayer()};
    ObstacleRect(*object, rect.from, rect.to);
    standing.push_back(rect);
  }
  return standing;
}

void cMap::SortAndMarkObstacles() {
  SortObjects();
  drawList_.clear();
  for (const ObjectPtr& object : objects_) drawList_.push_back(object.get());
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i]->IsObstacle()) MarkObstacle(*objects_[i], true);
}

void cMap::LinkAll() {
  SortAndMarkObstacles();
  BuildTagIndex();
  ++passDepth_;
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->AfterLoad();
  --passDepth_;
  if (!pathFinder_) return;
  const cObject* barn = FindByTypeId(Map::kNameBuilding, Map::kNameBarn);
  if (!barn) return;
  const IntPair from = barn->GetSupportPoint(0);
  for (size_t i = 0; i < objects_.size(); ++i) {
    const cObject& object = *objects_[i];
    if (object.GetType() == Map::kNameBuilding) {
      if (&object == barn) {
        pathFinder_->SetBarn(object.GetId());
      } else {
        pathFinder_->AddBuilding(object.GetId());
      }
    } else if (object.GetType() == Map::kNameBonus || object.GetType() == Map::kNameBrokenPath) {
      pathFinder_->WarmPath(from, object.GetIntPosition(), kWarmPathMask);
    }
  }
  pathFinder_->CheckWaitingObjects();
}

// ---------------------------------------------------------------------------
// Shake

void cMap::StartShake(bool strong, bool slowDecay) {
  shakeAmplitude_ = strong ? kStrongShake : kWeakShake;
  shakeDecay_ = slowDecay ? kSlowDecay : kFastDecay;
  shakeTimer_.StartPeriod(kShakeSegmentMs);
}

int32_t cMap::ShakeOffset() const {
  return Map::TruncToInt(static_cast<float>(shakeAmplitude_) * shakeTimer_.GetProgress());
}

// ---------------------------------------------------------------------------
// Values shared over the level

int32_t cMap::GetLevelValue(NameId key) const {
  const auto found = std::lower_bound(levelValues_.begin(), levelValues_.end(), key,
                                      [](const auto& entry, NameId k) { return entry.first < k; });
  return found != levelValues_.end() && found->first == key ? found->second : 0;
}

void cMap::SetLevelValue(NameId key, int32_t value) {
  const auto found = std::lower_bound(levelValues_.begin(), levelValues_.end(), key,
                                      [](const auto& entry, NameId k) { return entry.first < k; });
  if (found != levelValues_.end() && found->first == key) {
    found->second = value;
  } else {
    levelValues_.insert(found, {key, value});
  }
}
