#pragma once
// Campaign level 11, "the giant's trail" (sample/data/maps/11/), the first
// level after the giant of level 10 and a story level: the chief's dialog
// opens it. A rocky ridge runs down the middle of the map with two passes,
// and the giant's steps have cracked the road in each; beyond the ridge
// stand the old mine and a hedge whose only gap a dead tree blocks, with a
// heap of ore behind it. Families: the ways (road cracks, the dry tree) and
// sacks. Tasks: mend both cracks, cut the dead tree, repair the mine,
// collect six ore (the heap behind the tree).
//
// Made with the campaign's kit (campaign_level_kit.h); the test
// Campaign11.FilesAreTheMakersOwn checks them and QV_UPDATE_SAMPLE=1
// writes them.
#include <string>
#include <vector>

#include "campaign_level_kit.h"
#include "campaign_plan.h"
#include "game/rules/game_event_ids.h"

namespace campaign_11 {

using namespace campaign_kit;

inline constexpr int kLevel = 11;
inline const std::string kBlock = BlockName(kLevel, "the giant's trail");

// Where things stand.
inline constexpr int kBarnX = 170, kBarnY = 430;
inline constexpr int kRidgeLeft = 540, kRidgeRight = 590;
inline constexpr int kNorthPassY = 300, kSouthPassY = 540, kPassHalf = 30;
inline constexpr int kCrack1X = 565, kCrack1Y = kSouthPassY;
inline constexpr int kCrack2X = 565, kCrack2Y = kNorthPassY;
inline constexpr int kMineX = 800, kMineY = 230;
inline constexpr int kHedgeY = 600, kGapX = 800, kGapHalf = 30;
inline constexpr int kTreeX = kGapX, kTreeY = kHedgeY + 10;
inline constexpr int kOreX = 830, kOreY = 665, kOreValue = 6;
inline constexpr int kFoodX = 330, kFoodY = 250, kFoodValue = 5;
inline constexpr int kStartFood = 12;
inline constexpr uint32_t kDust = 0xFF9CA35E;

// Late summer after the giant: dry grass, his footprints across the
// valley, the ridge of rocks with its two passes, the hedge in the
// south-east and the roads.
inline Picture GroundPicture() {
  Picture p = Meadow(kDust, 0xFF8A9150, kLevel);
  const uint32_t road = 0xFFC9B27C, rock = 0xFF77706A, hedge = 0xFF3F6A32;
  Road(p, kBarnX, kBarnY + 90, kMineX - 70, kSouthPassY, road);
  Road(p, 300, kBarnY + 90, 300, kNorthPassY, road);
  Road(p, 300, kNorthPassY, kMineX - 70, kMineY + 30, road);
  Road(p, kGapX, kSouthPassY, kGapX, kOreY, road);
  for (int y = 140; y < 720; y += 14) {
    const bool pass =
        std::abs(y - kNorthPassY) < kPassHalf || std::abs(y - kSouthPassY) < kPassHalf;
    if (!pass) Disc(p, (kRidgeLeft + kRidgeRight) / 2 + (y % 3) * 4 - 4, y, 22, rock);
  }
  for (int x = 620; x < 1010; x += 12)
    if (std::abs(x - kGapX) > kGapHalf) Disc(p, x, kHedgeY, 11, hedge);
  // The giant's footprints, coming from the west and leaving east.
  for (int i = 0; i < 7; ++i) {
    const int x = 120 + i * 140, y = 160 + (i % 2) * 40;
    Disc(p, x, y, 16, 0xFF6E6A3E);
    Disc(p, x + 10, y - 14, 6, 0xFF6E6A3E);
  }
  return p;
}

inline std::string MapIni() {
  IniText ini("Campaign level 11: the giant's trail. One section per object, named by its tag.");
  Ground(ini, "campaign11_ground");
  Barn(ini, kBarnX, kBarnY);
  Mine(ini, "Mine1", kMineX, kMineY, 2000, 3);
  const auto crack = [&](const char* tag, int x, int y) {
    ini.Object(tag, "brokenPath", "roadcrack").At(x, y);
    ini.Key("boundXS", 35).Key("boundYS", 20).Key("obstacleXS", 30).Key("obstacleYS", 30);
    ini.Key("supportX", -50).Key("supportY", 0).Key("isBroken", 1).Key("anim1", "ways_crack");
    ini.Key("Person_Repair_Time", 1500).Key("Person_Repair_Time_Food", 1);
  };
  crack("Crack1", kCrack1X, kCrack1Y);
  crack("Crack2", kCrack2X, kCrack2Y);
  ini.Object("Tree1", "brokenPath", "dryTree").At(kTreeX, kTreeY).Key("layer", 1);
  ini.Key("boundX", 1)
      .Key("boundY", -53)
      .Key("boundXS", 29)
      .Key("boundYS", 63)
      .Key("isObstacle", 1);
  ini.Key("obstacleXS", 30).Key("obstacleYS", 15).Key("supportX", 0).Key("supportY", -45);
  ini.Key("anim0", "ways_tree").Key("anim1", "ways_tree_cut").Key("anim2", "ways_tree_fall");
  ini.Key("anim3", "ways_tree_lying").Key("animDelta0y", -55).Key("animDelta1y", -55);
  ini.Key("animDelta2x", 60).Key("animDelta2y", 0).Key("animDelta3x", 75).Key("animDelta3y", 60);
  ini.Key("Person_Repair_Time", 1200).Key("Person_Repair_Time_Food", 2);
  const auto sack = [&](const char* tag, const char* kind, int x, int y, const char* look,
                        int value) {
    ini.Object(tag, "bonus", kind).At(x, y).Key("layer", 2);
    ini.Key("anim0", look).Key("resource", kind).Key("resourceValue", value);
    ini.Key("boundXS", 20).Key("boundYS", 18).Key("supportY", 26);
    ini.Key("Person_Get_Resource_Time", 1000);
  };
  sack("OreHeap", "Ore", kOreX, kOreY, "catalogue_ore", kOreValue);
  sack("FoodSack", "Food", kFoodX, kFoodY, "catalogue_food", kFoodValue);
  return ini.Text();
}

// The ridge and the hedge close the ground; the passes and the gap stay
// open (the cracks and the tree close them while they stand).
inline std::string MapBin() {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < 77; ++y) {
    for (int x = 0; x < 103; ++x) {
      const int px = x * 10, py = y * 10;
      const bool ridge = px >= kRidgeLeft && px < kRidgeRight &&
                         std::abs(py - kNorthPassY) >= kPassHalf &&
                         std::abs(py - kSouthPassY) >= kPassHalf;
      const bool hedge =
          px >= 620 && py >= kHedgeY - 10 && py < kHedgeY + 10 && std::abs(px - kGapX) >= kGapHalf;
      if (ridge || hedge) cells.push_back({x, y, 0, 1});
    }
  }
  return sample_files::MapBinOfIniLevel(0.0f, cells);
}

inline Level Files() {
  Level level;
  level.number = kLevel;
  level.mapIni = MapIni();
  level.tasks = {
      {"MendCracks", "repair", "", 2, "roadcrack", "#OBJ_CRACKS"},
      {"CutTree", "remove", "Tree1", 1, "", "#OBJ_DEAD_TREE"},
      {"RepairMine", "repair", "Mine1", 1, "", "#OBJ_MINE"},
      {"CollectOre", "collectResource", "", 1, "", "", "Ore", kOreValue},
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

inline const Dialog kDialog{kLevel,
                            {"Chief: The giant is gone, but his steps cracked the roads.",
                             "Chief: Mend both passes, cut the dead tree, open the old mine."}};

// A player's win. The east lies beyond the cracks, the ore behind the tree.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto repaired = [](const char* tag) { return ClickUntil(tag, kEventActionCompleted, tag); };
  const campaign::Move ore = ClickUntil("OreHeap", kEventCargoStored, "");
  const campaign::Move crack1 = repaired("Crack1"), crack2 = repaired("Crack2");
  const campaign::Move tree = repaired("Tree1"), mine = repaired("Mine1");
  plan.taskOrder = {crack1, crack2, tree, mine, ore, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {crack1, tree, ore, mine, crack2, WaitEvent(kEventAllTasksDone)};
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files = LevelFiles(Files());
  for (SampleFile& file : DialogFiles(kDialog)) files.push_back(file);
  return files;
}

inline std::vector<SampleBlock> MakeBlocks() {
  std::vector<SampleBlock> blocks = {
      AnimationsBlock(kBlock, Animation("campaign11_ground", LevelDir(kLevel) + "ground.png")),
      TextsBlock(kBlock,
                 "#OBJ_CRACKS=road crack\n#OBJ_CRACKS4=road cracks\n#OBJ_CRACKS5=road cracks\n"
                 "#OBJ_DEAD_TREE=the dead tree\n")};
  for (SampleBlock& block : DialogBlocks(kBlock, {kDialog})) blocks.push_back(block);
  return blocks;
}

}  // namespace campaign_11
