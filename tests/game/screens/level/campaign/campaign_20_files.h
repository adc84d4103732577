#pragma once
// Campaign level 20, "before the snow" (sample/data/maps/20/), the last of
// the second episode (its comics follow): a little of everything the
// episode taught. A fire burns on the north road and the well that could
// put it out is broken; the river's only crossing is a broken plank; over
// the river a heap of gold lies on the bank, and a hedge shuts off the
// south-east, where a wolf stands in its gap before a second heap. Tasks:
// put out the fire (the well first), repair the plank, drive the wolf off,
// collect six gold.
//
// Made with the campaign's kit (campaign_level_kit.h); the test
// Campaign20.FilesAreTheMakersOwn checks them and QV_UPDATE_SAMPLE=1
// writes them.
#include <string>
#include <vector>

#include "campaign_level_kit.h"
#include "campaign_plan.h"
#include "game/rules/game_event_ids.h"

namespace campaign_20 {

using namespace campaign_kit;

inline constexpr int kLevel = 20;
inline const std::string kBlock = BlockName(kLevel, "before the snow");

// Where things stand.
inline constexpr int kBarnX = 170, kBarnY = 460;
inline constexpr int kWellX = 300, kWellY = 230;
inline constexpr int kFireX = 440, kFireY = 330;
inline constexpr int kRiverLeft = 560, kRiverRight = 620;
inline constexpr int kPlankX = 590, kPlankY = 420;
inline constexpr int kHedgeTop = 520, kHedgeBottom = 550, kGapX = 820, kGapHalf = 30;
inline constexpr int kWolfX = kGapX, kWolfY = 535;
inline constexpr int kGold1X = 760, kGold1Y = 300, kGold2X = 840, kGold2Y = 640;
inline constexpr int kGoldValue = 3;
inline constexpr int kStartFood = 10, kStartOre = 4;
inline constexpr uint32_t kAutumn = 0xFFA09A52;

// Late autumn: the roads, the river with the plank's landing places, the
// hedge in the south-east.
inline Picture GroundPicture() {
  Picture p = Meadow(kAutumn, 0xFFB07A3A, kLevel);
  const uint32_t road = 0xFFC8AE7A;
  Road(p, kBarnX, kBarnY + 90, kRiverLeft - 40, kPlankY, road);
  Road(p, kWellX, kBarnY + 90, kWellX, kWellY + 50, road);
  Road(p, kWellX, kFireY + 34, kRiverLeft - 40, kFireY + 34, road);
  Road(p, kRiverRight + 40, kPlankY, kGold1X, kGold1Y + 26, road);
  Road(p, kRiverRight + 40, kPlankY, kGapX, kGold2Y, road);
  p.Fill(kRiverLeft, 0, kRiverRight - kRiverLeft, 768, 0xFF3A6EA0);
  for (int x = kRiverRight + 10; x < 1020; x += 24)
    if (std::abs(x - kGapX) > kGapHalf + 6)
      Disc(p, x, (kHedgeTop + kHedgeBottom) / 2, 16, 0xFF6A4A26);
  return p;
}

inline std::string MapIni() {
  IniText ini("Campaign level 20: before the snow. One section per object, named by its tag.");
  Ground(ini, "campaign20_ground");
  Barn(ini, kBarnX, kBarnY);
  ini.Object("Well", "well", "well").At(kWellX, kWellY);
  ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50);
  ini.Key("anim0", "fire_well_broken").Key("anim1", "fire_well");
  ini.Key("Person_Repair_Time", 2000).Key("Person_Repair_Time_Ore", 3);
  ini.Key("Person_Get_Resource_Time", 1000);
  ini.Object("Fire1", "fireforwell", "fire").At(kFireX, kFireY);
  ini.Key("boundXS", 24).Key("boundYS", 28).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 34);
  ini.Key("isObstacle", 1).Key("obstacleXS", 18).Key("obstacleYS", 12);
  ini.Key("anim0", "fire_burning").Key("anim1", "fire_ash");
  ini.Key("Person_Repair_Time", 2500).Key("Person_Repair_Time_Food", 2);
  // The plank: the river's cells under it are free in the path grid, and
  // its obstacle closes them while it is broken.
  ini.Object("Plank1", "brokenPath", "plank").At(kPlankX, kPlankY).Key("layer", 1);
  ini.Key("boundXS", 60).Key("boundYS", 20).Key("obstacleXS", 50).Key("obstacleYS", 20);
  ini.Key("supportX", -80).Key("supportY", 0).Key("isBroken", 1).Key("isDrawAfterRepair", 1);
  ini.Key("heightMax", 20).Key("isConvex", 1);
  ini.Key("anim0", "ways_plank").Key("anim1", "ways_plank_broken");
  ini.Key("Person_Repair_Time", 2000).Key("Person_Repair_Time_Food", 2);
  ini.Object("Wolf1", "bonus", "wolf").At(kWolfX, kWolfY).Key("layer", 3);
  ini.Key("boundXS", 28).Key("boundYS", 20).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", -40);
  ini.Key("isObstacle", 1).Key("obstacleXS", 35).Key("obstacleYS", 20);
  ini.Key("anim0", "creatures_beast").Key("anim1", "creatures_beast_snarl");
  ini.Key("idlePeriodMin", 1500).Key("idlePeriodMax", 3000);
  ini.Key("resource", "Food").Key("resourceValue", 2).Key("Person_Get_Resource_Time", 1200);
  const auto gold = [&](const char* tag, int x, int y) {
    ini.Object(tag, "bonus", "Gold").At(x, y).Key("layer", 2);
    ini.Key("anim0", "catalogue_gold").Key("resource", "Gold").Key("resourceValue", kGoldValue);
    ini.Key("boundXS", 18).Key("boundYS", 12).Key("supportY", 26);
    ini.Key("Person_Get_Resource_Time", 1000);
  };
  gold("Gold1", kGold1X, kGold1Y);
  gold("Gold2", kGold2X, kGold2Y);
  return ini.Text();
}

// The river closed but under the plank, the hedge but at its gap.
inline std::string MapBin() {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < 77; ++y) {
    for (int x = 0; x < 103; ++x) {
      const int px = x * 10, py = y * 10;
      const bool river =
          px >= kRiverLeft && px < kRiverRight && !(py >= kPlankY - 10 && py < kPlankY + 20);
      const bool hedge = px >= kRiverRight && py >= kHedgeTop && py < kHedgeBottom &&
                         std::abs(px + 5 - kGapX) > kGapHalf;
      if (river || hedge) cells.push_back({x, y, 0, 1});
    }
  }
  return sample_files::MapBinOfIniLevel(0.0f, cells);
}

inline Level Files() {
  Level level;
  level.number = kLevel;
  level.mapIni = MapIni();
  level.tasks = {
      {"PutOutFire", "PutOutFire", "Fire1", 1, "", "#OBJ_FIRE"},
      {"RepairPlank", "repair", "Plank1", 1, "", "#OBJ_PLANK"},
      {"DriveWolf", "pick", "Wolf1", 1, "", "#OBJ_WOLF", "", 0, {{"isRemove", "1"}}},
      {"CollectGold", "collectResource", "", 1, "", "", "Gold", 2 * kGoldValue},
  };
  level.balance.levelTimeMs = 240000;
  level.balance.goldTimeMs = 100000;
  level.balance.silverTimeMs = 150000;
  level.balance.episode = 2;
  level.balance.start = {3, kStartFood, kStartOre, 0};
  level.ground = GroundPicture();
  level.mapBin = MapBin();
  return level;
}

// A player's win. The fire needs the well; the gold lies over the river,
// the second heap past the wolf.
inline campaign::LevelPlan Plan() {
  using campaign::Click;
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  using campaign::WaitResource;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const std::vector<campaign::Move> fire = {ClickUntil("Well", kEventActionCompleted, "Well"),
                                            ClickUntil("Fire1", kEventActionCompleted, "Fire1")};
  const campaign::Move plank = ClickUntil("Plank1", kEventActionCompleted, "Plank1");
  const campaign::Move wolf = ClickUntil("Wolf1", kEventSourceHarvested, "Wolf1");
  const std::vector<campaign::Move> gold = {Click("Gold1"), Click("Gold2"),
                                            WaitResource(kResourceGold, 2 * kGoldValue)};
  plan.taskOrder = fire;
  plan.taskOrder.insert(plan.taskOrder.end(), {plank, wolf});
  plan.taskOrder.insert(plan.taskOrder.end(), gold.begin(), gold.end());
  plan.taskOrder.push_back(WaitEvent(kEventAllTasksDone));
  plan.reverseOrder = {plank, wolf};
  plan.reverseOrder.insert(plan.reverseOrder.end(), gold.begin(), gold.end());
  plan.reverseOrder.insert(plan.reverseOrder.end(), fire.begin(), fire.end());
  plan.reverseOrder.push_back(WaitEvent(kEventAllTasksDone));
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  return LevelFiles(Files());
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {AnimationsBlock(kBlock, Animation("campaign20_ground", LevelDir(kLevel) + "ground.png")),
          TextsBlock(kBlock, "#OBJ_FIRE=the fire\n#OBJ_PLANK=the plank over the river\n")};
}

}  // namespace campaign_20
