#pragma once
// Campaign level 15, "the ford and the cave" (sample/data/maps/15/): gates
// and caves. A river splits the map; its one ford is shut by a gate whose
// lever is broken. Beyond it stand a broken mine and a cave in a hill of
// rock, its mouth blocked by a boulder and hung with vines, its gold spilled
// at the hill's foot beside the boulder. The repaired
// lever opens the gate, which closes again once its time is up and every
// worker it let through is back (a pull on the lever opens it again).
// Tasks: repair the lever, clear the cave, repair the mine, collect five
// gold.
//
// Made with the campaign's kit (campaign_level_kit.h); the test
// Campaign15.FilesAreTheMakersOwn checks them and QV_UPDATE_SAMPLE=1
// writes them.
#include <string>
#include <vector>

#include "campaign_level_kit.h"
#include "campaign_plan.h"
#include "game/rules/game_event_ids.h"

namespace campaign_15 {

using namespace campaign_kit;

inline constexpr int kLevel = 15;
inline const std::string kBlock = BlockName(kLevel, "the ford and the cave");

// Where things stand.
inline constexpr int kBarnX = 170, kBarnY = 430;
inline constexpr int kRiverLeft = 600, kRiverRight = 650;
inline constexpr int kFordTop = 390, kFordBottom = 450;
inline constexpr int kDoorX = 625, kDoorY = 420;
inline constexpr int kArmX = 530, kArmY = 330;
inline constexpr int kMineX = 840, kMineY = 620;
// The hill of rock and the cave's corridor into it, closed by the block.
inline constexpr int kHillLeft = 760, kHillRight = 940, kHillTop = 180, kHillBottom = 350;
inline constexpr int kCaveX = 850, kCaveY = 270;
inline constexpr int kBlockX = 850, kBlockY = 372;
// The corridor's open part, from its top down to the block.
inline constexpr int kCorridorTop = 300;
// The gold lies at the hill's foot beside the boulder, in plain sight: the
// vines hang over the whole cave's mouth, and gold under them would show
// only through their gaps while taking clicks there.
inline constexpr int kGoldX = 770, kGoldY = 385, kGoldValue = 5;
inline constexpr int kCloseTimeoutMs = 20000;
inline constexpr int kStartFood = 10, kStartOre = 3;
inline constexpr uint32_t kRiverside = 0xFF6FA58A;
inline constexpr uint32_t kWater = 0xFF3F77B8;

// A riverside meadow: the river with its ford, the road over it, and the
// hill of rock in the north-east.
inline Picture GroundPicture() {
  Picture p = Meadow(kRiverside, 0xFF5F957A, kLevel);
  const uint32_t road = 0xFFC2B07E;
  Road(p, kBarnX, kBarnY + 90, kRiverLeft - 20, kDoorY, road);
  Road(p, kRiverRight, kDoorY, kBlockX, kBlockY + 40, road);
  Road(p, kBlockX - 80, kDoorY, kMineX - 70, kMineY + 30, road);
  p.Fill(kRiverLeft, 0, kRiverRight - kRiverLeft, 768, kWater);
  p.Fill(kRiverLeft, kFordTop, kRiverRight - kRiverLeft, kFordBottom - kFordTop, 0xFF8FAFC8);
  p.Fill(kHillLeft, kHillTop, kHillRight - kHillLeft, kHillBottom - kHillTop, 0xFF857A6E);
  for (int i = 0; i < 12; ++i)
    Disc(p, kHillLeft + 10 + i * 15, kHillTop + (i % 3) * 50 + 20, 20, 0xFF766B60);
  p.Fill(kCaveX - 20, kCaveY, 40, kHillBottom - kCaveY, 0xFF3A332C);
  return p;
}

inline std::string MapIni() {
  IniText ini(
      "Campaign level 15: the ford and the cave. One section per object, named by its tag.");
  Ground(ini, "campaign15_ground");
  Barn(ini, kBarnX, kBarnY);
  Mine(ini, "Mine1", kMineX, kMineY, 2000, 3);
  ini.Object("Door", "brokenPath", "armdoor").At(kDoorX, kDoorY).Key("layer", 1);
  ini.Key("anim0", "fire_gate").Key("isObstacle", 1);
  ini.Key("obstacleXS", 35).Key("obstacleYS", 30).Key("closeTimeout", kCloseTimeoutMs);
  ini.Key("effectName", "GateDust").Key("effectOffsetY", 30);
  ini.Object("Arm", "arm", "lever").At(kArmX, kArmY);
  ini.Key("boundXS", 20).Key("boundYS", 30).Key("supportsAmount", 1);
  ini.Key("supportX", -30).Key("supportY", 30);
  ini.Key("anim0", "fire_lever_broken").Key("anim1", "fire_lever_up");
  ini.Key("anim2", "fire_lever_down").Key("anim3", "fire_lever_down");
  ini.Key("doortag", "Door");
  ini.Key("Person_Repair_Time", 1500).Key("Person_Repair_Time_Ore", 2);
  ini.Key("Person_Get_Resource_Time", 600);
  ini.Object("CaveCover", "cavecover", "vines").At(kCaveX, kCaveY + 50).Key("layer", 1);
  ini.Key("anim0", "fire_cave_cover").Key("blockname", "CaveBlock");
  ini.Object("CaveBlock", "caveblock", "rock").At(kBlockX, kBlockY).Key("layer", 2);
  ini.Key("boundXS", 50).Key("boundYS", 28).Key("supportsAmount", 1);
  ini.Key("supportX", -60).Key("supportY", 24);
  ini.Key("isObstacle", 1).Key("obstacleXS", 45).Key("obstacleYS", 18);
  ini.Key("anim0", "fire_cave_block");
  ini.Key("Person_Repair_Time", 2000).Key("Person_Repair_Time_Food", 2);
  ini.Object("CaveGold", "bonus", "Gold").At(kGoldX, kGoldY).Key("layer", 0);
  ini.Key("anim0", "catalogue_gold").Key("resource", "Gold").Key("resourceValue", kGoldValue);
  ini.Key("boundXS", 18).Key("boundYS", 12).Key("supportY", 26);
  ini.Key("Person_Get_Resource_Time", 1000);
  return ini.Text();
}

// The river closed but at the ford (which the gate closes while shut),
// the hill closed but for the cave's corridor (which the block closes).
inline std::string MapBin() {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < 77; ++y) {
    for (int x = 0; x < 103; ++x) {
      const int px = x * 10, py = y * 10;
      const bool river =
          px >= kRiverLeft && px < kRiverRight && !(py >= kFordTop && py < kFordBottom);
      const bool hill = px >= kHillLeft && px < kHillRight && py >= kHillTop && py < kHillBottom &&
                        !(px >= kCaveX - 20 && px < kCaveX + 20 && py >= kCorridorTop);
      if (river || hill) cells.push_back({x, y, 0, 1});
    }
  }
  return sample_files::MapBinOfIniLevel(0.0f, cells);
}

inline Level Files() {
  Level level;
  level.number = kLevel;
  level.mapIni = MapIni();
  level.tasks = {
      {"RepairLever", "repair", "Arm", 1, "", "#OBJ_LEVER"},
      {"ClearCave", "remove", "CaveBlock", 1, "", "#OBJ_CAVE_BLOCK"},
      {"RepairMine", "repair", "Mine1", 1, "", "#OBJ_MINE"},
      {"CollectGold", "collectResource", "", 1, "", "", "Gold", kGoldValue},
  };
  level.balance.levelTimeMs = 240000;
  level.balance.goldTimeMs = 90000;
  level.balance.silverTimeMs = 140000;
  level.balance.episode = 2;
  level.balance.start = {3, kStartFood, kStartOre, 0};
  level.ground = GroundPicture();
  level.mapBin = MapBin();
  return level;
}

// A player's win. Everything lies beyond the ford: the lever first in
// either order, and the gold after the cave.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  using campaign::WaitResource;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const campaign::Move lever = ClickUntil("Arm", kEventActionCompleted, "Arm");
  const campaign::Move cave = ClickUntil("CaveBlock", kEventActionCompleted, "CaveBlock");
  const campaign::Move mine = ClickUntil("Mine1", kEventActionCompleted, "Mine1");
  const campaign::Move gold = ClickUntil("CaveGold", kEventCargoStored);
  plan.taskOrder = {lever, cave, mine, gold, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {lever, cave, gold, mine, WaitEvent(kEventAllTasksDone)};
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  return LevelFiles(Files());
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {
      AnimationsBlock(kBlock, Animation("campaign15_ground", LevelDir(kLevel) + "ground.png")),
      TextsBlock(kBlock, "#OBJ_LEVER=the ford's lever\n#OBJ_CAVE_BLOCK=the boulder at the cave\n")};
}

}  // namespace campaign_15
