// The bonus family's map.bin records and the sections of
// data/bonus/bonuses.ini, whatever their bytes: a record loads without fault
// into the bonus, the bonus place, the respawn sphere and the ice statue,
// and what each saves reloads and saves again as the very same bytes; the
// objects then link (a place makes its bonus), take orders and workers,
// step, draw and go. Every section of the bonuses file is spawned through
// the bonus spawner, with and without a place, and by places of each
// resource kind and of the section's name, and the level steps, draws and
// closes.
//
// Input: two bytes n (little-endian), then n bytes of the record, then the
// text of data/bonus/bonuses.ini.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/objects/bonuses/bonus.h"
#include "game/objects/bonuses/bonus_ice_statue.h"
#include "game/objects/bonuses/bonus_place.h"
#include "game/objects/bonuses/bonus_respawn.h"
#include "game/objects/bonuses/register_bonuses.h"
#include "game/objects/bonuses/spawn_bonus.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"
#include "map_files_fuzz_common.h"
#include "map_record_fuzz.h"

namespace {

using map_files_fuzz::Check;
using map_files_fuzz::WriteBytes;
using map_record_fuzz::LoadAndRoundTrip;

constexpr char kBonusesIni[] = "data/bonus/bonuses.ini";

void Drive(Map::cSubjectObject& object, int32_t id) {
  object.SetId(id);
  cObjectFactory::RegisterEvents(&object);
  object.AfterLoad();
  object.GetCantStartHint();
  object.RequestOperation(true);
  object.CallWorkers();
  object.AssignWorker(-1);
  object.SetFlag(Map::kFlagSelected, true);
  int32_t shown = 0, extra = 0;
  float fraction = 0;
  object.GetProgress(shown, fraction, extra);
}

void StepAndDraw(cMap& map) {
  for (int step = 0; step < 4; ++step) {
    map.Animate(250);
    map.Update(250);
  }
  map.Draw();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The run stays in its own working folder only while an input runs:
  // libFuzzer reads and writes the corpus folders it was given, which may
  // be relative paths, between inputs.
  static std::string home, work;
  static const bool ready = [] {
    home = std::filesystem::current_path().string();
    map_files_fuzz::Prepare("fuzz_bonus");
    work = std::filesystem::current_path().string();
    Map::RegisterBonusClasses();
    CreateMapFactoryAndFog(0);
    CreateResourceStore()->amounts = {{5, 50, 50, 50}};
    return true;
  }();
  Check(ready && chdir(work.c_str()) == 0);
  struct BackHome {
    ~BackHome() { Check(chdir(home.c_str()) == 0); }
  } backHome;
  if (size < 2) return 0;
  size_t split = data[0] | static_cast<size_t>(data[1]) << 8;
  if (split > size - 2) split = size - 2;
  const std::vector<uint8_t> record(data + 2, data + 2 + split);
  WriteBytes(kBonusesIni, data + 2 + split, size - 2 - split);
  platform::InvalidatePathCache();
  ClearIniCache();

  CreateMap();
  cMap* map = GetMap();
  Map::ObjectPtr objects[] = {
      LoadAndRoundTrip<Map::cBonus>(record),
      LoadAndRoundTrip<Map::cBonusPlace>(record),
      LoadAndRoundTrip<Map::cBonusRespawn>(record),
      LoadAndRoundTrip<Map::cBonusIceStatue>(record),
  };
  int32_t id = 1000;
  for (Map::ObjectPtr& object : objects) {
    Map::cSubjectObject* subject = static_cast<Map::cSubjectObject*>(object.get());
    map->AddObject(std::move(object));
    Drive(*subject, id++);
  }
  StepAndDraw(*map);

  // Every section spawned alone and for a place; places of each kind and
  // of each section name.
  std::vector<char> names(4096);
  const size_t length = GetIniSectionNames(kBonusesIni, names.data(), names.size());
  std::vector<std::string> sections;
  for (size_t at = 0; at + 1 < length && sections.size() < 8; at += sections.back().size() + 1)
    sections.emplace_back(names.data() + at);
  const Map::cObject* anchor = map->FindById(1001);
  for (const std::string& section : sections) {
    Map::SpawnBonus(section.c_str(), {100, 100}, nullptr);
    Map::SpawnBonus(section.c_str(), {200, 100}, anchor);
  }
  std::string places;
  for (const char* kind : {"Worker", "Food", "Ore", "Gold"})
    places += std::string("[P") + kind + "]\ntype=bonusPlace\nresource=" + kind +
              "\nresourceValue=2\nperiod=300\n";
  for (size_t i = 0; i < sections.size(); ++i)
    places += "[S" + std::to_string(i) + "]\ntype=bonusPlace\nscoreBonus=" + sections[i] +
              "\nperiod=100\nisOnce=" + std::to_string(i % 2) + "\n";
  WriteBytes("data/places.ini", reinterpret_cast<const uint8_t*>(places.data()), places.size());
  platform::InvalidatePathCache();
  for (const char* kind : {"PWorker", "PFood", "POre", "PGold"})
    LoadMapObjectFromIni("data/places.ini", kind);
  for (size_t i = 0; i < sections.size(); ++i)
    LoadMapObjectFromIni("data/places.ini", ("S" + std::to_string(i)).c_str());
  map->LinkAll();
  StepAndDraw(*map);
  // Every kept bonus picked at once, then the respawn level bonus.
  for (int32_t i = 0; i < map->Count(); ++i) {
    auto* bonus = dynamic_cast<Map::cBonus*>(map->ObjectAt(i));
    if (!bonus || bonus->IsDeleted()) continue;
    GameEvent picked(kEventSourceHarvested);
    picked.objectId = bonus->GetId();
    picked.kind = bonus->GetResourceKind();
    SendGameEvent(picked);
  }
  StepAndDraw(*map);
  SendGameEvent(GameEvent(kEventActivateRespawnBonus));
  StepAndDraw(*map);
  DestroyMap();
  Check(GetMap() == nullptr);
  return 0;
}
