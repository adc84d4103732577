// The records of the objects on the workers' ways in map.bin (a broken path
// piece and its fields, a big bridge's back-side name, a stalactite's bonus
// name, a wind hole's area and effect name; the dry tree, the eagle and the
// portal add nothing to the base records), with the files they read while a
// level runs: any bytes must load without fault into every class; what each
// saves must reload and save again as the very same bytes; and the objects
// must then link (a bridge makes its back side from the back-side file),
// take orders, be worked on, fall, fly, close, step, draw (with their
// overlays) and go, also when an object they refer to went first.
//
// Input: two bytes n (little-endian), then n bytes of text, which serves as
// data/obstacles/bigbridge/backsides.ini, data/maps/tiles/drytree/branches.ini
// and data/creatures/eagle/eagle.ini alike, then the record.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/objects/ways/big_bridge.h"
#include "game/objects/ways/broken_path_patch.h"
#include "game/objects/ways/dry_tree.h"
#include "game/objects/ways/eagle.h"
#include "game/objects/ways/falling_stalactite.h"
#include "game/objects/ways/register_ways.h"
#include "game/objects/ways/wind_hole.h"
#include "game/rules/game_event.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/person_operation.h"
#include "game/rules/resource_store.h"
#include "map_files_fuzz_common.h"
#include "map_record_fuzz.h"

namespace {

using map_record_fuzz::Check;
using map_record_fuzz::LoadAndRoundTrip;

// Every choice a new worker id; nobody is ever found.
struct Workers : Game::IPersonOperationWorkers {
  int32_t next = 5000;
  Game::IOperationWorker* FindPerson(int32_t) override { return nullptr; }
  bool SendWorker(int32_t, int32_t, int, int, int) override { return true; }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override { return next++; }
  void SendHome(int32_t, int, int) override {}
  int CountPersons(uint32_t, bool) override { return 2; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

Workers gWorkers;

// The files live in the fuzzer's own folder, but libFuzzer reads and writes
// its corpus folders (given relative to where it started) between inputs:
// each input runs in the own folder and goes back.
std::string gStartFolder;
std::string gOwnFolder;

std::string CurrentFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof(buffer)) ? buffer : "";
}

void Enter(const std::string& folder) {
  if (chdir(folder.c_str()) != 0) std::abort();
}

// Orders, the workers' arrival and the end of the work.
void Work(Map::cSubjectObject& object) {
  object.GetCantStartHint();
  object.RequestOperation(true);
  object.CallWorkers();
  const std::vector<int32_t> ids(object.operation.workers.begin(), object.operation.workers.end());
  for (int32_t id : ids) object.AssignWorker(id);
  object.AssignWorker(-1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gStartFolder = CurrentFolder();
  map_files_fuzz::Prepare("fuzz_ways");
  gOwnFolder = CurrentFolder();
  Map::RegisterWaysClasses();
  CreateMapFactoryAndFog(0);
  CreateResourceStore()->amounts = {{5, 50, 50, 50}};
  Game::SetPersonOperationWorkers(&gWorkers);
  Enter(gStartFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Enter(gOwnFolder);
  size_t split = data[0] | static_cast<size_t>(data[1]) << 8;
  if (split > size - 2) split = size - 2;
  for (const char* file : {Map::kBackSidesFile, Map::kDryTreeBranchesFile, Map::kEagleFile})
    map_files_fuzz::WriteBytes(file, data + 2, split);
  platform::InvalidatePathCache();
  ClearIniCache();
  const std::vector<uint8_t> bytes(data + 2 + split, data + size);

  CreateMap();
  cMap* map = GetMap();
  GameEventManager* events = GetGameEventManager();
  Map::ObjectPtr objects[] = {
      LoadAndRoundTrip<Map::cBrokenPathPatch>(bytes),
      LoadAndRoundTrip<Map::cBigBridge>(bytes),
      LoadAndRoundTrip<Map::cBigBridgeBackSide>(bytes),
      LoadAndRoundTrip<Map::cFallingStalactite>(bytes),
      LoadAndRoundTrip<Map::cDryTree>(bytes),
      LoadAndRoundTrip<Map::cEaglePortal>(bytes),
      LoadAndRoundTrip<Map::cEagle>(bytes),
      LoadAndRoundTrip<Map::cWindHole>(bytes),
  };
  std::vector<Map::cObject*> added;
  for (Map::ObjectPtr& object : objects) {
    object->SetId(GetObjectFactory()->TakeId());
    object->RegisterInModel(*events);
    object->SetDebugDrawMask(Map::kDebugBound);
    added.push_back(object.get());
    map->AddObject(std::move(object));
  }
  map->LinkAll();
  for (Map::cObject* object : added) {
    for (IntPair p : {IntPair{0, 0}, object->GetIntPosition(), IntPair{-5000, 9000}})
      object->GetHeightAt(p, 0);
    object->SetFlag(Map::kFlagSelected, true);
    if (auto* subject = dynamic_cast<Map::cSubjectObject*>(object)) Work(*subject);
    if (auto* area = object->As<IPersonSlowArea>()) area->ContainsPoint(10, 10);
    if (auto* portal = object->As<IEaglePortal>()) portal->LaunchEagle(100, 200, 700, 100, 1);
    if (auto* reveal = object->As<IPathReveal>()) reveal->Reveal(100);
  }
  auto* stalactite = static_cast<Map::cFallingStalactite*>(added[3]);
  GameEvent drums(kEventDrummerBurns);
  drums.tag = stalactite->GetTag();
  SendGameEvent(drums);
  GameEvent removed(kEventObjectDeleted);
  removed.tag = stalactite->deletingBonusId;
  SendGameEvent(removed);
  static_cast<Map::cEagle*>(added[6])->StartFlight({-250, 0}, {1274, 700}, {10, 10}, {500, 300}, 1);
  const int32_t treeId = added[4]->GetId();
  // The bridge goes first: its back side carries on alone.
  map->DeleteWithChildren(added[1]->GetId());
  for (int step = 0; step < 8; ++step) {
    map->Animate(250);
    map->Update(250);
    map->Draw();
  }
  if (auto* tree = dynamic_cast<Map::cDryTree*>(map->FindById(treeId))) tree->Fell();
  map->IdleUpdate(25);
  map->Draw();
  DestroyMap();
  Check(GetMap() == nullptr);
  Enter(gStartFolder);
  return 0;
}
