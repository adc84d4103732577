// Map effects churning on a level of 3,000 objects: forty effects spawned
// a second (one per 25 ms logic step) through the map's effect spawner for
// 25 s of game time, each a small burst of particles that the map removes
// once it is over (2 s after its start), about eighty alive at a time;
// beside it the same churn of plain map objects (one added per step, each
// deleted 80 steps later). One logic step is the map's animate and update
// passes. The sides take turns round by round; each round reports each
// side's median and 99th percentile step and their ratio, and the summary
// the median of the rounds. Steps are timed in the thread's processor
// time; building and tearing down the level is not timed. Headless, as
// game logic runs: the particle kit steps its particles without drawing.
#include <malloc.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/animation_manager.h"
#include "engine/anim/fx/pyro_manager.h"
#include "engine/core/ini_cache.h"
#include "engine/render/pyro_library.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/objects/effects/map_effect.h"
#include "game/rules/game_event.h"
#include "platform/paths.h"
#include "rounds.h"

namespace {

constexpr int kObjects = 3000;
constexpr int kSteps = 1000;         // 25 s of game time
constexpr int kPlainLifeSteps = 80;  // as long as an effect stays
constexpr int kRounds = 7;

constexpr char kCatalogue[] =
    "<Animations>"
    "<Animation id=\"walk\" path=\"data/walk.png\" period=\"400\" frames=\"4\" isLoop=\"1\"/>"
    "</Animations>";
// Six particles at once that live half a second to a second.
constexpr char kBurst[] =
    "[effect]\n[emitter Burst]\nduration = 0\nburst = 6\nlife = 0.5, 1\nspeed = 20, 60\n"
    "size = 8\nsprite = dot 16\n";

void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The working folder, the catalogue, the particle kit and the effect
// registry, made once.
void Prepare() {
  static char name[] = "/tmp/bench_map_effects.XXXXXX";
  if (!mkdtemp(name) || chdir(name) != 0) std::abort();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(name, ignored);
  });
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  WriteText("data/fx/burst.pyro", kBurst);
  WriteText("data/fx/pyroeffects.ini", "[Burst]\nname = data/fx/burst.pyro\n");
  platform::InvalidatePathCache();
  ClearIniCache();
  Core::GetAnimationManager()->LoadFromText(kCatalogue, sizeof(kCatalogue) - 1);
  LoadPyroLibrary();
  if (GetPyroKitLibrary()) GetPyroKitLibrary()->SetSeed(7);
  FxManager::cPyroManager::Reset();
  FxManager::cPyroManager::BuildRegistry();
  SetMapEffectMaker(&Map::MakeSpawnedMapEffect);
  CreateGameEventManager();
}

// The level: 3,000 objects with a looping animation, scattered over four
// layers, in the level's arena.
void MakeLevel() {
  Map::cEffect::ResetSpawnedIds();
  CreateMap();
  cMap* map = GetMap();
  // The catalogue entry answers length and frames without a sprite.
  const Core::cAnimation* walk = &Core::GetAnimationManager()->FindEntry("walk")->anim;
  uint32_t seed = 12345;
  for (int i = 0; i < kObjects; ++i) {
    seed = seed * 1664525u + 1013904223u;
    Map::ObjectPtr object = Map::MakeMapObject<Map::cObject>(GetLevelArena());
    object->SetId(i + 1);
    object->SetPosition(static_cast<float>(seed % 1024), static_cast<float>((seed >> 10) % 768));
    object->SetLayer(static_cast<int32_t>((seed >> 20) % 4));
    object->SetAnimation(walk, 0);
    object->SetCurrentAnimation(0, false);
    map->AddObject(std::move(object));
  }
  map->LinkAll();
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

struct RoundFigures {
  double p50 = 0.0, p99 = 0.0;
  int32_t peakObjects = 0;
};

// One round of one side: the level, then 1,000 timed steps, each spawning
// one effect (or adding one plain object and deleting the one of 80 steps
// before) and running the map's passes.
RoundFigures RunRound(bool effects) {
  MakeLevel();
  cMap* map = GetMap();
  std::vector<double> steps;
  steps.reserve(kSteps);
  std::deque<int32_t> plain;
  RoundFigures figures;
  uint32_t seed = 99;
  for (int i = 0; i < kSteps; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const IntPair at{static_cast<int32_t>(seed % 1024), static_cast<int32_t>((seed >> 10) % 768)};
    const double start = ThreadSeconds();
    if (effects) {
      SpawnMapEffect("Burst", 1, 0, at);
    } else {
      Map::ObjectPtr object = Map::MakeMapObject<Map::cObject>(GetLevelArena());
      object->SetId(kObjects + 1 + i);
      object->SetPositionFromPoint(at);
      object->SetLayer(1);
      plain.push_back(object->GetId());
      map->AddObject(std::move(object));
      if (plain.size() > kPlainLifeSteps) {
        map->DeleteWithChildren(plain.front());
        plain.pop_front();
      }
    }
    map->Animate(25);
    map->Update(25);
    steps.push_back(ThreadSeconds() - start);
    figures.peakObjects = std::max(figures.peakObjects, map->Count());
  }
  DestroyMap();
  figures.p50 = Percentile(steps, 0.5);
  figures.p99 = Percentile(steps, 0.99);
  return figures;
}

}  // namespace

int main() {
  Prepare();
  std::vector<double> effectP50, effectP99, plainP50, plainP99, ratio50, ratio99;
  int32_t effectPeak = 0, plainPeak = 0;
  std::printf(
      "Map effects: 40 spawned a second for 25 s on 3,000 objects, beside as many plain "
      "objects (logic step, processor time)\n");
  for (int round = 0; round < kRounds; ++round) {
    RoundFigures effect, plain;
    // The order alternates, so that a busy machine slows both alike.
    if (round % 2 == 0) {
      effect = RunRound(true);
      plain = RunRound(false);
    } else {
      plain = RunRound(false);
      effect = RunRound(true);
    }
    effectP50.push_back(effect.p50);
    effectP99.push_back(effect.p99);
    plainP50.push_back(plain.p50);
    plainP99.push_back(plain.p99);
    ratio50.push_back(effect.p50 / plain.p50);
    ratio99.push_back(effect.p99 / plain.p99);
    effectPeak = std::max(effectPeak, effect.peakObjects);
    plainPeak = std::max(plainPeak, plain.peakObjects);
    std::printf(
        "round %d: effects p50 %7.1f us p99 %7.1f us | plain p50 %7.1f us p99 %7.1f us | "
        "effects/plain p50 %.2f p99 %.2f\n",
        round + 1, effect.p50 * 1e6, effect.p99 * 1e6, plain.p50 * 1e6, plain.p99 * 1e6,
        ratio50.back(), ratio99.back());
  }
  std::printf(
      "median of %d rounds: effects p50 %.1f us, p99 %.1f us (%.2f %% of the 25 ms step); "
      "plain p50 %.1f us, p99 %.1f us; effects/plain p50 %.2f, p99 %.2f; most objects on "
      "the map: %d with effects, %d plain\n",
      kRounds, bench_rounds::Median(effectP50) * 1e6, bench_rounds::Median(effectP99) * 1e6,
      bench_rounds::Median(effectP99) / 0.025 * 100.0, bench_rounds::Median(plainP50) * 1e6,
      bench_rounds::Median(plainP99) * 1e6, bench_rounds::Median(ratio50),
      bench_rounds::Median(ratio99), effectPeak, plainPeak);
  FxManager::cPyroManager::Clear();
  ReleasePyroLibrary();
  return 0;
}
