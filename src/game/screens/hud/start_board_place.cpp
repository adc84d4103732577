/*
 * Finds a screen position for a board that hides as little as possible of what matters on the map.
 * ObjectsTheBoardLeavesClear turns map objects into rectangles, RectOf and RestingRectOf do the
 * same for windows, and ChooseBoardPlace searches a grid using only the rectangles it is given.
 * Panels rule a place out, while objects merely add to its covered area, so a crowded map still
 * yields the least bad place. Nothing is kept between calls.
 */
#include "game/screens/hud/start_board_place.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/core/base/name_id.h"
#include "engine/ui/ui_wnd.h"
#include "game/levels/level_controllers.h"
#include "game/levels/tasks/level_task.h"
#include "game/levels/tasks/level_task_container.h"
#include "game/map/map.h"
#include "game/map/map_object.h"

namespace Interface {

namespace {

// The places tried lie on this grid; the board's own place is tried first.
constexpr int kPlaceStep = 8;
// A picture reaches past its object's hit box by up to a quarter of the
// box (a click on every part of a picture reaches its object), at least
// the pointer's slack.
constexpr int kMarginDivisor = 4;
constexpr int kMarginAtLeast = 8;

constexpr NameId kPerson = NameIdOf("person");

bool NamedByATask(const Map::cObject& object) {
  const auto* tasks = dynamic_cast<const Task::cLevelTaskContainer*>(GetLevelTaskContainer());
  for (int i = 0; tasks && i < tasks->Count(); ++i) {
    const Task::cLevelTask* task = tasks->At(i);
    if (!task || task->isFinished) continue;
    // An id of 0 means that the task names nothing this way; without the test it would match any
    // object whose tag is also 0.
    if (task->objectTagId != 0 && task->objectTagId == object.GetTag()) return true;
    if (task->objectTypeId != 0 &&
        (task->objectTypeId == object.GetType() || task->objectTypeId == object.GetSubType()))
      return true;
  }
  return false;
}

}  // namespace

long long ScreenRect::Overlap(const ScreenRect& other) const {
  const long long w = std::min(right, other.right) - std::max(left, other.left);
  const long long h = std::min(bottom, other.bottom) - std::max(top, other.top);
  // Both sides are tested because two negative ones would multiply to a positive area. Rectangles
  // that only touch, such as 0 to 10 and 10 to 20, share nothing.
  return w > 0 && h > 0 ? w * h : 0;
}

ScreenRect RectOf(const UIWnd& window) {
  // The stored size can carry a sign; its magnitude keeps right and bottom from falling before
  // left and top.
  const int w = std::abs(window.xs), h = std::abs(window.ys);
  return {window.x, window.y, window.x + w, window.y + h};
}

ScreenRect RestingRectOf(const UIWnd& window) {
  const int w = std::abs(window.xs), h = std::abs(window.ys);
  return {window.loadedX, window.loadedY, window.loadedX + w, window.loadedY + h};
}

IntPair ChooseBoardPlace(IntPair home, IntPair size, IntPair screen,
                         const std::vector<ScreenRect>& panels,
                         const std::vector<ScreenRect>& keepClear) {
  const auto covered = [&](int x, int y) {
    const ScreenRect board{x, y, x + size.x, y + size.y};
    long long area = 0;
    // Where kept-clear rectangles overlap each other, the shared part counts once for each of
    // them.
    for (const ScreenRect& rect : keepClear) area += board.Overlap(rect);
    return area;
  };
  const auto onAPanel = [&](int x, int y) {
    const ScreenRect board{x, y, x + size.x, y + size.y};
    return std::any_of(panels.begin(), panels.end(),
                       [&](const ScreenRect& panel) { return board.Overlap(panel) > 0; });
  };
  // The board's own place is taken without a test against the screen's edges.
  if (covered(home.x, home.y) == 0 && !onAPanel(home.x, home.y)) return home;
  IntPair best = home;
  // Starting from the largest value makes the first place off the panels replace home. Home is
  // still returned when no grid place is free of panels or the board does not fit the screen.
  long long bestArea = std::numeric_limits<long long>::max();
  long long bestCost = std::numeric_limits<long long>::max();
  for (int y = 0; y + size.y <= screen.y; y += kPlaceStep)
    for (int x = 0; x + size.x <= screen.x; x += kPlaceStep) {
      if (onAPanel(x, y)) continue;
      const long long area = covered(x, y);
      // Going 16 pixels up costs 32, the same as 32 sideways. On equal area and cost the place
      // found first stays, which is the higher one, then the one further left.
      const long long cost = std::abs(x - home.x) + 2LL * std::abs(y - home.y);
      if (area < bestArea || (area == bestArea && cost < bestCost)) {
        best = {x, y};
        bestArea = area;
        bestCost = cost;
      }
    }
  return best;
}

std::vector<ScreenRect> ObjectsTheBoardLeavesClear() {
  std::vector<ScreenRect> rects;
  const cMap* map = GetMap();
  if (!map) return rects;
  for (int32_t i = 0; i < map->Count(); ++i) {
    const Map::cObject* object = map->ObjectAt(i);
    if (!object || object->HasFlag(Map::kFlagHidden | Map::kFlagDeleted)) continue;
    const bool takesOrders = object->HasFlag(Map::kFlagClickable) && object->GetType() != kPerson;
    // A person is left out as a taker of orders but still counts when an unfinished task names it.
    if (!takesOrders && !NamedByATask(*object)) continue;
    const IntPair at = object->GetIntPosition();
    const IntPair offset = object->GetBoundOffset(), half = object->GetBoundSize();
    if (half.x <= 0 || half.y <= 0) continue;
    // GetBoundSize gives half the box, hence the doubling. A half width of 40 is a box of 80 with
    // a margin of 20, so around a centre of 300 it spans 240 to 360; a half width of 10 would give
    // 5 and is raised to 8.
    const int mx = std::max(kMarginAtLeast, 2 * half.x / kMarginDivisor);
    const int my = std::max(kMarginAtLeast, 2 * half.y / kMarginDivisor);
    const int cx = at.x + offset.x, cy = at.y + offset.y;
    rects.push_back({cx - half.x - mx, cy - half.y - my, cx + half.x + mx, cy + half.y + my});
  }
  return rects;
}

}  // namespace Interface
