#pragma once
// A level's balance: its times, the fog switch, the worker skin, the store's
// start amounts, maxima and harvest switches, and the bonus timings, read
// from the level's balance.ini. One record lives with the game-wide data and
// is read anew for each level, so every key takes its value (or its
// missing-key value) from the current level's file. Times are milliseconds.
// Main thread only.
#include <cstdint>

#include "game/rules/level_files.h"
#include "game/rules/resource_values.h"

// The logic step, the shortest period a repeating level timer may have.
inline constexpr int32_t kLevelLogicStepMs = 25;

struct LevelBalance {
  static constexpr int32_t kDefaultMinuteTime = 12000;
  static constexpr int32_t kDefaultResourceMax = 30;

  // [Main]
  int32_t tLevelTime = 1000;
  int32_t tGoldTime = 1000;
  int32_t tSilverTime = 1000;
  int32_t iEpisode = 1;
  int32_t tScoreBonusPeriodMax = 0;
  uint8_t bIsFog = 0;  // 0 or 1
  int32_t iWorkersSkin = 0;
  int32_t tScoreBonusPeriodMin = 0;
  int32_t MinuteTime = kDefaultMinuteTime;
  // [Bonuses]
  int32_t BonusMaxTime = 0;
  int32_t BonusStartTime = 0;
  // [Resources], [ResourcesMax], [ResourceHarvest] by kind name.
  ResourceAmounts resources;
  ResourceAmounts resourcesMax{{0, kDefaultResourceMax, kDefaultResourceMax, kDefaultResourceMax}};
  ResourceAmounts resourceHarvest;
  // [Bonuses] "WaitPeriod_" and "ActPeriod_" + the bonus name.
  int32_t waitPeriod[kBonusKindCount] = {};
  int32_t actPeriod[kBonusKindCount] = {};

  // Every field from the file; a missing file reads as every key missing:
  // 0, except a maximum (missing or 0 gives 30) and MinuteTime (missing, 0
  // or negative gives the default minute, since a minute of no time would
  // tick in every step).
  void Load(const char* path);

  // The minute period once the level's minute is shortened by `reduction`
  // ms (a warehouse upgrade), never shorter than one logic step.
  int32_t MinutePeriod(int32_t reduction) const;
};

// The record of the game-wide data: null until made.
LevelBalance* GetLevelBalance();
// Makes the record with its creation values (replacing any earlier one).
LevelBalance* CreateLevelBalance();
void DestroyLevelBalance();
