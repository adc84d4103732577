// Level file paths, bonus names and the balance record read from balance.ini.
#include "game/rules/level_balance.h"

#include <gtest/gtest.h>

#include <string>

#include "game/rules/rules_fixture.h"

namespace {

using rules_fixture::RulesTest;

// Checks the level file paths, the bonus names and the balance record that Load fills from a path
// such as GetLevelBalanceIniPath returns. Load sets the whole record again, so a missing key gives
// 0 or a fallback rather than the creation value or the previous level's value. MinutePeriod then
// turns MinuteTime and a given time into a period within fixed limits.
TEST(LevelFilesTest, GameLevelsAndTestLevelsHaveTheirFolders) {
  EXPECT_STREQ(GetLevelBalanceIniPath(7), "data/maps/7/balance.ini");
  EXPECT_STREQ(GetLevelBalanceIniPath(105), "dataTest/maps/105/balance.ini");
  // The sounds path stays under data even for level 105, unlike the balance path above it.
  EXPECT_STREQ(GetLevelSoundsIniPath(105), "data/maps/105/sounds.ini");
  EXPECT_STREQ(GetLevelMapPath(3, true), "data/maps/3/map.bin");
  // Level 99 is the last one under data and 100, below, the first under dataTest. The second
  // argument picks map.bin or map.ini.
  EXPECT_STREQ(GetLevelMapPath(99, false), "data/maps/99/map.ini");
  EXPECT_STREQ(GetLevelTaskIniPath(100), "dataTest/maps/100/task.ini");
  EXPECT_STREQ(GetLevelTestIniPath(12), "data/maps/12/test.ini");
  // One buffer per function: another function's call leaves a path alone.
  const char* task = GetLevelTaskIniPath(1);
  GetLevelTestIniPath(2);
  EXPECT_STREQ(task, "data/maps/1/task.ini");
}

TEST(LevelFilesTest, BonusNamesByKind) {
  EXPECT_STREQ(GetBonusName(0), "Worker");
  EXPECT_STREQ(GetBonusName(2), "Respawn_bonus_places");
  EXPECT_STREQ(GetBonusName(7), "Gift");
  // Kind 7 is the last with a name. Kinds outside the range give an empty string, not null.
  EXPECT_STREQ(GetBonusName(8), "");
  EXPECT_STREQ(GetBonusName(-1), "");
}

TEST(LevelBalanceTest, CreationValues) {
  const LevelBalance balance;
  EXPECT_EQ(balance.tLevelTime, 1000);
  EXPECT_EQ(balance.tGoldTime, 1000);
  EXPECT_EQ(balance.tSilverTime, 1000);
  EXPECT_EQ(balance.iEpisode, 1);
  EXPECT_EQ(balance.MinuteTime, 12000);
  EXPECT_EQ(balance.bIsFog, 0);
  // The order is worker, food, ore, gold. The worker maximum is 0 only until a Load, which turns 0
  // into 30.
  EXPECT_EQ(balance.resourcesMax, (ResourceAmounts{{0, 30, 30, 30}}));
  EXPECT_EQ(balance.resources, ResourceAmounts{});
}

TEST_F(RulesTest, BalanceReadsEveryKeyOfItsSections) {
  Put("data/maps/4/balance.ini",
      "[Main]\ntLevelTime=300000\ntGoldTime=120000\ntSilverTime=200000\niEpisode=2\n"
      "tScoreBonusPeriodMax=9000\ntScoreBonusPeriodMin=3000\nbIsFog=7\niWorkersSkin=2\n"
      "MinuteTime=6000\n"
      "[Bonuses]\nBonusMaxTime=40000\nBonusStartTime=5000\nWaitPeriod_Speed=11000\n"
      "ActPeriod_Speed=15000\nWaitPeriod_Gift=21000\nActPeriod_Respawn_bonus_places=500\n"
      "[Resources]\nWorker=3\nFood=10\nGold=2\n"
      "[ResourcesMax]\nWorker=8\nFood=0\nOre=50\n"
      "[ResourceHarvest]\nFood=1\nOre=1\n");
  LevelBalance balance;
  balance.Load(GetLevelBalanceIniPath(4));
  EXPECT_EQ(balance.tLevelTime, 300000);
  EXPECT_EQ(balance.tGoldTime, 120000);
  EXPECT_EQ(balance.tSilverTime, 200000);
  EXPECT_EQ(balance.iEpisode, 2);
  EXPECT_EQ(balance.tScoreBonusPeriodMax, 9000);
  EXPECT_EQ(balance.tScoreBonusPeriodMin, 3000);
  // The file says 7: any nonzero value tried here is stored as 1.
  EXPECT_EQ(balance.bIsFog, 1);
  EXPECT_EQ(balance.iWorkersSkin, 2);
  EXPECT_EQ(balance.MinuteTime, 6000);
  EXPECT_EQ(balance.BonusMaxTime, 40000);
  EXPECT_EQ(balance.BonusStartTime, 5000);
  EXPECT_EQ(balance.resources, (ResourceAmounts{{3, 10, 0, 2}}));
  // A maximum of 0 or none is 30.
  EXPECT_EQ(balance.resourcesMax, (ResourceAmounts{{8, 30, 50, 30}}));
  EXPECT_EQ(balance.resourceHarvest, (ResourceAmounts{{0, 1, 1, 0}}));
  // The index is the bonus kind of GetBonusName, whose name ends the key: 1 is Speed, 2 is
  // Respawn_bonus_places, 7 is Gift.
  EXPECT_EQ(balance.waitPeriod[1], 11000);
  EXPECT_EQ(balance.actPeriod[1], 15000);
  EXPECT_EQ(balance.waitPeriod[7], 21000);
  EXPECT_EQ(balance.actPeriod[2], 500);
  EXPECT_EQ(balance.waitPeriod[0], 0);
}

TEST_F(RulesTest, EachLevelTakesMissingKeysAsMissingNotFromTheLevelBefore) {
  Put("data/maps/1/balance.ini",
      "[Main]\ntLevelTime=5000\nbIsFog=1\nMinuteTime=3000\n[Resources]\nFood=4\n"
      "[ResourcesMax]\nWorker=9\n");
  LevelBalance balance;
  // The same record is loaded twice on purpose, so that leftovers of level 1 would show up below.
  balance.Load(GetLevelBalanceIniPath(1));
  ASSERT_EQ(balance.tLevelTime, 5000);
  // Level 2 has no balance.ini at all.
  balance.Load(GetLevelBalanceIniPath(2));
  // A missing time is 0, not the 1000 of a new record.
  EXPECT_EQ(balance.tLevelTime, 0);
  EXPECT_EQ(balance.tGoldTime, 0);
  EXPECT_EQ(balance.iEpisode, 0);
  EXPECT_EQ(balance.bIsFog, 0);
  EXPECT_EQ(balance.resources, ResourceAmounts{});
  EXPECT_EQ(balance.resourcesMax, (ResourceAmounts{{30, 30, 30, 30}}));
  EXPECT_EQ(balance.MinuteTime, 12000);
}

TEST_F(RulesTest, MinuteNeverBelowOneLogicStep) {
  struct Case {
    const char* value;
    int32_t minute;
  };
  // Load replaces 0 and negative values with 12000 but keeps 1 as it is. The lower limit of 25 is
  // applied later, by MinutePeriod.
  for (const Case& c : {Case{"0", 12000}, Case{"-500", 12000}, Case{"1", 1}, Case{"8000", 8000}}) {
    SCOPED_TRACE(c.value);
    Put("data/maps/3/balance.ini", std::string("[Main]\nMinuteTime=") + c.value + "\n");
    LevelBalance balance;
    balance.Load(GetLevelBalanceIniPath(3));
    EXPECT_EQ(balance.MinuteTime, c.minute);
  }
  LevelBalance balance;
  balance.MinuteTime = 8000;
  EXPECT_EQ(balance.MinutePeriod(0), 8000);
  // The period is what is left of the minute: 8000 - 3000 = 5000. With nothing left, or less, it
  // is 25.
  EXPECT_EQ(balance.MinutePeriod(3000), 5000);
  EXPECT_EQ(balance.MinutePeriod(8000), 25);
  EXPECT_EQ(balance.MinutePeriod(INT32_MAX), 25);
  // 8000 minus the smallest int does not fit in 32 bits, so the result has to stop at the largest
  // int instead of wrapping to a negative period.
  EXPECT_EQ(balance.MinutePeriod(INT32_MIN), INT32_MAX);
}

TEST_F(RulesTest, TheGameWideRecordStartsWithCreationValues) {
  EXPECT_EQ(GetLevelBalance(), nullptr);
  LevelBalance* balance = CreateLevelBalance();
  ASSERT_EQ(GetLevelBalance(), balance);
  EXPECT_EQ(balance->MinuteTime, 12000);
  // The record has to be destroyed here, since the test itself begins by expecting none to exist.
  DestroyLevelBalance();
  EXPECT_EQ(GetLevelBalance(), nullptr);
}

}  // namespace
