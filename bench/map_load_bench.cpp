// A level of 3,000 map objects loaded from its files to the playable map,
// the way the loading screen does it, one step per update: the map services
// made, map.bin read, every object step, the path grid, the finishing step
// (fog, links with the paths from the barn warmed, the hint marker).
//  - binary mode: objects and grids from map.bin;
//  - ini mode (the level loader's): the same objects from map.ini sections,
//    the grids from map.bin's tail.
// Reported: the time to the playable map, per object, the longest object
// step, and the mean grid and finishing steps (the loading screen draws
// between steps, so a step is how long one of its frames waits). The objects: a barn, 300 houses
// with two child icons each, 100 bonuses, 100 obstacles, 200 fog areas and trees, on four layers; a
// river across the path grid. Headless, as game logic runs; the level's teardown is not timed.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event.h"
#include "platform/system/paths.h"
#include "support/map_bin_writer.h"

namespace {

constexpr int kObjects = 3000;
constexpr char kMapIni[] = "data/maps/1/map.ini";
constexpr char kMapBin[] = "data/maps/1/map.bin";
constexpr char kIcons[] = "data/buildings/icons.ini";

void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Object i of the level, as a map.ini section and into map.bin.
struct Kind {
  const char* type;
  const char* subType;
  const char* childScript;
  bool obstacle;
  bool fogArea;
};

Kind KindOf(int i) {
  if (i == 0) return {"building", "barn", "", true, false};
  if (i <= 300) return {"building", "house", kIcons, true, false};
  if (i <= 400) return {"bonus", "gold", "", false, false};
  if (i <= 500) return {"simple", "rock", "", true, false};
  if (i <= 700) return {"simple", "tree", "", false, true};
  return {"simple", "tree", "", false, false};
}

// A working folder with the level's files, made once.
const std::string& Level() {
  static const std::string folder = [] {
    static char name[] = "/tmp/bench_map_load.XXXXXX";
    if (!mkdtemp(name) || chdir(name) != 0) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(name, ignored);
    });
    WriteText(kIcons,
              "[house]\nisList=1\n1=bar\n2=hint\n"
              "[bar]\ntype=icon\nsubType=bar\nx=0\ny=-40\n"
              "[hint]\ntype=icon\nsubType=hint\nx=20\ny=-30\n");

    testing_support::MapBinWriter writer;
    std::string ini;
    uint32_t seed = 12345;
    const auto next = [&seed](int range) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int i = 0; i < kObjects; ++i) {
      const Kind kind = KindOf(i);
      const int x = 20 + next(980), y = 20 + next(720), layer = next(4);
      Map::cObject object;
      object.SetType(kind.type);
      object.SetSubType(kind.subType);
      char tag[16];
      std::snprintf(tag, sizeof tag, "o%d", i);
      object.SetTag(tag);
      object.SetPosition(static_cast<float>(x), static_cast<float>(y));
      object.SetLayer(layer);
      char section[160];
      std::snprintf(section, sizeof section, "[%s]\ntype=%s\nsubType=%s\nx=%d\ny=%d\nlayer=%d\n",
                    tag, kind.type, kind.subType, x, y, layer);
      ini += section;
      if (kind.obstacle) {
        object.SetObstacleRect({0, 0}, {15, 10}, 0);
        object.SetFlag(Map::kFlagObstacle, true);
        ini += "isObstacle=1\nobstacleXS=15\nobstacleYS=10\n";
      }
      if (kind.fogArea) {
        object.SetFogArea(true);
        object.SetFogAreaRadius(80);
        ini += "isFogArea=1\nfogAreaRadius=80\n";
      }
      if (*kind.childScript) ini += std::string("childScript=") + kind.childScript + "\n";
      writer.AddObject(object, kind.childScript);
    }
    // A river down the middle with two fords.
    for (int y = 0; y < 77; ++y) {
      if (y == 20 || y == 55) continue;
      for (int level = 0; level < 3; ++level) writer.SetCell(51, y, level, 1);
    }
    writer.FillFog(1.0f);
    WriteText(kMapIni, ini);
    writer.Save(kMapBin);
    platform::InvalidatePathCache();
    CreateGameEventManager();
    CreateMapFactoryAndFog(0);
    CreateMapFactoryAndFog(1);
    return std::string(name);
  }();
  return folder;
}

void BM_LoadLevelMap(benchmark::State& state) {
  const bool binary = state.range(0) != 0;
  Level();
  double longestObjectStep = 0, gridStep = 0, finishStep = 0;
  int64_t objects = 0;
  for (auto _ : state) {
    ClearIniCache();
    LoadMapBinary(kMapBin);
    CreateMap();
    const int32_t steps = BeginMapLoad(binary, kMapIni);
    for (int32_t s = 0; s < steps; ++s) {
      const auto start = std::chrono::steady_clock::now();
      LoadMapStep(s, binary, kMapIni);
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      if (s < steps - 3) {
        longestObjectStep = std::max(longestObjectStep, took.count());
      } else if (s == steps - 3) {
        gridStep += took.count();
      } else {
        finishStep += took.count();
      }
    }
    GetMapStream().Free();
    state.PauseTiming();
    objects = GetMap()->Count();
    if (MapLoadFailed()) state.SkipWithError("the load failed");
    DestroyMap();
    state.ResumeTiming();
  }
  state.counters["map_objects"] = static_cast<double>(objects);
  state.counters["per_object_us"] = benchmark::Counter(
      static_cast<double>(kObjects),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["object_step_max_ms"] = longestObjectStep;
  state.counters["grid_step_ms"] = benchmark::Counter(gridStep, benchmark::Counter::kAvgIterations);
  state.counters["finish_step_ms"] =
      benchmark::Counter(finishStep, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadLevelMap)->ArgName("binary")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
