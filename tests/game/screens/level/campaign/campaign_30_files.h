#pragma once
// Campaign level 30, "the fountain" (sample/data/maps/30/): the last level
// of the third episode. An autumn valley whose east lies under fog; a broken
// fountain stands at the fog's edge and, once repaired, plays and lifts the
// fog around it, where a broken mine waits. A farm site by the barn and a
// food sack on the road (the bonuses of level 22) feed the work. Tasks:
// repair the fountain, repair the mine, build the farm; the food at the
// start pays for all three in any order.
//
// Made with the shared sample helpers (support/sample_files.h): the level's
// own files and its block in the shared translation.ini (the fountain plays
// the sample's "Fountain" effect); its animations are the block
// AnimationsXmlBlock() (joined in sample_level_files.h). The test
// Campaign30Files.AreTheMakersOwn checks them; QV_UPDATE_SAMPLE=1 writes
// them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "catalogue_fire_files.h"
#include "catalogue_stones_files.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace campaign_30 {

using catalogue_fire::Box;
using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 30;
inline constexpr const char* kBlockName = "campaign level 30: the fountain";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 150, kBarnY = 560;
inline constexpr int kFarmX = 330, kFarmY = 300;
inline constexpr int kFountainX = 600, kFountainY = 420;
inline constexpr int kMineX = 820, kMineY = 260;
inline constexpr int kSackX = 420, kSackY = 600;
inline constexpr int kFogFrom = 620;  // the fog thickens east of here
inline constexpr int kFountainFogRadius = 360;
inline constexpr int kFountainMs = 2500, kFountainFood = 4;
inline constexpr int kMineMs = 2000, kMineFood = 3;
inline constexpr int kFarmMs = 3000, kFarmFood = 5;
inline constexpr int kSackFood = 3, kPickMs = 800;
inline constexpr int kStartFood = kFountainFood + kMineFood + kFarmFood;
inline constexpr uint32_t kStubble = 0xFFB89A52;  // the valley's autumn grass
inline constexpr uint32_t kWater = 0xFF4F8FD0;

// --- Pictures ---

// The stream from the north and the road from the fountain to the mine:
// the road crosses it on a plank bridge.
inline constexpr int kStreamX = kFountainX + 90, kStreamEndY = kFountainY - 60;
inline constexpr int kMineRoadY = kMineY + 40, kRoadWidth = 22;

// Autumn stubble with a brown road from the barn past the fountain to the
// mine, and a stream from the north that runs under the road's bridge.
inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kStubble);
  for (int i = 0; i < 90; ++i)
    Box(p, (i * 197) % 1000 + 10, (i * 131) % 740 + 10, 6, 2, 0xFFA0803E);
  for (int y = 0; y < kStreamEndY; ++y) Box(p, kStreamX + (y / 40) % 3 * 4, y, 14, 1, kWater);
  const uint32_t road = 0xFF8E6A40;
  Box(p, kBarnX, kBarnY + 60, kFountainX - kBarnX, kRoadWidth, road);
  Box(p, kFountainX - 11, kMineRoadY, kRoadWidth, kBarnY + 82 - kMineRoadY, road);
  Box(p, kFountainX - 11, kMineRoadY, kMineX - kFountainX - 60, kRoadWidth, road);
  Box(p, kFarmX - 11, kFarmY + 50, kRoadWidth, kBarnY + 60 - kFarmY - 50, road);
  // The bridge: planks across the stream between two rails.
  const int bridgeLeft = kStreamX - 6, bridgeWidth = 34;
  Box(p, bridgeLeft, kMineRoadY - 2, bridgeWidth, kRoadWidth + 4, 0xFFA8804C);
  for (int x = bridgeLeft + 3; x < bridgeLeft + bridgeWidth; x += 6)
    Box(p, x, kMineRoadY, 1, kRoadWidth, 0xFF6A4A2A);
  Box(p, bridgeLeft, kMineRoadY - 4, bridgeWidth, 3, 0xFF5A3A1E);
  Box(p, bridgeLeft, kMineRoadY + kRoadWidth + 1, bridgeWidth, 3, 0xFF5A3A1E);
  return p;
}

// The fountain: a round basin; broken it is dry and cracked, repaired it
// holds water under a jet.
inline Picture Fountain(bool repaired) {
  Picture p(96, 96);
  const uint32_t stone = repaired ? 0xFFB8B4AC : 0xFF8A857C;
  Disc(p, 48, 66, 40, stone);
  Disc(p, 48, 66, 32, repaired ? kWater : 0xFF5E574E);
  Box(p, 42, 18, 12, 48, stone);
  if (repaired) {
    Box(p, 45, 4, 6, 16, 0xFFBFE0FF);
    Disc(p, 48, 6, 6, 0xFFDFF0FF);
  } else {
    for (int i = 0; i < 14; ++i) Box(p, 30 + i * 2, 56 + (i % 3) * 3, 2, 2, 0xFF3A342C);
    Box(p, 54, 22, 10, 6, kStubble);  // a broken-off piece of the column
  }
  return p;
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Campaign level 30: the fountain. One section per object, named by its tag.");
  ini.Object("Back", "simple", "back").Key("layer", -60).At(512, 384);
  ini.Key("anim0", "campaign30_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  ini.Object("Farm1", "building", "FoodGenerator").At(kFarmX, kFarmY);
  ini.Key("state", 1).Key("resource", "Food").Key("resourceValue", 2);
  ini.Key("boundXS", 70).Key("boundYS", 60).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 70);
  ini.Key("anim0", "sample_farm").Key("anim7", "sample_farm_site");
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Key("Person_Build_Time", kFarmMs).Key("Person_Build_Time_Food", kFarmFood);
  // The fountain holds the fog of the east until it plays.
  ini.Object("Fountain1", "fountain", "fountain").At(kFountainX, kFountainY).Key("layer", 2);
  ini.Key("boundXS", 45).Key("boundYS", 45).Key("supportsAmount", 1);
  ini.Key("supportX", -70).Key("supportY", 30);
  ini.Key("isObstacle", 1).Key("obstacleXS", 38).Key("obstacleYS", 20);
  ini.Key("anim0", "campaign30_fountain_broken").Key("anim1", "campaign30_fountain");
  ini.Key("isFogArea", 1).Key("fogAreaRadius", kFountainFogRadius).Key("fogAreaDeltaX", 120);
  ini.Key("Person_Repair_Time", kFountainMs).Key("Person_Repair_Time_Food", kFountainFood);
  ini.Object("Mine1", "building", "OreGenerator").At(kMineX, kMineY);
  ini.Key("state", 4).Key("isBreak", 1).Key("resource", "Ore").Key("resourceValue", 2);
  ini.Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", -70).Key("supportY", 30);
  ini.Key("anim0", "sample_mine").Key("anim6", "sample_mine_broken");
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Key("Person_Repair_Time", kMineMs).Key("Person_Repair_Time_Food", kMineFood);
  ini.Object("Sack1", "bonus", "food").At(kSackX, kSackY).Key("layer", 2);
  ini.Key("boundXS", 18).Key("boundYS", 16).Key("supportY", 24);
  ini.Key("anim0", "creatures_sack").Key("resource", "Food").Key("resourceValue", kSackFood);
  ini.Key("Person_Get_Resource_Time", kPickMs);
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.levelTimeMs = 180000;
  balance.goldTimeMs = 75000;
  balance.silverTimeMs = 110000;
  balance.episode = 3;
  balance.fog = true;
  balance.start = {3, kStartFood, 0, 0};
  return balance;
}

inline std::vector<sample_files::LevelTask> Tasks() {
  return {{"RepairFountain", "repair", "Fountain1"},
          {"RepairMine", "repair", "Mine1"},
          {"BuildFarm", "build", "Farm1"}};
}

// task.ini, each row naming its object.
inline std::string TaskIni() {
  IniText ini("The level's tasks, in the order of the task panel.");
  const char* const names[] = {"#OBJ_C30_FOUNTAIN", "#OBJ_C30_MINE", "#OBJ_C30_FARM"};
  int order = 0;
  for (const sample_files::LevelTask& task : Tasks()) {
    ini.Section(task.name).Key("type", task.type).Key("order", order + 1);
    ini.Key("objectTag", task.objectTag).Key("objectsMax", 1).Key("objectsName", names[order]);
    ++order;
  }
  return ini.Text();
}

// The fog: clear in the west, thick east of kFogFrom.
inline float FogAt(int x) {
  return std::clamp(static_cast<float>(x - kFogFrom) / 60.0f, 0.0f, 1.0f);
}

// A player's win: the fountain, the mine and the farm ordered one after
// the other (three workers, food for all three), in the task panel's order
// and in reverse.
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  const Move fountain = Click("Fountain1", 4);
  const Move mine = Click("Mine1", 4);
  const Move farm = Click("Farm1", 4);
  const std::vector<Move> done = {WaitEvent(kEventAllTasksDone)};
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = Joined({{fountain, mine, farm}, done});
  plan.reverseOrder = Joined({{farm, mine, fountain}, done});
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  return {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, TaskIni()},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel([](int x, int) { return FogAt(x); })},
      {dir + "ground.png", Ground(), {}},
      // The fog's look: the mist of the stones' level, with its alpha.
      {dir + "backgray.jpg", none, catalogue_stones::Jpeg(catalogue_stones::Mist())},
      {dir + "_backgray.png", catalogue_stones::MistAlpha(), {}},
      {dir + "fountain_broken.png", Fountain(false), {}},
      {dir + "fountain.png", Fountain(true), {}},
  };
}

// --- Its parts of the shared files ---

inline std::string AnimationsXmlBlock() {
  return "  <!-- campaign level 30: the fountain -->\n"
         "  <Animation id=\"campaign30_ground\" path=\"data/maps/30/ground.png\" frames=\"1\"/>\n"
         "  <Animation id=\"campaign30_fountain_broken\" path=\"data/maps/30/fountain_broken.png\" "
         "frames=\"1\"/>\n"
         "  <Animation id=\"campaign30_fountain\" path=\"data/maps/30/fountain.png\" "
         "frames=\"1\"/>\n";
}

inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#OBJ_C30_FOUNTAIN=the fountain\n#OBJ_C30_MINE=the mine\n"
                                "#OBJ_C30_FARM=the farm\n",
                                true);
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {TranslationBlock()};
}

}  // namespace campaign_30
