#pragma once
// The gathered objects' tests' common ground: the map fixture with a
// resource store, stand-ins for the workers (persons that record their
// cargo, carried goods and whether they were sent home or left to wait),
// for the operations queue and for the map effects (which record what was
// spawned where and for how long), a journal of the family's events, and
// helpers that load an object from a map.ini section into the map, order
// it, let its workers arrive and step it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_fixture.h"
#include "game/map/map_interfaces.h"
#include "game/objects/subject_object.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/resource_store.h"
#include "platform/system/paths.h"
#include "rules_fixture.h"
#include "support/test_support.h"

namespace gathering_test {

struct FakePerson : Game::IOperationWorker {
  void GetPosition(float& x, float& y) const override { x = y = 0; }
  void SetPosition(float, float) override {}
  void SetAnimationKind(int kind) override { animation = kind; }
  void StartWork(int32_t, int) override { working = true; }
  void StopWork(bool) override {}
  void StartWaiting(int32_t) override { waiting = true, working = false; }
  void StartIdle(int32_t) override {}
  void SetSpeedFactor(float) override {}
  int GetCargoKind() const override { return cargoKind; }
  int GetCargoAmount() const override { return cargoAmount; }
  void SetCargo(int kind, int amount) override { cargoKind = kind, cargoAmount = amount; }
  void SetCarriedGoods(int nameId) override { goods = static_cast<NameId>(nameId); }
  bool IsFree() const override { return !busy; }
  int animation = 0;
  bool working = false, waiting = false, sentHome = false;
  bool busy = false;  // taken by other work
  int cargoKind = kResourceNone;
  int cargoAmount = 0;
  NameId goods = 0;
};

// Every choice is a new person from 100 on; all can walk everywhere.
struct FakeWorkers : Game::IPersonOperationWorkers {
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
  void SendHome(int32_t id, int, int) override { people[id].sentHome = true; }
  // Three workers, of whom `freeCount` are free.
  int freeCount = 3;
  int CountPersons(uint32_t, bool freeOnly) override { return freeOnly ? freeCount : 3; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

// The queue: the ids in order, and whether each entry was forced.
struct FakeQueue : Map::IOperationsQueueFront {
  std::vector<int32_t> ids;
  std::vector<bool> forced;
  void InsertFront(int32_t id) override {
    ids.insert(ids.begin(), id);
    forced.insert(forced.begin(), false);
  }
  void InsertBack(int32_t id, bool force) override {
    ids.push_back(id);
    forced.push_back(force);
  }
};

struct SpawnedEffect {
  std::string name;
  int32_t layer = 0;
  int32_t durationMs = 0;
  IntPair point;
};
inline std::vector<SpawnedEffect>* gEffects = nullptr;

// A map effect that notes where and for how long it was started.
class EffectProbe : public Map::cObject, public IMapEffect {
 public:
  explicit EffectProbe(const char* effectName) : name(effectName) {}
  void SetDuration(int32_t ms) override { duration = ms; }
  void StartEffect() override {
    if (gEffects) gEffects->push_back({name, GetLayer(), duration, GetIntPosition()});
  }
  void* FindInterface(NameId id) override {
    return id == IMapEffect::kInterface ? static_cast<IMapEffect*>(this)
                                        : Map::cObject::FindInterface(id);
  }
  std::string name;
  int32_t duration = 0;
};

inline Map::ObjectPtr MakeEffectProbe(const char* name) {
  return Map::MakeMapObject<EffectProbe>(nullptr, name);
}

class GatheringTest : public map_test::MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    store = CreateResourceStore();
    store->amounts = {{0, 20, 20, 20}};
    Game::SetPersonOperationWorkers(&workers);
    Map::SetOperationsQueueFront(&queue);
    previousMaker_ = SetMapEffectMaker(&MakeEffectProbe);
    gEffects = &effects;
    GetPlayerProfile().mode = kGameModeNormal;
    journal.emplace(std::initializer_list<int>{kEventSourceHarvested, kEventBerriesPicked,
                                               kEventHeartPicked, kEventMaskDelivered,
                                               kEventResourcesExchanged, kEventObjectDeleted});
  }
  void TearDown() override {
    journal.reset();
    DestroyMapContainer();
    gEffects = nullptr;
    SetMapEffectMaker(previousMaker_);
    Map::SetOperationsQueueFront(nullptr);
    Game::SetPersonOperationWorkers(nullptr);
    DestroyResourceStore();
    MapTest::TearDown();
  }

  static void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(testing_support::WriteFile(name, text));
    platform::InvalidatePathCache();
    ClearIniCache();
  }

  // Loads the section of map.ini (written from `ini` unless empty) into a
  // new T with the next id, adds it to the map, subscribes it and runs its
  // after-load step, as the level loader does.
  template <class T>
  T* Load(const std::string& ini, const char* section) {
    if (!ini.empty()) Write("map.ini", ini);
    auto object = Map::MakeMapObject<T>(nullptr);
    T* raw = static_cast<T*>(object.get());
    raw->SetType(GetIniString("map.ini", section, "type", ""));
    raw->SetSubType(GetIniString("map.ini", section, "subType", ""));
    raw->SetTag(section);
    raw->SetId(nextId_++);
    EXPECT_TRUE(raw->LoadFromIni("map.ini", section));
    return Place(std::move(object), raw);
  }
  // The same from the object's map.bin record.
  template <class T>
  T* LoadRecord(const std::vector<uint8_t>& record) {
    BinReader reader;
    reader.Assign(record.data(), record.size());
    auto object = Map::MakeMapObject<T>(nullptr);
    T* raw = static_cast<T*>(object.get());
    const std::string type = reader.ReadString();
    raw->SetType(type.c_str());
    raw->SetSubType(reader.ReadString());
    raw->SetId(nextId_++);
    EXPECT_TRUE(raw->LoadBinary(reader));
    return Place(std::move(object), raw);
  }
  static std::vector<uint8_t> Record(Map::cObject& object) {
    BinWriter writer;
    object.SaveBinary(writer);
    return writer.Bytes();
  }

  // The player's order and the workers called; true when taken.
  static bool Order(Map::cSubjectObject& object) {
    if (!object.RequestOperation(true)) return false;
    object.CallWorkers();
    return true;
  }
  // Every worker of the operation arrives (event 61).
  static void Arrive(Map::cSubjectObject& object) {
    for (int32_t id :
         std::vector<int32_t>(object.operation.workers.begin(), object.operation.workers.end())) {
      GameEvent arrived(kEventPersonTripFinished);
      arrived.objectId = id;
      arrived.otherId = object.GetId();
      SendGameEvent(arrived);
    }
  }
  // Logic steps of 25 ms over the whole map.
  void Step(int32_t ms) {
    for (int32_t t = 0; t < ms; t += 25) {
      map_->Animate(25);
      map_->Update(25);
    }
  }
  // Steps until the condition holds; the ms it took, or -1 after `limit`.
  template <class Condition>
  int32_t StepUntil(Condition condition, int32_t limit = 60000) {
    for (int32_t t = 0; t <= limit; t += 25) {
      if (condition()) return t;
      Step(25);
    }
    return -1;
  }
  // The events of that number the journal holds.
  std::vector<GameEvent> Events(int id) const {
    std::vector<GameEvent> out;
    for (const GameEvent& event : journal->events)
      if (event.id == id) out.push_back(event);
    return out;
  }
  std::vector<std::string> EffectNames() const {
    std::vector<std::string> names;
    for (const SpawnedEffect& effect : effects) names.push_back(effect.name);
    return names;
  }

  ResourceStore* store = nullptr;
  FakeWorkers workers;
  FakeQueue queue;
  std::vector<SpawnedEffect> effects;
  std::optional<rules_fixture::EventJournal> journal;

 private:
  template <class T>
  T* Place(Map::ObjectPtr object, T* raw) {
    map_->AddObject(std::move(object));
    raw->RegisterInModel(*GetGameEventManager());
    raw->AfterLoad();
    return raw;
  }

  MapEffectMaker previousMaker_ = nullptr;
  int32_t nextId_ = 1;
};

}  // namespace gathering_test
