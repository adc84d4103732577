#pragma once
// The heart holders' tests' common ground: the worked-on objects' fixture of
// the gathering tests, a journal of the holders' own events, a path finder
// that notes the rectangles marked, and holders written as map.ini sections.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/map/map.h"
#include "game/map/map_path_finder.h"
#include "gathering_fixture.h"

namespace hearts_test {

// The rectangles marked (set) and cleared, in order.
struct MarkingFinder : IMapPathFinder {
  struct Mark {
    IntPair from, to;
    bool set;
  };
  std::vector<Mark> marks;
  void MarkRect(int32_t, int32_t, IntPair from, IntPair to, bool set) override {
    marks.push_back({from, to, set});
  }
  void SetBarn(int32_t) override {}
  void AddBuilding(int32_t) override {}
  void WarmPath(IntPair, IntPair, uint8_t) override {}
  void CheckWaitingObjects() override {}
};

// The effect probes with ids of their own, as spawned effects have, so that
// objects can find them again.
inline Map::ObjectPtr MakeNumberedProbe(const char* name) {
  static int32_t next = 50000;
  Map::ObjectPtr probe = gathering_test::MakeEffectProbe(name);
  probe->SetId(next++);
  return probe;
}

class HeartsTest : public gathering_test::GatheringTest {
 protected:
  void SetUp() override {
    GatheringTest::SetUp();
    own.emplace(std::initializer_list<int>{kEventHeartCageOpened, kEventHeartChestOpened,
                                           kEventKeyFound, kEventSearchedEmpty,
                                           kEventProgressWorkStarted});
    map_->SetPathFinder(&finder);
    SetMapEffectMaker(&MakeNumberedProbe);
  }
  void TearDown() override {
    SetMapEffectMaker(&gathering_test::MakeEffectProbe);
    own.reset();
    GatheringTest::TearDown();
  }
  // The holder's events of that number.
  std::vector<GameEvent> Own(int id) const {
    std::vector<GameEvent> out;
    for (const GameEvent& event : own->events)
      if (event.id == id) out.push_back(event);
    return out;
  }
  gathering_test::FakePerson& Worker(int32_t id) { return workers.people.at(id); }
  int32_t FirstWorker(const Map::cSubjectObject& holder) const {
    return holder.operation.workers.Empty() ? -1 : holder.operation.workers.At(0);
  }

  // A "heart" section at (500, 400) on layer 4, an obstacle, gathering
  // (kind 1) 1000 ms and repairs (kind 2) 1500 ms; `more` adds keys.
  static std::string Heart(const char* tag, const char* subType, const std::string& more = "",
                           int x = 500, int y = 400) {
    return std::string("[") + tag + "]\ntype=heart\nsubType=" + subType +
           "\nx=" + std::to_string(x) + "\ny=" + std::to_string(y) +
           "\nlayer=4\nanim0=walk\nanim1=glow\nanim2=walk\nanim3=glow\nanim4=walk\nanim6=glow\n"
           "isObstacle=1\nobstacleXS=10\nobstacleYS=10\nsupportsAmount=2\nsupport1X=7\n"
           "support1Y=9\nPerson_Get_Resource_Time=1000\nPerson_Repair_Time=1500\n" +
           more;
  }

  MarkingFinder finder;
  std::optional<rules_fixture::EventJournal> own;
};

}  // namespace hearts_test
