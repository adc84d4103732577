#pragma once
// cMap, the one container of a level's map objects. It owns every object
// added to it (the fog excepted, see AddFog), runs the animate, update and
// idle passes of the logic step and the draw pass of the frame, deletes
// objects with their descendants and purges them, answers lookups by id,
// tag, type and subType and the hit test of a click, marks obstacle
// rectangles into the path grid, shakes the map vertically on request, and
// destroys its objects at teardown.
//
// Three views of the same objects:
// - the object list (owning): the order of the logic passes and of every
//   lookup that answers "the first object". It is put into draw order at the
//   start of each logic step (Animate or IdleUpdate), so the order the rules
//   see depends only on the rules, never on whether a frame was drawn;
//   objects added later are appended.
// - the draw list: the draw order of the last frame (objects added since
//   appended), which the hit test walks from the top.
// - the id index: ids with their objects, sorted by id; ids are given in
//   creation order, so adding appends, and only the hashed ids of map
//   effects (and -1) are inserted, moving the entries after them.
// The draw order is a strict total order: visible objects by layer, y, x and
// id; hidden ones after them by id; the order of adding breaks the last ties.
//
// Objects may add objects during a pass (they are reached later in the same
// pass); a removal asked for during a pass only marks the object deleted,
// and the purge at the end of the update pass takes it out. Main thread
// only.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/anim/period_timer.h"
#include "engine/core/base/int_pair.h"
#include "engine/core/base/name_id.h"
#include "game/map/map_object.h"
#include "game/map/map_path_finder.h"

class cMap {
 public:
  static constexpr int32_t kInitialCapacity = 300;
  // One segment of the screen shake.
  static constexpr int32_t kShakeSegmentMs = 70;
  // The map's extent, to which obstacle rectangles are clamped.
  static constexpr int32_t kWidth = 1024;
  static constexpr int32_t kHeight = 768;

  cMap();
  // Teardown.
  ~cMap();
  cMap(const cMap&) = delete;
  cMap& operator=(const cMap&) = delete;

  // Takes the object: appends it to the lists, sets its developer overlay
  // mask from the developer flags and posts event 24. Returns its id, -1 for
  // null. Neither gives an id nor calls AfterLoad.
  int32_t AddObject(Map::ObjectPtr object);
  // The one entry the map does not own: the fog, made once for the whole
  // run. It is drawn and stepped like any object and follows the shake, and
  // leaves the event bus at removal and teardown, but it is never destroyed
  // here. Its ownership flags are cleared.
  int32_t AddFog(Map::cObject* fog);

  int32_t Count() const { return static_cast<int32_t>(objects_.size()); }
  // Object i of the object list, or null.
  Map::cObject* ObjectAt(int32_t i) const;
  // Object i of the draw list of the last frame, or null.
  Map::cObject* DrawnAt(int32_t i) const;
  // The position of an object with that id in the id index, or -1.
  int32_t IndexOfId(int32_t id) const;
  // The first object with that id, or null (also for -1).
  Map::cObject* FindById(int32_t id) const;
  // The first object of both IDs; null when either is 0.
  Map::cObject* FindByTypeId(NameId type, NameId subType) const;
  Map::cObject* FindByType(const char* type, const char* subType) const;
  // The first object with that tag; 0 finds the first object without one.
  Map::cObject* FindByTagId(NameId tag) const;
  Map::cObject* FindByTag(const char* tag) const;
  // The topmost clickable object of the last frame that contains the point.
  Map::cObject* HitTest(IntPair point) const;

  // The logic passes, in the order the model calls them each step; dt in
  // ms.
  // Animate: sorts the object list into draw order, then Animate of every
  // object not deleted.
  void Animate(int32_t dt);
  // Update: the shake step, then Update of every object in list order; an
  // object that is or becomes deleted is deleted with its descendants (which
  // are then not updated in this pass). Then every obstacle that moved is
  // marked where it stands now (KeepObstaclesUnder), and the purge.
  void Update(int32_t dt);
  // After the level: sorts like Animate, then IdleUpdate of every object not
  // deleted.
  void IdleUpdate(int32_t dt);
  // Once per frame: sorts the draw list, moves the fog mesh by the shake
  // offset, then Draw of every object neither hidden nor deleted and
  // DebugDraw of every object, each telling an open draw capture whose
  // draws come. `covered`: what the screen draws over the map this frame
  // (handed on in the context; null for nothing).
  void Draw(const std::vector<ScreenBox>* covered = nullptr);

  // Marks the object of that id deleted (its obstacle rectangle cleared, its
  // work ended: cObject::EndWork) and every descendant with it. -1 deletes
  // nothing.
  void DeleteWithChildren(int32_t id);
  void DeleteWithChildren(Map::cObject& object);
  // Removes and destroys every deleted object (the fog is only removed).
  // Before any is destroyed, each one's work ends (when nothing ended it
  // before) and whatever it still has marked in the path grid is cleared,
  // however it came to be deleted.
  void Purge();
  // Removes and destroys the first object with the id, its work ended and
  // its marked cells cleared first; its former position in the object list,
  // or -1 (also for -1). During a pass the object is only marked deleted.
  int32_t Remove(int32_t id);

  // Marks or clears the object's obstacle rectangle in the path grid: 0
  // after marking, -1 without such an object, 1 without a path finder. The
  // map remembers the cells it marked for each object: marking again at
  // another place first clears the old cells, and clearing clears the
  // cells marked, wherever the object stands now. Cells another standing
  // obstacle covers stay closed.
  int32_t MarkObstacle(int32_t id, bool set);
  int32_t MarkObstacle(Map::cObject& object, bool set);
  // Marks the object's rectangle as it will stand at `at` (the answers of
  // MarkObstacle): ahead of it, so that it stays there while the object
  // moves (see Update).
  int32_t MarkObstacleAt(Map::cObject& object, IntPair at);
  // Sorts into draw order and marks the rectangle of every obstacle.
  void SortAndMarkObstacles();
  // The obstacle rectangle of the object where it stands now, on the map.
  static void ObstacleRect(const Map::cObject& object, IntPair& from, IntPair& to);
  // The same rectangle were the object standing at `at`.
  static void ObstacleRectAt(const Map::cObject& object, IntPair at, IntPair& from, IntPair& to);
  // The rectangle of every obstacle standing now (not deleted) where it
  // stands, with its level, in list order: what a fresh marking of the grid
  // marks.
  std::vector<IMapPathFinder::StandingRect> StandingObstacles() const;
  // Once every object of the map file is in: sorts and marks obstacles,
  // AfterLoad of every object (parents resolve through a tag index), then
  // warms the paths from the barn to every bonus and broken path.
  void LinkAll();

  // A strong shake starts at 15 pixels, a weak one at 3; each 70 ms segment
  // the amplitude turns and shrinks by the decay (0.9 slow, 0.8 fast) until
  // it is below 2.
  void StartShake(bool strong, bool slowDecay);
  int32_t ShakeAmplitude() const { return shakeAmplitude_; }
  // The vertical draw offset now.
  int32_t ShakeOffset() const;

  // Stops the level's fireworks at once, then destroys every object the map
  // owns (each leaves the event bus first) and empties the lists.
  void Teardown();

  // The level's path finder, or null (not owned).
  void SetPathFinder(IMapPathFinder* pathFinder) { pathFinder_ = pathFinder; }
  IMapPathFinder* GetPathFinder() const { return pathFinder_; }

  // The first broken path (in list order) under the point gives its height
  // there; 0 when none.
  float GetBrokenPathHeightAt(IntPair point) const;

  // Changes whenever the object list does (an object added or removed, the
  // list re-sorted); never the same for two lists, even of two maps at one
  // address. Callers that keep something found in the list check it.
  uint64_t Revision() const { return revision_; }

  // A tag changed: lookups by tag scan the list until the next LinkAll.
  void InvalidateTagIndex() { tagIndexValid_ = false; }

  // Values the objects of one kind share over the level (how many caves
  // were opened, whether one of them holds the key), by name ID: 0 until
  // set; the teardown forgets them, so each level starts from 0.
  int32_t GetLevelValue(NameId key) const;
  void SetLevelValue(NameId key, int32_t value);

  // The draw order: true when a draws before b.
  static bool DrawsBefore(const Map::cObject* a, const Map::cObject* b);

 private:
  void Append(Map::ObjectPtr object);
  // The tag index is stale and the revision moves on.
  void ListChanged();
  // The object list into draw order (nothing when it already is).
  void SortObjects();
  // Sorts, then runs the step on every object not deleted, in list order.
  template <class Step>
  void StepLiveObjects(Step&& step);
  void BuildTagIndex();
  // Marks one object deleted and clears its obstacle rectangle.
  void MarkDeleted(Map::cObject& object);
  // The rectangle at from..to becomes the object's marked one (the old
  // cells opened first when they differ).
  void MarkRectOf(Map::cObject& object, IntPair from, IntPair to);
  // After a pass: the marked cells of each obstacle are where a fresh
  // marking would put them. An obstacle that moved (or whose rectangle
  // changed) is marked where it stands now, unless its cells were marked
  // ahead of it and it has not got there yet; one no longer an obstacle is
  // cleared.
  void KeepObstaclesUnder();
  // Clears what the object still has marked in the grid and ends its work
  // (once).
  void Leave(Map::cObject& object);
  // Clears the cells marked for the object; the rectangles of the other
  // obstacles standing on the same level are marked again where they
  // overlap.
  void Unmark(Map::cObject& object);
  // What the draw pass hands to every object's Draw now.
  MapDrawContext DrawContext() const;
  // Takes the object out of the draw list and the id index.
  void Unindex(const Map::cObject* object);

  std::vector<Map::ObjectPtr> objects_;
  std::vector<Map::cObject*> drawList_;
  // (id, object), by id and then by the order of adding.
  struct IdEntry {
    int32_t id;
    Map::cObject* object;
  };
  std::vector<IdEntry> idIndex_;
  // (tag, position in the object list), sorted; valid until the list or a
  // tag changes.
  std::vector<std::pair<NameId, int32_t>> tagIndex_;
  bool tagIndexValid_ = false;
  uint64_t revision_ = 0;
  // The revision and the objects' key changes when the list was last
  // found in draw order.
  uint64_t orderedRevision_ = 0;
  uint64_t orderedKeyChanges_ = 0;
  Map::cObject* fog_ = nullptr;
  IMapPathFinder* pathFinder_ = nullptr;
  uint64_t nextSerial_ = 1;
  int32_t passDepth_ = 0;
  cPeriodTimer shakeTimer_;
  int32_t shakeAmplitude_ = 0;
  // (key, value), sorted by key.
  std::vector<std::pair<NameId, int32_t>> levelValues_;
  float shakeDecay_ = 0.0f;
};

// The level's map: null while no level exists.
cMap* GetMap();
// Makes the level's map (replacing any earlier one) and returns it.
cMap* CreateMapContainer();
// Tears the level's map down and forgets it.
void DestroyMapContainer();
