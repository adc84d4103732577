#pragma once
// Campaign level 18, "the totem of the fog" (sample/data/maps/18/), a story
// level: the chief's dialog opens it. A river cuts the valley; its big
// bridge is broken. Beyond it an old totem holds a fog over the north-east,
// and a seid sleeps on the southern bank; a farm site waits by the barn.
// Families: the totems and the seid of the stones, the big bridge of the
// ways. Tasks: repair the bridge, knock the totem down (its fog lifts),
// wake the seid, build the farm.
//
// Made with the campaign's kit (campaign_level_kit.h); the test
// Campaign18.FilesAreTheMakersOwn checks them and QV_UPDATE_SAMPLE=1
// writes them.
#include <algorithm>
#include <string>
#include <vector>

#include "campaign_level_kit.h"
#include "campaign_plan.h"
#include "catalogue_stones_files.h"
#include "game/rules/game_event_ids.h"

namespace campaign_18 {

using namespace campaign_kit;

inline constexpr int kLevel = 18;
inline const std::string kBlock = BlockName(kLevel, "the totem of the fog");

// Where things stand.
inline constexpr int kBarnX = 170, kBarnY = 440;
inline constexpr int kRiverLeft = 520, kRiverRight = 600;
inline constexpr int kBridgeX = 560, kBridgeY = 500;
inline constexpr int kTotemX = 820, kTotemY = 300, kTotemFogRadius = 260;
inline constexpr int kSeidX = 790, kSeidY = 600;
inline constexpr int kFarmX = 330, kFarmY = 230;
// The fog: thick north of kFogBottom and east of kFogLeft.
inline constexpr int kFogLeft = 640, kFogBottom = 460;
inline constexpr int kWorkMs = 1500, kStartFood = 14;
inline constexpr uint32_t kValley = 0xFF7C9466;

inline Picture GroundPicture() {
  Picture p = Meadow(kValley, 0xFF6C8458, kLevel);
  p.Fill(kRiverLeft, 0, kRiverRight - kRiverLeft, 768, 0xFF3A6FA8);
  const uint32_t road = 0xFFBCA67C;
  Road(p, kBarnX, kBarnY + 90, kRiverLeft - 40, kBridgeY, road);
  Road(p, kRiverRight + 30, kBridgeY, kTotemX - 100, kTotemY + 90, road);
  Road(p, kRiverRight + 30, kBridgeY, kSeidX - 60, kSeidY + 35, road);
  Road(p, kFarmX, kBarnY + 90, kFarmX, kFarmY + 70, road);
  for (int i = 0; i < 10; ++i) Disc(p, 680 + i * 34, 120 + (i % 3) * 90, 14, 0xFF67705E);
  return p;
}

inline float FogAt(int x, int y) {
  const float east = std::clamp(static_cast<float>(x - kFogLeft) / 60.0f, 0.0f, 1.0f);
  const float north = std::clamp(static_cast<float>(kFogBottom - y) / 60.0f, 0.0f, 1.0f);
  return std::min(east, north);
}

inline std::string MapIni() {
  IniText ini("Campaign level 18: the totem of the fog. One section per object, named by its tag.");
  Ground(ini, "campaign18_ground");
  Barn(ini, kBarnX, kBarnY);
  Farm(ini, "Farm1", kFarmX, kFarmY, 3000, 5);
  // The bridge: the river's cells under it are free in the path grid, and
  // its obstacle closes them while it is broken.
  ini.Object("Bridge1", "brokenPath", "bigbridge").At(kBridgeX, kBridgeY).Key("layer", 1);
  ini.Key("boundXS", 70).Key("boundYS", 30).Key("isObstacle", 0);
  ini.Key("obstacleXS", 55).Key("obstacleYS", 25).Key("supportX", -90).Key("supportY", 0);
  ini.Key("isBroken", 1).Key("isDrawAfterRepair", 1).Key("heightMax", 40).Key("isConvex", 1);
  ini.Key("backside", "Back1").Key("anim0", "ways_bridge").Key("anim1", "ways_bridge_broken");
  ini.Key("Person_Repair_Time", kWorkMs).Key("Person_Repair_Time_Food", 3);
  ini.Object("Totem1", "totem", "totem").At(kTotemX, kTotemY);
  ini.Key("boundXS", 30).Key("boundYS", 70).Key("isObstacle", 1);
  ini.Key("obstacleXS", 20).Key("obstacleYS", 35);
  ini.Key("supportsAmount", 1).Key("supportX", 0).Key("supportY", 90);
  ini.Key("isFogArea", 1).Key("fogAreaRadius", kTotemFogRadius);
  ini.Key("anim0", "stones_totem").Key("anim1", "stones_totem_crumble");
  ini.Key("animDelta2x", 0).Key("animDelta2y", 50);
  ini.Key("effectName", "EvilStone").Key("effectName2", "");
  ini.Key("Person_Repair_Time", kWorkMs).Key("Person_Repair_Time_Food", 2);
  ini.Object("Seid1", "seid", "seid").At(kSeidX, kSeidY);
  ini.Key("boundXS", 35).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", -60).Key("supportY", 35);
  ini.Key("animationDirectory", "data/anim").Key("newAnim0", "data/anim/seid_idle.anm2");
  ini.Key("newAnim1", "data/anim/seid_activate.anm2").Key("newAnim2", "data/anim/seid_active.anm2");
  ini.Key("Person_Repair_Time", kWorkMs).Key("Person_Repair_Time_Food", 2);
  return ini.Text();
}

// The river closed but under the bridge.
inline std::string MapBin() {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < 77; ++y) {
    const bool bridge = y * 10 >= kBridgeY - 20 && y * 10 < kBridgeY + 20;
    for (int x = kRiverLeft / 10; x < kRiverRight / 10; ++x)
      if (!bridge) cells.push_back({x, y, 0, 1});
  }
  return sample_files::MapBinOfIniLevel([](int x, int y) { return FogAt(x, y); }, cells);
}

inline Level Files() {
  Level level;
  level.number = kLevel;
  level.mapIni = MapIni();
  level.tasks = {
      {"RepairBridge", "repair", "Bridge1", 1, "", "#OBJ_BRIDGE"},
      {"KnockDownTotem", "remove", "Totem1", 1, "", "#OBJ_TOTEM"},
      {"WakeSeid", "repair", "Seid1", 1, "", "#OBJ_SEID"},
      {"BuildFarm", "build", "Farm1", 1, "", "#OBJ_FARM"},
  };
  level.balance.levelTimeMs = 240000;
  level.balance.goldTimeMs = 90000;
  level.balance.silverTimeMs = 140000;
  level.balance.episode = 2;
  level.balance.fog = true;
  level.balance.start = {3, kStartFood, 0, 0};
  level.ground = GroundPicture();
  level.mapBin = MapBin();
  return level;
}

inline const Dialog kDialog{kLevel,
                            {"Chief: Beyond the river an old totem holds the fog over the east.",
                             "Chief: Mend the bridge, knock the totem down, wake the seid."}};

// A player's win. The totem and the seid lie beyond the river: the bridge
// first in either order.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto done = [](const char* tag) { return ClickUntil(tag, kEventActionCompleted, tag); };
  const campaign::Move bridge = done("Bridge1");
  const campaign::Move totem = done("Totem1");
  const campaign::Move seid = done("Seid1");
  const campaign::Move farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  plan.taskOrder = {bridge, totem, seid, farm, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {farm, bridge, seid, totem, WaitEvent(kEventAllTasksDone)};
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files = LevelFiles(Files());
  files.push_back({LevelDir(kLevel) + "backgray.jpg", Picture(0, 0),
                   catalogue_stones::Jpeg(catalogue_stones::Mist())});
  // The fog picture's mask: opaque.
  Picture mask(1024, 1024);
  mask.Fill(0, 0, 1024, 1024, 0xFFFFFFFF);
  files.push_back({LevelDir(kLevel) + "_backgray.png", mask, {}});
  for (SampleFile& file : DialogFiles(kDialog)) files.push_back(file);
  return files;
}

inline std::vector<SampleBlock> MakeBlocks() {
  std::vector<SampleBlock> blocks = {
      AnimationsBlock(kBlock, Animation("campaign18_ground", LevelDir(kLevel) + "ground.png")),
      TextsBlock(kBlock,
                 "#OBJ_BRIDGE=the bridge\n#OBJ_TOTEM=the totem of the fog\n"
                 "#OBJ_SEID=the sleeping seid\n")};
  for (SampleBlock& block : DialogBlocks(kBlock, {kDialog})) blocks.push_back(block);
  return blocks;
}

}  // namespace campaign_18
