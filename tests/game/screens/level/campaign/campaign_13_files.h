#pragma once
// Campaign level 13, "the old road's stones" (sample/data/maps/13/), a
// story level: the chief's dialog opens it. An upland of boulders where
// the old road's arch has fallen across the way, a stone man stands
// guard, and an evil stone has sealed the spring; the mine waits past the
// spring. Families: the stones (the arch built again, the stone man
// smashed, the evil stone lifted off its spring) with the economy. Tasks:
// smash the stone man, raise the arch, free the spring, repair the mine.
//
// Made with the campaign's kit (campaign_level_kit.h); the test
// Campaign13.FilesAreTheMakersOwn checks them and QV_UPDATE_SAMPLE=1
// writes them.
#include <string>
#include <vector>

#include "campaign_level_kit.h"
#include "campaign_plan.h"
#include "game/rules/game_event_ids.h"

namespace campaign_13 {

using namespace campaign_kit;

inline constexpr int kLevel = 13;
inline const std::string kBlock = BlockName(kLevel, "the old road's stones");

// Where things stand.
inline constexpr int kBarnX = 180, kBarnY = 460;
inline constexpr int kArchX = 460, kArchY = 260;
inline constexpr int kManX = 680, kManY = 520;
inline constexpr int kStoneX = 830, kStoneY = 300;
inline constexpr int kMineX = 880, kMineY = 560;
inline constexpr int kWorkMs = 1500, kStartFood = 12;
inline constexpr uint32_t kUpland = 0xFF8A9A78;

// A stony upland: boulders, the old road from the barn past the arch, and
// the spring's brook running south.
inline Picture GroundPicture() {
  Picture p = Meadow(kUpland, 0xFF7A8A6A, kLevel);
  for (int i = 0; i < 24; ++i) {
    const int x = (i * 293) % 940 + 40, y = (i * 181) % 600 + 140;
    Disc(p, x, y, 8 + i % 3 * 4, 0xFF9A968E);
  }
  const uint32_t road = 0xFFBFB08C;
  Road(p, kBarnX, kBarnY + 90, kMineX - 70, kBarnY + 90, road);
  Road(p, 320, kBarnY + 90, kArchX, kArchY + 60, road);
  Road(p, kArchX, kArchY + 60, kStoneX, kStoneY + 60, road);
  for (int y = kStoneY + 20; y < 768; ++y)
    p.Fill(kStoneX + 120 + static_cast<int>(12 * std::sin(y / 40.0)), y, 14, 1, 0xFF5F8FC8);
  return p;
}

inline std::string MapIni() {
  IniText ini(
      "Campaign level 13: the old road's stones. One section per object, named by its tag.");
  Ground(ini, "campaign13_ground");
  Barn(ini, kBarnX, kBarnY);
  Mine(ini, "Mine1", kMineX, kMineY, 2000, 3);
  const auto work = [&](int food) {
    ini.Key("Person_Repair_Time", kWorkMs).Key("Person_Repair_Time_Food", food);
  };
  const auto obstacle = [&](int halfX, int halfY, int supportY) {
    ini.Key("boundXS", halfX).Key("boundYS", halfY).Key("isObstacle", 1);
    ini.Key("obstacleXS", halfX - 10).Key("obstacleYS", halfY / 2);
    ini.Key("supportsAmount", 1).Key("supportX", 0).Key("supportY", supportY);
  };
  ini.Object("Arch1", "prop", "arch").At(kArchX, kArchY);
  obstacle(45, 35, 60);
  ini.Key("anim0", "stones_arch_fallen").Key("anim1", "stones_arch").Key("anim2", "stones_glow");
  ini.Key("animDelta2x", 0).Key("animDelta2y", -32);
  work(2);
  ini.Object("Man1", "stoneman", "stoneman").At(kManX, kManY);
  obstacle(30, 50, 70);
  ini.Key("anim0", "stones_man").Key("anim1", "stones_man_broken");
  work(2);
  ini.Object("Stone1", "evilstone", "evilstone").At(kStoneX, kStoneY);
  obstacle(40, 35, 60);
  ini.Key("anim0", "stones_spring").Key("anim1", "stones_evilstone");
  ini.Key("isBroken", 1).Key("effname", "Spring");
  work(2);
  return ini.Text();
}

inline Level Files() {
  Level level;
  level.number = kLevel;
  level.mapIni = MapIni();
  level.tasks = {
      {"SmashStoneMan", "destroy", "Man1", 1, "", "#OBJ_STONE_MAN"},
      {"RaiseArch", "repair", "Arch1", 1, "", "#OBJ_ARCH"},
      {"FreeSpring", "remove", "Stone1", 1, "", "#OBJ_EVIL_STONE"},
      {"RepairMine", "repair", "Mine1", 1, "", "#OBJ_MINE"},
  };
  level.balance.levelTimeMs = 240000;
  level.balance.goldTimeMs = 80000;
  level.balance.silverTimeMs = 130000;
  level.balance.episode = 2;
  level.balance.start = {3, kStartFood, 0, 0};
  level.ground = GroundPicture();
  return level;
}

inline const Dialog kDialog{kLevel,
                            {"Chief: The old arch has fallen and a stone man guards the road.",
                             "Chief: An evil stone seals the spring. Clear the road of them all!"}};

// A player's win: each stone worked in turn, the mine last or first.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto done = [](const char* tag) { return ClickUntil(tag, kEventActionCompleted, tag); };
  const campaign::Move man = done("Man1");
  const campaign::Move arch = done("Arch1");
  const campaign::Move stone = done("Stone1");
  const campaign::Move mine = done("Mine1");
  plan.taskOrder = {man, arch, stone, mine, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {mine, stone, arch, man, WaitEvent(kEventAllTasksDone)};
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files = LevelFiles(Files());
  for (SampleFile& file : DialogFiles(kDialog)) files.push_back(file);
  return files;
}

inline std::vector<SampleBlock> MakeBlocks() {
  std::vector<SampleBlock> blocks = {
      AnimationsBlock(kBlock, Animation("campaign13_ground", LevelDir(kLevel) + "ground.png")),
      TextsBlock(kBlock,
                 "#OBJ_STONE_MAN=the stone man\n#OBJ_ARCH=the fallen arch\n"
                 "#OBJ_EVIL_STONE=the evil stone\n")};
  for (SampleBlock& block : DialogBlocks(kBlock, {kDialog})) blocks.push_back(block);
  return blocks;
}

}  // namespace campaign_13
