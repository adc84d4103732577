// A building's record in map.bin (the worked-on object's record, then the
// building's nine ints and what each class adds: a producer's resource and
// level values, a mine's resource and stock, a barn's points, a warehouse's
// minute reductions, a hut's person type): any bytes must load without
// fault into every building class; what each saves must reload and save
// again as the very same bytes; and the buildings must then link, take
// orders, produce, step, draw and be removed from a map.
//
// Input: the record itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/map/map.h"
#include "game/objects/buildings/barn.h"
#include "game/objects/buildings/building_generator.h"
#include "game/objects/buildings/building_mine.h"
#include "game/objects/buildings/hunter_building.h"
#include "game/objects/buildings/warehouse.h"
#include "game/rules/game_event.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"
#include "map_record_fuzz.h"

namespace {

using map_record_fuzz::Check;
using map_record_fuzz::LoadAndRoundTrip;
using map_record_fuzz::StartMapWorld;

const bool kReady = [] {
  StartMapWorld();
  CreateResourceStore()->amounts = {{5, 50, 50, 50}};
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(kReady);
  const std::vector<uint8_t> bytes(data, data + size);
  cMap* map = GetMap();
  GameEventManager* events = GetGameEventManager();
  Map::ObjectPtr objects[] = {
      LoadAndRoundTrip<Map::cBuilding>(bytes),      LoadAndRoundTrip<Map::cOreGenerator>(bytes),
      LoadAndRoundTrip<Map::cGoldGenerator>(bytes), LoadAndRoundTrip<Map::cFoodGenerator>(bytes),
      LoadAndRoundTrip<Map::cBuildingMine>(bytes),  LoadAndRoundTrip<Map::cBarn>(bytes),
      LoadAndRoundTrip<Map::cWarehouse>(bytes),     LoadAndRoundTrip<Map::cHunterBuilding>(bytes),
  };
  int32_t id = 1;
  for (Map::ObjectPtr& object : objects) {
    auto& building = static_cast<Map::cBuilding&>(*object);
    building.SetId(id++);
    building.RegisterInModel(*events);
    building.AfterLoad();
    building.GetCantStartHint();
    building.GetDisplayName();
    building.RequestOperation(true);
    building.CallWorkers();
    building.AssignWorker(-1);
    building.SetFlag(Map::kFlagSelected | Map::kFlagClickable, true);
    map->AddObject(std::move(object));
  }
  SendGameEvent(GameEvent(kEventMinuteTick));
  SendGameEvent(GameEvent(kEventActivateFastGenBonus));
  GameEvent smoke(kEventEvilSmokeCast);
  smoke.objectId = 2;
  SendGameEvent(smoke);
  for (int step = 0; step < 3; ++step) {
    map->Animate(250);
    map->Update(250);
  }
  map->Draw();
  map->Teardown();
  Check(map->Count() == 0);
  return 0;
}
