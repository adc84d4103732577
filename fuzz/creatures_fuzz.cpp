// The creatures' map.bin records (a simple creature with its sound, a moving
// creature and a butterfly with their areas, a creature obstacle with its
// embedded creature and its own animation records, the white wolf with its
// stages), with the wolf's look file: any bytes must load without fault into
// every class; what each saves must reload and save again as the very same
// bytes; and the objects must then link, be clicked and ordered, be called
// by their triggers, wander, fly, run, howl, step, draw (with their
// overlays) and go.
//
// Input: two bytes n (little-endian), then n bytes of text, which serves as
// data/creatures/whitewolf/whitewolf.ini, then the record.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/map/creature_sound_timer.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/objects/creatures/moving_creature.h"
#include "game/objects/creatures/obstacle_creature.h"
#include "game/objects/creatures/register_creatures.h"
#include "game/objects/creatures/simple_creature.h"
#include "game/objects/creatures/white_wolf.h"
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

// libFuzzer reads and writes its corpus folders (relative to where it
// started) between inputs: each input runs in the own folder and goes back.
std::string gStartFolder;
std::string gOwnFolder;

std::string CurrentFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof(buffer)) ? buffer : "";
}

void Enter(const std::string& folder) {
  if (chdir(folder.c_str()) != 0) std::abort();
}

void Work(Map::cSubjectObject& object) {
  object.RequestOperation(true);
  object.CallWorkers();
  const std::vector<int32_t> ids(object.operation.workers.begin(), object.operation.workers.end());
  for (int32_t id : ids) object.AssignWorker(id);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gStartFolder = CurrentFolder();
  map_files_fuzz::Prepare("fuzz_creatures");
  gOwnFolder = CurrentFolder();
  Map::RegisterCreatureClasses();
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
  map_files_fuzz::WriteBytes(Map::kWhiteWolfLookFile, data + 2, split);
  platform::InvalidatePathCache();
  ClearIniCache();
  const std::vector<uint8_t> bytes(data + 2 + split, data + size);

  CreateMap();
  cMap* map = GetMap();
  GameEventManager* events = GetGameEventManager();
  Map::ObjectPtr objects[] = {
      LoadAndRoundTrip<Map::cSimpleCreature>(bytes),
      LoadAndRoundTrip<Map::cMovingCreature>(bytes),
      LoadAndRoundTrip<Map::cMovingButterfly>(bytes),
      LoadAndRoundTrip<Map::cObstacleCreature>(bytes),
      LoadAndRoundTrip<Map::cWhiteWolf>(bytes),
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
    object->Select(0);
    object->RequestOperation(true);
    if (auto* subject = dynamic_cast<Map::cSubjectObject*>(object)) Work(*subject);
  }
  auto* obstacle = static_cast<Map::cObstacleCreature*>(added[3]);
  GameEvent picked(kEventSourceHarvested);
  picked.tag = obstacle->GetDeletingBonusId();
  SendGameEvent(picked);
  GameEvent fireball(kEventEvilSmokeCast);
  fireball.tag = obstacle->GetTag();
  SendGameEvent(fireball);
  GameEvent saved(kEventTaskCompleted);
  saved.value2 = static_cast<int32_t>(GetNameId("SaveWolf"));
  SendGameEvent(saved);
  auto* wolf = static_cast<Map::cWhiteWolf*>(added[4]);
  PathPoints path;
  for (PathPoint p : {PathPoint{100, 100, 0}, PathPoint{300, 120, 0}, PathPoint{280, 400, 0}})
    path.PushBack(p);
  wolf->StartRun(path);
  added[1]->SetCurrentAnimation(Map::cMovingCreature::kSlotHide, false);
  for (int step = 0; step < 12; ++step) {
    map->Animate(250);
    map->Update(250);
    Map::StepCreatureSoundTimer(250);
    map->Draw();
  }
  map->IdleUpdate(25);
  map->Draw();
  DestroyMap();
  Check(GetMap() == nullptr);
  Enter(gStartFolder);
  return 0;
}
