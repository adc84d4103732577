// Fifty workers sent at once on a level of 3,000 map objects: the player
// orders fifty objects at once, the operations queue serves them all in
// the next logic step, the workers controller chooses each worker by path length among
// the free ones and sends it; then the level runs for 25 s of game time
// while the workers walk, work for 2 s, wait and walk home.
//
// One logic step is what the game model runs: the map's animate and update
// passes, the workers controller, the operations queue. Reported: the
// median, 99th percentile and longest step, the first step (in which the
// fifty are sent), the 99th percentile as a share of the 25 ms logic step,
// and how many workers arrived at their work (all fifty must); the same
// level without orders runs beside it, taking turns. The level: a barn, 50
// targets, 100 obstacles marked in the path grid, 30 broken paths (persons
// look up their height over them) and decor; the paths from the barn are
// warmed as the level load does. Steps are timed in the thread's processor
// time. Headless, as game logic runs; building and tearing down the level is
// not timed.
#include <benchmark/benchmark.h>
#include <stb_image_write.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_manager.h"
#include "engine/core/files/ini_cache.h"
#include "game/levels/workers/operations_queue.h"
#include "game/levels/workers/workers_controller.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/path_finder.h"
#include "game/objects/persons/person.h"
#include "game/objects/subject_object.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"
#include "platform/system/paths.h"

namespace {

constexpr int kObjects = 3000;
constexpr int kWorkers = 50;
constexpr int kObstacles = 100;
constexpr int kBrokenPaths = 30;
constexpr int kSteps = 1000;  // 25 s of game time
constexpr double kStepSeconds = 0.025;

constexpr char kCatalogue[] =
    "<Animations>"
    "<Animation id=\"walk\" path=\"data/walk.png\" period=\"400\" frames=\"4\" isLoop=\"1\"/>"
    "</Animations>";

void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The working folder, the catalogue and the run-wide services, made once.
void Prepare() {
  static const bool done = [] {
    static char name[] = "/tmp/bench_workers.XXXXXX";
    if (!mkdtemp(name) || chdir(name) != 0) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(name, ignored);
    });
    WriteText("data/balance.ini", "[Worker]\nvel=0.1\n");
    // The walk's picture, four frames of 32 x 32, as a level has it: a
    // missing one is looked for again at every change of look, which no
    // level pays for.
    {
      std::vector<uint8_t> walk(128 * 32 * 4, 0xFF);
      if (!stbi_write_png("data/walk.png", 128, 32, 4, walk.data(), 128 * 4)) std::abort();
    }
    std::string worker = "[Worker1]\ntype=person\nsubType=Worker\n";
    for (const char* kind : {"move", "stay", "repair", "happy", "happy2"})
      for (int f = 0; f < 8; ++f)
        worker += std::string(kind) + "_anim" + std::to_string(f) + "=walk\n";
    WriteText("data/person/persons.ini", worker);
    platform::InvalidatePathCache();
    ClearIniCache();
    Core::GetAnimationManager()->LoadFromText(kCatalogue, sizeof(kCatalogue) - 1);
    Map::RegisterPersonClasses();
    CreateMapFactoryAndFog(0);
    GetPlayerProfile().mode = kGameModeNormal;
    return true;
  }();
  (void)done;
}

// An object the player orders: a repair of 2 s for one worker.
struct Target : Map::cSubjectObject {
  Target() { operationTimes.times[kOperationRepair] = 2000; }
  int EvaluateOrder(bool byPlayer) override {
    const int base = cSubjectObject::EvaluateOrder(byPlayer);
    return base == 2 && StartOperation(kOperationRepair) ? 0 : base;
  }
};

// Counts the workers that reach their work, and takes the ones that come
// home into the barn, as the barn building does.
struct Arrivals : Game::cObserver {
  std::vector<int32_t> targets;
  int32_t barnId = -1;
  int count = 0;
  void OnEvent(const GameEvent& event) override {
    if (std::find(targets.begin(), targets.end(), event.otherId) != targets.end()) ++count;
    if (event.otherId != barnId) return;
    if (Map::cPerson* person = Game::cWorkersController::FindPersonObject(event.objectId)) {
      person->inHome = true;
      person->SetHidden(true);
      person->Appear(false);
    }
  }
};

// The level: made before the timed steps, torn down after them.
struct Level {
  Level() {
    Random::Init(4242);
    GameEventManager* events = CreateGameEventManager();
    CreateResourceStore();
    CreateMap();
    // As on a level: the ground on level 0, the two upper levels closed.
    {
      std::vector<int32_t> cells;
      for (int32_t y = 0; y < 768 / 10 + 1; ++y)
        for (int32_t x = 0; x < 1024 / 10 + 1; ++x)
          for (int32_t level = 0; level < cPathFinder::kLevels; ++level)
            cells.push_back(level == 0 ? 0 : cPathFinder::kTerrain);
      BinReader grid;
      grid.Assign(cells.data(), cells.size() * sizeof(int32_t));
      GetPathFinder()->LoadPathGrid({1024, 768}, &grid);
    }
    cMap* map = GetMap();
    cObjectFactory* factory = GetObjectFactory();
    uint32_t seed = 777;
    const auto next = [&seed](int range) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    const auto place = [&](Map::ObjectPtr object, const char* type, const char* subType, int x,
                           int y) {
      object->SetId(factory->TakeId());
      object->SetType(type);
      object->SetSubType(subType);
      object->SetPosition(static_cast<float>(x), static_cast<float>(y));
      object->SetLayer(next(4));
      Map::cObject* raw = object.get();
      map->AddObject(std::move(object));
      return raw;
    };
    Map::cObject* barn =
        place(Map::MakeMapObject<Map::cObject>(GetLevelArena()), "building", "barn", 512, 384);
    barn->SetSupportOffset(0, {0, 40});
    arrivals.barnId = barn->GetId();
    for (int i = 0; i < kWorkers; ++i) {
      // On a ring around the barn, so that the walks cross the map.
      const int x = 60 + next(900), y = i % 2 ? 40 + next(120) : 600 + next(120);
      Map::cObject* target =
          place(Map::MakeMapObject<Target>(GetLevelArena()), "bonus", "gold", x, y);
      target->RegisterInModel(*events);
      arrivals.targets.push_back(target->GetId());
    }
    for (int i = 0; i < kObstacles; ++i) {
      Map::cObject* rock = place(Map::MakeMapObject<Map::cObject>(GetLevelArena()), "simple",
                                 "rock", 100 + next(820), 200 + next(360));
      rock->SetObstacleRect({0, 0}, {8, 8}, 0);
      rock->SetFlag(Map::kFlagObstacle, true);
    }
    for (int i = 0; i < kBrokenPaths; ++i) {
      Map::cObject* path = place(Map::MakeMapObject<Map::cObject>(GetLevelArena()), "brokenPath",
                                 "bridge", next(1024), next(768));
      path->SetBoundSize({30, 20});
      path->SetFlag(Map::kFlagHidden, false);
    }
    while (map->Count() < kObjects)
      place(Map::MakeMapObject<Map::cObject>(GetLevelArena()), "simple", "tree", next(1024),
            next(768));
    map->LinkAll();

    workers = std::make_unique<Game::cWorkersController>();
    queue = std::make_unique<Game::cOperationsQueue>();
    for (int id : {int{kEventPersonTripFinished}, int{kEventPersonLeftBarn}, 55})
      events->Subscribe(id, workers.get());
    events->Subscribe(kEventObjectDeleted, queue.get());
    events->Subscribe(kEventPersonTripFinished, &arrivals);
    for (int i = 0; i < kWorkers; ++i) workers->SpawnWorkerAtBarn(false);
    // The workers inside are past their spawn and appear periods.
    for (int i = 0; i < 100; ++i) Step();
  }
  ~Level() {
    if (GameEventManager* events = GetGameEventManager()) events->Clear();
    queue.reset();
    workers.reset();
    DestroyMap();
    DestroyResourceStore();
    DestroyGameEventManager();
  }

  // What the game model runs in one logic step.
  void Step() {
    Random::AddStepTime(25);
    cMap* map = GetMap();
    map->Animate(25);
    map->Update(25);
    workers->Update(25);
    queue->Update();
  }

  // The player's fifty orders, in one step.
  int Order() {
    int accepted = 0;
    for (int32_t id : arrivals.targets) accepted += queue->ToggleOrder(id) ? 1 : 0;
    return accepted;
  }

  std::unique_ptr<Game::cWorkersController> workers;
  std::unique_ptr<Game::cOperationsQueue> queue;
  Arrivals arrivals;
};

// The processor time of this thread: a step's own cost, without the time
// the thread waits while a busy machine runs others.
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

// Runs the level's steps, with the fifty orders or without any (the level
// alone, as the peer: what the workers and the queue add is the
// difference).
void RunLevel(benchmark::State& state, bool order) {
  Prepare();
  std::vector<double> steps, firstSteps;
  int arrived = kWorkers, accepted = kWorkers;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>();
    if (order) accepted = std::min(accepted, level->Order());
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) {
      const double start = ThreadSeconds();
      level->Step();
      const double seconds = ThreadSeconds() - start;
      steps.push_back(seconds);
      if (i == 0) firstSteps.push_back(seconds);
    }
    state.PauseTiming();
    arrived = std::min(arrived, level->arrivals.count);
    level.reset();
    state.ResumeTiming();
  }
  if (order && (accepted != kWorkers || arrived != kWorkers))
    state.SkipWithError("not every order was taken and served");
  const double p99 = Percentile(steps, 0.99);
  state.counters["p50_us"] = Percentile(steps, 0.5) * 1e6;
  state.counters["p99_us"] = p99 * 1e6;
  state.counters["max_us"] = *std::max_element(steps.begin(), steps.end()) * 1e6;
  state.counters["first_step_us"] = Percentile(firstSteps, 0.5) * 1e6;
  state.counters["p99_percent_of_25ms"] = p99 / kStepSeconds * 100.0;
  if (order) state.counters["arrived"] = arrived;
}

// The fifty are sent in the first step.
void BM_FiftyWorkersSent(benchmark::State& state) {
  RunLevel(state, true);
}
void BM_LevelWithoutOrders(benchmark::State& state) {
  RunLevel(state, false);
}
// Interleaved, so that a machine busy with other work slows both alike.
BENCHMARK(BM_FiftyWorkersSent)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelWithoutOrders)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiftyWorkersSent)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelWithoutOrders)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
