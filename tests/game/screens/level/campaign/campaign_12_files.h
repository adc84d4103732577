#pragma once
// Campaign level 12, "gifts of the meadow" (sample/data/maps/12/): the
// bonuses. A sack of food lies by the path (the farm costs more than the
// store holds), a heap of ore on the meadow, a ring of stones that grows a
// heap of ore back every five seconds, a lost worker who waits to join,
// and a respawn sphere that fills the bonus bar. Tasks: build the farm,
// collect ten ore, bring the lost worker home.
//
// Made with the campaign's kit (campaign_level_kit.h); the test
// Campaign12.FilesAreTheMakersOwn checks them and QV_UPDATE_SAMPLE=1
// writes them.
#include <string>
#include <vector>

#include "campaign_level_kit.h"
#include "campaign_plan.h"
#include "game/rules/game_event_ids.h"

namespace campaign_12 {

using namespace campaign_kit;

inline constexpr int kLevel = 12;
inline const std::string kBlock = BlockName(kLevel, "gifts of the meadow");

// Where things stand.
inline constexpr int kBarnX = 180, kBarnY = 400;
inline constexpr int kFarmX = 700, kFarmY = 260, kFarmFood = 8;
inline constexpr int kFoodX = 420, kFoodY = 330, kFoodValue = 5;
inline constexpr int kOreX = 480, kOreY = 520, kOreValue = 4;
inline constexpr int kPlaceX = 660, kPlaceY = 560, kPlaceValue = 3, kPlacePeriodMs = 5000;
inline constexpr int kWorkerX = 330, kWorkerY = 620;
inline constexpr int kSphereX = 880, kSphereY = 470;
inline constexpr int kStartFood = 6, kOreWanted = 10;
inline constexpr uint32_t kSpringGrass = 0xFF77B85A;

// A spring meadow in flower with a path round it.
inline Picture GroundPicture() {
  Picture p = Meadow(kSpringGrass, 0xFF68A64C, kLevel);
  for (int i = 0; i < 70; ++i) {
    const int x = (i * 157) % 980 + 20, y = (i * 233) % 720 + 30;
    Disc(p, x, y, 3, i % 3 == 0 ? 0xFFF2E35A : 0xFFF4F0F0);
  }
  const uint32_t path = 0xFFD0BC86;
  Road(p, kBarnX, kBarnY + 90, kPlaceX, kBarnY + 90, path);
  Road(p, kPlaceX, kBarnY + 90, kFarmX, kFarmY + 80, path);
  Road(p, kPlaceX, kBarnY + 90, kSphereX, kSphereY + 40, path);
  Road(p, 330, kBarnY + 90, kWorkerX, kWorkerY, path);
  return p;
}

inline std::string MapIni() {
  IniText ini("Campaign level 12: gifts of the meadow. One section per object, named by its tag.");
  Ground(ini, "campaign12_ground");
  Barn(ini, kBarnX, kBarnY);
  Farm(ini, "Farm1", kFarmX, kFarmY, 3000, kFarmFood);
  const auto bonus = [&](const char* tag, const char* kind, int x, int y, const char* look,
                         int value) {
    ini.Object(tag, "bonus", kind).At(x, y).Key("layer", 2);
    ini.Key("anim0", look).Key("resource", kind).Key("resourceValue", value);
    ini.Key("boundXS", 20).Key("boundYS", 18).Key("supportY", 26);
    ini.Key("Person_Get_Resource_Time", 1000);
  };
  bonus("FoodSack", "Food", kFoodX, kFoodY, "catalogue_food", kFoodValue);
  ini.Key("isSmoothAppear", 1);
  bonus("OreHeap", "Ore", kOreX, kOreY, "catalogue_ore", kOreValue);
  bonus("LostWorker", "Worker", kWorkerX, kWorkerY, "catalogue_worker_bonus", 1);
  ini.Object("OrePlace", "bonusPlace", "bonusPlace").At(kPlaceX, kPlaceY);
  ini.Key("anim0", "catalogue_place").Key("supportY", 26).Key("resource", "Ore");
  ini.Key("resourceValue", kPlaceValue).Key("period", kPlacePeriodMs);
  ini.Object("Sphere", "bonusrespawn", "sphere").At(kSphereX, kSphereY);
  ini.Key("anim0", "catalogue_sphere").Key("anim1", "catalogue_sphere_grow");
  ini.Key("anim2", "catalogue_sphere_shine").Key("boundXS", 22).Key("boundYS", 22);
  ini.Key("supportY", 34).Key("Person_Get_Resource_Time", 1000).Key("growingPeriod", 6000);
  return ini.Text();
}

inline Level Files() {
  Level level;
  level.number = kLevel;
  level.mapIni = MapIni();
  level.tasks = {
      {"BuildFarm", "build", "Farm1", 1, "", "#OBJ_FARM"},
      {"CollectOre", "collectResource", "", 1, "", "", "Ore", kOreWanted},
      {"BringWorker", "pick", "LostWorker", 1, "", "#OBJ_LOST_WORKER"},
  };
  level.balance.levelTimeMs = 240000;
  level.balance.goldTimeMs = 80000;
  level.balance.silverTimeMs = 130000;
  level.balance.episode = 2;
  level.balance.start = {3, kStartFood, 0, 0};
  level.ground = GroundPicture();
  return level;
}

// A player's win: the food sack before the farm; the ore from the heap and
// twice from the ring of stones.
inline campaign::LevelPlan Plan() {
  using campaign::Click;
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  using campaign::WaitResource;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const std::vector<campaign::Move> farm = {ClickUntil("FoodSack", kEventCargoStored),
                                            ClickUntil("Farm1", kEventBuildingBuilt, "Farm1")};
  const std::vector<campaign::Move> ore = {
      Click("OreHeap"), campaign::ClickPlaceBonusUntil("OrePlace", kEventBonusPlaceBonus),
      campaign::ClickPlaceBonusUntil("OrePlace", kEventResourcesAdded),
      WaitResource(kResourceOre, kOreWanted)};
  // Picked up last, the level is won before he is home; first, he joins
  // once he is brought home.
  const campaign::Move worker = ClickUntil("LostWorker", kEventSourceHarvested, "LostWorker");
  const campaign::Move workerHome = ClickUntil("LostWorker", kEventCargoStored);
  plan.taskOrder = farm;
  plan.taskOrder.insert(plan.taskOrder.end(), ore.begin(), ore.end());
  plan.taskOrder.push_back(worker);
  plan.taskOrder.push_back(WaitEvent(kEventAllTasksDone));
  plan.reverseOrder = {workerHome};
  plan.reverseOrder.insert(plan.reverseOrder.end(), ore.begin(), ore.end());
  plan.reverseOrder.insert(plan.reverseOrder.end(), farm.begin(), farm.end());
  plan.reverseOrder.push_back(WaitEvent(kEventAllTasksDone));
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  return LevelFiles(Files());
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {AnimationsBlock(kBlock, Animation("campaign12_ground", LevelDir(kLevel) + "ground.png")),
          TextsBlock(kBlock, "#OBJ_LOST_WORKER=the lost worker\n")};
}

}  // namespace campaign_12
