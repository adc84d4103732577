#pragma once
// Levels 48 to 50 of the campaign (sample/data/maps/48/ to 50/), the end of
// the fifth episode, made with the kit of campaign_44_files.h:
//
//   Level 48, "the old stones": the brother totem waits for its two parts,
//     the fallen arch (built) and the stone man (smashed), before it is
//     raised; the seid to awaken; the evil stone lifted off its spring; the
//     gold of the mended gold mine collected.
//   Level 49, "the wood of beasts": the wolf of level 6, which only the
//     warrior of the mended hut drives away, and the big spider of level
//     27, which two workers drive off together; the gold of the mended gold
//     mine collected.
//
// The test SampleCampaign48.FilesAreTheMakersOwn checks the files;
// QV_UPDATE_SAMPLE=1 writes them.
#include <string>
#include <vector>

#include "campaign_44_files.h"

namespace campaign_levels {

// --- Level 48: the old stones ---

namespace level48 {
inline constexpr int kLevel = 48;
inline constexpr int kArchX = 400, kArchY = 250;
inline constexpr int kManX = 640, kManY = 230;
inline constexpr int kBrotherX = 520, kBrotherY = 400;
inline constexpr int kSeidX = 850, kSeidY = 300;
inline constexpr int kStoneX = 800, kStoneY = 560;
inline constexpr int kGoldMineX = 250, kGoldMineY = 280;
inline constexpr int kWorkMs = 1500, kGold = 4;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 48: the old stones. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  // As on the catalogue's level 26.
  const auto obstacle = [&](int halfX, int halfY, int supportY, int food) {
    ini.Key("boundXS", halfX).Key("boundYS", halfY).Key("isObstacle", 1);
    ini.Key("obstacleXS", halfX - 10).Key("obstacleYS", halfY / 2);
    ini.Key("supportsAmount", 1).Key("supportX", 0).Key("supportY", supportY);
    ini.Key("Person_Repair_Time", kWorkMs).Key("Person_Repair_Time_Food", food);
  };
  ini.Object("Prop1", "prop", "arch").At(kArchX, kArchY);
  obstacle(45, 35, 60, 2);
  ini.Key("anim0", "stones_arch_fallen").Key("anim1", "stones_arch").Key("anim2", "stones_glow");
  ini.Key("animDelta2x", 0).Key("animDelta2y", -32);
  ini.Object("Man1", "stoneman", "stoneman").At(kManX, kManY);
  obstacle(30, 50, 70, 2);
  ini.Key("anim0", "stones_man").Key("anim1", "stones_man_broken");
  ini.Object("Brother1", "brothertotem", "brothertotem").At(kBrotherX, kBrotherY);
  obstacle(35, 60, 75, 3);
  ini.Key("anim0", "stones_brother_scaffold").Key("anim1", "stones_brother");
  ini.Key("anim2", "stones_brother_activation").Key("anim3", "stones_brother_active");
  ini.Key("blockname1", "Man1").Key("blockname2", "Prop1");
  ini.Object("Seid1", "seid", "seid").At(kSeidX, kSeidY);
  ini.Key("boundXS", 35).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", -60).Key("supportY", 35);
  ini.Key("animationDirectory", "data/anim").Key("newAnim0", "data/anim/seid_idle.anm2");
  ini.Key("newAnim1", "data/anim/seid_activate.anm2").Key("newAnim2", "data/anim/seid_active.anm2");
  ini.Key("Person_Repair_Time", kWorkMs).Key("Person_Repair_Time_Food", 2);
  ini.Object("Stone1", "evilstone", "evilstone").At(kStoneX, kStoneY);
  obstacle(40, 35, 60, 2);
  ini.Key("anim0", "stones_spring").Key("anim1", "stones_evilstone");
  ini.Key("isBroken", 1).Key("effname", "Spring");
  GoldMine(ini, "GoldMine1", kGoldMineX, kGoldMineY);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({OfTag("RaiseBrother", "repair", "Brother1", "#OBJ_BROTHER_TOTEM"),
                           OfTag("AwakenSeid", "repair", "Seid1", "#OBJ_SEID"),
                           OfTag("FreeSpring", "remove", "Stone1", "#OBJ_EVIL_STONE"),
                           Collect("CollectGold", "Gold", kGold)});
  level.balance.episode = 5;
  level.balance.levelTimeMs = 160000;
  level.balance.goldTimeMs = 80000;
  level.balance.silverTimeMs = 120000;
  // 2 + 2 + 3 + 2 + 2 + 4 food of work, 3 to spare.
  level.balance.start = {3, 18, 0, 0};
  level.ground.base = 0xFF8E9A7A;
  level.ground.speckle = 0xFF7A8468;
  level.ground.stops = {{kArchX, kArchY + 40},
                        {kBrotherX, kBrotherY + 40},
                        {kStoneX, kStoneY},
                        {kGoldMineX, kGoldMineY}};
  level.texts =
      "#OBJ_BROTHER_TOTEM=the brother totem\n#OBJ_SEID=the seid's stones\n"
      "#OBJ_EVIL_STONE=the evil stone\n";
  return level;
}

// The brother totem is raised once the arch stands and the stone man is
// smashed (both at once); the gold comes once the gold mine works.
inline campaign::LevelPlan Plan() {
  using campaign::Click;
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  using campaign::WaitResource;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const std::vector<campaign::Move> brother = {
      Click(kArchX, kArchY, 2), ClickUntil(kManX, kManY, kEventActionCompleted, "Man1"),
      WaitEvent(kEventActionCompleted, "Prop1"),
      ClickUntil(kBrotherX, kBrotherY, kEventActionCompleted, "Brother1")};
  const auto seid = ClickUntil(kSeidX, kSeidY, kEventActionCompleted, "Seid1");
  const auto stone = ClickUntil(kStoneX, kStoneY, kEventActionCompleted, "Stone1");
  const auto mine = ClickUntil(kGoldMineX, kGoldMineY, kEventActionCompleted, "GoldMine1");
  plan.taskOrder = brother;
  plan.taskOrder.insert(plan.taskOrder.end(),
                        {seid, stone, mine, WaitResource(3, kGold), WaitEvent(kEventAllTasksDone)});
  plan.reverseOrder = {mine, WaitResource(3, kGold), stone, seid};
  plan.reverseOrder.insert(plan.reverseOrder.end(), brother.begin(), brother.end());
  plan.reverseOrder.push_back(WaitEvent(kEventAllTasksDone));
  return plan;
}
}  // namespace level48

// --- Level 49: the wood of beasts ---

namespace level49 {
inline constexpr int kLevel = 49;
inline constexpr int kHutX = 420, kHutY = 260;
inline constexpr int kWolfX = 700, kWolfY = 420;
inline constexpr int kSpiderX = 560, kSpiderY = 170;
inline constexpr int kGoldMineX = 840, kGoldMineY = 580;
inline constexpr int kHutFood = 3, kSpiderFood = 2, kGold = 4;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 49: the wood of beasts. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  episode5::Hut(ini, "WarriorHut1", "WarriorHut", "Warrior", kHutX, kHutY, kHutFood);
  // The wolf of level 6: only the warrior drives it away.
  ini.Object("Wolf1", "bonus", "wolf").At(kWolfX, kWolfY).Key("layer", 3);
  ini.Key("boundXS", 28).Key("boundYS", 20).Key("supportsAmount", 1);
  ini.Key("supportX", -40).Key("supportY", 10);
  ini.Key("isObstacle", 1).Key("obstacleXS", 20).Key("obstacleYS", 10);
  ini.Key("anim0", "creatures_beast").Key("anim1", "creatures_beast_snarl");
  ini.Key("idlePeriodMin", 1500).Key("idlePeriodMax", 3000);
  ini.Key("workerType", "Warrior").Key("Person_Get_Resource_Time", 1500);
  // The big spider of level 27: two workers drive it off together, one on
  // either side.
  ini.Object("Spider1", "bigspider", "bigspider").At(kSpiderX, kSpiderY).Key("layer", 1);
  ini.Key("boundXS", 45).Key("boundYS", 40).Key("isObstacle", 1);
  ini.Key("obstacleXS", 40).Key("obstacleYS", 20).Key("supportsAmount", 2);
  ini.Key("supportX", -80).Key("supportY", 30).Key("support1X", 80).Key("support1Y", 30);
  ini.Key("anim0", "together_spider").Key("anim1", "together_spider_move");
  ini.Key("anim2", "together_spider_leave").Key("animDelta0y", -30).Key("animDelta1y", -30);
  ini.Key("animDelta2y", -30);
  ini.Key("Person_Repair_Time", 1500).Key("Person_Repair_Time_Food", kSpiderFood);
  GoldMine(ini, "GoldMine1", kGoldMineX, kGoldMineY);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({OfTag("RepairHut", "repair", "WarriorHut1", "#OBJ_WARRIOR_HUT"),
                           OfTag("DriveTheWolf", "pick", "Wolf1", "#OBJ_WOLF"),
                           OfTag("DriveTheSpider", "pick", "Spider1", "#OBJ_BIG_SPIDER"),
                           Collect("CollectGold", "Gold", kGold)});
  for (const char* task : {"DriveTheWolf", "DriveTheSpider"})
    level.taskIni = episode5::WithKey(level.taskIni, task, "isRemove=1");
  level.balance.episode = 5;
  level.balance.levelTimeMs = 160000;
  level.balance.goldTimeMs = 80000;
  level.balance.silverTimeMs = 120000;
  // 3 + 2 + 4 food of work, 4 to spare.
  level.balance.start = {3, 13, 0, 0};
  level.ground.base = 0xFF4E7A46;
  level.ground.speckle = 0xFF3A6236;
  level.ground.stops = {{kHutX, kHutY}, {kWolfX, kWolfY}, {kGoldMineX, kGoldMineY}};
  level.texts = "#OBJ_BIG_SPIDER=the big spider\n";
  return level;
}

// The wolf waits for the warrior of the mended hut, the gold for the mended
// gold mine: in reverse order each comes just before.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  using campaign::WaitResource;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto hut = ClickUntil(kHutX, kHutY, kEventActionCompleted, "WarriorHut1");
  const auto wolf = ClickUntil(kWolfX, kWolfY, kEventCreatureDrivenAway, "Wolf1");
  const auto spider = ClickUntil(kSpiderX, kSpiderY, kEventCreatureDrivenAway, "Spider1");
  const auto mine = ClickUntil(kGoldMineX, kGoldMineY, kEventActionCompleted, "GoldMine1");
  plan.taskOrder = {hut, wolf, spider, mine, WaitResource(3, kGold), WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {mine, WaitResource(3, kGold),       spider, hut,
                       wolf, WaitEvent(kEventAllTasksDone)};
  return plan;
}
}  // namespace level49

namespace episode5_48 {
inline std::vector<Level> Levels() {
  return {level48::Make(), level49::Make()};
}
inline std::vector<SampleFile> MakeFiles() {
  return episode5::Files(Levels());
}
inline std::vector<SampleBlock> MakeBlocks() {
  return episode5::Blocks(Levels());
}
}  // namespace episode5_48

}  // namespace campaign_levels
