/*
 * Holds the level's grid of terrain and obstacle bits and answers path questions on it. A question
 * in map units is turned into cells and searched, and the found cells become map points that are
 * smoothed and cached. Marking or clearing an obstacle rectangle empties that cache, and clearing
 * also rechecks the objects waiting for a path from the home object. One global instance serves
 * the level: creating it registers it with the map, and its destructor takes it out again.
 */
#include "game/map/path_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/base/text.h"
#include "engine/core/files/log.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/fonts/debug_text.h"
#include "game/map/map.h"
#include "game/map/map_iterators.h"
#include "game/map/map_names.h"
#include "game/map/map_object.h"
#include "game/map/path_line.h"
#include "game/rules/bin_stream.h"
#include "game/rules/developer_flags.h"

using Map::cObject;

namespace {

// A plain pointer with an owner, as the map's (see map.cpp): at the
// program's end a global that asks for the path finder after it has gone
// finds null, not the one freed.
cPathFinder* gPathFinder = nullptr;
struct PathFinderOwner {
  // The exchange sets the global to null before the delete begins, so code reached from the
  // destructor already finds no path finder.
  ~PathFinderOwner() { delete std::exchange(gPathFinder, nullptr); }
} gPathFinderOwner;

// MarkRect visits the rectangle in steps of half a cell.
constexpr int64_t kMarkStep = 5;
// Map sizes beyond this are no level's.
constexpr int32_t kMaxMapUnits = 100000;
constexpr int32_t kCursorHidden = 10000;
constexpr uint32_t kGridColour = 0x64FFFFFFu;
constexpr uint32_t kTerrainAndObstacleColour = 0x6400FF00u;
constexpr uint32_t kTerrainColour = 0x64FF0000u;
constexpr uint32_t kObstacleColour = 0x640000FFu;
constexpr uint32_t kStatsBoxColour = 0xFF000000u;
constexpr uint32_t kStatsTextColour = 0xFFFFFFFFu;
constexpr uint32_t kCursorTextColour = 0xFF000000u;

// Support points a path may lead to (a count from a map file may be any
// number).
int32_t SupportCount(const cObject& object) {
  // The result can be 0, in which case the loops over support points do nothing and no nearest
  // support is found.
  return std::clamp(object.GetSupportsAmount(), 0, Map::kSupportPoints);
}

int32_t CellOfUnit(int32_t v) {
  // Division truncates toward zero, so with cells of 10 units 35 is in cell 3, and -9 falls in
  // cell 0 rather than -1.
  return v / cPathFinder::kCellSize;
}

// The first value of start, start + step, ... that is at least `low`.
int64_t FirstAtLeast(int64_t start, int64_t low, int64_t step) {
  if (start >= low) return start;
  // The missing distance is rounded up to whole steps. For start -23, low -9 and step 5 that is
  // (14 + 4) / 5 = 3 steps, giving -8; the samples stay on the same raster as the rectangle's
  // corner.
  return start + (low - start + step - 1) / step * step;
}

}  // namespace

cPathFinder::~cPathFinder() {
  // The map is told only if it still points to this instance, so deleting one path finder does not
  // unhook another that the map uses.
  if (cMap* map = GetMap(); map && map->GetPathFinder() == this) map->SetPathFinder(nullptr);
}

// ---------------------------------------------------------------------------
// Grid

void cPathFinder::LoadPathGrid(IntPair size, BinReader* stream) {
  const int32_t w = std::clamp(size.x, 0, kMaxMapUnits), h = std::clamp(size.y, 0, kMaxMapUnits);
  // The extra cell covers the far edge: 1024 x 768 units at 10 per cell give 103 x 77 cells, and x
  // = 1024 falls in the last column, 102.
  grid_.Resize(w / kCellSize + 1, h / kCellSize + 1);
  // Answers for the former grid are worthless now. This stands before the early return so that it
  // also happens without a stream.
  cache_.Clear();
  if (!stream) return;
  const char* file = stream->Name();
  // Values with other bits than the passability bits are no grid this game
  // wrote: said once, with the first of them, so that the map's maker looks.
  int32_t foreign = 0;
  char first[96] = {};
  // The stream holds one int per level, levels inside columns inside rows. This nesting is the
  // file format and cannot be reordered.
  for (int32_t y = 0; y < grid_.Height(); ++y) {
    for (int32_t x = 0; x < grid_.Width(); ++x) {
      for (int32_t level = 0; level < kLevels; ++level) {
        const int32_t bits = stream->ReadInt();
        // Tested before the value is used, so a failed read never reaches the grid; cells already
        // read stay.
        if (!stream->Ok()) {
          LogPrintf("[cPathFinder] %s: the path grid ends early at cell %d %d; the rest is free",
                    file, x, y);
          return;
        }
        // The count goes up for each foreign value, but its old value is 0 just once, so the text
        // keeps the first one.
        if ((bits & ~int32_t{kPassBits}) != 0 && foreign++ == 0)
          FormatText(first, sizeof first, "cell %d %d level %d holds %d", x, y, level, bits);
        grid_.SetFlags(x, y, level, static_cast<uint8_t>(bits & kPassBits));
      }
    }
  }
  if (foreign > 0)
    LogPrintf(
        "[cPathFinder] %s: %d values of the path grid hold more than its seven passability "
        "bits (the first: %s); only their low seven bits are used",
        file, foreign, first);
}

uint8_t cPathFinder::CellFlags(int32_t x, int32_t y, int32_t level) const {
  return grid_.Flags(x, y, level);
}

int32_t cPathFinder::CellObstacleId(int32_t x, int32_t y, int32_t level) const {
  return grid_.ObstacleId(x, y, level);
}

// Samples the rectangle every half cell and hands over the cell under each sample, so a cell can
// come up several times and `step` must bear repeats. The far edge is left out: 0 to 20 gives
// samples 0, 5, 10 and 15, thus cells 0 and 1 but not 2. Marking, clearing and the comparison in
// CellsMarkedOtherwise share this walk and so agree on the cells.
template <class CellStep>
void cPathFinder::ForEachRectCell(IntPair from, IntPair to, CellStep step) const {
  // Points left of or above the grid mark nothing (cell 0 takes -9 .. 9),
  // nor do those past it, so the walk is held to the grid.
  const int64_t lowest = -(kCellSize - 1);
  // Worked in 64 bits, so that neither the grid's extent nor the last step past the edge can
  // overflow for extreme rectangles.
  const int64_t xEnd = std::min<int64_t>(to.x, int64_t{grid_.Width()} * kCellSize);
  const int64_t yEnd = std::min<int64_t>(to.y, int64_t{grid_.Height()} * kCellSize);
  for (int64_t x = FirstAtLeast(from.x, lowest, kMarkStep); x < xEnd; x += kMarkStep) {
    for (int64_t y = FirstAtLeast(from.y, lowest, kMarkStep); y < yEnd; y += kMarkStep)
      step(CellOfUnit(static_cast<int32_t>(x)), CellOfUnit(static_cast<int32_t>(y)));
  }
}

void cPathFinder::MarkRect(int32_t objectId, int32_t gridLevel, IntPair from, IntPair to,
                           bool set) {
  ForEachRectCell(
      from, to, [&](int32_t x, int32_t y) { grid_.MarkObstacle(x, y, gridLevel, objectId, set); });
  // Marking and clearing can both change any stored answer, so the whole cache goes.
  cache_.Clear();
  // Only opened cells can help a waiting object. The check is skipped without a home object, and
  // held back while ClearRectKeeping is halfway through its work.
  if (!set && homeObjectId_ != -1 && !holdWaitingChecks_) CheckWaitingObjects();
}

// Works out afresh which cells ought to be obstacles, from the file's own obstacle cells plus the
// standing rectangles, and returns those whose live bit differs. The z of a returned point is the
// grid level, not a map unit.
std::vector<PathPoint> cPathFinder::CellsMarkedOtherwise(
    const std::vector<StandingRect>& standing) const {
  const int32_t w = grid_.Width(), h = grid_.Height();
  const auto at = [&](int32_t x, int32_t y, int32_t level) {
    // Levels of one cell lie side by side, then cells by row: in a grid 103 wide, cell (2, 1)
    // starts at 105 * kLevels.
    return (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * kLevels +
           static_cast<size_t>(level);
  };
  std::vector<uint8_t> fresh(static_cast<size_t>(w) * static_cast<size_t>(h) * kLevels, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t level = 0; level < kLevels; ++level)
        fresh[at(x, y, level)] = grid_.FileObstacle(x, y, level) ? 1 : 0;
  for (const StandingRect& rect : standing) {
    ForEachRectCell(rect.from, rect.to, [&](int32_t x, int32_t y) {
      // The walk already keeps x and y inside the grid, but the level comes from the rectangle and
      // has to be checked before it is used as an index.
      if (grid_.InGrid(x, y, rect.level)) fresh[at(x, y, rect.level)] = 1;
    });
  }
  std::vector<PathPoint> differing;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t level = 0; level < kLevels; ++level) {
        const bool live = (grid_.Flags(x, y, level) & kObstacle) != 0;
        if (live != (fresh[at(x, y, level)] != 0)) differing.push_back({x, y, level});
      }
  return differing;
}

void cPathFinder::ClearRectKeeping(int32_t objectId, int32_t gridLevel, IntPair from, IntPair to,
                                   const std::vector<StandingRect>& standing) {
  // The base version clears first and then marks the neighbours again through MarkRect. Without
  // the hold, the first step would notify waiting objects about cells that are about to close.
  holdWaitingChecks_ = true;
  IMapPathFinder::ClearRectKeeping(objectId, gridLevel, from, to, standing);
  holdWaitingChecks_ = false;
  // One check for the whole operation, made when the neighbours' cells are closed again.
  if (homeObjectId_ != -1) CheckWaitingObjects();
}

// ---------------------------------------------------------------------------
// Paths

bool cPathFinder::SearchPath(PathPoint startCell, PathPoint targetCell, uint8_t mask,
                             PathPoints& out, PathBlockers* blockers) {
  // Takes and returns grid cells, without the conversion, smoothing and caching that FindPath
  // adds.
  return grid_.Search(startCell, targetCell, mask, out, blockers);
}

PathPoints& cPathFinder::FindPath(PathPoints& out, IntPair from, IntPair to, uint8_t mask,
                                  PathBlockers* blockers) {
  // Replaced before the lookup, so the answer is cached under the mask that was really searched.
  if (IsDeveloperFlagSet(Came_Map_Ignore_Path_Obstacles)) mask = kTerrain;
  // With this flag the answer is the straight line between the two points; grid and cache are not
  // touched.
  if (IsDeveloperFlagSet(Game_Map_Ignore_Path_Find)) {
    out.Clear();
    out.PushBack({from.x, from.y, 0});
    out.PushBack({to.x, to.y, 0});
    return out;
  }
  // A cached answer cannot fill `blockers`, so a caller who wants them gets a real search.
  if (!blockers && cache_.Lookup(from, to, mask, out)) return out;
  const PathPoint start{CellOfUnit(from.x), CellOfUnit(from.y), 0};
  const PathPoint target{CellOfUnit(to.x), CellOfUnit(to.y), 0};
  if (grid_.Search(start, target, mask, out, blockers)) {
    // Each cell becomes its centre in map units: cell 3 gives 35. The level is scaled as well, to
    // keep all three axes in one unit.
    for (PathPoint& p : out)
      p = {p.x * kCellSize + kCellSize / 2, p.y * kCellSize + kCellSize / 2, p.z * kCellSize};
    // Smoothed before it is stored, so a cache hit returns the finished path.
    SmoothPath(out, mask);
    cache_.Insert(from, to, out, mask);
  } else if (!blockers) {
    // The empty answer too, so that the question is not searched again.
    cache_.Insert(from, to, out, mask);
  }
  return out;
}

bool cPathFinder::IsLineFree(PathPoint a, PathPoint b, uint8_t mask) const {
  // A line between two levels never counts as free, so smoothing keeps the points where a path
  // changes level.
  if (a.z != b.z) return false;
  return PathLine::CellWalkIsFree(a, b, [this, mask](int64_t x, int64_t y, int64_t z) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // The walk counts in 64 bits; a value that would not survive the casts below is treated as
    // blocked.
    if (x > kMax || y > kMax || z > kMax || x < -kMax || y < -kMax || z < -kMax) return false;
    return grid_.Blocked(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z),
                         mask);
  });
}

void cPathFinder::SmoothPath(PathPoints& path, uint8_t mask) const {
  // Without at least two points there is nothing to straighten, and the code below relies on a
  // first and a last point.
  const int32_t count = path.Count();
  if (count < 2) return;
  // Gates persons must pass through the middle of (arm doors), and
  // appearing obstacles, whose cells may change under a walking person.
  std::vector<const cObject*> gates, appearing;
  MapObjectIterator it(Map::kNameBrokenPath, Map::kNameArmDoor);
  while (const cObject* object = it.Next()) gates.push_back(object);
  it.Reset(Map::kNameAppearObstacle, Map::kNameSimple);
  while (const cObject* object = it.Next()) appearing.push_back(object);
  const auto inside = [](const std::vector<const cObject*>& objects, IntPair p) {
    return std::any_of(objects.begin(), objects.end(),
                       [p](const cObject* o) { return o->ObstacleContainsPoint(p); });
  };

  // Corners are written over the path itself: the k-th corner comes from a
  // point at k or later, and the points ahead are read before that.
  PathPoint anchor = path.At(0);
  // The first point stays where it is, so corners are written from index 1.
  int32_t written = 1;
  // inGate stays set once a point lies in a gate, and gateTaken is set with the corner placed for
  // it. A path therefore gets at most one corner forced by a gate.
  bool inGate = false, gateTaken = false;
  for (int32_t i = 1; i < count; ++i) {
    const PathPoint previous = path.At(i - 1);
    const IntPair p{previous.x, previous.y};
    if (!gateTaken && !inGate) inGate = inside(gates, p);
    const bool inAppearing = inside(appearing, p);
    // At i = 1 the previous point is the anchor itself, already written. Otherwise a blocked line
    // puts a corner at the last point still reached: with points 0 to 4 and only the line from 0
    // to 3 blocked, the corner is 2, the next test runs from 2 to 4, and 0, 2, 4 remain.
    if (i > 1 && ((inGate && !gateTaken) || inAppearing || !IsLineFree(anchor, path.At(i), mask))) {
      anchor = previous;
      *path.Ptr(written++) = previous;
      if (inGate) gateTaken = true;
    }
  }
  *path.Ptr(written++) = path.At(count - 1);
  while (path.Count() > written) path.RemoveAt(path.Count() - 1);
}

int32_t cPathFinder::GetPathLength(IntPair from, IntPair to, uint8_t mask) {
  // Equal points give 0 without a search, while -1 below means that no path exists; callers must
  // keep the two apart.
  if (from == to) return 0;
  PathPoints path;
  FindPath(path, from, to, mask);
  if (path.Empty()) return -1;
  int64_t length = 0;
  for (int32_t i = 1; i < path.Count(); ++i) length += SegmentLength(path.At(i - 1), path.At(i));
  // Summed in 64 bits and held to the int32_t maximum, so a very long path cannot turn negative
  // and pass for "no path".
  return static_cast<int32_t>(std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
}

int32_t cPathFinder::GetNearestSupportIndex(const cObject* mover, const cObject* target,
                                            uint8_t mask) {
  if (!mover || !target) return -1;
  const IntPair from = mover->GetSupportPoint(0);
  int32_t best = -1, bestLength = 0;
  for (int32_t i = 0; i < SupportCount(*target); ++i) {
    const int32_t length = GetPathLength(from, target->GetSupportPoint(i), mask);
    // Unreachable supports are passed over, and the strict comparison lets the lower index win a
    // tie. If none can be reached the result stays -1.
    if (length != -1 && (best == -1 || length < bestLength)) {
      best = i;
      bestLength = length;
    }
  }
  return best;
}

int32_t cPathFinder::GetPathLengthToNearestSupport(const cObject* object, const cObject* target,
                                                   uint8_t mask) {
  if (!object || !target) return 0;
  const int32_t index = GetNearestSupportIndex(object, target, mask);
  // 0 is also the answer for a null object or an unreachable target, so it does not prove that the
  // object has arrived.
  if (index == -1) return 0;
  // The support was chosen by the walk from the object's support point 0, but this length starts
  // at the object's own position.
  return GetPathLength(object->GetIntPosition(), target->GetSupportPoint(index), mask);
}

PathPoints& cPathFinder::FindPathToNearestPoint(PathPoints& out, const cObject* mover,
                                                const cObject* target, uint8_t mask,
                                                int32_t index) {
  out.Clear();
  if (!mover || !target) return out;
  const int32_t supports = SupportCount(*target);
  // A negative index asks for the nearest support and one too large takes the last. With no
  // supports at all, both ways end at -1 and the path stays empty.
  if (index < 0) {
    index = GetNearestSupportIndex(mover, target, mask);
  } else if (index >= supports) {
    index = supports - 1;
  }
  if (index < 0) return out;
  return FindPath(out, mover->GetSupportPoint(0), target->GetSupportPoint(index), mask);
}

void cPathFinder::FindPathsToSupports(const cObject* object, const cObject* target,
                                      PathBlockers* blockers) {
  // The paths found below are thrown away; what the caller gets is the collected blockers, so
  // without a place for them there is nothing to do.
  if (!object || !target || !blockers) return;
  PathPoints path;
  for (int32_t i = 0; i < SupportCount(*object); ++i)
    FindPath(path, object->GetSupportPoint(0), target->GetSupportPoint(i), kWalkMask, blockers);
}

void cPathFinder::WarmPath(IntPair from, IntPair to, uint8_t mask) {
  PathPoints path;
  FindPath(path, from, to, mask);
}

// ---------------------------------------------------------------------------
// Waiting objects

void cPathFinder::AddWaitingObject(int32_t objectId) {
  if (objectId == -1) return;
  // An id is kept once, so an object that asks repeatedly is notified once when its path opens.
  if (std::find(waiting_.begin(), waiting_.end(), objectId) == waiting_.end())
    waiting_.push_back(objectId);
}

void cPathFinder::CheckWaitingObjects() {
  // A notified object may clear an obstacle, which asks again: that check
  // runs once this one is done.
  if (checkingWaiting_) {
    recheckWaiting_ = true;
    return;
  }
  checkingWaiting_ = true;
  PathPoints path;
  // Runs again as long as a notification has led to another check, since cells opened meanwhile
  // may free objects already passed over in this round.
  do {
    recheckWaiting_ = false;
    const cMap* map = GetMap();
    // Walked by index, as a notified object may add to the list and move its storage. The index
    // advances only when an object stays; an erase brings the next one to the same place.
    for (size_t i = 0; map && i < waiting_.size();) {
      // Looked up anew each time because a notification may have removed the home object; without
      // it the remaining objects simply keep waiting.
      const cObject* home = map->FindById(homeObjectId_);
      if (!home) break;
      cObject* object = map->FindById(waiting_[i]);
      if (object && !object->IsDeleted()) {
        FindPathToNearestPoint(path, home, object, kWalkMask, -1);
        if (path.Empty()) {
          ++i;
          continue;
        }
      }
      // Removed before it is notified, so that an object which asks to wait again from its handler
      // gets a new entry. Ids of deleted or unknown objects are dropped here without a
      // notification.
      waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
      if (object && !object->IsDeleted()) object->NotifyTagEvent();
    }
  } while (recheckWaiting_);
  checkingWaiting_ = false;
}

// ---------------------------------------------------------------------------
// Developer views

void cPathFinder::DrawPathCacheStats() const {
  grFillRect(0, 0, 300, 50, kStatsBoxColour);
  char text[96];
  FormatText(text, sizeof text, "%d free of %d : memory: %d ", cache_.FreeEntries(),
             PathCache::kEntries, cache_.Memory());
  DrawDebugText(10, 10, text, kStatsTextColour);
}

void cPathFinder::DrawPathGrid(IntPair cursor) const {
  for (int32_t y = 0; y < grid_.Height(); ++y) {
    for (int32_t x = 0; x < grid_.Width(); ++x) {
      const int32_t left = x * kCellSize, top = y * kCellSize;
      grDrawRect(left, top, left + kCellSize, top + kCellSize, kGridColour);
      // Other passability bits are masked off so that the comparisons below can match exactly.
      const uint8_t bits = grid_.Flags(x, y, displayLevel_) & (kTerrain | kObstacle);
      const uint32_t colour = bits == (kTerrain | kObstacle) ? kTerrainAndObstacleColour
                              : bits == kTerrain             ? kTerrainColour
                              : bits == kObstacle            ? kObstacleColour
                                                             : 0;
      // Colour 0 stands for a free cell and draws nothing. The fill is one unit smaller on each
      // side, which leaves the grid lines visible.
      if (colour) grFillRect(left + 1, top + 1, left + kCellSize - 1, top + kCellSize - 1, colour);
    }
  }
  if (cursor.x == kCursorHidden) return;
  char text[32];
  FormatText(text, sizeof text, "%d %d", CellOfUnit(cursor.x), CellOfUnit(cursor.y));
  DrawDebugText(100, 100, text, kCursorTextColour);
}

void cPathFinder::SetDisplayLevel(int32_t level) {
  // Held to the existing levels, because DrawPathGrid hands the value to the grid as it is.
  displayLevel_ = std::clamp(level, 0, kLevels - 1);
}

// ---------------------------------------------------------------------------
// The level's instance

cPathFinder* GetPathFinder() {
  return gPathFinder;
}

std::vector<PathPoint> StaleObstacleCells() {
  const cMap* map = GetMap();
  // An empty list is also what comes back without a map or a path finder, so it does not by itself
  // prove that the grid is in order.
  if (!map || !gPathFinder) return {};
  return gPathFinder->CellsMarkedOtherwise(map->StandingObstacles());
}

cPathFinder* CreatePathFinder() {
  // The former instance goes first, and its destructor unhooks it from the map before the new one
  // is registered.
  delete std::exchange(gPathFinder, nullptr);
  gPathFinder = new cPathFinder();
  // Without a map the new path finder is reachable only through GetPathFinder.
  if (cMap* map = GetMap()) map->SetPathFinder(gPathFinder);
  return gPathFinder;
}

void DestroyPathFinder() {
  // Deleting null does nothing, so a call without an instance, or a second call, has no effect.
  delete std::exchange(gPathFinder, nullptr);
}
