#pragma once
// The stones' tests: the worked-on objects' fixture (map, resource store,
// stand-in workers and map effects, loading from map.ini sections and
// records) with a catalogue that adds a crumble played once, a journal of
// the stones' events, and helpers for the whole work of an order and for
// the alphas a draw sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/rules/game_event_ids.h"
#include "gathering_fixture.h"

namespace stones_test {

class StonesTest : public gathering_test::GatheringTest {
 protected:
  void SetUp() override {
    GatheringTest::SetUp();
    journal.reset();
    journal.emplace(std::initializer_list<int>{kEventActionCompleted, kEventProgressWorkStarted,
                                               kEventTotemRevealsFog, kEventEvilRootDestroyed,
                                               kEventSeidActivated, kEventBrotherTotemComplete,
                                               kEventFogRevealed, kEventSourceHarvested});
  }

  // The section of a stone at (400, 300) with a 700 ms work costing 2 food.
  static std::string Section(const std::string& tag, const std::string& type,
                             const std::string& subType, const std::string& more = "") {
    return "[" + tag + "]\ntype=" + type + "\nsubType=" + subType +
           "\nx=400\ny=300\nboundXS=20\nboundYS=20\nPerson_Repair_Time=700\n"
           "Person_Repair_Time_Food=2\n" +
           more;
  }

  // An empty map, journal and store as at the start.
  void Fresh() {
    map_->Teardown();
    journal->events.clear();
    effects.clear();
    store->amounts = {{0, 20, 20, 20}};
  }

  // The order taken, every worker it needs called, and all arrived.
  static bool OrderAndArrive(Map::cSubjectObject& object) {
    if (!object.RequestOperation(true)) return false;
    for (int32_t i = 0; i < std::max(object.workersNeeded, 1); ++i) object.CallWorkers();
    Arrive(object);
    return true;
  }

  // The alphas of the quads one draw of the object sends, in order.
  std::vector<uint32_t> DrawnAlphas(Map::cObject& object) {
    const auto vertices = DrawnVertices([&] { object.Draw({map_}); });
    std::vector<uint32_t> alphas;
    for (size_t i = 0; i + 3 < vertices.size(); i += 4) alphas.push_back(vertices[i].diffuse >> 24);
    return alphas;
  }
};

}  // namespace stones_test
