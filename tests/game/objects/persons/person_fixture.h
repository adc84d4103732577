#pragma once
// The persons' and the workers controller's tests: the map-loading fixture
// (working folder, catalogue with the looping "walk" strip, event bus) with
// a level's map services, a free path grid, a resource store, the person
// class registered, persons.ini with a Worker and a Warrior and a base
// worker speed of 0.1; helpers that add plain map objects and step the map
// as the game model does.
#include <gtest/gtest.h>

#include <string>

#include "game/map/load/load_fixture.h"
#include "game/map/map.h"
#include "game/map/path_finder.h"
#include "game/objects/persons/person.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"

namespace person_test {

inline std::string PersonSection(const char* name, const char* subType) {
  std::string text = std::string("[") + name + "]\ntype=person\nsubType=" + subType + "\n";
  for (int f = 0; f < 8; ++f) {
    text += "move_anim" + std::to_string(f) + "=walk\n";
    text += "stay_anim" + std::to_string(f) + "=walk\n";
  }
  return text;
}

class PersonTest : public map_load_test::LoadTest {
 protected:
  void SetUp() override {
    LoadTest::SetUp();
    WriteIni("data/balance.ini", "[Worker]\nvel=0.1\n");
    WriteIni("data/person/persons.ini", PersonSection("Worker1", "Worker") +
                                            PersonSection("Warrior1", "Warrior") +
                                            "[Tree1]\ntype=decor\nsubType=tree\n");
    Map::RegisterPersonClasses();
    StartLevel();
    store_ = CreateResourceStore();
    PlayerProfile& profile = GetPlayerProfile();
    profile.mode = kGameModeNormal;
    profile.voices = true;
  }
  void TearDown() override {
    DestroyResourceStore();
    LoadTest::TearDown();
  }

  // The level's map services anew (the map made before goes), with a free
  // path grid.
  void StartLevel() {
    LoadTest::StartLevel();
    map_ = GetMap();
    GetPathFinder()->LoadPathGrid({1024, 768}, nullptr);
  }

  // A plain object of the type at the point, with a bounding box of the
  // half size around it.
  Map::cObject* AddPlain(const char* type, const char* subType, float x, float y,
                         IntPair half = {0, 0}) {
    Map::ObjectPtr object = Map::MakeMapObject<Map::cObject>(nullptr);
    object->SetId(GetObjectFactory()->TakeId());
    object->SetType(type);
    object->SetSubType(subType);
    object->SetPosition(x, y);
    object->SetBoundSize(half);
    object->SetFlag(Map::kFlagHidden, false);
    Map::cObject* raw = object.get();
    map_->AddObject(std::move(object));
    return raw;
  }

  // A person made as the factory makes one, standing at the point.
  Map::cPerson* AddPerson(float x, float y) {
    Map::ObjectPtr object = Map::MakeMapObject<Map::cPerson>(nullptr);
    auto* person = static_cast<Map::cPerson*>(object.get());
    person->SetId(GetObjectFactory()->TakeId());
    person->SetType("person");
    person->SetSubType("Worker");
    person->LoadAnimationsFromIni("data/person/persons.ini", "Worker1");
    person->SetPosition(x, y);
    person->SetKind(Map::kPersonWorker);
    map_->AddObject(std::move(object));
    person->AfterLoad();
    person->RegisterInModel(*events_);
    return person;
  }

  static PathPoints Path(std::initializer_list<PathPoint> points) {
    PathPoints path;
    for (const PathPoint& p : points) path.PushBack(p);
    return path;
  }

  // One logic step of the map, as the model runs it.
  void Step() {
    Random::AddStepTime(25);
    map_->Animate(25);
    map_->Update(25);
  }
  // Steps until the condition holds, at most `limit` steps; whether it held.
  template <class Condition>
  bool StepUntil(Condition condition, int limit = 800) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }

  ResourceStore* store_ = nullptr;
};

}  // namespace person_test
