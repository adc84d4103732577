// Fires and wells, arms and doors, appearing obstacles and caves from any
// map file: their map.bin record or their map.ini section must load without
// fault into every class; a record must save and reload as the very same
// bytes, a section saved and loaded again must save as the same text; and
// the objects must then link (the well found by the fires, the door by the
// arm), take orders, be worked on, hear rain, fire hand-overs and put-outs,
// the end of the tasks and actions, let a worker cross them, step through
// their timers (also after the level), draw and be removed from a map.
//
// Input: one byte, then the record (the byte even) or the text of map.ini
// whose section "A" every class loads (the byte odd).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_interfaces.h"
#include "game/objects/fire/fire.h"
#include "game/objects/fire/fire_house.h"
#include "game/objects/fire/well.h"
#include "game/objects/gates/appear_obstacle.h"
#include "game/objects/gates/arm.h"
#include "game/objects/gates/arm_door.h"
#include "game/objects/gates/cave.h"
#include "game/rules/game_event.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/person_operation.h"
#include "game/rules/resource_store.h"
#include "map_files_fuzz_common.h"
#include "map_record_fuzz.h"

namespace {

using map_record_fuzz::Check;
using map_record_fuzz::LoadAndRoundTrip;

struct Worker : Game::IOperationWorker {
  void GetPosition(float& x, float& y) const override { x = y = 0; }
  void SetPosition(float, float) override {}
  void SetAnimationKind(int) override {}
  void StartWork(int32_t, int) override {}
  void StopWork(bool) override {}
  void StartWaiting(int32_t) override {}
  void StartIdle(int32_t) override {}
  void SetSpeedFactor(float) override {}
  int GetCargoKind() const override { return kResourceNone; }
  int GetCargoAmount() const override { return 0; }
  void SetCargo(int, int) override {}
  void SetCarriedGoods(int) override {}
};

struct Workers : Game::IPersonOperationWorkers {
  std::map<int32_t, Worker> people;
  int32_t next = 1000;
  Game::IOperationWorker* FindPerson(int32_t id) override {
    auto found = people.find(id);
    return found == people.end() ? nullptr : &found->second;
  }
  bool SendWorker(int32_t id, int32_t, int, int, int) override {
    people[id];
    return true;
  }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override {
    people[next];
    return next++;
  }
  void SendHome(int32_t, int, int) override {}
  int CountPersons(uint32_t, bool) override { return 5; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

// Serves what is queued as the level's queue would: the workers are called.
struct Queue : Map::IOperationsQueueFront {
  std::vector<int32_t> ids;
  void InsertFront(int32_t id) override { ids.insert(ids.begin(), id); }
  void InsertBack(int32_t id, bool) override { ids.push_back(id); }
};

Workers gWorkers;
Queue gQueue;

// The files of the text inputs go into a folder of their own, named by
// its whole path: the working folder stays, so that the corpus folders
// named on the command line can still be read.
std::string gFolder;

std::string InFolder(const char* name) {
  return gFolder + "/" + name;
}

const bool kReady = [] {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  gFolder = fuzz_support::MakeMemoryFolder("fuzz_fire_gates");
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
  });
  map_record_fuzz::StartMapWorld();
  Game::SetPersonOperationWorkers(&gWorkers);
  Map::SetOperationsQueueFront(&gQueue);
  return true;
}();

std::string SavedText(Map::cObject& object) {
  const std::string file = InFolder("saved.ini");
  ClearIniCache();
  std::remove(file.c_str());
  platform::InvalidatePathCache();
  object.SaveToIni(file.c_str());
  SaveIniIfLoaded(file.c_str());
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class T>
Map::ObjectPtr LoadSection(const char* file) {
  Map::ObjectPtr object = Map::MakeMapObject<T>(nullptr);
  object->SetType(GetIniString(file, "A", "type", ""));
  object->SetSubType(GetIniString(file, "A", "subType", ""));
  object->SetTag("A");
  object->LoadFromIni(file, "A");
  return object;
}

// Loaded from the section; saved, loaded again and saved, the text stays.
template <class T>
Map::ObjectPtr LoadAndRoundTripIni() {
  Map::ObjectPtr object = LoadSection<T>(InFolder("map.ini").c_str());
  const std::string saved = SavedText(*object);
  map_files_fuzz::WriteBytes(InFolder("again.ini"), reinterpret_cast<const uint8_t*>(saved.data()),
                             saved.size());
  platform::InvalidatePathCache();
  ClearIniCache();
  Map::ObjectPtr again = LoadSection<T>(InFolder("again.ini").c_str());
  Check(SavedText(*again) == saved);
  return object;
}

template <class T>
Map::ObjectPtr Make(bool text, const std::vector<uint8_t>& bytes) {
  return text ? LoadAndRoundTripIni<T>() : LoadAndRoundTrip<T>(bytes);
}

void Send(int id, NameId tag = 0) {
  GameEvent event(id);
  event.tag = tag;
  SendGameEvent(event);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(kReady);
  if (size < 1) return 0;
  const bool text = (data[0] & 1) != 0;
  const std::vector<uint8_t> bytes(data + 1, data + size);
  if (text) {
    map_files_fuzz::WriteBytes(InFolder("map.ini"), bytes.data(), bytes.size());
    platform::InvalidatePathCache();
    ClearIniCache();
  }
  ResourceStore* store = CreateResourceStore();
  store->amounts = {{5, 50, 50, 50}};
  cMap* map = GetMap();
  GameEventManager* events = GetGameEventManager();
  // The well first, so that the fires find it; the door before the arm.
  Map::ObjectPtr objects[] = {
      Make<Map::cWell>(text, bytes),      Make<Map::cFire>(text, bytes),
      Make<Map::cFireHouse>(text, bytes), Make<Map::cArmDoor>(text, bytes),
      Make<Map::cArm>(text, bytes),       Make<Map::cAppearObstacle>(text, bytes),
      Make<Map::cCaveBlock>(text, bytes), Make<Map::cCaveCover>(text, bytes),
  };
  objects[0]->SetType("well");
  objects[0]->SetSubType("well");
  objects[3]->SetTag("Door");
  std::vector<int32_t> ids;
  int32_t id = 1;
  for (Map::ObjectPtr& object : objects) {
    Map::cObject* raw = object.get();
    raw->SetId(id++);
    map->AddObject(std::move(object));
    ids.push_back(raw->GetId());
  }
  map->InvalidateTagIndex();
  for (int32_t objectId : ids) {
    Map::cObject* object = map->FindById(objectId);
    object->RegisterInModel(*events);
    object->AfterLoad();
    object->SetFlag(Map::kFlagSelected, true);
    if (auto* subject = dynamic_cast<Map::cSubjectObject*>(object)) {
      subject->GetCantStartHint();
      subject->GetWaitingHint();
      const char *gain = nullptr, *spend = nullptr, *third = nullptr;
      subject->GetHintKeys(gain, spend, third);
    }
  }
  static_cast<Map::cArm*>(map->FindById(5))->SetDoorTag("Door");

  // A worker that walks through every gate's place, back and forth.
  Map::ObjectPtr walker = Map::MakeMapObject<Map::cObject>(nullptr);
  walker->SetId(900);
  Map::cObject* person = walker.get();
  map->AddObject(std::move(walker));
  for (int32_t objectId : ids) {
    if (auto* gate = map->FindById(objectId)->As<IPersonGate>()) {
      gate->AddOutgoingPerson(900);
      gate->AddReturningPerson(901);
    }
  }

  const int kRoundEvents[][2] = {{kEventFireWorkStarted, kEventFirePutOut},
                                 {kEventDrumsSounded, kEventActionCompleted},
                                 {kEventFirePutOut, kEventAllTasksDone}};
  for (int round = 0; round < 3; ++round) {
    for (int32_t objectId : ids) {
      auto* subject = dynamic_cast<Map::cSubjectObject*>(map->FindById(objectId));
      if (!subject || subject->IsDeleted()) continue;
      ResourceAmounts gain, cost, hint;
      subject->HasResourcesForOperation(gain, cost, hint);
      subject->GetOperationState();
      if (subject->RequestOperation(true)) subject->CallWorkers();
    }
    for (int32_t step = 0; step < 12; ++step) {
      // The queue serves its objects; their workers arrive.
      for (int32_t queued : std::vector<int32_t>(gQueue.ids)) {
        auto* subject = dynamic_cast<Map::cSubjectObject*>(map->FindById(queued));
        if (subject && !subject->IsDeleted()) subject->CallWorkers();
      }
      gQueue.ids.clear();
      for (int32_t objectId : ids) {
        auto* subject = dynamic_cast<Map::cSubjectObject*>(map->FindById(objectId));
        if (!subject || subject->IsDeleted()) continue;
        for (int32_t worker : std::vector<int32_t>(subject->operation.workers.begin(),
                                                   subject->operation.workers.end())) {
          GameEvent arrived(kEventPersonTripFinished);
          arrived.objectId = worker;
          arrived.otherId = subject->GetId();
          SendGameEvent(arrived);
        }
      }
      if (const Map::cObject* gate = map->FindById(ids[3 + step % 3])) {
        const IntPair at = gate->GetIntPosition();
        const IntPair offset = gate->GetObstacleOffset();
        const float dy = (step % 2 == 0) ? 0.0f : 1000.0f;
        person->SetPosition(static_cast<float>(at.x) + static_cast<float>(offset.x),
                            static_cast<float>(at.y) + static_cast<float>(offset.y) + dy);
      }
      map->Animate(250);
      map->Update(250);
    }
    Send(kRoundEvents[round][0]);
    Send(kRoundEvents[round][1]);
    map->Draw();
  }
  map->IdleUpdate(250);
  map->Draw();
  gQueue.ids.clear();
  gWorkers.people.clear();
  map->Teardown();
  DestroyResourceStore();
  Check(map->Count() == 0);
  return 0;
}
