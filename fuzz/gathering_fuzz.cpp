// The gathered objects (berry and food bushes, fishing places, ice masks and
// roses, rose bushes, the money changer) from any map file: their map.bin
// record or their map.ini section must load without fault into every class;
// a record must save and reload as the very same bytes, a section saved
// and loaded again must save as the same text; and the objects must then
// link, take orders, be worked on, hear the drums' rain, step through their
// timers, draw and be removed from a map.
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
#include "game/objects/gathering/berry.h"
#include "game/objects/gathering/fishing_place.h"
#include "game/objects/gathering/food_bush.h"
#include "game/objects/gathering/ice_cover.h"
#include "game/objects/gathering/money_changer.h"
#include "game/objects/gathering/simple_roses.h"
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

struct Worker : Game::IOperationWorker {
  void GetPosition(float& x, float& y) const override { x = y = 0; }
  void SetPosition(float, float) override {}
  void SetAnimationKind(int) override {}
  void StartWork(int32_t, int) override {}
  void StopWork(bool) override {}
  void StartWaiting(int32_t) override {}
  void StartIdle(int32_t) override {}
  void SetSpeedFactor(float) override {}
  int GetCargoKind() const override { return kind; }
  int GetCargoAmount() const override { return amount; }
  void SetCargo(int k, int a) override { kind = k, amount = a; }
  void SetCarriedGoods(int) override {}
  int kind = kResourceNone, amount = 0;
};

struct Workers : Game::IPersonOperationWorkers {
  std::map<int32_t, Worker> people;
  int32_t next = 1000;
  Game::IOperationWorker* FindPerson(int32_t id) override {
    auto found = people.find(id);
    return found == people.end() ? nullptr : &found->second;
  }
  bool SendWorker(int32_t, int32_t, int, int, int) override { return true; }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override {
    people[next];
    return next++;
  }
  void SendHome(int32_t, int, int) override {}
  int CountPersons(uint32_t, bool) override { return 5; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

Workers gWorkers;
operation_stubs_fuzz::Queue gQueue;

const bool kReady = [] {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  map_section_fuzz::MakeFolder("fuzz_gathering");
  map_record_fuzz::StartMapWorld();
  CreateResourceStore()->amounts = {{5, 50, 50, 50}};
  Game::SetPersonOperationWorkers(&gWorkers);
  Map::SetOperationsQueueFront(&gQueue);
  return true;
}();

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
      Make<Map::cBerry>(text, bytes),        Make<Map::cFoodBush>(text, bytes),
      Make<Map::cFishingPlace>(text, bytes), Make<Map::cIceMask>(text, bytes),
      Make<Map::cIceRoses>(text, bytes),     Make<Map::cSimpleRoses>(text, bytes),
      Make<Map::cMoneyChanger>(text, bytes),
  };
  std::vector<int32_t> ids;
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
    subject->SetFlag(Map::kFlagSelected, true);
    ids.push_back(subject->GetId());
  }
  SendGameEvent(GameEvent(kEventDrumsSounded));
  for (int round = 0; round < 3; ++round) {
    // The mask deletes itself: the objects are looked up each round.
    for (int32_t objectId : ids) {
      auto* subject = static_cast<Map::cSubjectObject*>(map->FindById(objectId));
      if (!subject || subject->IsDeleted()) continue;
      ResourceAmounts gain, cost, hint;
      subject->HasResourcesForOperation(gain, cost, hint);
      int32_t shown = 0, extra = 0;
      float fraction = 0;
      subject->GetProgress(shown, fraction, extra);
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
    }
    map->Draw();
  }
  gQueue.ids.clear();
  gWorkers.people.clear();
  map->Teardown();
  Check(map->Count() == 0);
  return 0;
}
