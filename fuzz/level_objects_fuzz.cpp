// The level objects from any map file: a map.bin record or a map.ini
// section must load without fault into the class the first byte picks; a
// record must save and reload as the very same bytes, a section saved and
// loaded again must save as the same text; the object must then take
// orders, be worked on (workers arriving), hear the level's events, step
// through its timers (also after the level), draw and be removed from a map.
//
// Input: one byte, then the record or the text of map.ini whose section "A"
// the class loads. The byte's lowest bit picks the text (odd) or the record
// (even); the rest picks the class in kClasses. Later level objects join the
// table.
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
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_interfaces.h"
#include "game/map/path_finder.h"
#include "game/objects/level/brothers/brother_walls.h"
#include "game/objects/level/brothers/dragon.h"
#include "game/objects/level/brothers/event_npcs.h"
#include "game/objects/level/brothers/ice_house.h"
#include "game/objects/level/captives/autumn_chains.h"
#include "game/objects/level/captives/mushrooms.h"
#include "game/objects/level/captives/summer_cage.h"
#include "game/objects/level/captives/winter_ice.h"
#include "game/objects/level/castle.h"
#include "game/objects/level/drums.h"
#include "game/objects/level/fire_roses.h"
#include "game/objects/level/giant/builders.h"
#include "game/objects/level/giant/giant.h"
#include "game/objects/level/giant/mega_bridge.h"
#include "game/objects/level/giant/register_giant_classes.h"
#include "game/objects/level/hearts/locked_hearts.h"
#include "game/objects/level/hearts/moving_hearts.h"
#include "game/objects/level/repairable_gates.h"
#include "game/objects/level/rollo/hydra_merman.h"
#include "game/objects/level/rollo/rollo.h"
#include "game/objects/level/rollo/stone_masks.h"
#include "game/objects/level/rollo/troll.h"
#include "game/objects/level/witches/register_witches.h"
#include "game/objects/level/witches/witch_47.h"
#include "game/objects/level/witches/witch_scenes.h"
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
  map_section_fuzz::MakeFolder("fuzz_level_objects");
  map_record_fuzz::StartMapWorld();
  Game::SetPersonOperationWorkers(&gWorkers);
  Map::SetOperationsQueueFront(&gQueue);
  return true;
}();

using Maker = Map::ObjectPtr (*)(bool, const std::vector<uint8_t>&);
const Maker kClasses[] = {
    &Make<Map::cGatewall>, &Make<Map::cDoors>, &Make<Map::cFountain>, &Make<Map::cCastle>,
    &Make<Map::cFireRoses>, &Make<Map::cFireTorch>, &Make<Map::cDrums>, &Make<Map::cDrumFire>,
    // The heart holders.
    &Make<Map::cBatHeart>, &Make<Map::cJumpingHeart>, &Make<Map::cCageHeart>,
    &Make<Map::cCaveWithKey>, &Make<Map::cChestHeart>, &Make<Map::cIceHeart>,
    // The captives and the mushroom quest.
    &Make<Map::cSummerCage>, &Make<Map::cWinterIce>, &Make<Map::cAutumnRock>,
    &Make<Map::cAutumnChains>, &Make<Map::cMushroom>, &Make<Map::cRedhood>,
    // The giant, his bridge and the builders.
    &Make<Map::cGiant_10lvl>, &Make<Map::cTentacles>, &Make<Map::cMegaBridge>,
    &Make<Map::cMainBuilder>, &Make<Map::cBuilder>, &Make<Map::cHouse>,
    // The witches: the scenes take the plain record, the witch of
    // level 47 hers with the fighting place.
    &Make<Map::cWitch_1lvl>, &Make<Map::cWitch_8lvl>, &Make<Map::cWitch_33lvl>,
    &Make<Map::cWitch_37lvl>, &Make<Map::cWitch_47lvl>,
    // The merman's level, the trolls and the Unfaced's quest.
    &Make<Map::cHydra>, &Make<Map::cMerman>, &Make<Map::cRollo_25>, &Make<Map::cTroll>,
    &Make<Map::cTrollCloud>, &Make<Map::cStoneMask>, &Make<Map::cUnfaced>,
    // The elemental brothers, their walls, the dome, the ice house
    // and the dragon.
    &Make<Map::cStoneBrother>, &Make<Map::cAirBrother>, &Make<Map::cWaterBrother>,
    &Make<Map::cFireBrother>, &Make<Map::cStoneWall>, &Make<Map::cSnowWall>, &Make<Map::cDome>,
    &Make<Map::cIceHouse>, &Make<Map::cDragon>};

// The events name the object ("A") and come from an evil stone, so that the
// holders that listen for those hear them; their x goes round the object's
// neighbourhood, far left and far right (the captives' sides are chosen by
// x); a pick names a worker of the stand-ins; the builders' work names "A".
// The creatures that leave in turn are the ones the witches wait for.
void Send(int id, int round) {
  GameEvent event(id);
  event.tag = GetNameId("A");
  if (id == kEventCreatureDrivenAway) {
    const char* const kLeaving[] = {"A", "Necro_SE1", "Wolf_SE1", "Necro_SE2"};
    event.tag = GetNameId(kLeaving[round % 4]);
  }
  event.type = GetNameId("evilstone");
  event.subType = GetNameId("evilstone");
  event.x = round % 3 == 0 ? 300 : (round % 3 == 1 ? -100000 : 100000);
  event.y = 200;
  event.otherId = 1000 + round;
  if (id == kEventBuildersWork) {
    event.extra = static_cast<int32_t>(GetNameId("A"));
    event.value1 = 700;
  }
  SendGameEvent(event);
}

// The settings the giant family reads from fixed files (the builders'
// look table, the handrail's tree) take the values of the input's own
// section: whatever a file could hold reaches their readers.
void ShareSettings() {
  const std::string file = InFolder("map.ini");
  for (int s = 0; s < Map::cBuilder::kStates; ++s)
    for (int d = 0; d < Map::cBuilder::kDirections; ++d) {
      const std::string key =
          std::string(Map::cBuilder::StateName(s)) + "_anim" + std::to_string(d);
      if (const char* value = GetIniString(file.c_str(), "A", key.c_str(), nullptr))
        SetIniString(Map::cBuilder::kSettingsFile, Map::cBuilder::kSettingsSection, key.c_str(),
                     value, false);
    }
  for (const char* key : {"newAnim", "animationDirectory"})
    if (const char* value = GetIniString(file.c_str(), "Handrail", key, nullptr))
      SetIniString(Map::cMegaBridgeHandrail::kSettingsFile,
                   Map::cMegaBridgeHandrail::kSettingsSection, key, value, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(kReady);
  // The bridge makes its handrail through the factory, the builders find
  // paths. Made at the first input: the factory reads files, whose path
  // cache may not be constructed while static objects still are.
  static const bool kFactoryReady = [] {
    CreateMapFactoryAndFog(0);
    Map::RegisterGiantClasses();
    Map::RegisterWitchClasses();
    CreatePathFinder()->LoadPathGrid({1024, 768}, nullptr);
    return true;
  }();
  Check(kFactoryReady);
  if (size < 1) return 0;
  const bool text = (data[0] & 1) != 0;
  const Maker make = kClasses[(data[0] >> 1) % std::size(kClasses)];
  const std::vector<uint8_t> bytes(data + 1, data + size);
  if (text) {
    map_files_fuzz::WriteBytes(InFolder("map.ini"), bytes.data(), bytes.size());
    platform::InvalidatePathCache();
    ClearIniCache();
    ShareSettings();
  }
  // Ids the factory gives (the bridge's handrail) stay clear of the object's.
  GetObjectFactory()->SetNextId(100);
  ResourceStore* store = CreateResourceStore();
  store->amounts = {{5, 50, 50, 50}};
  cMap* map = GetMap();
  Map::ObjectPtr made = make(text, bytes);
  Map::cObject* object = made.get();
  object->SetId(1);
  map->AddObject(std::move(made));
  // Rollo walks to the merman and on to the exit: both stand on the map.
  for (const char* tag : {"Merman", "Exit"}) {
    Map::ObjectPtr mark = Map::MakeMapObject<Map::cObject>(nullptr);
    mark->SetTag(tag);
    mark->SetId(tag[0] == 'M' ? 2 : 3);
    mark->SetPosition(tag[0] == 'M' ? 600.0f : 900.0f, 500.0f);
    map->AddObject(std::move(mark));
  }
  map->InvalidateTagIndex();
  object->RegisterInModel(*GetGameEventManager());
  object->AfterLoad();
  object->SetFlag(Map::kFlagSelected, true);
  // A thawer's job that is no ice object is skipped.
  if (auto* thawer = object->As<IIceThawer>()) thawer->TakeJob(1);
  auto* subject = dynamic_cast<Map::cSubjectObject*>(object);
  const int kRoundEvents[] = {
      kEventRosesCargoHome,      kEventActionCompleted,  kEventWorkOrdered,
      kEventKeyCargoHome,        kEventEvilSmokeCast,    kEventActionCompleted,
      kEventWorkOrdered,         kEventDrumsSounded,     kEventEvilRootDestroyed,
      kEventAutumnRockMoved,     kEventMushroomPicked,   kEventGiantHitBridge,
      kEventMainBuilderFinished, kEventBuildersWork,     kEventEvilRootDestroyed,
      kEventAutumnRockMoved,     kEventWolvesAppear,     kEventCreatureDrivenAway,
      kEventCreatureDrivenAway,  kEventWolvesAppear,     kEventCreatureDrivenAway,
      kEventCreatureDrivenAway,  kEventWolvesAppear,     kEventMermanActs,
      kEventTagAnnounced,        kEventTrollFed,         kEventMaskDelivered,
      kEventHydraDefeated,       kEventTrollFed,         kEventHydraDefeated,
      kEventHydraDefeated,       kEventFireTorchChanged, kEventFireTorchChanged,
      kEventFireTorchChanged,    kEventFireTorchChanged, kEventIceStoneThawed,
      kEventDomeChanged,         kEventWaterBrotherCast, kEventStoneBrotherCast,
      kEventAirBrotherCast,      kEventAllTasksDone};
  int round = 0;
  for (const int event : kRoundEvents) {
    if (subject && !subject->IsDeleted()) {
      subject->GetCantStartHint();
      subject->GetWaitingHint();
      const char *gain = nullptr, *spend = nullptr, *third = nullptr;
      subject->GetHintKeys(gain, spend, third);
      ResourceAmounts paid, cost, hint;
      subject->HasResourcesForOperation(paid, cost, hint);
      if (subject->RequestOperation(true)) subject->CallWorkers();
    }
    for (int32_t step = 0; step < 12; ++step) {
      // The queue serves its objects; their workers arrive.
      const std::vector<int32_t> queued = gQueue.ids;
      gQueue.ids.clear();
      for (const int32_t id : queued) {
        auto* served = dynamic_cast<Map::cSubjectObject*>(map->FindById(id));
        if (served && !served->IsDeleted()) served->CallWorkers();
      }
      if (subject && map->FindById(1) && !subject->IsDeleted()) {
        std::vector<int32_t> coming(subject->operation.workers.begin(),
                                    subject->operation.workers.end());
        // The witch's exorcist walks under a second record.
        if (auto* witch = dynamic_cast<Map::cWitch_47lvl*>(subject))
          coming.insert(coming.end(), witch->exorcistOperation.workers.begin(),
                        witch->exorcistOperation.workers.end());
        for (int32_t worker : coming) {
          GameEvent arrived(kEventPersonTripFinished);
          arrived.objectId = worker;
          arrived.otherId = 1;
          SendGameEvent(arrived);
        }
      }
      map->Animate(250);
      map->Update(250);
      if (!map->FindById(1)) subject = nullptr;
    }
    Send(event, round++);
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
