#pragma once
// Levels 6 and 7 of the campaign (sample/data/maps/6/, 7/): the first map
// objects beside the economy.
//
//   Level 6, "the hunter's hut": a wolf sits by the gold mine and only a
//     warrior drives it away; the broken hut, once repaired, houses one.
//   Level 7, "paths and sacks": a crack in the road to mend, two sacks of
//     food to pick up and a mine to repair.
//
// The shared pieces are campaign_03_files.h's; the test
// SampleCampaign06.FilesAreTheMakersOwn checks the files; QV_UPDATE_SAMPLE=1
// writes them.
#include <string>
#include <vector>

#include "campaign_03_files.h"

namespace campaign_levels {

// --- Level 6: the hunter's hut ---

namespace level6 {
inline constexpr int kLevel = 6;
inline constexpr int kHutX = 420, kHutY = 250;
inline constexpr int kWolfX = 700, kWolfY = 420;
inline constexpr int kGoldMineX = 820, kGoldMineY = 560;
inline constexpr int kFarmX = 560, kFarmY = 620;
inline constexpr int kHutRepairFood = 3, kDriveMs = 1500;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 6: the hunter's hut. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  // Broken, it shows its broken look (slot 6): without one it would not be
  // drawn at all until repaired. The shed of the later levels' huts.
  ini.Object("WarriorHut1", "building", "WarriorHut").At(kHutX, kHutY).Key("hunter", "Warrior");
  ini.Key("state", 4).Key("isBreak", 1);
  ini.Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", 70).Key("supportY", 20);
  HutLook(ini, "WarriorHut");
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Key("Person_Repair_Time", 2000).Key("Person_Repair_Time_Food", kHutRepairFood);
  // The wolf: only the warrior drives it away.
  ini.Object("Wolf1", "bonus", "wolf").At(kWolfX, kWolfY).Key("layer", 3);
  ini.Key("boundXS", 28).Key("boundYS", 20).Key("supportsAmount", 1);
  ini.Key("supportX", -40).Key("supportY", 10);
  ini.Key("isObstacle", 1).Key("obstacleXS", 20).Key("obstacleYS", 10);
  ini.Key("anim0", "creatures_beast").Key("anim1", "creatures_beast_snarl");
  ini.Key("idlePeriodMin", 1500).Key("idlePeriodMax", 3000);
  ini.Key("workerType", "Warrior").Key("Person_Get_Resource_Time", kDriveMs);
  GoldMine(ini, "GoldMine1", kGoldMineX, kGoldMineY);
  Farm(ini, "Farm1", kFarmX, kFarmY);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({OfTag("RepairHut", "repair", "WarriorHut1", "#OBJ_WARRIOR_HUT"),
                           DriveOff("DriveTheWolf", "Wolf1", "#OBJ_WOLF"),
                           OfTag("RepairGoldMine", "repair", "GoldMine1", "#OBJ_GOLD_MINE"),
                           OfTag("BuildFarm", "build", "Farm1", "#OBJ_FARM")});
  level.balance.levelTimeMs = 150000;
  level.balance.goldTimeMs = 90000;
  level.balance.silverTimeMs = 120000;
  // 3 + 4 + 5 food of work, 3 to spare.
  level.balance.start = {2, 15, 0, 0};
  level.ground.base = 0xFF6E9A62;
  level.ground.speckle = 0xFF5C8852;
  level.ground.stops = {{kHutX, kHutY}, {kWolfX, kWolfY}, {kGoldMineX, kGoldMineY}};
  level.ground.ponds = {{900, 180}};
  level.texts = "#OBJ_WARRIOR_HUT=the warrior's hut\n#OBJ_WOLF=the wolf\n";
  return level;
}

// The wolf waits for the warrior, so in reverse order the hut is repaired
// just before it.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto hut = ClickUntil("WarriorHut1", kEventActionCompleted, "WarriorHut1");
  const auto wolf = ClickUntil("Wolf1", kEventCreatureDrivenAway, "Wolf1");
  const auto gold = ClickUntil("GoldMine1", kEventActionCompleted, "GoldMine1");
  const auto farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  plan.taskOrder = {hut, wolf, gold, farm, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {farm, gold, hut, wolf, WaitEvent(kEventAllTasksDone)};
  return plan;
}
}  // namespace level6

// --- Level 7: paths and sacks ---

namespace level7 {
inline constexpr int kLevel = 7;
inline constexpr int kCrackX = 480, kCrackY = 610;
inline constexpr int kSack1X = 620, kSack1Y = 250;
inline constexpr int kSack2X = 860, kSack2Y = 380;
inline constexpr int kMineX = 800, kMineY = 600;
inline constexpr int kSackFood = 3;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 7: paths and sacks. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  ini.Object("Crack1", "brokenPath", "roadcrack").At(kCrackX, kCrackY);
  ini.Key("boundXS", 35).Key("boundYS", 20).Key("obstacleXS", 25).Key("obstacleYS", 15);
  ini.Key("supportX", 0).Key("supportY", 35).Key("isBroken", 1).Key("anim1", "ways_crack");
  ini.Key("Person_Repair_Time", 1000).Key("Person_Repair_Time_Food", 1);
  const auto sack = [&](const char* tag, int x, int y) {
    ini.Object(tag, "bonus", "food").At(x, y).Key("layer", 2);
    ini.Key("boundXS", 18).Key("boundYS", 16).Key("supportY", 24);
    ini.Key("anim0", "creatures_sack").Key("resource", "Food").Key("resourceValue", kSackFood);
    ini.Key("Person_Get_Resource_Time", 800);
  };
  sack("Sack1", kSack1X, kSack1Y);
  sack("Sack2", kSack2X, kSack2Y);
  OreMine(ini, "Mine1", kMineX, kMineY);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({OfTag("RepairCrack", "repair", "Crack1", "#OBJ_CRACK"),
                           OfType("PickSacks", "pick", "food", "#OBJ_SACKS", 2),
                           OfTag("RepairMine", "repair", "Mine1", "#OBJ_MINE")});
  level.balance.levelTimeMs = 120000;
  level.balance.goldTimeMs = 70000;
  level.balance.silverTimeMs = 95000;
  // 1 + 3 food of work, 2 to spare; the sacks bring more.
  level.balance.start = {2, 6, 0, 0};
  level.ground.base = 0xFFB09A66;
  level.ground.speckle = 0xFF9C8656;
  level.ground.path = 0xFFD8C898;
  level.ground.stops = {{kCrackX, kCrackY}, {kSack1X, kSack1Y}, {kMineX, kMineY}};
  level.texts =
      "#OBJ_CRACK=the road\n#OBJ_SACKS=sack of food\n#OBJ_SACKS4=sacks of food\n"
      "#OBJ_SACKS5=sacks of food\n";
  return level;
}

inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto crack = ClickUntil("Crack1", kEventActionCompleted, "Crack1");
  const auto sack1 = ClickUntil("Sack1", kEventSourceHarvested, "Sack1");
  const auto sack2 = ClickUntil("Sack2", kEventSourceHarvested, "Sack2");
  const auto mine = ClickUntil("Mine1", kEventActionCompleted, "Mine1");
  plan.taskOrder = {crack, sack1, sack2, mine, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {mine, sack2, sack1, crack, WaitEvent(kEventAllTasksDone)};
  return plan;
}
}  // namespace level7

namespace episode1_06 {
inline std::vector<Level> Levels() {
  return {level6::Make(), level7::Make()};
}
inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files;
  for (const Level& level : Levels())
    for (SampleFile& file : LevelFiles(level)) files.push_back(std::move(file));
  return files;
}
inline std::vector<SampleBlock> MakeBlocks() {
  std::vector<SampleBlock> blocks;
  for (const Level& level : Levels())
    for (SampleBlock& block : LevelBlocks(level)) blocks.push_back(std::move(block));
  return blocks;
}
}  // namespace episode1_06

}  // namespace campaign_levels
