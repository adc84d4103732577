/*
 * Turns the warehouse's upgrade level into two effects, a shorter game minute and extra store
 * capacity. Repair, upgrade, finished building and level change all end in ApplyCapacity, which
 * works both out afresh from upgradeLevel, so calling it again does not add up.
 */
#include "game/objects/buildings/warehouse.h"

#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"

namespace Map {

namespace {

struct ReduceKey {
  char text[16];
  // The name and one digit take 13 characters plus the terminator, which fits the 16 bytes.
  explicit ReduceKey(int level) { FormatText(text, sizeof(text), "minuteReduce%d", level); }
};

}  // namespace

// The range check guards the array: level 3 still raises capacity to 20 but has no reduction
// entry, so it gives 0.
int32_t cWarehouse::MinuteReduce() const {
  return upgradeLevel >= 0 && upgradeLevel < kReduceLevels ? minuteReduce[upgradeLevel] : 0;
}

void cWarehouse::ApplyCapacity() {
  GameEvent shortened(kEventMinuteTimeChanged);
  shortened.value1 = MinuteReduce();
  SendGameEvent(shortened);
  if (ResourceStore* store = GetResourceStore())
    store->SetExtraCapacity(kCapacityPerLevel * (upgradeLevel + 1));
}

void cWarehouse::OnRepairDone() {
  cBuilding::OnRepairDone();
  ApplyCapacity();
}

void cWarehouse::Upgrade(bool silent) {
  // The base goes first so that ApplyCapacity reads the level it leaves behind.
  cBuilding::Upgrade(silent);
  ApplyCapacity();
}

void cWarehouse::OnBuildDone(bool atLoad) {
  cBuilding::OnBuildDone(atLoad);
  ApplyCapacity();
}

void cWarehouse::OnLevelChanged(bool) {
  ApplyCapacity();
}

void cWarehouse::LoadOwnIni(const char* file, const char* section) {
  for (int level = 0; level < kReduceLevels; ++level)
    minuteReduce[level] = GetIniInt(file, section, ReduceKey(level).text, 0);
}

bool cWarehouse::LoadOwnBinary(BinReader& reader) {
  // Values are stored by position, level 0 first, as SaveOwnBinary writes them.
  for (int32_t& reduce : minuteReduce) reduce = reader.ReadInt();
  return reader.Ok();
}

void cWarehouse::SaveOwnIni(const char* file, const char* section) {
  for (int level = 0; level < kReduceLevels; ++level)
    SetIniInt(file, section, ReduceKey(level).text, minuteReduce[level], false);
}

void cWarehouse::SaveOwnBinary(BinWriter& writer) {
  for (int32_t reduce : minuteReduce) writer.WriteInt(reduce);
}

}  // namespace Map
