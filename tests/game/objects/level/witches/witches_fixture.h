#pragma once
// The witches' tests' common ground: the worked-on objects' fixture of the
// gathering tests (map, store, stand-in workers and queue, spawned effects),
// a journal of the events they send and
// hear with the logic time each came at, a path finder that notes the
// rectangles marked, and workers whose warriors and exorcists can run out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/map/map.h"
#include "game/map/map_path_finder.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/game_names.h"
#include "gathering_fixture.h"

namespace witches_test {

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

// Workers of every type, but an exorcist can be busy (none is chosen) and
// the counts of warriors and exorcists can be set.
struct FightersWorkers : gathering_test::FakeWorkers {
  bool exorcistBusy = false;
  int warriors = 1, exorcists = 1;
  int freeWarriors = 1, freeExorcists = 1;
  std::vector<NameId> chosenTypes;
  int32_t ChooseWorker(int32_t target, int type, int walk, bool barn, int support) override {
    if (static_cast<NameId>(type) == kNameExorcist && exorcistBusy) return -1;
    chosenTypes.push_back(static_cast<NameId>(type));
    return FakeWorkers::ChooseWorker(target, type, walk, barn, support);
  }
  int CountPersons(uint32_t type, bool freeOnly) override {
    if (type == kNameWarrior) return freeOnly ? freeWarriors : warriors;
    if (type == kNameExorcist) return freeOnly ? freeExorcists : exorcists;
    return 3;
  }
};

class WitchesTest : public gathering_test::GatheringTest {
 protected:
  // An event with the logic time (ms from the start of the test) it came at.
  struct Seen {
    GameEvent event;
    int32_t at;
  };
  struct Listener : Game::cObserver {
    void OnEvent(const GameEvent& event) override { seen.push_back({event, *clock}); }
    std::vector<Seen> seen;
    const int32_t* clock = nullptr;
  };

  void SetUp() override {
    GatheringTest::SetUp();
    map_->SetPathFinder(&finder);
    Game::SetPersonOperationWorkers(&fighters);
    listener.clock = &now;
    for (int id : {kEventEvilSmokeCast, kEventWitch33Acts, kEventSnowSlides, kEventWitch47Acts,
                   kEventWitchFlewAway, kEventObjectDeleted, kEventFogRevealed})
      GetGameEventManager()->Subscribe(id, &listener);
  }
  void TearDown() override {
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&listener);
    GatheringTest::TearDown();
  }

  // Logic steps of 25 ms, the clock running with them.
  void Run(int32_t ms) {
    for (int32_t t = 0; t < ms; t += 25) {
      now += 25;
      map_->Animate(25);
      map_->Update(25);
    }
  }
  template <class Condition>
  int32_t RunUntil(Condition condition, int32_t limit = 60000) {
    for (int32_t t = 0; t <= limit; t += 25) {
      if (condition()) return t;
      Run(25);
    }
    return -1;
  }

  std::vector<Seen> Heard(int id) const {
    std::vector<Seen> out;
    for (const Seen& s : listener.seen)
      if (s.event.id == id) out.push_back(s);
    return out;
  }
  // The tags of the spell hits (event 188), in order.
  std::vector<NameId> Hits() const {
    std::vector<NameId> tags;
    for (const Seen& s : Heard(kEventEvilSmokeCast)) tags.push_back(s.event.tag);
    return tags;
  }
  bool InMap(int32_t id) const { return map_->FindById(id) != nullptr; }

  // A plain section of the type word at (x, y) on layer 5.
  static std::string Section(const char* tag, const char* type, int x, int y,
                             const std::string& more = "") {
    return std::string("[") + tag + "]\ntype=" + type + "\nx=" + std::to_string(x) +
           "\ny=" + std::to_string(y) + "\nlayer=5\n" + more;
  }

  MarkingFinder finder;
  FightersWorkers fighters;
  Listener listener;
  int32_t now = 0;
};

}  // namespace witches_test
