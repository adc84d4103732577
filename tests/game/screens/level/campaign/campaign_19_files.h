#pragma once
// Campaign level 19, "signs on the road" (sample/data/maps/19/): the icons
// and marks, with the warehouse of the economy. The broken mine and the
// building sites wear their floating icons; once the mine is repaired a
// task flare runs from it to the warehouse site until the warehouse is
// ordered; a signpost by the crossroads blinks the barn while selected and
// points at the farm when clicked; an evil smoke sits on the east road's
// end and clears once every task is done, when the workers walk there.
// Flying messages rise over the buildings. Tasks: repair the mine, build
// the warehouse, build the farm.
//
// The warehouse is level 5's (its picture, its name on the task panel).
// Made with the campaign's kit (campaign_level_kit.h); the test
// Campaign19.FilesAreTheMakersOwn checks them and QV_UPDATE_SAMPLE=1
// writes them.
#include <string>
#include <vector>

#include "campaign_level_kit.h"
#include "campaign_plan.h"
#include "game/rules/game_event_ids.h"

namespace campaign_19 {

using namespace campaign_kit;

inline constexpr int kLevel = 19;
inline const std::string kBlock = BlockName(kLevel, "signs on the road");

// Where things stand.
inline constexpr int kBarnX = 180, kBarnY = 420;
inline constexpr int kMineX = 420, kMineY = 230;
inline constexpr int kWarehouseX = 760, kWarehouseY = 250;
inline constexpr int kFarmX = 780, kFarmY = 560;
inline constexpr int kSignX = 520, kSignY = 560;
inline constexpr int kExitX = 950, kExitY = 420;
inline constexpr int kStartFood = 14, kStartOre = 2;
inline constexpr uint32_t kCrossroads = 0xFF8DAA5C;

// Crossroads country: roads from the barn to each site and the east road
// to the exit, a ring of stones round the signpost.
inline Picture GroundPicture() {
  Picture p = Meadow(kCrossroads, 0xFF7D9A4E, kLevel);
  const uint32_t road = 0xFFCDB683;
  Road(p, kBarnX, kBarnY + 90, kExitX, kExitY + 110, road);
  Road(p, kExitX, kExitY + 110, kExitX, kExitY, road);
  Road(p, kSignX, kBarnY + 90, kSignX, kMineY + 30, road);
  Road(p, kSignX, kMineY + 30, kMineX - 70, kMineY + 30, road);
  Road(p, kSignX, kMineY + 30, kWarehouseX, kWarehouseY + 70, road);
  Road(p, kFarmX, kBarnY + 90, kFarmX, kFarmY + 70, road);
  for (int i = 0; i < 8; ++i)
    Disc(p, kSignX + (i % 4) * 30 - 45, kSignY + 30 + (i / 4) * 16, 6, 0xFF9A9A92);
  return p;
}

// The warehouse's site: a stone footing with crates stacked on it.
inline Picture WarehouseSite() {
  Picture p(150, 110);
  p.Fill(10, 80, 130, 20, 0xFF8C8A84);
  for (int x = 10; x < 140; x += 26) p.Fill(x, 80, 2, 20, 0xFF6A6862);
  p.Fill(30, 56, 24, 24, 0xFFB8864A);
  p.Fill(58, 56, 24, 24, 0xFFA8763A);
  p.Fill(44, 32, 24, 24, 0xFFB8864A);
  p.Fill(100, 60, 30, 8, 0xFFD8B070);
  p.Fill(96, 70, 36, 8, 0xFFC8A060);
  return p;
}

inline std::string MapIni() {
  IniText ini("Campaign level 19: signs on the road. One section per object, named by its tag.");
  Ground(ini, "campaign19_ground");
  Barn(ini, kBarnX, kBarnY);
  Mine(ini, "Mine1", kMineX, kMineY, 2000, 3);
  Farm(ini, "Farm1", kFarmX, kFarmY, 3000, 5);
  ini.Object("Warehouse1", "building", "warehouse").Key("state", 1).At(kWarehouseX, kWarehouseY);
  ini.Key("boundXS", 75).Key("boundYS", 55).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 70);
  ini.Key("anim0", "campaign_warehouse").Key("anim7", "campaign19_warehouse_site");
  ini.Key("Person_Build_Time", 3000).Key("Person_Build_Time_Food", 4);
  ini.Key("Person_Build_Time_Ore", 2).Key("childScript", "data/buildings/icons.ini");
  ini.Section("Guide1").Key("type", "pathhelper").At(0, 0);
  ini.Key("target", "Mine1").Key("arrow", "Warehouse1");
  ini.Section("Sign1").Key("type", "highlighter").At(kSignX, kSignY).Key("layer", 1);
  ini.Key("boundXS", 24).Key("boundYS", 32).Key("anim0", "marks_sign");
  ini.Key("target", "Barn1").Key("arrow", "Farm1");
  ini.Object("Exit1", "fx", "evilsmoke").At(kExitX, kExitY).Key("layer", 5);
  ini.Key("supportsAmount", 1).Key("supportX", -40).Key("supportY", 0);
  ini.Key("effectname", "EvilSmoke");
  return ini.Text();
}

inline Level Files() {
  Level level;
  level.number = kLevel;
  level.mapIni = MapIni();
  level.tasks = {
      {"RepairMine", "repair", "Mine1", 1, "", "#OBJ_MINE"},
      {"BuildWarehouse", "build", "Warehouse1", 1, "", "#OBJ_WAREHOUSE"},
      {"BuildFarm", "build", "Farm1", 1, "", "#OBJ_FARM"},
  };
  level.balance.levelTimeMs = 240000;
  level.balance.goldTimeMs = 80000;
  level.balance.silverTimeMs = 130000;
  level.balance.episode = 2;
  level.balance.start = {3, kStartFood, kStartOre, 0};
  level.ground = GroundPicture();
  return level;
}

// A player's win: the mine, the warehouse (the flare shows the way) and the
// farm, in either order.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const campaign::Move mine = ClickUntil("Mine1", kEventActionCompleted, "Mine1");
  const campaign::Move warehouse = ClickUntil("Warehouse1", kEventBuildingBuilt, "Warehouse1");
  const campaign::Move farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  // The smoke on the exit clears once the tasks are done.
  plan.taskOrder = {mine, warehouse, farm, WaitEvent(kEventAllTasksDone),
                    WaitEvent(kEventEvilSmokeVanished, "Exit1")};
  plan.reverseOrder = {farm, warehouse, mine, WaitEvent(kEventAllTasksDone),
                       WaitEvent(kEventEvilSmokeVanished, "Exit1")};
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files = LevelFiles(Files());
  files.push_back({"data/buildings/warehouse_site.png", WarehouseSite(), {}});
  return files;
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {AnimationsBlock(
      kBlock, Animation("campaign19_ground", LevelDir(kLevel) + "ground.png") +
                  Animation("campaign19_warehouse_site", "data/buildings/warehouse_site.png"))};
}

}  // namespace campaign_19
