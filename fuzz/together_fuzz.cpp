// The records of the obstacles workers clear together in map.bin (the big
// ice and the big spider add nothing to the worked-on object's record, nor
// do the ice man and the ice stone; the snowball adds its stage record,
// stage count, targets and trail anchor), with the files they read: any
// bytes must load without fault into every class, and what each saves must
// reload and save again as the very same bytes. The stage record alone must
// keep any 48 bytes. The objects then take orders (the figures through a
// ready fire brother), get their workers, shatter, leave, thaw, break, roll
// and burst, step and draw (with their overlays), also when a worker they
// hold is gone.
//
// Input: two bytes n (little-endian), then n bytes of text, which serves as
// data/obstacles/sounds.ini and as the big ice's shattering animation
// data/maps/52/ice_destroy.anm2 alike, then the record.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_interfaces.h"
#include "game/objects/together/big_obstacles.h"
#include "game/objects/together/ice_figures.h"
#include "game/objects/together/register_together.h"
#include "game/objects/together/snowball.h"
#include "game/rules/bin_stream.h"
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
  int CountPersons(uint32_t, bool) override { return 3; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

// A fire brother that takes every job and works it at once.
struct FireBrother : Map::cObject, IIceThawer {
  std::vector<int32_t> jobs;
  bool IsReadyForJob() override { return true; }
  void TakeJob(int32_t objectId) override { jobs.push_back(objectId); }
  void* FindInterface(NameId id) override {
    if (id == IIceThawer::kInterface) return static_cast<IIceThawer*>(this);
    return cObject::FindInterface(id);
  }
};

Workers gWorkers;

// libFuzzer reads and writes its corpus folders (given relative to where
// it started) between inputs: each input runs in the own folder and goes
// back.
std::string gStartFolder;
std::string gOwnFolder;

std::string CurrentFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof(buffer)) ? buffer : "";
}

void Enter(const std::string& folder) {
  if (chdir(folder.c_str()) != 0) std::abort();
}

void ArriveAll(Map::cSubjectObject& object) {
  const std::vector<int32_t> ids(object.operation.workers.begin(), object.operation.workers.end());
  for (int32_t id : ids) object.AssignWorker(id);
  object.AssignWorker(-1);
}

void Work(Map::cSubjectObject& object) {
  object.GetCantStartHint();
  object.GetWaitingHint();
  ResourceAmounts gain, cost, hint;
  object.HasResourcesForOperation(gain, cost, hint);
  object.RequestOperation(true);
  for (int i = 0; i < Map::kSupportPoints; ++i) object.CallWorkers();
  ArriveAll(object);
}

// The stage record keeps whatever 48 bytes it is given.
void StageRecord(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < static_cast<size_t>(kSnowballStagesBytes)) return;
  BinReader reader;
  reader.Assign(bytes.data(), kSnowballStagesBytes);
  SnowballStages stages;
  stages.ReadBin(reader);
  Check(reader.Ok());
  BinWriter writer;
  stages.WriteBin(writer);
  Check(writer.Bytes() ==
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + kSnowballStagesBytes));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gStartFolder = CurrentFolder();
  map_files_fuzz::Prepare("fuzz_together");
  gOwnFolder = CurrentFolder();
  Map::RegisterTogetherClasses();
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
  for (const char* file : {Map::kObstacleSoundsFile, Map::kBigIceShatterFile})
    map_files_fuzz::WriteBytes(file, data + 2, split);
  platform::InvalidatePathCache();
  ClearIniCache();
  const std::vector<uint8_t> bytes(data + 2 + split, data + size);
  StageRecord(bytes);

  CreateMap();
  cMap* map = GetMap();
  GameEventManager* events = GetGameEventManager();
  Map::ObjectPtr brother = Map::MakeMapObject<FireBrother>(nullptr);
  brother->SetType("firebrother");
  brother->SetSubType("firebrother");
  brother->SetId(GetObjectFactory()->TakeId());
  auto* fireBrother = static_cast<FireBrother*>(brother.get());
  map->AddObject(std::move(brother));
  Map::ObjectPtr objects[] = {
      LoadAndRoundTrip<Map::cBigIce>(bytes),   LoadAndRoundTrip<Map::cBigSpider>(bytes),
      LoadAndRoundTrip<Map::cIceMan>(bytes),   LoadAndRoundTrip<Map::cIceStone>(bytes),
      LoadAndRoundTrip<Map::cSnowball>(bytes),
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
  std::vector<int32_t> ids;
  for (Map::cObject* object : added) {
    ids.push_back(object->GetId());
    object->SetFlag(Map::kFlagSelected, true);
    object->OnEditorKey({10, 20}, '3');
    if (auto* subject = dynamic_cast<Map::cSubjectObject*>(object)) Work(*subject);
  }
  for (int32_t id : fireBrother->jobs)
    if (auto* figure = dynamic_cast<Map::cIndirectSubjectObject*>(map->FindById(id))) {
      figure->StartQueuedOperation(7000 + id);
      figure->CallWorkers();
      ArriveAll(*figure);
    }
  for (int step = 0; step < 12; ++step) {
    map->Animate(250);
    map->Update(250);
    map->Draw();
    // The figures' second work and the snowball's next stages; the ice
    // may be gone by then.
    for (int32_t id : ids)
      if (auto* subject = dynamic_cast<Map::cSubjectObject*>(map->FindById(id))) {
        if (step == 4) Work(*subject);
        if (step == 6) subject->CancelOperation();
      }
  }
  map->IdleUpdate(25);
  map->Draw();
  DestroyMap();
  Check(GetMap() == nullptr);
  Enter(gStartFolder);
  return 0;
}
