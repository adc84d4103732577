#pragma once
// Campaign level 16, "wild things" (sample/data/maps/16/): the creatures.
// A wood runs across the north with one gap, where a wolf stands snarling
// before the farm site; a food sack lies in the south meadow, and once it
// is picked up a spider comes down on the east road. A cat dozes by the
// barn, a fox roams the east and butterflies flutter over the meadow.
// Tasks: drive the wolf off, build the farm, pick up the sack, drive the
// spider off (shown once it comes).
//
// Made with the campaign's kit (campaign_level_kit.h); the test
// Campaign16.FilesAreTheMakersOwn checks them and QV_UPDATE_SAMPLE=1
// writes them.
#include <string>
#include <vector>

#include "campaign_level_kit.h"
#include "campaign_plan.h"
#include "game/rules/game_event_ids.h"

namespace campaign_16 {

using namespace campaign_kit;

inline constexpr int kLevel = 16;
inline const std::string kBlock = BlockName(kLevel, "wild things");

// Where things stand.
inline constexpr int kBarnX = 170, kBarnY = 450;
inline constexpr int kWoodTop = 300, kWoodBottom = 340, kGapX = 420, kGapHalf = 30;
inline constexpr int kWolfX = kGapX, kWolfY = 320;
inline constexpr int kFarmX = 560, kFarmY = 190;
inline constexpr int kSackX = 460, kSackY = 620;
inline constexpr int kSpiderX = 700, kSpiderY = 560;
inline constexpr int kCatX = 290, kCatY = 600, kFoxX = 820, kFoxY = 220;
inline constexpr int kPickMs = 1200, kStartFood = 10;
inline constexpr uint32_t kGlade = 0xFF6B9B4E;

// A glade: the wood across the north with its gap, the paths.
inline Picture GroundPicture() {
  Picture p = Meadow(kGlade, 0xFF5C8A42, kLevel);
  const uint32_t path = 0xFFBFA876;
  Road(p, kBarnX, kBarnY + 90, 900, kBarnY + 90, path);
  Road(p, kGapX, kBarnY + 90, kGapX, kFarmY + 70, path);
  Road(p, kGapX, kFarmY + 70, kFarmX, kFarmY + 70, path);
  Road(p, kSackX, kBarnY + 90, kSackX, kSackY, path);
  for (int x = 20; x < 1010; x += 26)
    if (std::abs(x - kGapX) > kGapHalf + 10)
      Disc(p, x, (kWoodTop + kWoodBottom) / 2, 22, 0xFF2F5A2A);
  return p;
}

inline std::string MapIni() {
  IniText ini("Campaign level 16: wild things. One section per object, named by its tag.");
  Ground(ini, "campaign16_ground");
  Barn(ini, kBarnX, kBarnY);
  Farm(ini, "Farm1", kFarmX, kFarmY, 3000, 5);
  ini.Object("Wolf1", "bonus", "wolf").At(kWolfX, kWolfY).Key("layer", 3);
  ini.Key("boundXS", 28).Key("boundYS", 20).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 40);
  ini.Key("isObstacle", 1).Key("obstacleXS", 35).Key("obstacleYS", 20);
  ini.Key("anim0", "creatures_beast").Key("anim1", "creatures_beast_snarl");
  ini.Key("idlePeriodMin", 1500).Key("idlePeriodMax", 3000);
  ini.Key("resource", "Food").Key("resourceValue", 2).Key("Person_Get_Resource_Time", kPickMs);
  ini.Object("Sack1", "bonus", "food").At(kSackX, kSackY).Key("layer", 2);
  ini.Key("boundXS", 18).Key("boundYS", 16).Key("supportY", 24);
  ini.Key("anim0", "creatures_sack").Key("resource", "Food").Key("resourceValue", 3);
  ini.Key("Person_Get_Resource_Time", kPickMs);
  ini.Object("Spider1", "bonus", "spider").At(kSpiderX, kSpiderY).Key("layer", 3);
  ini.Key("boundXS", 20).Key("boundYS", 16).Key("supportY", 24);
  ini.Key("anim0", "creatures_spider").Key("idlePeriodMin", 2000).Key("idlePeriodMax", 4000);
  ini.Key("startOnEffect", 1).Key("DeletingBonus", "Sack1");
  ini.Key("Person_Get_Resource_Time", kPickMs);
  ini.Object("Cat1", "creature", "simple").At(kCatX, kCatY).Key("layer", 2);
  ini.Key("boundXS", 20).Key("boundYS", 16);
  ini.Key("anim0", "creatures_cat").Key("anim1", "creatures_cat_stretch");
  ini.Key("idlePeriodMin", 2000).Key("idlePeriodMax", 5000).Key("sound", "CatPurr");
  ini.Object("Fox1", "creature", "moving").At(kFoxX, kFoxY).Key("layer", 2);
  ini.Key("anim0", "creatures_fox").Key("anim1", "creatures_fox_dig");
  for (int slot = 2; slot <= 6; ++slot)
    ini.Key("anim" + std::to_string(slot), "creatures_fox_run" + std::to_string(slot));
  ini.Key("arealXS", 90).Key("arealYS", 40).Key("activityFactor", 4);
  ini.Key("idlePeriodMin", 1500).Key("idlePeriodMax", 3000);
  ini.Key("actionPeriodMin", 1000).Key("actionPeriodMax", 2000).Key("speed", 40);
  for (int i = 0; i < 3; ++i) {
    ini.Object("Butterfly" + std::to_string(i + 1), "creature", "butterfly")
        .At(260 + i * 130, 680 - i * 40)
        .Key("layer", 6);
    ini.Key("anim0", "creatures_butterfly_up").Key("anim1", "creatures_butterfly_down");
    ini.Key("arealXS", 60).Key("arealYS", 40).Key("speed", 45);
  }
  return ini.Text();
}

// The wood closed but at its gap, where the wolf stands.
inline std::string MapBin() {
  std::vector<sample_files::GridCell> cells;
  for (int y = kWoodTop / 10; y < kWoodBottom / 10; ++y)
    for (int x = 0; x < 103; ++x)
      if (std::abs(x * 10 + 5 - kGapX) > kGapHalf) cells.push_back({x, y, 0, 1});
  return sample_files::MapBinOfIniLevel(0.0f, cells);
}

inline Level Files() {
  Level level;
  level.number = kLevel;
  level.mapIni = MapIni();
  const std::pair<std::string, std::string> remove{"isRemove", "1"};
  level.tasks = {
      {"DriveWolf", "pick", "Wolf1", 1, "", "#OBJ_WOLF", "", 0, {remove}},
      {"BuildFarm", "build", "Farm1", 1, "", "#OBJ_FARM"},
      {"PickSack", "pick", "Sack1", 1, "", "#OBJ_FOOD_SACK"},
      // Last: the panel shows its rows by position, a hidden task's row
      // only once the tasks before it are shown.
      {"DriveSpider",
       "pick",
       "Spider1",
       1,
       "",
       "#OBJ_SPIDER",
       "",
       0,
       {remove, {"isHidden", "1"}, {"appearTag", "Sack1"}}},
  };
  level.balance.levelTimeMs = 240000;
  level.balance.goldTimeMs = 90000;
  level.balance.silverTimeMs = 140000;
  level.balance.episode = 2;
  level.balance.start = {3, kStartFood, 0, 0};
  level.ground = GroundPicture();
  level.mapBin = MapBin();
  return level;
}

// A player's win. The farm lies past the wolf; the spider comes with the
// sack.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto away = [](const char* tag) { return ClickUntil(tag, kEventSourceHarvested, tag); };
  const campaign::Move wolf = away("Wolf1");
  const campaign::Move farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  const campaign::Move sack = away("Sack1");
  // The spider shows 2 s after the sack is picked up.
  const campaign::Move spiderShown = campaign::Wait(100);
  const campaign::Move spider = ClickUntil("Spider1", kEventCreatureDrivenAway, "Spider1");
  plan.taskOrder = {wolf, farm, sack, spiderShown, spider, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {sack, spiderShown, spider, wolf, farm, WaitEvent(kEventAllTasksDone)};
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  return LevelFiles(Files());
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {AnimationsBlock(kBlock, Animation("campaign16_ground", LevelDir(kLevel) + "ground.png")),
          TextsBlock(kBlock,
                     // The wolf keeps the name level 6 gave it.
                     "#OBJ_FOOD_SACK=the food sack\n#OBJ_SPIDER=the spider\n")};
}

}  // namespace campaign_16
