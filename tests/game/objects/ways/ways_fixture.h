#pragma once
// The ways' tests: the persons' fixture (map services with a free path grid,
// the person class, a resource store) with the ways' classes registered, a
// recording path finder beside the real one when a test asks, stand-in
// workers for orders (every choice a new id from 100, all of them reach
// everything), a map-effect maker that notes what is spawned, and helpers
// that load an object from a map.ini section through the object factory as
// the level loader does and walk an order to the arrival of its workers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/load/map_load.h"
#include "game/map/map_effects.h"
#include "game/map/map_interfaces.h"
#include "game/objects/persons/person_fixture.h"
#include "game/objects/subject_object.h"
#include "game/objects/ways/register_ways.h"
#include "rules_fixture.h"

namespace ways_test {

struct Workers : Game::IPersonOperationWorkers {
  int32_t nextId = 100;
  Game::IOperationWorker* FindPerson(int32_t) override { return nullptr; }
  bool SendWorker(int32_t, int32_t, int, int, int) override { return true; }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override { return nextId++; }
  void SendHome(int32_t, int, int) override {}
  int CountPersons(uint32_t, bool) override { return 3; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

// A spawned map effect: its name is its tag; it keeps the time it was
// given.
struct NotedEffect : Map::cObject, IMapEffect {
  int32_t duration = 0;
  bool started = false;
  void SetDuration(int32_t ms) override { duration = ms; }
  void StartEffect() override { started = true; }
  void* FindInterface(NameId id) override {
    if (id == IMapEffect::kInterface) return static_cast<IMapEffect*>(this);
    return cObject::FindInterface(id);
  }
};

inline Map::ObjectPtr MakeNotedEffect(const char* name) {
  Map::ObjectPtr effect = Map::MakeMapObject<NotedEffect>(nullptr);
  effect->SetTag(name);
  return effect;
}

class WaysTest : public person_test::PersonTest {
 protected:
  void SetUp() override {
    PersonTest::SetUp();
    Map::RegisterWaysClasses();
    store_->amounts = {{0, 50, 50, 50}};
    Game::SetPersonOperationWorkers(&workers);
    previousMaker_ = SetMapEffectMaker(&MakeNotedEffect);
  }
  void TearDown() override {
    SetMapEffectMaker(previousMaker_);
    Game::SetPersonOperationWorkers(nullptr);
    PersonTest::TearDown();
  }

  // The objects of map.ini (written from `ini`) in the map, linked: one
  // section per object, as the level loader makes them.
  void LoadMap(const std::string& ini) {
    WriteIni("map.ini", ini);
    char names[4096] = {};
    const size_t length = GetIniSectionNames("map.ini", names, sizeof(names));
    MapObjectList made;
    for (size_t at = 0; at < length && names[at];) {
      const std::string section(names + at);
      GetObjectFactory()->CreateFromIni("map.ini", section.c_str(), made, {0, 0});
      at += section.size() + 1;
    }
    for (Map::ObjectPtr& object : made) map_->AddObject(std::move(object));
    map_->LinkAll();
  }
  template <class T = Map::cObject>
  T* Tagged(const char* tag) {
    return dynamic_cast<T*>(map_->FindByTag(tag));
  }
  // The map effects spawned, in the order of the map's list.
  std::vector<NotedEffect*> SpawnedEffects() const {
    std::vector<NotedEffect*> found;
    for (int32_t i = 0; i < map_->Count(); ++i)
      if (auto* effect = dynamic_cast<NotedEffect*>(map_->ObjectAt(i))) found.push_back(effect);
    return found;
  }

  // The player's order, the worker called and arrived; whether the order
  // was taken.
  static bool OrderAndArrive(Map::cSubjectObject& subject) {
    if (!subject.RequestOperation(true)) return false;
    subject.CallWorkers();
    const std::vector<int32_t> ids(subject.operation.workers.begin(),
                                   subject.operation.workers.end());
    for (int32_t id : ids) subject.AssignWorker(id);
    return !ids.empty();
  }

  Workers workers;

 private:
  MapEffectMaker previousMaker_ = nullptr;
};

}  // namespace ways_test
