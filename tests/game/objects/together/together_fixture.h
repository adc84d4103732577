#pragma once
// The tests of the obstacles cleared together: the persons' fixture (map
// services with a free path grid, the person class, a resource store) with
// these classes registered; stand-in workers (real persons when the test
// adds some, else new ids from 100; one barn as every worker's home), a
// stand-in operations queue, a fire brother that records its jobs, and a
// map-effect maker that notes what is spawned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/load/map_load.h"
#include "game/map/map_effects.h"
#include "game/map/map_interfaces.h"
#include "game/objects/persons/person_fixture.h"
#include "game/objects/subject_object.h"
#include "game/objects/together/register_together.h"
#include "rules_fixture.h"

namespace together_test {

struct Workers : Game::IPersonOperationWorkers {
  int32_t nextId = 100;
  int freePersons = 3;
  int32_t homeId = -1;
  bool noneFound = false;        // ChooseWorker finds nobody
  std::vector<int32_t> persons;  // chosen first, in order
  Game::IOperationWorker* FindPerson(int32_t id) override {
    return dynamic_cast<Map::cPerson*>(GetMap() ? GetMap()->FindById(id) : nullptr);
  }
  bool SendWorker(int32_t, int32_t, int, int, int) override { return true; }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override {
    if (noneFound) return -1;
    if (persons.empty()) return nextId++;
    const int32_t id = persons.front();
    persons.erase(persons.begin());
    return id;
  }
  void SendHome(int32_t, int, int) override {}
  int CountPersons(uint32_t, bool freeOnly) override { return freeOnly ? freePersons : 3; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
  int32_t GetHomeId(uint32_t) override { return homeId; }
};

struct Queue : Map::IOperationsQueueFront {
  std::vector<std::string> calls;
  void InsertFront(int32_t id) override { calls.push_back("front " + std::to_string(id)); }
  void InsertBack(int32_t id, bool) override { calls.push_back("back " + std::to_string(id)); }
};

// The fire brother as the ice figures see it.
struct FireBrother : Map::cObject, IIceThawer {
  bool ready = true;
  std::vector<int32_t> jobs;
  bool IsReadyForJob() override { return ready; }
  void TakeJob(int32_t objectId) override { jobs.push_back(objectId); }
  void* FindInterface(NameId id) override {
    if (id == IIceThawer::kInterface) return static_cast<IIceThawer*>(this);
    return cObject::FindInterface(id);
  }
};

struct NotedEffect : Map::cObject, IMapEffect {
  int32_t duration = 0;
  void SetDuration(int32_t ms) override { duration = ms; }
  void StartEffect() override {}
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

class TogetherTest : public person_test::PersonTest {
 protected:
  void SetUp() override {
    PersonTest::SetUp();
    Map::RegisterTogetherClasses();
    store_->amounts = {{0, 50, 50, 50}};
    Game::SetPersonOperationWorkers(&workers);
    Map::SetOperationsQueueFront(&queue);
    previousMaker_ = SetMapEffectMaker(&MakeNotedEffect);
    // Every worker's home: its first support point is where paths start.
    workers.homeId = AddPlain("building", "barn", 100, 600)->GetId();
  }
  void TearDown() override {
    SetMapEffectMaker(previousMaker_);
    Map::SetOperationsQueueFront(nullptr);
    Game::SetPersonOperationWorkers(nullptr);
    PersonTest::TearDown();
  }

  // The objects of map.ini (written from `ini`) in the map, linked and
  // subscribed, as the level loader makes them.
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
    std::vector<Map::cObject*> added;
    for (Map::ObjectPtr& object : made) {
      added.push_back(object.get());
      map_->AddObject(std::move(object));
    }
    map_->LinkAll();
    for (Map::cObject* object : added) object->RegisterInModel(*events_);
  }
  template <class T = Map::cObject>
  T* Tagged(const char* tag) {
    return dynamic_cast<T*>(map_->FindByTag(tag));
  }
  FireBrother* AddFireBrother() {
    Map::ObjectPtr object = Map::MakeMapObject<FireBrother>(nullptr);
    auto* brother = static_cast<FireBrother*>(object.get());
    brother->SetId(GetObjectFactory()->TakeId());
    brother->SetType("firebrother");
    brother->SetSubType("firebrother");
    map_->AddObject(std::move(object));
    return brother;
  }
  // The tags of the map effects spawned, in the map's order.
  std::vector<std::string> SpawnedEffects() const {
    std::vector<std::string> found;
    for (int32_t i = 0; i < map_->Count(); ++i)
      if (auto* effect = dynamic_cast<NotedEffect*>(map_->ObjectAt(i)))
        found.push_back(effect->GetTagName());
    return found;
  }
  // The workers the operation called, all arrived.
  static void ArriveAll(Map::cSubjectObject& subject) {
    const std::vector<int32_t> ids(subject.operation.workers.begin(),
                                   subject.operation.workers.end());
    for (int32_t id : ids) subject.AssignWorker(id);
  }
  // Steps of 25 ms covering `ms`.
  void StepMs(int32_t ms) {
    for (int32_t t = 0; t < ms; t += 25) Step();
  }

  Workers workers;
  Queue queue;

 private:
  MapEffectMaker previousMaker_ = nullptr;
};

}  // namespace together_test
