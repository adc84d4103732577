#pragma once
// Campaign level 14, "fire in the hamlet" (sample/data/maps/14/): fire and
// the well. Two fires burn on the hamlet's lanes and a house is ablaze; the
// well that could put them out is broken. Repaired, it serves the fires
// one at a time: its worker draws the water and carries it on to each.
// The burnt house then takes a repair, and a farm site waits for its
// builders. Tasks: repair the well, put out both fires, repair the house,
// build the farm.
//
// Made with the campaign's kit (campaign_level_kit.h); the test
// Campaign14.FilesAreTheMakersOwn checks them and QV_UPDATE_SAMPLE=1
// writes them.
#include <string>
#include <vector>

#include "campaign_level_kit.h"
#include "campaign_plan.h"
#include "game/rules/game_event_ids.h"

namespace campaign_14 {

using namespace campaign_kit;

inline constexpr int kLevel = 14;
inline const std::string kBlock = BlockName(kLevel, "fire in the hamlet");

// Where things stand.
inline constexpr int kBarnX = 170, kBarnY = 450;
inline constexpr int kWellX = 360, kWellY = 260;
inline constexpr int kFire1X = 560, kFire1Y = 340;
inline constexpr int kFire2X = 700, kFire2Y = 470;
inline constexpr int kHouseX = 830, kHouseY = 260;
inline constexpr int kFarmX = 560, kFarmY = 590;
inline constexpr int kPutOutMs = 2500, kPutOutFood = 2;
inline constexpr int kStartFood = 14, kStartOre = 6;
// After the house is ordered put out, the steps until it stands burnt for
// its repair: the well's worker draws the water, carries it there and
// pours it (a player waits for the flames to die).
inline constexpr int kHouseOutSteps = 340;
inline constexpr uint32_t kHamlet = 0xFFA7A45E;

// A dry hamlet green: lanes between the barn, the well and the houses,
// and scorch marks around the fires.
inline Picture GroundPicture() {
  Picture p = Meadow(kHamlet, 0xFF96934F, kLevel);
  const uint32_t lane = 0xFFC6A878;
  Road(p, kBarnX, kBarnY + 90, kFire2X, kBarnY + 90, lane);
  Road(p, kWellX, kBarnY + 90, kWellX, kWellY + 60, lane);
  Road(p, kWellX, kWellY + 60, kHouseX, kHouseY + 80, lane);
  Road(p, kFire1X, kWellY + 60, kFire1X, kFarmY, lane);
  Road(p, kFire2X, kBarnY + 90, kFire2X, kFire2Y, lane);
  for (const auto& [x, y] :
       {std::pair{kFire1X, kFire1Y}, std::pair{kFire2X, kFire2Y}, std::pair{kHouseX, kHouseY + 30}})
    Disc(p, x, y + 20, 40, 0xFF6E6640);
  return p;
}

inline std::string MapIni() {
  IniText ini("Campaign level 14: fire in the hamlet. One section per object, named by its tag.");
  Ground(ini, "campaign14_ground");
  Barn(ini, kBarnX, kBarnY);
  Farm(ini, "Farm1", kFarmX, kFarmY, 3000, 5);
  ini.Object("Well", "well", "well").At(kWellX, kWellY);
  ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50);
  ini.Key("anim0", "fire_well_broken").Key("anim1", "fire_well");
  ini.Key("Person_Repair_Time", 2000).Key("Person_Repair_Time_Ore", 3);
  ini.Key("Person_Get_Resource_Time", 1000);
  const auto fire = [&](const char* tag, int x, int y) {
    ini.Object(tag, "fireforwell", "fire").At(x, y);
    ini.Key("boundXS", 24).Key("boundYS", 28).Key("supportsAmount", 1);
    ini.Key("supportX", 0).Key("supportY", 34);
    ini.Key("isObstacle", 1).Key("obstacleXS", 18).Key("obstacleYS", 12);
    ini.Key("anim0", "fire_burning").Key("anim1", "fire_ash");
    ini.Key("Person_Repair_Time", kPutOutMs).Key("Person_Repair_Time_Food", kPutOutFood);
  };
  fire("Fire1", kFire1X, kFire1Y);
  fire("Fire2", kFire2X, kFire2Y);
  ini.Object("House", "firehouse", "house").At(kHouseX, kHouseY);
  ini.Key("boundXS", 60).Key("boundYS", 55).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 70);
  ini.Key("isObstacle", 1).Key("obstacleXS", 50).Key("obstacleYS", 30);
  ini.Key("anim0", "fire_house_burning").Key("anim1", "fire_house_burnt");
  ini.Key("anim2", "fire_house");
  ini.Key("Person_Repair_Time", kPutOutMs).Key("Person_Repair_Time_Food", kPutOutFood);
  ini.Key("Person_Get_Resource_Time", 2500).Key("Person_Get_Resource_Time_Ore", 2);
  return ini.Text();
}

inline Level Files() {
  Level level;
  level.number = kLevel;
  level.mapIni = MapIni();
  level.tasks = {
      {"RepairWell", "repair", "Well", 1, "", "#OBJ_WELL"},
      {"PutOutFires", "PutOutFire", "", 2, "fire", "#OBJ_FIRES"},
      {"RepairHouse", "repair", "House", 1, "", "#OBJ_C14_HOUSE"},
      {"BuildFarm", "build", "Farm1", 1, "", "#OBJ_FARM"},
  };
  level.balance.levelTimeMs = 240000;
  level.balance.goldTimeMs = 90000;
  level.balance.silverTimeMs = 140000;
  level.balance.episode = 2;
  level.balance.start = {3, kStartFood, kStartOre, 0};
  level.ground = GroundPicture();
  return level;
}

// A player's win. The well first in either order: nothing else puts out a
// fire. Its worker serves the house first, then the fires.
inline campaign::LevelPlan Plan() {
  using campaign::Click;
  using campaign::ClickUntil;
  using campaign::Wait;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const campaign::Move well = ClickUntil("Well", kEventActionCompleted, "Well");
  const campaign::Move house = ClickUntil("House", kEventActionCompleted, "House");
  const campaign::Move farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  plan.taskOrder = {well,
                    Click("House"),
                    Click("Fire1"),
                    ClickUntil("Fire2", kEventActionCompleted, "Fire2"),
                    house,
                    farm,
                    WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {farm,
                       well,
                       Click("House"),
                       Wait(kHouseOutSteps),
                       house,
                       Click("Fire1"),
                       ClickUntil("Fire2", kEventActionCompleted, "Fire2"),
                       WaitEvent(kEventAllTasksDone)};
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  return LevelFiles(Files());
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {AnimationsBlock(kBlock, Animation("campaign14_ground", LevelDir(kLevel) + "ground.png")),
          TextsBlock(kBlock, "#OBJ_C14_HOUSE=the burnt house\n")};
}

}  // namespace campaign_14
