/*
 * Holds the one balance record of the game and fills it from a level's ini file. Creation and
 * loading are separate steps: a new record has the values of its member initialisers, and Load
 * then overwrites each stored field, so nothing of an earlier level stays. Amounts are read by
 * resource name and bonus timings by a prefix plus the bonus name.
 */
#include "game/rules/level_balance.h"

#include <algorithm>
#include <memory>

#include "engine/core/files/ini_cache.h"
#include "game/rules/data_values.h"
#include "game/rules/text_buffers.h"

namespace {

std::unique_ptr<LevelBalance> gBalance;

void ReadAmounts(const char* path, const char* section, ResourceAmounts& amounts) {
  for (int kind = 0; kind < kResourceKindCount; ++kind)
    amounts[kind] = ReadDataAmount(path, section, ResourceNames::GetName(kind));
}

void ReadBonusPeriods(const char* path, const char* prefix, int32_t (&periods)[kBonusKindCount]) {
  for (int kind = 0; kind < kBonusKindCount; ++kind) {
    LabelBuffer key;
    // The prefix "WaitPeriod_" and kind 1 make the key "WaitPeriod_Speed".
    key.AppendFormat("%s%s", prefix, GetBonusName(kind));
    periods[kind] = ReadDataTime(path, "Bonuses", key.c_str());
  }
}

}  // namespace

void LevelBalance::Load(const char* path) {
  // Times, amounts and maxima are checked: a damaged file logs each value
  // it cannot mean and plays with the nearest one it can.
  tLevelTime = ReadDataTime(path, "Main", "tLevelTime");
  tGoldTime = ReadDataTime(path, "Main", "tGoldTime");
  tSilverTime = ReadDataTime(path, "Main", "tSilverTime");
  iEpisode = GetIniInt(path, "Main", "iEpisode", 0);
  tScoreBonusPeriodMax = ReadDataTime(path, "Main", "tScoreBonusPeriodMax");
  // Any non-zero number in the file becomes 1, which keeps the field to 0 or 1.
  bIsFog = GetIniInt(path, "Main", "bIsFog", 0) != 0 ? 1 : 0;
  iWorkersSkin = GetIniInt(path, "Main", "iWorkersSkin", 0);
  tScoreBonusPeriodMin = ReadDataTime(path, "Main", "tScoreBonusPeriodMin");
  MinuteTime = ReadDataTime(path, "Main", "MinuteTime");
  if (MinuteTime <= 0) MinuteTime = kDefaultMinuteTime;
  BonusMaxTime = ReadDataTime(path, "Bonuses", "BonusMaxTime");
  BonusStartTime = ReadDataTime(path, "Bonuses", "BonusStartTime");
  ReadAmounts(path, "Resources", resources);
  ReadAmounts(path, "ResourcesMax", resourcesMax);
  // Kind 0 is included: its maximum is 0 when the record is made, but 30 after a load without that
  // key.
  for (int kind = 0; kind < kResourceKindCount; ++kind)
    if (resourcesMax[kind] == 0) resourcesMax[kind] = kDefaultResourceMax;
  ReadAmounts(path, "ResourceHarvest", resourceHarvest);
  ReadBonusPeriods(path, "WaitPeriod_", waitPeriod);
  ReadBonusPeriods(path, "ActPeriod_", actPeriod);
}

int32_t LevelBalance::MinutePeriod(int32_t reduction) const {
  // In 64 bits: a reduction from the data may be any int.
  const int64_t period = static_cast<int64_t>(MinuteTime) - reduction;
  // With a minute of 12000, a reduction of 3000 gives 9000 and one of 12000 gives 0, raised to 25.
  // A large negative reduction is cut to INT32_MAX before the cast.
  return static_cast<int32_t>(std::clamp<int64_t>(period, kLevelLogicStepMs, INT32_MAX));
}

LevelBalance* GetLevelBalance() {
  return gBalance.get();
}

LevelBalance* CreateLevelBalance() {
  // Replacing the record destroys the earlier one, so pointers taken from GetLevelBalance before
  // this call must not be used after it.
  gBalance = std::make_unique<LevelBalance>();
  return gBalance.get();
}

void DestroyLevelBalance() {
  gBalance.reset();
}
