#pragma once
// The map-loading tests' common ground: the map tests' fixture (working
// folder, recording graphics, catalogue, rules reset, event bus) with the
// global map services torn down after each test, the map stream freed and
// the class registry emptied; probe classes that the registry can make; and
// ini files written into the working folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/files/ini_cache.h"
#include "game/map/load/map_load.h"
#include "game/map/load/object_types.h"
#include "game/map/map_fixture.h"
#include "game/rules/bin_stream.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace map_load_test {

// A class the registry makes, told apart by N; it counts its destruction.
inline int gProbesDestroyed = 0;
template <int N>
class Probe : public Map::cObject {
 public:
  ~Probe() override { ++gProbesDestroyed; }
  void RegisterInModel(GameEventManager&) override { ++registered; }
  int registered = 0;
};

class LoadTest : public map_test::MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    ClearObjectClasses();
    GetMapStream().Free();
    gProbesDestroyed = 0;
  }
  void TearDown() override {
    DestroyMapFactoryAndFog();
    GetMapStream().Free();
    ClearObjectClasses();
    MapTest::TearDown();
  }

  static void WriteIni(const std::string& path, const std::string& text) {
    ASSERT_TRUE(testing_support::WriteFile(path, text));
    platform::InvalidatePathCache();
    ClearIniCache();
  }

  // The factory and fog of the run, and a level's map services; the map is
  // made anew and the fixture's map follows it.
  void StartLevel() {
    CreateMapFactoryAndFog(0);
    CreateMapFactoryAndFog(1);
    CreateMap();
    map_ = GetMap();
  }

  // Every step of the load of the map.ini (ini mode) or the map stream.
  static int32_t LoadAll(bool binary, const char* iniFile = "data/maps/1/map.ini") {
    const int32_t steps = BeginMapLoad(binary, iniFile);
    for (int32_t s = 0; s < steps; ++s) LoadMapStep(s, binary, iniFile);
    return steps;
  }
};

}  // namespace map_load_test
