#pragma once
// Campaign level 41, "the castle in the pass" (sample/data/maps/41/): the
// last level of the fourth episode, mixing its families. A castle ruin on
// the road wants one rose bush's roses before it is rebuilt; the bush by
// the barn burns until the mended well's water puts it out (level 28). A big
// spider sits on the north meadow until two workers drive it off together
// (level 27); a broken mine waits in the east. Tasks: rebuild the castle,
// drive the spider away, repair the mine; the ore at the start pays for the
// well and both works on the castle, the food for the rest, in any order.
//
// Made with the shared sample helpers (support/sample_files.h): the level's
// own files and its blocks in the shared translation.ini and
// fx/pyroeffects.ini; its animations are the block AnimationsXmlBlock()
// (joined in sample_level_files.h). The test Campaign41Files.AreTheMakersOwn
// checks them; QV_UPDATE_SAMPLE=1 writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "catalogue_fire_files.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace campaign_41 {

using catalogue_fire::Box;
using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 41;
inline constexpr const char* kBlockName = "campaign level 41: the castle in the pass";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 150, kBarnY = 560;
inline constexpr int kWellX = 330, kWellY = 380;
inline constexpr int kRosesX = 330, kRosesY = 660;
inline constexpr int kCastleX = 600, kCastleY = 560;
inline constexpr int kSpiderX = 560, kSpiderY = 220;
inline constexpr int kMineX = 860, kMineY = 420;
inline constexpr int kWellMs = 1500, kWellOre = 2, kDrawMs = 800;
inline constexpr int kPutOutMs = 1500, kPutOutFood = 1;
inline constexpr int kCastleMs = 2100, kCastleOre = 3;
inline constexpr int kSpiderMs = 1500, kSpiderFood = 2;
inline constexpr int kMineMs = 2000, kMineFood = 3;
inline constexpr int kStartFood = 8, kStartOre = kWellOre + 2 * kCastleOre;
inline constexpr uint32_t kRust = 0xFF9A5A3A;  // the pass in late autumn

// --- Pictures ---

// Rust-red grass between grey rocks, the road through the pass from the
// barn past the castle to the mine.
inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kRust);
  for (int i = 0; i < 90; ++i)
    Box(p, (i * 181) % 1000 + 10, (i * 163) % 740 + 10, 7, 3, 0xFF844A30);
  const uint32_t rock = 0xFF77706A;
  for (int i = 0; i < 8; ++i) {
    Disc(p, 60 + i * 130, 40 + (i % 3) * 14, 34, rock);
    Disc(p, 90 + i * 125, 745 - (i % 2) * 10, 30, rock);
  }
  const uint32_t road = 0xFFC8A878;
  Box(p, kBarnX, kBarnY + 60, kMineX - kBarnX, 22, road);
  Box(p, kMineX - 11, kMineY + 40, 22, kBarnY + 60 - kMineY - 40, road);
  Box(p, kWellX - 11, kWellY + 40, 22, kBarnY + 60 - kWellY - 40, road);
  return p;
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini(
      "Campaign level 41: the castle in the pass. One section per object, named by its tag.");
  ini.Object("Back", "simple", "back").Key("layer", -60).At(512, 384);
  ini.Key("anim0", "campaign41_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  ini.Object("Well", "well", "well").At(kWellX, kWellY);
  ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50);
  ini.Key("anim0", "fire_well_broken").Key("anim1", "fire_well");
  ini.Key("Person_Repair_Time", kWellMs).Key("Person_Repair_Time_Ore", kWellOre);
  ini.Key("Person_Get_Resource_Time", kDrawMs);
  ini.Object("FireRoses", "fireroses", "roses").At(kRosesX, kRosesY);
  ini.Key("boundXS", 28).Key("boundYS", 30).Key("supportsAmount", 1);
  ini.Key("supportX", 40).Key("supportY", 10);
  ini.Key("isObstacle", 1).Key("obstacleXS", 20).Key("obstacleYS", 12);
  ini.Key("anim0", "structures_roses_burning")
      .Key("anim1", "structures_roses_bare")
      .Key("anim2", "structures_roses_bloom");
  ini.Key("Person_Repair_Time", kPutOutMs).Key("Person_Repair_Time_Food", kPutOutFood);
  ini.Object("Castle", "castle", "castle").At(kCastleX, kCastleY);
  ini.Key("boundXS", 80).Key("boundYS", 75).Key("supportsAmount", 1);
  ini.Key("supportX", -110).Key("supportY", 0);
  ini.Key("isObstacle", 1).Key("obstacleXS", 70).Key("obstacleYS", 30);
  ini.Key("anim0", "structures_castle_ruin")
      .Key("anim1", "structures_castle")
      .Key("anim2", "structures_castle_rebuilt")
      .Key("anim3", "structures_castle_glow");
  ini.Key("max_roses_count", 1);
  ini.Key("Person_Repair_Time", kCastleMs).Key("Person_Repair_Time_Ore", kCastleOre);
  ini.Key("Person_Uprade_Time", kCastleMs).Key("Person_Uprade_Time_Ore", kCastleOre);
  ini.Object("Spider1", "bigspider", "bigspider").At(kSpiderX, kSpiderY).Key("layer", 1);
  ini.Key("boundXS", 45).Key("boundYS", 40);
  ini.Key("isObstacle", 1).Key("obstacleXS", 40).Key("obstacleYS", 20);
  ini.Key("supportsAmount", 2).Key("supportX", -80).Key("supportY", 30);
  ini.Key("support1X", 80).Key("support1Y", 30);
  ini.Key("anim0", "together_spider")
      .Key("anim1", "together_spider_move")
      .Key("anim2", "together_spider_leave");
  ini.Key("animDelta0y", -30).Key("animDelta1y", -30).Key("animDelta2y", -30);
  ini.Key("Person_Repair_Time", kSpiderMs).Key("Person_Repair_Time_Food", kSpiderFood);
  ini.Object("Mine1", "building", "OreGenerator").At(kMineX, kMineY);
  ini.Key("state", 4).Key("isBreak", 1).Key("resource", "Ore").Key("resourceValue", 2);
  ini.Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", -70).Key("supportY", 30);
  ini.Key("anim0", "sample_mine").Key("anim6", "sample_mine_broken");
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Key("Person_Repair_Time", kMineMs).Key("Person_Repair_Time_Food", kMineFood);
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.levelTimeMs = 200000;
  balance.goldTimeMs = 90000;
  balance.silverTimeMs = 140000;
  balance.episode = 4;
  balance.start = {3, kStartFood, kStartOre, 0};
  return balance;
}

inline std::string TaskIni() {
  IniText ini("The level's tasks, in the order of the task panel.");
  ini.Section("RebuildCastle").Key("type", "repair").Key("order", 1);
  ini.Key("objectTag", "Castle").Key("objectsMax", 1).Key("objectsName", "#OBJ_CASTLE");
  ini.Section("DriveTheSpider").Key("type", "pick").Key("order", 2).Key("isRemove", 1);
  ini.Key("objectTag", "Spider1").Key("objectsMax", 1).Key("objectsName", "#OBJ_C41_SPIDER");
  ini.Section("RepairMine").Key("type", "repair").Key("order", 3);
  ini.Key("objectTag", "Mine1").Key("objectsMax", 1).Key("objectsName", "#OBJ_C41_MINE");
  return ini.Text();
}

// A player's win: the castle (the ruin repaired while the well is mended,
// the bush put out, its roses home, the castle rebuilt), then the spider
// and the mine at once; in reverse, the mine and the spider at once, then
// the castle.
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  const std::vector<Move> castle = {Click("Castle", 4),
                                    ClickUntil("Well", kEventActionCompleted, "Well"),
                                    ClickUntil("FireRoses", kEventRosesCargoHome), Wait(40),
                                    ClickUntilTask("Castle", "RebuildCastle")};
  // The spider takes two workers at once: they wait for them in the barn.
  const std::vector<Move> others = {Wait(160), Click("Spider1", 4), Click("Mine1", 4),
                                    WaitTask("DriveTheSpider"), WaitTask("RepairMine")};
  const std::vector<Move> othersFirst = {Click("Mine1", 4), Click("Spider1", 4),
                                         WaitTask("RepairMine"), WaitTask("DriveTheSpider"),
                                         Wait(160)};
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = Joined({castle, others, {WaitEvent(kEventAllTasksDone)}});
  plan.reverseOrder = Joined({othersFirst, castle, {WaitEvent(kEventAllTasksDone)}});
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  return {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, TaskIni()},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f)},
      {dir + "ground.png", Ground(), {}},
  };
}

// --- Its parts of the shared files ---

inline std::string AnimationsXmlBlock() {
  return "  <!-- campaign level 41: the castle in the pass -->\n"
         "  <Animation id=\"campaign41_ground\" path=\"data/maps/41/ground.png\" frames=\"1\"/>\n";
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {sample_files::IniBlock("data/translation.ini", kBlockName,
                                 "#OBJ_C41_SPIDER=the big spider\n#OBJ_C41_MINE=the mine\n", true),
          // The goods the carriers show in their bags: the roses (and the
          // berries of level 28, which named them first).
          sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                 "[RosesInBag]\nname = data/fx/star_trail.pyro\n\n"
                                 "[BerryInBag]\nname = data/fx/star_trail.pyro\n")};
}

}  // namespace campaign_41
