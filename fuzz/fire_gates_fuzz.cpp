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
#include "map_section_fuzz.h"
#include "operation_stubs_fuzz.h"

namespace {

using map_record_fuzz::Check;
using map_section_fuzz::InFolder;
using map_section_fuzz::Make;

operation_stubs_fuzz::Workers gWorkers;
operation_stubs_fuzz::Queue gQueue;

const bool kReady = [] {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  map_section_fuzz::MakeFolder("fuzz_fire_gates");
  map_record_fuzz::StartMapWorld();
  Game::SetPersonOperationWorkers(&gWorkers);
  Map::SetOperationsQueueFront(&gQueue);
  return true;
}();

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
