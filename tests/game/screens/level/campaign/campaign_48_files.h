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
//   Level 50, "the Unfaced's stronghold", the fifth episode's last (its
//     comics follow): two trolls hold the pass to the Unfaced's hill; fed,
//     they let the workers through to his five stone masks (the fourth or
//     the fifth opened is his own) and his four fire torches, put out with
//     the water of the well beyond the pass, once it is mended.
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
  // The seid and the evil stone keep the names levels 13 and 18 gave them.
  level.texts = "#OBJ_BROTHER_TOTEM=the brother totem\n";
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
      Click("Prop1", 2), ClickUntil("Man1", kEventActionCompleted, "Man1"),
      WaitEvent(kEventActionCompleted, "Prop1"),
      ClickUntil("Brother1", kEventActionCompleted, "Brother1")};
  const auto seid = ClickUntil("Seid1", kEventActionCompleted, "Seid1");
  const auto stone = ClickUntil("Stone1", kEventActionCompleted, "Stone1");
  const auto mine = ClickUntil("GoldMine1", kEventActionCompleted, "GoldMine1");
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
  const auto hut = ClickUntil("WarriorHut1", kEventActionCompleted, "WarriorHut1");
  const auto wolf = ClickUntil("Wolf1", kEventCreatureDrivenAway, "Wolf1");
  const auto spider = ClickUntil("Spider1", kEventCreatureDrivenAway, "Spider1");
  const auto mine = ClickUntil("GoldMine1", kEventActionCompleted, "GoldMine1");
  plan.taskOrder = {hut, wolf, spider, mine, WaitResource(3, kGold), WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {mine, WaitResource(3, kGold),       spider, hut,
                       wolf, WaitEvent(kEventAllTasksDone)};
  return plan;
}
}  // namespace level49

// --- Level 50: the Unfaced's stronghold ---

namespace level50 {
inline constexpr int kLevel = 50;
inline constexpr episode5::Cliff kCliff = {340, 400, 420, 520};
inline constexpr int kTrollX = 370, kTroll1Y = 445, kTroll2Y = 495;
// Low enough that his spell's raised arms stay clear of the level's caption.
inline constexpr int kUnfacedX = 660, kUnfacedY = 165;
inline constexpr int kMaskY = 320;
inline constexpr int kMaskX[5] = {490, 590, 690, 790, 890};
inline constexpr int kWellX = 540, kWellY = 560;
inline constexpr int kTorchX[4] = {680, 800, 900, 760}, kTorchY[4] = {500, 470, 560, 640};
inline constexpr int kTrollFood = 4, kWellFood = 3, kMaskOre = 1;
inline constexpr int kWorkers = 4;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 50: the Unfaced's stronghold. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  episode5::Troll(ini, "Troll1", kTrollX, kTroll1Y, kTrollFood);
  episode5::Troll(ini, "Troll2", kTrollX, kTroll2Y, kTrollFood);
  episode5::Unfaced(ini, kUnfacedX, kUnfacedY);
  // As on the catalogue's level 42.
  for (int i = 0; i < 5; ++i) {
    ini.Object("Mask" + std::to_string(i + 1), "stonemask", "stonemask").At(kMaskX[i], kMaskY);
    ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1).Key("supportY", 50);
    ini.Key("isObstacle", 1).Key("obstacleXS", 25).Key("obstacleYS", 15);
    ini.Key("anim0", "unfaced_mask").Key("anim1", "unfaced_mask_own");
    ini.Key("anim2", "unfaced_mask_empty");
    ini.Key("Person_Get_Resource_Time", 1000).Key("Person_Get_Resource_Time_Ore", kMaskOre);
  }
  ini.Object("Well", "well", "well").At(kWellX, kWellY);
  ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50);
  ini.Key("anim0", "fire_well_broken").Key("anim1", "fire_well");
  ini.Key("Person_Repair_Time", 1500).Key("Person_Repair_Time_Food", kWellFood);
  ini.Key("Person_Get_Resource_Time", 600);
  for (int i = 0; i < 4; ++i) {
    ini.Object("Torch" + std::to_string(i + 1), "firetorch", "torch").At(kTorchX[i], kTorchY[i]);
    ini.Key("boundXS", 24).Key("boundYS", 28).Key("supportsAmount", 1);
    ini.Key("supportX", 0).Key("supportY", 34);
    ini.Key("anim0", "fire_burning").Key("anim1", "fire_ash");
    ini.Key("Person_Repair_Time", 800);
  }
  // Its band's lower half over the top of the map, above the Unfaced.
  episode5::TrollCloud(ini, 512, 0);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({OfTag("FindTheMask", "PickaMask", "", "#OBJ_UNFACED_MASK"),
                           OfTag("RepairWell", "repair", "Well", "#OBJ_WELL"),
                           OfTag("PutOutTheTorches", "DefeatFireUnfaced", "", "#OBJ_TORCHES")});
  level.balance.episode = 5;
  level.balance.levelTimeMs = 180000;
  level.balance.goldTimeMs = 100000;
  level.balance.silverTimeMs = 140000;
  // 4 + 4 for the trolls and 3 for the well, 4 to spare; an ore for each
  // mask.
  level.balance.start = {kWorkers, 15, 5 * kMaskOre, 0};
  level.ground.base = 0xFF6E8050;
  level.ground.speckle = 0xFF5C6C44;
  level.ground.stops = {{300, 430}, {kWellX, kWellY}};
  return level;
}

// Everything lies beyond the pass: the trolls are fed first in either order
// (a worker each). Four masks at once, the fifth when the first worker is
// back, until the Unfaced's own is found; the torches put out with the
// mended well's water, one at a time.
inline campaign::LevelPlan Plan() {
  using campaign::Click;
  using campaign::ClickUntil;
  using campaign::Wait;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const std::vector<campaign::Move> trolls = {Click("Troll1", 2),
                                              ClickUntil("Troll2", kEventTrollFed), Wait(20)};
  std::vector<campaign::Move> masks;
  for (int i = 1; i <= 4; ++i) masks.push_back(Click("Mask" + std::to_string(i), 2));
  masks.push_back(WaitEvent(kEventSearchedEmpty));
  masks.push_back(ClickUntil("Mask5", kEventMaskDelivered));
  const auto well = ClickUntil("Well", kEventActionCompleted, "Well");
  std::vector<campaign::Move> torches;
  for (int i = 1; i <= 4; ++i) torches.push_back(Click("Torch" + std::to_string(i), 2));
  torches.push_back(WaitEvent(kEventUnfacedCasts));
  const auto then = [](std::vector<campaign::Move>& moves,
                       const std::vector<campaign::Move>& more) {
    moves.insert(moves.end(), more.begin(), more.end());
  };
  plan.taskOrder = trolls;
  then(plan.taskOrder, masks);
  then(plan.taskOrder, {well});
  then(plan.taskOrder, torches);
  then(plan.taskOrder, {WaitEvent(kEventAllTasksDone)});
  plan.reverseOrder = trolls;
  then(plan.reverseOrder, {well});
  then(plan.reverseOrder, torches);
  then(plan.reverseOrder, masks);
  then(plan.reverseOrder, {WaitEvent(kEventAllTasksDone)});
  return plan;
}
}  // namespace level50

namespace episode5_48 {
inline std::vector<Level> Levels() {
  return {level48::Make(), level49::Make(), level50::Make()};
}
inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files = episode5::Files({level48::Make(), level49::Make()});
  for (SampleFile& file : episode5::FilesWithCliff(level50::Make(), level50::kCliff))
    files.push_back(std::move(file));
  return files;
}
inline std::vector<SampleBlock> MakeBlocks() {
  return episode5::Blocks(Levels());
}
}  // namespace episode5_48

}  // namespace campaign_levels
