// The records in map.bin of the objects that mark, guide and decorate: map
// effects and the evil smoke (effect name, fog and wait flags), flying
// messages (the base record), the path guide and the highlighter (two tag
// names), icons and floating icons (the base record), the work bar and the
// hint arrow (the base record) and the focus marker (size, scale, look and
// saved flag). Any bytes must load
// without fault into every class; what each saves must reload and save
// again as the very same bytes; and the objects must then link, take the
// events they listen to (with their own names as tags), be clicked and
// selected, step, draw and leave the map.
//
// Input: the record itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/path_finder.h"
#include "game/objects/effects/flying_message.h"
#include "game/objects/effects/map_effect.h"
#include "game/objects/effects/path_helper.h"
#include "game/objects/icons/highlighter.h"
#include "game/objects/icons/icon.h"
#include "game/rules/game_event.h"
#include "game/rules/game_event_ids.h"
#include "game/screens/icons/hint_markers.h"
#include "game/screens/icons/operation_bar.h"
#include "map_record_fuzz.h"

namespace {

using map_record_fuzz::Check;
using map_record_fuzz::LoadAndRoundTrip;
using map_record_fuzz::StartMapWorld;

const bool kReady = [] {
  StartMapWorld();
  CreatePathFinder()->LoadPathGrid({1024, 768}, nullptr);
  SetMapEffectMaker(&Map::MakeSpawnedMapEffect);
  return true;
}();

void SendNamed(int id, NameId tag, int32_t x = 0, int32_t y = 0) {
  GameEvent event(id);
  event.tag = tag;
  event.x = x;
  event.y = y;
  SendGameEvent(event);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(kReady);
  const std::vector<uint8_t> bytes(data, data + size);
  cMap* map = GetMap();
  GameEventManager* events = GetGameEventManager();
  Map::ObjectPtr objects[] = {
      LoadAndRoundTrip<Map::cEffect>(bytes),
      LoadAndRoundTrip<Map::cEvilSmoke>(bytes),
      LoadAndRoundTrip<Fx::cFlyingMessage>(bytes),
      LoadAndRoundTrip<Map::cPathHelper>(bytes),
      LoadAndRoundTrip<Map::cHighlighter>(bytes),
      LoadAndRoundTrip<Map::cIcon>(bytes),
      LoadAndRoundTrip<Map::cFloatingIcon>(bytes),
      LoadAndRoundTrip<Icon::cOperationBar>(bytes),
      LoadAndRoundTrip<Icon::cObjectHintMarker>(bytes),
      LoadAndRoundTrip<Icon::cFocusMarker>(bytes),
  };
  // The names the objects listen for.
  std::vector<NameId> names;
  int32_t id = 1;
  for (Map::ObjectPtr& object : objects) {
    object->SetId(id++);
    object->RegisterInModel(*events);
    names.push_back(object->GetTag());
    if (auto* guide = dynamic_cast<Map::cPathHelper*>(object.get())) {
      names.push_back(GetNameId(guide->GetTargetName().c_str()));
      names.push_back(GetNameId(guide->GetArrowName().c_str()));
    }
    map->AddObject(std::move(object));
  }
  for (int32_t i = 0; i < map->Count(); ++i) map->ObjectAt(i)->AfterLoad();
  if (auto* message = dynamic_cast<Fx::cFlyingMessage*>(map->FindById(3))) {
    message->SetMessage(u"+5", "walk");
    message->StartMessage();
  }
  SpawnMapEffect("Dust", 1, 100, map->ObjectAt(0)->GetIntPosition());
  for (int32_t i = 0; i < map->Count(); ++i) {
    Map::cObject* object = map->ObjectAt(i);
    object->SetHidden(false);
    object->RequestOperation(true);
    object->Select(0);
    object->Deselect(0);
    if (auto* icon = dynamic_cast<Map::cFloatingIcon*>(object)) icon->ShowUnavailable(true);
  }
  // The bar and the focus marker over the first object, the arrow at every
  // object (and ids that are none), forced and not.
  IObjectHintMarker* arrow = nullptr;
  for (int32_t i = 0; i < map->Count(); ++i) {
    Map::cObject* object = map->ObjectAt(i);
    if (dynamic_cast<Icon::cOperationBar*>(object)) {
      object->SetParentId(1);
      events->Subscribe(kEventProgressWorkStarted, object);
    }
    if (dynamic_cast<Icon::cFocusMarker*>(object)) object->SetParentId(1);
    if (auto* marker = dynamic_cast<Icon::cObjectHintMarker*>(object)) arrow = marker;
  }
  GameEvent work(kEventProgressWorkStarted);
  work.objectId = work.otherId = 1;
  work.value1 = static_cast<int32_t>(size * 37);
  SendGameEvent(work);
  for (int round = 0; arrow && round < 3; ++round) {
    for (int32_t target = 0; target <= id + 1; ++target) arrow->AddTarget(target, target % 2 != 0);
  }
  for (NameId name : names) {
    for (int event : {kEventEvilSmokeCast, kEventActionCompleted, kEventSourceHarvested,
                      kEventCreatureDrivenAway})
      SendNamed(event, name);
  }
  SendNamed(kEventBerriesPicked, 0);
  SendGameEvent(GameEvent(kEventFeatherPicked));
  for (int step = 0; step < 4; ++step) {
    map->Animate(250);
    map->Update(250);
  }
  map->Draw();
  for (NameId name : names) SendNamed(kEventWorkOrdered, name);
  SendGameEvent(GameEvent(kEventAllTasksDone));
  for (int32_t i = 0; i < map->Count(); ++i) map->ObjectAt(i)->Delete();
  for (int step = 0; step < 4; ++step) {
    map->Animate(1000);
    map->Update(1000);
  }
  map->Draw();
  map->Teardown();
  Check(map->Count() == 0);
  return 0;
}
