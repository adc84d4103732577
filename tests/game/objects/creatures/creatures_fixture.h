#pragma once
// The creatures' tests: the map-loading fixture with a catalogue of its own
// (idle, action and reaction looks, the achievement props, a 500 ms stride,
// a look that hides, and the wolf's six rows), a level's map services with a
// free path grid, a resource store, the creature classes registered, the
// wolf's look file, stand-in workers (every choice a new id from 100, all of
// them reach everything), a map-effect maker that notes what is spawned, a
// sound recorder, and helpers that load map.ini sections through the object
// factory as the level loader does, step the map as the model does (the
// creatures' sound timer included) and walk an order to its workers'
// arrival.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/map/creature_sound_timer.h"
#include "game/map/load/load_fixture.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_interfaces.h"
#include "game/map/path_finder.h"
#include "game/objects/creatures/register_creatures.h"
#include "game/objects/subject_object.h"
#include "game/rules/game_sound_recorder.h"
#include "game/rules/person_operation.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"
#include "rules_fixture.h"

namespace creatures_test {

struct Workers : Game::IPersonOperationWorkers {
  int32_t nextId = 100;
  Game::IOperationWorker* FindPerson(int32_t) override { return nullptr; }
  bool SendWorker(int32_t, int32_t, int, int, int) override { return true; }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override { return nextId++; }
  void SendHome(int32_t, int, int) override {}
  int CountPersons(uint32_t, bool) override { return 3; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

// A spawned map effect: its name is its tag; it keeps the time it was given.
struct NotedEffect : Map::cObject, IMapEffect {
  int32_t duration = -7;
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

inline const char kCreatureCatalogue[] =
    "<Animations>\n"
    "  <Animation id=\"walk\" path=\"data/s4.png\" period=\"400\" frames=\"4\" isLoop=\"1\"/>\n"
    "  <Animation id=\"act\" path=\"data/s3.png\" period=\"300\" frames=\"3\" isLoop=\"1\"/>\n"
    "  <Animation id=\"act2\" path=\"data/s2.png\" period=\"600\" frames=\"2\" isLoop=\"1\"/>\n"
    "  <Animation id=\"react\" path=\"data/s2.png\" period=\"250\" frames=\"2\" isLoop=\"1\"/>\n"
    "  <Animation id=\"react2\" path=\"data/s2.png\" period=\"350\" frames=\"2\" isLoop=\"1\"/>\n"
    "  <Animation id=\"Hammer0\" path=\"data/s1.png\" period=\"400\" frames=\"1\"/>\n"
    "  <Animation id=\"Helmet0g\" path=\"data/s1.png\" period=\"400\" frames=\"1\"/>\n"
    "  <Animation id=\"helmet0\" path=\"data/s1.png\" period=\"400\" frames=\"1\"/>\n"
    "  <Animation id=\"stride\" path=\"data/s5.png\" period=\"500\" frames=\"5\" isLoop=\"1\"/>\n"
    "  <Animation id=\"hide\" path=\"data/s2.png\" period=\"200\" frames=\"2\" isLoop=\"0\"/>\n"
    "  <Animation id=\"wolf_stay\" path=\"data/s4.png\" period=\"1000\" frames=\"4\" "
    "isLoop=\"1\"/>\n"
    "  <Animation id=\"wolf_start\" path=\"data/s2.png\" period=\"400\" frames=\"2\" "
    "isLoop=\"0\"/>\n"
    "  <Animation id=\"wolf_run\" path=\"data/s8.png\" period=\"800\" frames=\"8\" isLoop=\"1\"/>\n"
    "  <Animation id=\"wolf_run4\" path=\"data/s4.png\" period=\"400\" frames=\"4\" "
    "isLoop=\"1\"/>\n"
    "  <Animation id=\"wolf_howl\" path=\"data/s4.png\" period=\"1200\" frames=\"4\" "
    "isLoop=\"1\"/>\n"
    "  <Animation id=\"wolf_lie\" path=\"data/s3.png\" period=\"600\" frames=\"3\" isLoop=\"0\" "
    "StickOnEnd=\"1\"/>\n"
    "  <Animation id=\"wolf_rest\" path=\"data/s2.png\" period=\"1000\" frames=\"2\" "
    "isLoop=\"1\"/>\n"
    "</Animations>\n";

// The wolf's look: every facing of every row, facing 0 of the run a shorter
// loop of its own, and the start row's facing 7 left empty.
inline std::string WolfLookIni() {
  std::string text = "[animations]\n";
  const char* rows[][2] = {{"stay", "wolf_stay"},    {"start_move", "wolf_start"},
                           {"move", "wolf_run"},     {"howl", "wolf_howl"},
                           {"lie_down", "wolf_lie"}, {"rest", "wolf_rest"}};
  for (const auto& row : rows) {
    for (int f = 0; f < 8; ++f) {
      std::string look = row[1];
      if (std::strcmp(row[0], "move") == 0 && f == 0) look = "wolf_run4";
      if (std::strcmp(row[0], "start_move") == 0 && f == 7) look = "NULL";
      text += std::string(row[0]) + "_anim" + std::to_string(f) + "=" + look + "\n";
    }
  }
  return text + "[sounds]\nsound0=howl\n";
}

class CreaturesTest : public map_load_test::LoadTest {
 protected:
  void SetUp() override {
    // The map tests' ground, with this catalogue in place of theirs.
    anim_test::AnimFixture::SetUp();
    ResetRules();
    map_test::gJournal = &journal_;
    WriteCatalogue(kCreatureCatalogue);
    for (int frames = 1; frames <= 8; ++frames)
      anim_test::WriteStrip("data/s" + std::to_string(frames) + ".png", 8, 8, frames);
    Catalogue().Load();
    events_ = CreateGameEventManager();
    map_ = CreateMapContainer();
    ClearObjectClasses();
    GetMapStream().Free();

    WriteIni("data/creatures/whitewolf/whitewolf.ini", WolfLookIni());
    WriteIni("data/obstacles/sounds.ini", "[Wolf]\nsound0=growl\nsound1=appear1\nsound2=appear2\n");
    Map::RegisterCreatureClasses();
    StartLevel();
    GetPathFinder()->LoadPathGrid({1024, 768}, nullptr);
    store_ = CreateResourceStore();
    store_->amounts = {{0, 50, 50, 50}};
    GetPlayerProfile().mode = kGameModeNormal;
    GetPlayerProfile().Current().level = 1;
    Game::SetPersonOperationWorkers(&workers);
    previousMaker_ = SetMapEffectMaker(&MakeNotedEffect);
    // The shared timer outlives levels; each test starts it anew.
    Map::CreatureSoundTimer() = cPeriodTimer();
  }
  void TearDown() override {
    SetMapEffectMaker(previousMaker_);
    Game::SetPersonOperationWorkers(nullptr);
    DestroyResourceStore();
    LoadTest::TearDown();
  }

  // The objects of map.ini (written from `ini`) in the map, linked: one
  // section per object, as the level loader makes them.
  void LoadMap(const std::string& ini) {
    WriteIni("map.ini", ini);
    char names[4096] = {};
    const size_t length = GetIniSectionNames("map.ini", names, sizeof(names));
    for (size_t at = 0; at < length && names[at]; at += std::strlen(names + at) + 1)
      LoadMapObjectFromIni("map.ini", names + at);
    map_->LinkAll();
  }
  template <class T = Map::cObject>
  T* Tagged(const char* tag) {
    return dynamic_cast<T*>(map_->FindByTag(tag));
  }
  std::vector<NotedEffect*> SpawnedEffects() const {
    std::vector<NotedEffect*> found;
    for (int32_t i = 0; i < map_->Count(); ++i)
      if (auto* effect = dynamic_cast<NotedEffect*>(map_->ObjectAt(i))) found.push_back(effect);
    return found;
  }

  // One logic step as the model takes it.
  void Step() {
    Random::AddStepTime(25);
    map_->Animate(25);
    map_->Update(25);
    Map::StepCreatureSoundTimer(25);
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Step();
  }
  template <class Condition>
  bool StepUntil(Condition condition, int limit = 800) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }

  // The player's order, the workers called and arrived; whether it was
  // taken.
  static bool OrderAndArrive(Map::cSubjectObject& subject) {
    if (!subject.RequestOperation(true)) return false;
    subject.CallWorkers();
    const std::vector<int32_t> ids(subject.operation.workers.begin(),
                                   subject.operation.workers.end());
    for (int32_t id : ids) subject.AssignWorker(id);
    return !ids.empty();
  }

  // The logic stream's state after the calls: compares how many draws two
  // ways of doing something made.
  static int32_t LogicState() { return Random::LogicState(); }

  ResourceStore* store_ = nullptr;
  Workers workers;
  RecordingGameSoundOutput sounds;

 private:
  MapEffectMaker previousMaker_ = nullptr;
};

}  // namespace creatures_test
