#pragma once
// How a level of the sample's campaign is won by a player's clicks, so that
// one test can play the whole campaign from the global map (and each level's
// own test its part): a list of moves, each a left click on an object (or
// at a map point where no object is, or none) followed by logic steps until
// a condition holds.
//
// A click on an object names it by its tag; the player who runs the plan
// clicks at the middle of its picture as it is drawn at the moment of the
// click (catalogue_fixture.h), never at a point found by trying.
//
// Each level generator (tests/game/screens/level/*/*_files.h) gives its plan:
//
//   inline campaign::LevelPlan Plan() {
//     campaign::LevelPlan plan;
//     plan.level = kLevel;
//     plan.taskOrder = {campaign::ClickUntil("Mine1", kEventBuildingRepaired, "Mine1"),
//                       campaign::ClickUntil("Farm1", kEventBuildingBuilt, "Farm1")};
//     plan.reverseOrder = {...the tasks of task.ini done last to first...};
//     return plan;
//   }
//
// and campaign_plans.h lists it by the level's number for the tests that
// play the levels one after another.
//
// A move's wait ends at the first of its conditions to hold; it fails when
// none holds within `limit` steps. Tutorial tips and story dialogs that open
// during a move are closed by the player who runs the plan (OK, a key), not
// by the plan.
#include <initializer_list>
#include <string>
#include <vector>

namespace campaign {

struct Move {
  // A left click first: on the picture of the object of this tag (or of
  // the bonus the bonus place of this tag keeps), or (no tag) at this map
  // point, where no object is (x < 0: no click).
  std::string object;
  bool placeBonus = false;
  int x = -1, y = -1;
  // Then steps until a game event of this id comes (0: none), from the
  // object of this tag when one is named.
  int untilEvent = 0;
  std::string untilTag;
  // The tag names a task (task.ini's section) rather than an object.
  bool untilTask = false;
  // Or until the store holds at least this much of a resource (kind 0
  // workers, 1 food, 2 ore, 3 gold; -1: none).
  int untilResource = -1;
  int untilAmount = 0;
  // With no condition: exactly this many steps; with one: at most `limit`.
  int steps = 0;
  int limit = 4000;

  bool Clicks() const { return !object.empty() || x >= 0; }
};

// A click on the object of the tag, then `steps` steps.
inline Move Click(const std::string& object, int steps = 1) {
  Move move;
  move.object = object;
  move.steps = steps;
  return move;
}

// A click on the object of the tag (none for an empty one), then steps
// until the event comes (from the object of `tag` when one is named).
inline Move ClickUntil(const std::string& object, int event, const std::string& tag = "",
                       int limit = 4000) {
  Move move;
  move.object = object;
  move.untilEvent = event;
  move.untilTag = tag;
  move.limit = limit;
  return move;
}

// The same with a click at a map point where no object is (a place on the
// ground the level asks for).
inline Move ClickPoint(int x, int y, int steps = 1) {
  Move move;
  move.x = x;
  move.y = y;
  move.steps = steps;
  return move;
}
inline Move ClickPointUntil(int x, int y, int event, const std::string& tag = "",
                            int limit = 4000) {
  Move move = ClickUntil("", event, tag, limit);
  move.x = x;
  move.y = y;
  return move;
}

// A click on the bonus the bonus place of the tag keeps.
inline Move ClickPlaceBonus(const std::string& place, int steps = 1) {
  Move move = Click(place, steps);
  move.placeBonus = true;
  return move;
}
inline Move ClickPlaceBonusUntil(const std::string& place, int event, const std::string& tag = "",
                                 int limit = 4000) {
  Move move = ClickUntil(place, event, tag, limit);
  move.placeBonus = true;
  return move;
}

inline Move WaitEvent(int event, const std::string& tag = "", int limit = 4000) {
  return ClickUntil("", event, tag, limit);
}

// Until the task of task.ini's section `name` is done (its event 2), after a
// click on the object of the tag (none for an empty one).
inline Move ClickUntilTask(const std::string& object, const std::string& name, int limit = 4000) {
  Move move = ClickUntil(object, 2, name, limit);
  move.untilTask = true;
  return move;
}
inline Move WaitTask(const std::string& name, int limit = 4000) {
  return ClickUntilTask("", name, limit);
}

inline Move WaitResource(int kind, int amount, int limit = 4000) {
  Move move;
  move.untilResource = kind;
  move.untilAmount = amount;
  move.limit = limit;
  return move;
}

inline Move Wait(int steps) {
  Move move;
  move.steps = steps;
  return move;
}

// The moves of the parts one after the other.
inline std::vector<Move> Joined(std::initializer_list<std::vector<Move>> parts) {
  std::vector<Move> moves;
  for (const std::vector<Move>& part : parts) moves.insert(moves.end(), part.begin(), part.end());
  return moves;
}

struct LevelPlan {
  int level = 0;
  // Wins the level doing its tasks in the order task.ini lists them.
  std::vector<Move> taskOrder;
  // Wins it doing them last to first. Empty only when the level's story
  // fixes the order; `fixedOrder` then says why.
  std::vector<Move> reverseOrder;
  std::string fixedOrder;
};

}  // namespace campaign
