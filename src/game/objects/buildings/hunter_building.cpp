/*
 * Keeps the name of one person and asks the level's spawner for that person after the base class
 * has dealt with a repair or with a build at load. Only the name is read and written here;
 * hunterId is filled by spawning.
 */
#include "game/objects/buildings/hunter_building.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/level_services.h"
#include "game/map/map_object.h"
#include "game/rules/bin_stream.h"

namespace Map {

// Without a spawner, or when it returns null, hunterId keeps its earlier value, which is -1 before
// the first success.
void cHunterBuilding::SpawnHunter() {
  IPersonSpawner* workers = GetLevelServices().spawner;
  if (!workers) return;
  if (cObject* person = workers->SpawnPerson(GetIntPosition(), hunter.c_str(), GetId(), false))
    hunterId = person->GetId();
}

void cHunterBuilding::OnRepairDone() {
  cBuilding::OnRepairDone();
  SpawnHunter();
}

void cHunterBuilding::OnBuildDone(bool atLoad) {
  cBuilding::OnBuildDone(atLoad);
  if (atLoad) SpawnHunter();
}

void cHunterBuilding::LoadOwnIni(const char* file, const char* section) {
  hunter.Set(GetIniString(file, section, "hunter", ""));
}

// Ok() is asked after the read, so a failed read makes the load fail.
bool cHunterBuilding::LoadOwnBinary(BinReader& reader) {
  hunter.Set(reader.ReadString());
  return reader.Ok();
}

void cHunterBuilding::SaveOwnIni(const char* file, const char* section) {
  SetIniString(file, section, "hunter", hunter.c_str(), false);
}

void cHunterBuilding::SaveOwnBinary(BinWriter& writer) {
  writer.WriteString(hunter.c_str());
}

}  // namespace Map
