#pragma once
// The building tests' common ground: the map fixture with a resource store,
// stand-ins for the workers (as operations see them, with persons that
// record their cargo) and for the workers controller (which spawns test
// objects into the map and notes where), a recording sound output, the
// buildings' data files, and helpers that load a building from a map.ini
// section into the map and walk an order through to the end of its work.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/levels/level_build.h"
#include "game/levels/level_controllers.h"
#include "game/map/map_fixture.h"
#include "game/objects/buildings/building.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/game_sound_recorder.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/resource_store.h"
#include "platform/system/paths.h"
#include "rules_fixture.h"
#include "support/test_support.h"

namespace buildings_test {

// A person as an operation drives it: only the cargo matters here.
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

// The workers as operations see them: every choice is a new person id from
// 100 on, all persons can walk everywhere.
struct FakeWorkers : Game::IPersonOperationWorkers {
  int persons = 3;
  int32_t nextId = 100;
  std::map<int32_t, FakePerson> people;
  Game::IOperationWorker* FindPerson(int32_t id) override {
    auto found = people.find(id);
    return found == people.end() ? nullptr : &found->second;
  }
  bool SendWorker(int32_t, int32_t, int, int, int) override { return true; }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override {
    people[nextId];
    return nextId++;
  }
  void SendHome(int32_t, int, int) override {}
  int CountPersons(uint32_t, bool) override { return persons; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

struct Spawned {
  IntPair point;
  std::string kind;
  int32_t homeId = -1;
  int32_t id = -1;
};
inline std::vector<Spawned>* gSpawned = nullptr;
inline int32_t gNextSpawnId = 500;

// The workers controller: a spawned person is a test object in the map.
class SpawningWorkers : public Game::IWorkersController {
 public:
  void SetWorkerSkin(int) override {}
  void SetLevel(int) override {}
  Map::cObject* SpawnWorkerAtBarn(bool) override { return nullptr; }
  Map::cObject* SpawnPerson(IntPair point, const char* kind, int32_t homeId, bool) override {
    cMap* map = GetMap();
    if (!map) return nullptr;
    const int32_t id = gNextSpawnId++;
    Map::ObjectPtr person = map_test::MakeTest(id);
    Map::cObject* raw = person.get();
    map->AddObject(std::move(person));
    if (gSpawned) gSpawned->push_back({point, kind, homeId, id});
    return raw;
  }
  bool SendHome(int32_t, int, bool) override { return true; }
};

inline std::unique_ptr<Game::IWorkersController> MakeSpawningWorkers() {
  return std::make_unique<SpawningWorkers>();
}

inline const char kSounds[] =
    "[house]\n"
    "sound0=work_start\n"
    "sound1=fully_upgraded\n"
    "[barn]\n"
    "sound2=worker_home\n"
    "[OreMine]\n"
    "sound2=mine_arrival\n";

class BuildingsTest : public map_test::MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    gSpawned = &spawned;
    auto makers = GetLevelControllerMakers();
    makers.workers = &MakeSpawningWorkers;
    previousMakers_ = SetLevelControllerMakers(makers);
    LoadLevelStage(1, 1);
    store = CreateResourceStore();
    store->amounts = {{0, 50, 50, 50}};
    Game::SetPersonOperationWorkers(&workers);
    GetPlayerProfile().mode = kGameModeNormal;
    Write("data/buildings/sounds.ini", kSounds);
  }
  void TearDown() override {
    DestroyMapContainer();
    Game::SetPersonOperationWorkers(nullptr);
    DestroyLevel();
    SetLevelControllerMakers(previousMakers_);
    gSpawned = nullptr;
    MapTest::TearDown();
  }

  static void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(testing_support::WriteFile(name, text));
    platform::InvalidatePathCache();
    ClearIniCache();
  }

  // Loads the section of map.ini (written from `ini`) into a new object of
  // class T with the next id, adds it to the map, subscribes it and runs
  // its after-load step, as the level loader does.
  template <class T>
  T* Load(const std::string& ini, const char* section) {
    Write("map.ini", ini);
    auto object = Map::MakeMapObject<T>(nullptr);
    T* raw = static_cast<T*>(object.get());
    raw->SetType(GetIniString("map.ini", section, "type", ""));
    raw->SetSubType(GetIniString("map.ini", section, "subType", ""));
    raw->SetTag(section);
    raw->SetId(nextId_++);
    EXPECT_TRUE(raw->LoadFromIni("map.ini", section));
    map_->AddObject(std::move(object));
    raw->RegisterInModel(*GetGameEventManager());
    raw->AfterLoad();
    return raw;
  }

  // The order from the player, the workers called, and every worker of the
  // operation arrived. True when the order was taken.
  static bool OrderAndArrive(Map::cBuilding& building) {
    if (!building.RequestOperation(true)) return false;
    building.CallWorkers();
    for (int32_t id :
         std::vector<int32_t>(building.operation.workers.begin(), building.operation.workers.end()))
      building.AssignWorker(id);
    return true;
  }
  // Steps of 25 ms until the operation is over (at most `limit` ms).
  static void StepUntilIdle(Map::cBuilding& building, int32_t limit = 60000) {
    for (int32_t t = 0; t < limit; t += 25) {
      building.Update(25);
      if (building.operation.state == Game::PersonOperation::kIdle) return;
    }
    ADD_FAILURE() << "the operation did not end";
  }
  static void Step(Map::cObject& object, int32_t ms) {
    for (int32_t t = 0; t < ms; t += 25) object.Update(25);
  }

  ResourceStore* store = nullptr;
  FakeWorkers workers;
  std::vector<Spawned> spawned;
  RecordingGameSoundOutput sounds;

 private:
  LevelControllerMakers previousMakers_;
  int32_t nextId_ = 1;
};

}  // namespace buildings_test
