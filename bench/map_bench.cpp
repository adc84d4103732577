// The map container with 1,000, 3,000 and 10,000 objects:
//  - adding them to an empty map (the id index appended to), beside a peer
//    that keeps its id index by sorting it after every add. Each side adds
//    objects made just before it runs; the sides take turns going first;
//    both indexes are read back and compared. Reported: the time per add of
//    each side and the min and median ratio of the peer's time to the map's;
//  - one logic step (Animate and Update of every object, each advancing a
//    looping animation): the time per object and the step's share of the
//    25 ms logic step (percent). Objects are placed at random ("scattered":
//    the draw order walks memory at random, as on a level) or in the order
//    they were made ("in memory order"), which separates the work of the
//    step from the cache misses of a large, scattered level.
// Headless, as game logic runs: the catalogue answers lengths without
// textures, and the level's event bus exists.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/anim/animation_manager.h"
#include "engine/core/base/allocator.h"
#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/rules/game_event.h"

namespace {

constexpr char kCatalogue[] =
    "<Animations>"
    "<Animation id=\"walk\" path=\"data/walk.png\" period=\"400\" frames=\"4\" isLoop=\"1\"/>"
    "</Animations>";

// The catalogue entry, whose length and frames need no sprite.
const Core::cAnimation& Walk() {
  static const Core::cAnimation* walk = [] {
    // glibc hands the top of its heap back to the kernel whenever a run's
    // lists are freed; the next run would then pay the kernel's page faults
    // (costly in a virtual machine) while its lists grow. The level's map is
    // made once per level, so runs keep the heap.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    Core::cAnimationManager* catalogue = Core::GetAnimationManager();
    catalogue->LoadFromText(kCatalogue, sizeof(kCatalogue) - 1);
    CreateGameEventManager();
    return &catalogue->FindEntry("walk")->anim;
  }();
  return *walk;
}

// N objects in the arena, as the factory makes a level's objects, with ids
// in creation order from 1 but for 20 map effects (as many as a busy level
// shows at once), whose hashed ids fall anywhere; scattered over the map on four layers, or placed
// down the map in the order they are made.
std::vector<Map::ObjectPtr> MakeObjects(int count, bool scattered, cArenaAllocator& arena) {
  std::vector<Map::ObjectPtr> objects;
  objects.reserve(static_cast<size_t>(count));
  const int effectEvery = count / 20;
  uint32_t seed = 12345;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    Map::ObjectPtr object = Map::MakeMapObject<Map::cObject>(&arena);
    object->SetId(i % effectEvery == effectEvery - 1 ? static_cast<int32_t>(seed) : i + 1);
    if (scattered) {
      object->SetPosition(static_cast<float>(seed % 1024), static_cast<float>((seed >> 10) % 768));
      object->SetLayer(static_cast<int32_t>((seed >> 20) % 4));
    } else {
      object->SetPosition(static_cast<float>(seed % 1024), static_cast<float>(i) * 768.0f / count);
    }
    object->SetAnimation(&Walk(), 0);
    object->SetCurrentAnimation(0, false);
    objects.push_back(std::move(object));
  }
  return objects;
}

// The peer: the same objects in a list and an id index sorted anew after
// every add.
struct ResortingIndex {
  std::vector<Map::cObject*> objects;
  std::vector<Map::cObject*> idIndex;
  void Add(Map::cObject* object) {
    idIndex.push_back(object);
    objects.push_back(object);
    std::sort(idIndex.begin(), idIndex.end(),
              [](const Map::cObject* a, const Map::cObject* b) { return a->GetId() < b->GetId(); });
  }
};

double SecondsSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Each id is first found where the peer has it first.
bool SameIndex(const cMap& map, const ResortingIndex& peer) {
  const std::vector<Map::cObject*>& index = peer.idIndex;
  if (static_cast<size_t>(map.Count()) != index.size()) return false;
  for (size_t i = 0; i < index.size(); ++i) {
    const int32_t id = index[i]->GetId();
    if ((i == 0 || index[i - 1]->GetId() != id) && map.IndexOfId(id) != static_cast<int32_t>(i))
      return false;
  }
  return true;
}

// One run of both sides in the given order; the times in seconds.
struct AddRun {
  double map = 0, peer = 0;
  bool same = false;
};
AddRun AddBoth(std::vector<Map::ObjectPtr>& objects, bool mapFirst, benchmark::State* timed) {
  AddRun run;
  cMap map;
  ResortingIndex peer;
  peer.objects.reserve(objects.size());
  peer.idIndex.reserve(objects.size());
  for (int side = 0; side < 2; ++side) {
    if ((side == 0) == mapFirst) {
      if (timed) timed->ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      for (Map::ObjectPtr& object : objects) map.AddObject(Map::ObjectPtr(object.get()));
      run.map = SecondsSince(start);
      if (timed) timed->PauseTiming();
    } else {
      const auto start = std::chrono::steady_clock::now();
      for (Map::ObjectPtr& object : objects) peer.Add(object.get());
      run.peer = SecondsSince(start);
    }
  }
  run.same = SameIndex(map, peer);
  return run;
}

void BM_AddObjects(benchmark::State& state) {
  Walk();
  const int count = static_cast<int>(state.range(0));
  // The objects are made once and lent to the map in every run (neither
  // ownership flag: the map's teardown leaves them), so a run measures the
  // adds alone, not the making and destroying of objects.
  cArenaAllocator arena;
  std::vector<Map::ObjectPtr> objects = MakeObjects(count, true, arena);
  for (Map::ObjectPtr& object : objects)
    object->SetFlag(Map::kFlagHeapOwned | Map::kFlagDestroyInPlace, false);
  AddBoth(objects, true, nullptr);  // warm-up, not counted
  std::vector<double> ratios;
  double mapSeconds = 0, peerSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const AddRun run = AddBoth(objects, ratios.size() % 2 == 0, &state);
    if (!run.same) state.SkipWithError("the map's id index differs from the peer's");
    ratios.push_back(run.peer / run.map);
    mapSeconds += run.map;
    peerSeconds += run.peer;
    state.ResumeTiming();
  }
  for (Map::ObjectPtr& object : objects) object->SetFlag(Map::kFlagDestroyInPlace, true);
  std::sort(ratios.begin(), ratios.end());
  const double adds = static_cast<double>(ratios.size()) * count;
  state.counters["ns_per_add"] = mapSeconds / adds * 1e9;
  state.counters["peer_ns_per_add"] = peerSeconds / adds * 1e9;
  state.counters["peer_over_map_min"] = ratios.front();
  state.counters["peer_over_map_median"] = ratios[ratios.size() / 2];
}
// The peer's runs are long; a fixed number of runs keeps the program short.
BENCHMARK(BM_AddObjects)->Arg(1000)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddObjects)->Arg(3000)->Iterations(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddObjects)->Arg(10000)->Iterations(15)->Unit(benchmark::kMicrosecond);

void BM_LogicStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool scattered = state.range(1) != 0;
  state.SetLabel(scattered ? "scattered" : "in memory order");
  cArenaAllocator arena;
  cMap map;
  for (Map::ObjectPtr& object : MakeObjects(count, scattered, arena))
    map.AddObject(std::move(object));
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    map.Animate(25);
    map.Update(25);
  }
  const double step = SecondsSince(start) / static_cast<double>(state.iterations());
  if (map.Count() != count) state.SkipWithError("objects were lost");
  state.counters["ns_per_object"] = step / count * 1e9;
  state.counters["percent_of_25ms_step"] = step / 0.025 * 100.0;
}
BENCHMARK(BM_LogicStep)
    ->ArgsProduct({{1000, 3000, 10000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond)
    ->MinWarmUpTime(0.2);

}  // namespace
