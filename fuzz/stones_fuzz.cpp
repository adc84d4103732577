// The stones (props, evil stones, stone men, totems, seids, brother totems)
// from any map file: their map.bin record or their map.ini section must
// load without fault into every class; a record must save and reload as
// the very same bytes, a section saved and loaded again must save as the
// same text; and the objects must then link, take orders, be worked on,
// hear their parts come in and the fireball, fall, activate, step through
// their timers, draw (highlighted and faded) and be removed from a map.
//
// Input: one byte, then the record (the byte even) or the text of map.ini
// whose section "A" every class loads (the byte odd).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/objects/stones/brother_totem.h"
#include "game/objects/stones/prop.h"
#include "game/objects/stones/seid.h"
#include "game/objects/stones/stone_and_spring.h"
#include "game/objects/stones/stone_man.h"
#include "game/objects/stones/totem.h"
#include "game/rules/game_event.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/person_operation.h"
#include "game/rules/resource_store.h"
#include "map_files_fuzz_common.h"
#include "map_record_fuzz.h"
#include "map_section_fuzz.h"
#include "memory_folder.h"
#include "platform/system/message_box.h"

namespace {

using map_record_fuzz::Check;
using map_section_fuzz::InFolder;
using map_section_fuzz::Make;

// Every choice a new worker id; nobody is ever found.
struct Workers : Game::IPersonOperationWorkers {
  int32_t next = 5000;
  Game::IOperationWorker* FindPerson(int32_t) override { return nullptr; }
  bool SendWorker(int32_t, int32_t, int, int, int) override { return true; }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override { return next++; }
  void SendHome(int32_t, int, int) override {}
  int CountPersons(uint32_t, bool) override { return 5; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

Workers gWorkers;

const bool kReady = [] {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  map_section_fuzz::MakeFolder("fuzz_stones");
  map_record_fuzz::StartMapWorld();
  CreateResourceStore()->amounts = {{5, 50, 50, 50}};
  Game::SetPersonOperationWorkers(&gWorkers);
  return true;
}();

void Send(int id, NameId tag) {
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
  cMap* map = GetMap();
  GameEventManager* events = GetGameEventManager();
  Map::ObjectPtr objects[] = {
      Make<Map::cProp>(text, bytes),     Make<Map::cStoneAndSpring>(text, bytes),
      Make<Map::cStoneMan>(text, bytes), Make<Map::cTotem>(text, bytes),
      Make<Map::cSeid>(text, bytes),     Make<Map::cBrotherTotem>(text, bytes),
  };
  std::vector<int32_t> ids;
  std::vector<NameId> parts;
  int32_t id = 1;
  for (Map::ObjectPtr& object : objects) {
    auto* subject = static_cast<Map::cSubjectObject*>(object.get());
    subject->SetId(id++);
    map->AddObject(std::move(object));
    subject->RegisterInModel(*events);
    subject->AfterLoad();
    subject->GetCantStartHint();
    const char *gain = nullptr, *spend = nullptr, *third = nullptr;
    subject->GetHintKeys(gain, spend, third);
    subject->GetOperationState();
    subject->GetFrameSize();
    subject->SetFlag(Map::kFlagSelected, true);
    ids.push_back(subject->GetId());
    parts.push_back(subject->GetTag());
  }
  for (int round = 0; round < 3; ++round) {
    // Objects are looked up each round: a removal fade deletes its object.
    for (int32_t objectId : ids) {
      auto* subject = static_cast<Map::cSubjectObject*>(map->FindById(objectId));
      if (!subject || subject->IsDeleted()) continue;
      ResourceAmounts gain, cost, hint;
      subject->HasResourcesForOperation(gain, cost, hint);
      if (subject->RequestOperation(true)) subject->CallWorkers();
      for (int32_t worker : std::vector<int32_t>(subject->operation.workers.begin(),
                                                 subject->operation.workers.end())) {
        GameEvent arrived(kEventPersonTripFinished);
        arrived.objectId = worker;
        arrived.otherId = subject->GetId();
        SendGameEvent(arrived);
      }
    }
    for (int step = 0; step < 12; ++step) {
      map->Animate(250);
      map->Update(250);
      MapDrawContext faded{map};
      faded.alpha = 128;
      for (int32_t objectId : ids)
        if (Map::cObject* object = map->FindById(objectId)) object->Draw(faded);
    }
    map->Draw();
    // The parts come in, the fireball flies at every tag, obstacles clear.
    for (NameId tag : parts) {
      Send(round == 0 ? kEventActionCompleted : kEventSourceHarvested, tag);
      Send(kEventEvilSmokeCast, tag);
      if (round == 2) Send(kEventClearObstacle, tag);
    }
  }
  map->Teardown();
  Check(map->Count() == 0);
  return 0;
}
