#pragma once
// The effect tests' common ground: the map-load fixture (working folder,
// recording graphics, catalogue, event bus, the run's factory and fog and a
// level's map with its path finder), the particle kit with a fixed seed and
// a registry of small effects of known timing, the effect classes
// registered, and map sections loaded as the level loader loads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/fx/fx_manager.h"
#include "engine/anim/fx/pyro_manager.h"
#include "engine/core/ini_cache.h"
#include "engine/render/pyro_library.h"
#include "game/map/load/load_fixture.h"
#include "game/map/load/map_load.h"
#include "game/map/map_effects.h"
#include "game/objects/effects/register_effects.h"
#include "game/rules/game_event_ids.h"
#include "support/map_bin_writer.h"

namespace effects_test {

// One particle at once for 1 s; a stream of particles of 1 s without end.
inline constexpr char kPuff[] =
    "[effect]\n[emitter Puff]\nduration = 0\nburst = 1\nlife = 1\nsize = 8\nsprite = square 8\n";
inline constexpr char kStream[] =
    "[effect]\n[emitter Stream]\nduration = infinite\nburst = 3\nrate = 8\nlife = 1\nsize = 8\n"
    "sprite = square 8\n";
inline constexpr char kRegistry[] =
    "[Puff]\nname=data/fx/puff.pyro\n"
    "[Stream]\nname=data/fx/stream.pyro\n"
    "[Quill]\nname=data/fx/stream.pyro\n"
    "[Berry]\nname=data/fx/stream.pyro\n"
    "[Fire]\nname=data/fx/stream.pyro\n"
    "[TaskFlare]\nname=data/fx/stream.pyro\n";

// Every event of the given numbers, in order.
class Journal : public Game::cObserver {
 public:
  explicit Journal(std::initializer_list<int> ids) {
    for (int id : ids) GetGameEventManager()->Subscribe(id, this);
  }
  ~Journal() override {
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(this);
  }
  void OnEvent(const GameEvent& event) override { events.push_back(event); }
  int Count(int id) const {
    int n = 0;
    for (const GameEvent& e : events) n += e.id == id;
    return n;
  }
  std::vector<GameEvent> events;
};

class EffectsTest : public map_load_test::LoadTest {
 protected:
  void SetUp() override {
    LoadTest::SetUp();
    WriteIni("data/fx/puff.pyro", kPuff);
    WriteIni("data/fx/stream.pyro", kStream);
    WriteIni("data/fx/pyroeffects.ini", kRegistry);
    LoadPyroLibrary();
    ASSERT_NE(GetPyroKitLibrary(), nullptr);
    GetPyroKitLibrary()->SetSeed(7);
    FxManager::cPyroManager::Reset();
    FxManager::cPyroManager::BuildRegistry();
    Map::RegisterEffectClasses();
    StartLevel();
  }
  void TearDown() override {
    SetMapEffectMaker(nullptr);
    // The effects hold kit files, which go before the effects end, and
    // those before graphics end.
    DestroyMapFactoryAndFog();
    FxManager::DoneEffects();
    ReleasePyroLibrary();
    LoadTest::TearDown();
  }

  // The section of map.ini (written from `ini`) made by the factory, loaded,
  // added to the map, subscribed and linked as the level loader does.
  template <class T>
  T* LoadSection(const std::string& ini, const char* section) {
    WriteIni("map.ini", ini);
    MapObjectList made;
    GetObjectFactory()->CreateFromIni("map.ini", section, made, {0, 0});
    EXPECT_EQ(made.size(), 1u);
    if (made.empty()) return nullptr;
    T* object = dynamic_cast<T*>(made.front().get());
    EXPECT_NE(object, nullptr) << section;
    for (Map::ObjectPtr& each : made) map_->AddObject(std::move(each));
    if (object) object->AfterLoad();
    return object;
  }

  // Logic steps of 25 ms as the model runs them: the map's animate and
  // update passes.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      map_->Animate(25);
      map_->Update(25);
    }
  }
  // Steps until the condition holds; the number of steps taken, or -1.
  template <class Condition>
  int StepUntil(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return i;
      Step();
    }
    return condition() ? limit : -1;
  }
  bool InMap(const Map::cObject* object) const {
    for (int32_t i = 0; i < map_->Count(); ++i)
      if (map_->ObjectAt(i) == object) return true;
    return false;
  }

  // The fog full everywhere but a clear disc of radius 60 around the point.
  static void FogAllButAround(IntPair clear) {
    testing_support::MapBinWriter writer;
    writer.FillFog(1.0f);
    const std::vector<uint8_t> tail = writer.TailBytes();
    BinReader reader;
    reader.Assign(tail.data(), tail.size());
    reader.SetCursor(static_cast<int>(tail.size()) - Map::cFog::kFileBytes);
    GetFog()->LoadFromStream(1, &reader);
    GetFog()->RevealEllipse(true, clear, 60, 60);
  }
};

}  // namespace effects_test
