#pragma once
// The bonus family's tests: the map-loading fixture (working folder,
// catalogue, event bus, the run's factory and a level's map) with the bonus
// classes registered, a resource store, stand-ins for the workers (as
// operations see them, with persons that keep their cargo) and for the map
// effects (objects that keep the name and duration they were spawned with),
// data/bonus/bonuses.ini, and helpers that load map.ini sections as the
// level loader does, order an object and let its worker arrive, and step.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/map/load/load_fixture.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_interfaces.h"
#include "game/objects/bonuses/register_bonuses.h"
#include "game/objects/subject_object.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/person_operation.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/resource_store.h"
#include "rules_fixture.h"

namespace bonuses_test {

struct FakePerson : Game::IOperationWorker {
  void GetPosition(float& x, float& y) const override { x = y = 0; }
  void SetPosition(float, float) override {}
  void SetAnimationKind(int) override {}
  void StartWork(int32_t, int) override {}
  void StopWork(bool) override {}
  void StartWaiting(int32_t) override {}
  void StartIdle(int32_t) override {}
  void SetSpeedFactor(float) override {}
  int GetCargoKind() const override { return cargoKind; }
  int GetCargoAmount() const override { return cargoAmount; }
  void SetCargo(int kind, int amount) override { cargoKind = kind, cargoAmount = amount; }
  void SetCarriedGoods(int) override {}
  int cargoKind = kResourceNone;
  int cargoAmount = 0;
};

// Every choice is a new person id from 100 on; everyone reaches everything;
// persons sent home are noted.
struct FakeWorkers : Game::IPersonOperationWorkers {
  Game::IOperationWorker* FindPerson(int32_t id) override {
    auto found = people.find(id);
    return found == people.end() ? nullptr : &found->second;
  }
  bool SendWorker(int32_t, int32_t, int, int, int) override { return true; }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override {
    people[nextId];
    return nextId++;
  }
  void SendHome(int32_t id, int, int) override { sentHome.push_back(id); }
  int CountPersons(uint32_t, bool) override { return 3; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
  int32_t nextId = 100;
  std::map<int32_t, FakePerson> people;
  std::vector<int32_t> sentHome;
};

// A map effect as the spawner leaves it.
class FakeEffect : public Map::cObject, public IMapEffect {
 public:
  void SetDuration(int32_t ms) override { duration = ms; }
  void StartEffect() override { started = true; }
  void* FindInterface(NameId id) override {
    if (id == IMapEffect::kInterface) return static_cast<IMapEffect*>(this);
    return cObject::FindInterface(id);
  }
  std::string name;
  int32_t duration = 0;
  bool started = false;
};

inline int32_t gNextEffectId = 90000;
inline Map::ObjectPtr MakeFakeEffect(const char* name) {
  Map::ObjectPtr object = Map::MakeMapObject<FakeEffect>(nullptr);
  static_cast<FakeEffect*>(object.get())->name = name;
  object->SetId(gNextEffectId++);
  return object;
}

// The sections spawners make bonuses from: a bonus of each kind with a
// child-free look, a section that begins with a plain object, and one that
// gives nothing.
inline const char kBonusesIni[] =
    "[Worker]\ntype=bonus\nsubType=worker\nanim0=walk\nresource=Worker\nresourceValue=1\n"
    "[Food]\ntype=bonus\nsubType=food\nanim0=walk\nresource=Food\nresourceValue=1\n"
    "Person_Get_Resource_Time=400\nsupportsAmount=1\nsupportX=5\nsupportY=6\n"
    "[Ore]\ntype=bonus\nsubType=ore\nanim0=walk\nresource=Ore\nresourceValue=1\n"
    "[Gold]\ntype=decor\nsubType=coins\n"
    "[Chest]\ntype=bonus\nsubType=chest\nanim0=walk\nlifeTime=3000\nx=4\ny=-2\n";

class BonusesTest : public map_load_test::LoadTest {
 protected:
  void SetUp() override {
    LoadTest::SetUp();
    WriteIni("data/bonus/bonuses.ini", kBonusesIni);
    Map::RegisterBonusClasses();
    StartLevel();
    store = CreateResourceStore();
    store->amounts = {{0, 20, 20, 20}};
    Game::SetPersonOperationWorkers(&workers);
    GetPlayerProfile().mode = kGameModeNormal;
    GetPlayerProfile().Current().level = 1;
    previousEffects_ = SetMapEffectMaker(&MakeFakeEffect);
  }
  void TearDown() override {
    SetMapEffectMaker(previousEffects_);
    Game::SetPersonOperationWorkers(nullptr);
    DestroyMap();
    DestroyResourceStore();
    LoadTest::TearDown();
  }

  // The sections of the map.ini text loaded through the factory and
  // linked, as the level loader does; the object of the tag.
  template <class T>
  T* LoadMap(const std::string& ini, const char* tag) {
    WriteIni("map.ini", ini);
    char names[4096];
    const size_t size = GetIniSectionNames("map.ini", names, sizeof names);
    for (size_t at = 0; at + 1 < size; at += std::strlen(names + at) + 1)
      LoadMapObjectFromIni("map.ini", names + at);
    map_->LinkAll();
    return Find<T>(tag);
  }
  template <class T>
  T* Find(const char* tag) {
    return dynamic_cast<T*>(map_->FindByTag(tag));
  }

  // The player's order, the workers called, and each worker arrived. True
  // when the order was taken.
  static bool OrderAndArrive(Map::cSubjectObject& object) {
    if (!object.RequestOperation(true)) return false;
    object.CallWorkers();
    for (int32_t id :
         std::vector<int32_t>(object.operation.workers.begin(), object.operation.workers.end()))
      object.AssignWorker(id);
    return true;
  }
  // Steps of the map as the model takes them, `ms` long.
  void Step(int32_t ms) {
    for (int32_t t = 0; t < ms; t += 25) {
      map_->Animate(25);
      map_->Update(25);
    }
  }
  // Steps until the condition holds; false when it did not within `limit`
  // ms.
  template <class Condition>
  bool StepUntil(Condition condition, int32_t limit) {
    for (int32_t t = 0; t <= limit; t += 25) {
      if (condition()) return true;
      Step(25);
    }
    return condition();
  }

  // The map effects spawned so far, in map order.
  std::vector<FakeEffect*> Effects() const {
    std::vector<FakeEffect*> found;
    for (int32_t i = 0; i < map_->Count(); ++i)
      if (auto* effect = dynamic_cast<FakeEffect*>(map_->ObjectAt(i))) found.push_back(effect);
    return found;
  }
  FakeEffect* LastEffect() const {
    const std::vector<FakeEffect*> all = Effects();
    return all.empty() ? nullptr : all.back();
  }

  ResourceStore* store = nullptr;
  FakeWorkers workers;

 private:
  MapEffectMaker previousEffects_ = nullptr;
};

}  // namespace bonuses_test
