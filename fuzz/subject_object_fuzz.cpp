// A worked-on object's record in map.bin (type and subType strings, the base
// record, then the worker type, the times and costs, the worker's visible
// state, the name, the removal flag and the cursor): any bytes must load
// without fault into a plain and an indirect worked-on object; what either
// saves must reload and save again as the very same bytes; and the objects
// must then link, take orders, step, draw, clear their obstacle and be
// removed from a map.
//
// Input: the record itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/map/map.h"
#include "game/objects/indirect_subject_object.h"
#include "game/objects/subject_object.h"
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
  CreateResourceStore();
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(kReady);
  const std::vector<uint8_t> bytes(data, data + size);
  cMap* map = GetMap();
  GameEventManager* events = GetGameEventManager();
  Map::ObjectPtr objects[] = {LoadAndRoundTrip<Map::cSubjectObject>(bytes),
                              LoadAndRoundTrip<Map::cIndirectSubjectObject>(bytes)};
  for (Map::ObjectPtr& object : objects) {
    auto& subject = static_cast<Map::cSubjectObject&>(*object);
    subject.RegisterInModel(*events);
    subject.AfterLoad();
    subject.GetCantStartHint();
    subject.GetCursor();
    subject.GetDisplayName();
    subject.RequestOperation(true);
    subject.StartOperation(subject.GetCurrentAnimation());
    subject.SetFlag(Map::kFlagSelected | Map::kFlagClickable, true);
    map->AddObject(std::move(object));
  }
  GameEvent clear(kEventClearObstacle);
  clear.tag = map->ObjectAt(0) ? map->ObjectAt(0)->GetTag() : 0;
  SendGameEvent(clear);
  SendGameEvent(GameEvent(kEventSelectionCleared));
  for (int step = 0; step < 3; ++step) {
    map->Animate(250);
    map->Update(25);
  }
  map->Draw();
  map->Teardown();
  Check(map->Count() == 0);
  return 0;
}
