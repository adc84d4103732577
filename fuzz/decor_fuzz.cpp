// The decor (gophers, bats, the background, the frost, trees, reflections,
// the magic tree, rain, snow, caustic light, flies) and the flying witch's
// section, from any map file: a map.bin record or a map.ini section must
// load without fault into every class; a record must save and reload as the
// very same bytes, a section saved and loaded again must save as the same
// text; and the objects must then link, be clicked and hovered, hear their
// targets cleared, switch states, be switched off, step through their
// timers, draw and be removed from a map.
//
// Input: one byte, then the record (the byte even) or the text of map.ini
// whose section "A" every class loads, the witch too (the byte odd).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/objects/decor/backdrop.h"
#include "game/objects/decor/creatures.h"
#include "game/objects/decor/light.h"
#include "game/objects/decor/trees.h"
#include "game/objects/decor/weather.h"
#include "game/rules/game_event.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/level_balance.h"
#include "map_files_fuzz_common.h"
#include "map_record_fuzz.h"
#include "map_section_fuzz.h"
#include "memory_folder.h"
#include "platform/system/message_box.h"

namespace {

using map_record_fuzz::Check;
using map_section_fuzz::InFolder;
using map_section_fuzz::LoadSection;
using map_section_fuzz::Make;

// The files of the text inputs go into a folder of their own, named by its
// whole path: the working folder stays, so that the corpus folders named on
// the command line can still be read.
const bool kReady = [] {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  map_section_fuzz::MakeFolder("fuzz_decor");
  map_record_fuzz::StartMapWorld();
  CreateLevelBalance()->tGoldTime = 3000;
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
  std::vector<Map::ObjectPtr> objects;
  objects.push_back(Make<Map::cGopher>(text, bytes));
  objects.push_back(Make<Map::cGopher>(text, bytes));
  objects.push_back(Make<Map::cBats>(text, bytes));
  objects.push_back(Make<Map::cBack>(text, bytes));
  objects.push_back(Make<Map::cColdEffect>(text, bytes));
  objects.push_back(Make<Map::cTree>(text, bytes));
  objects.push_back(Make<Map::cReflection>(text, bytes));
  objects.push_back(Make<Map::cMagicTree>(text, bytes));
  objects.push_back(Make<Fx::cRain>(text, bytes));
  objects.push_back(Make<Fx::cSnow>(text, bytes));
  objects.push_back(Make<Fx::cCaustic>(text, bytes));
  objects.push_back(Make<Fx::cFlies>(text, bytes));
  if (text) {
    // The witch reads the same section (she keeps no record).
    Map::ObjectPtr witch = LoadSection<Map::cFlyingWitch>(InFolder("map.ini").c_str());
    objects.push_back(std::move(witch));
  }
  std::vector<int32_t> ids;
  std::vector<NameId> tags;
  int32_t id = 1;
  for (Map::ObjectPtr& object : objects) {
    Map::cObject* raw = object.get();
    raw->SetId(id++);
    map->AddObject(std::move(object));
    raw->RegisterInModel(*events);
    raw->AfterLoad();
    raw->GetFrameSize();
    ids.push_back(raw->GetId());
    tags.push_back(raw->GetTag());
  }
  for (int round = 0; round < 3; ++round) {
    for (int32_t objectId : ids) {
      Map::cObject* object = map->FindById(objectId);
      if (!object || object->IsDeleted()) continue;
      object->RequestOperation(true);
      object->OnSelectedAgain((round * 97) << 16 | (round * 131));
      object->SetCurrentAnimation(round * 9 - 4, round == 1);
      if (round == 2) object->SetEnabled(false);
      object->SetBoundSize({round * 7, round * 3});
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
    for (NameId tag : tags)
      Send(round == 0 ? kEventActionCompleted
                      : (round == 1 ? kEventSourceHarvested : kEventCreatureDrivenAway),
           tag);
    Send(kEventActionCompleted, GetNameId(""));
  }
  map->Teardown();
  Check(map->Count() == 0);
  return 0;
}
