#pragma once
// The first episode's economy levels (sample/data/maps/3/ to 5/), and the
// pieces every level of this episode's generators shares: the ground, the
// buildings a player learns first and a level's whole set of files.
//
//   Level 3, "farm and mines": a farm site, a broken ore mine and a broken
//     gold mine; gold is collected once the gold mine works.
//   Level 4, "more hands" (a story level): the barn is upgraded, the new
//     floor bringing a third worker; a farm and a mine besides.
//   Level 5, "the warehouse" (a story level): the store holds only 12 food
//     until the warehouse is repaired; 16 food are asked for.
//
// Every order of the tasks is winnable: the food every repair, build and
// upgrade of a level costs is in the store at the start (with some to
// spare), and the farm keeps making food.
//
// Made with the shared sample helpers (support/sample_files.h); each level's
// parts of the shared files are blocks named by its number. The tests
// SampleCampaign03.FilesAreTheMakersOwn (and 06, 08) check them;
// QV_UPDATE_SAMPLE=1 writes them.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "game/screens/flow/sample_story_files.h"
#include "support/sample_files.h"

namespace campaign_levels {

using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

// Every level's barn stands here; the tests click and probe beside it.
inline constexpr int kBarnX = 180, kBarnY = 520;
inline constexpr int kFarmBuildMs = 3000, kFarmBuildFood = 5;
inline constexpr int kMineRepairMs = 2000, kMineRepairFood = 3;
inline constexpr int kGoldMineRepairMs = 2500, kGoldMineRepairFood = 4;

inline std::string BlockName(int level) {
  return "campaign level " + std::to_string(level);
}
inline std::string Dir(int level) {
  return "data/maps/" + std::to_string(level) + "/";
}

// --- Pictures ---

inline void Box(Picture& p, int x, int y, int w, int h, uint32_t colour) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(p.width, x + w), y1 = std::min(p.height, y + h);
  if (x1 > x0 && y1 > y0) p.Fill(x0, y0, x1 - x0, y1 - y0, colour);
}

// A level's ground: its own colour, speckles of a second one, a sandy path
// from the barn to each point of `stops`, and `ponds` of water (with a
// shine on each).
struct GroundLook {
  uint32_t base = 0, speckle = 0, path = 0xFFCDB683, water = 0xFF4A7FC0, shine = 0xFF6A9FDF;
  std::vector<std::pair<int, int>> stops;
  std::vector<std::pair<int, int>> ponds;
};
inline Picture Ground(const GroundLook& look) {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, look.base);
  for (int i = 0; i < 90; ++i)
    Box(p, (i * 197) % 1000 + 10, (i * 113) % 740 + 10, 6, 3, look.speckle);
  for (const auto& [x, y] : look.ponds) {
    Disc(p, x, y, 60, look.water);
    Disc(p, x + 14, y - 10, 24, look.shine);
  }
  // A path: down from the barn's door, along, then up or down to the stop.
  for (const auto& [x, y] : look.stops) {
    const int roadY = kBarnY + 90;
    Box(p, kBarnX - 12, kBarnY + 60, 24, roadY - kBarnY - 36, look.path);
    Box(p, std::min(kBarnX, x) - 12, roadY - 12, std::abs(x - kBarnX) + 24, 24, look.path);
    Box(p, x - 12, std::min(y + 40, roadY), 24, std::abs(roadY - y - 40) + 12, look.path);
  }
  return p;
}

// The gold mine: a rock with a dark mouth, gold veins; broken, its beams
// lie across it.
inline Picture GoldMine(bool broken) {
  Picture p(120, 100);
  Disc(p, 60, 100, 60, 0xFF9A8C6A);
  Disc(p, 60, 100, 28, 0xFF2A2218);
  for (int i = 0; i < 6; ++i) Disc(p, 20 + i * 16, 62 + (i % 2) * 14, 4, 0xFFF0C830);
  Box(p, 26, 60, 8, 40, 0xFF7A5A30);
  Box(p, 86, 60, 8, 40, 0xFF7A5A30);
  if (broken) {
    Box(p, 20, 62, 80, 8, 0xFF5A3A10);
    Box(p, 34, 76, 56, 6, 0xFF5A3A10);
  } else {
    Box(p, 20, 55, 80, 8, 0xFFB08A40);
  }
  return p;
}

// The warehouse: a long shed with a wide door; broken, a hole in its roof.
inline Picture Warehouse(bool broken) {
  Picture p(150, 110);
  for (int row = 0; row < 40; ++row) {
    const int half = 75 * (row + 1) / 40;
    Box(p, 75 - half, row, 2 * half, 1, 0xFF5A4A3A);
  }
  Box(p, 8, 40, 134, 70, 0xFF9A7A50);
  Box(p, 50, 60, 50, 50, 0xFF4A3420);
  for (int x = 12; x < 140; x += 16) Box(p, x, 44, 3, 62, 0xFF7A5A38);
  if (broken) {
    Disc(p, 52, 20, 14, 0x00000000);
    Box(p, 100, 70, 30, 6, 0xFF4A3420);
  }
  return p;
}

// The hunters' huts. The warrior's: a log cabin under a thatched roof, a
// red shield with crossed spears over its door. The exorcist's: a round
// stone hut under a pointed violet roof, a pale moon over its door. Broken,
// the roof is torn open and the sign has fallen.
inline Picture Hut(bool exorcist, bool broken) {
  Picture p(120, 100);
  const uint32_t roof = exorcist ? 0xFF5E3A86 : 0xFF8A6A2A;
  const int roofRows = exorcist ? 52 : 40;
  for (int row = 0; row < roofRows; ++row) {
    const int half = (exorcist ? 50 : 60) * (row + 1) / roofRows;
    Box(p, 60 - half, row, 2 * half, 1, roof);
  }
  if (exorcist) {
    Box(p, 16, 52, 88, 48, 0xFF8E8C94);
    for (int row = 0; row < 4; ++row)
      for (int x = 16 + (row % 2) * 11; x < 104; x += 22)
        Box(p, x, 56 + row * 11, 2, 9, 0xFF6E6C76);
    Box(p, 48, 68, 24, 32, 0xFF2E2438);
  } else {
    Box(p, 10, 40, 100, 60, 0xFF7A5430);
    for (int y = 44; y < 100; y += 9) Box(p, 10, y, 100, 2, 0xFF5A3A1E);
    Box(p, 46, 64, 28, 36, 0xFF3A2414);
  }
  if (broken) {
    // A hole torn in the roof, a beam across the door, the sign on the ground.
    Disc(p, exorcist ? 44 : 40, exorcist ? 30 : 22, 11, 0x00000000);
    Box(p, 30, 78, 64, 6, 0xFF4A3420);
    if (exorcist) {
      Disc(p, 92, 94, 6, 0xFFE8E0A0);
    } else {
      Box(p, 88, 90, 22, 8, 0xFFB02A22);
    }
    return p;
  }
  if (exorcist) {
    Disc(p, 60, 58, 7, 0xFFF0E8B0);
    Disc(p, 63, 56, 6, 0xFF8E8C94);
  } else {
    for (int i = 0; i < 22; ++i) {
      Box(p, 49 + i, 40 + i, 2, 2, 0xFFD8D0C0);
      Box(p, 70 - i, 40 + i, 2, 2, 0xFFD8D0C0);
    }
    Disc(p, 60, 51, 8, 0xFFB02A22);
    Box(p, 59, 45, 2, 12, 0xFFE8C040);
  }
  return p;
}

// --- Map objects ---

inline void Back(IniText& ini, int level) {
  ini.Object("Ground", "simple", "back").Key("layer", -10).At(512, 384);
  ini.Key("anim0", "campaign" + std::to_string(level) + "_ground");
}

// The barn; `upgrades` levels bought for food, each bringing a worker.
inline void Barn(IniText& ini, int upgrades = 0, int upgradeFood = 0) {
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  if (upgrades > 0) {
    ini.Key("upgradeLevelMax", upgrades).Key("Person_Uprade_Time", 1500);
    ini.Key("Person_Uprade_Time_Food", upgradeFood);
    if (upgrades > 1)
      ini.Key("Person_Uprade2_Time", 1500).Key("Person_Uprade2_Time_Food", upgradeFood);
    ini.Key("childScript", "data/buildings/icons.ini");
  }
}

inline void Farm(IniText& ini, const std::string& tag, int x, int y) {
  ini.Object(tag, "building", "FoodGenerator").Key("state", 1).At(x, y);
  ini.Key("resource", "Food").Key("resourceValue", 2);
  ini.Key("boundXS", 70).Key("boundYS", 60).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 70);
  ini.Key("anim0", "sample_farm").Key("anim7", "sample_farm_site");
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Key("Person_Build_Time", kFarmBuildMs).Key("Person_Build_Time_Food", kFarmBuildFood);
}

inline void OreMine(IniText& ini, const std::string& tag, int x, int y) {
  ini.Object(tag, "building", "OreGenerator").Key("state", 4).Key("isBreak", 1).At(x, y);
  ini.Key("resource", "Ore").Key("resourceValue", 2);
  ini.Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", -70).Key("supportY", 30);
  ini.Key("anim0", "sample_mine").Key("anim6", "sample_mine_broken");
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Key("Person_Repair_Time", kMineRepairMs).Key("Person_Repair_Time_Food", kMineRepairFood);
}

inline void GoldMine(IniText& ini, const std::string& tag, int x, int y) {
  ini.Object(tag, "building", "GoldGenerator").Key("state", 4).Key("isBreak", 1).At(x, y);
  ini.Key("resource", "Gold").Key("resourceValue", 2);
  ini.Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", -70).Key("supportY", 30);
  ini.Key("anim0", "campaign_gold_mine").Key("anim6", "campaign_gold_mine_broken");
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Key("Person_Repair_Time", kGoldMineRepairMs)
      .Key("Person_Repair_Time_Food", kGoldMineRepairFood);
}

inline void WarehouseObject(IniText& ini, const std::string& tag, int x, int y, int food) {
  ini.Object(tag, "building", "warehouse").Key("state", 4).Key("isBreak", 1).At(x, y);
  ini.Key("boundXS", 70).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 65);
  ini.Key("anim0", "campaign_warehouse").Key("anim6", "campaign_warehouse_broken");
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Key("Person_Repair_Time", 2500).Key("Person_Repair_Time_Food", food);
}

// --- A level ---

struct Level {
  int number = 0;
  std::string mapIni;
  std::string taskIni;
  sample_files::LevelBalance balance;
  GroundLook ground;
  // Task panel names and story lines (keys before the first section).
  std::string texts;
  // The story dialog's two lines, for a story level.
  std::string storyLines[2];
};

// task.ini of a level: each task's section, its objects' name.
struct Task {
  std::string name, type, objectTag, objectType, objectsName;
  int objectsMax = 1;
  std::string resource;
  int resourceValue = 0;
  // A pick task that drives a creature off (its row says so) rather than
  // picking a thing up.
  bool isRemove = false;
  // A task hidden until the object of this tag completes an action: its row
  // shows as what it counts comes (last, as the panel shows rows by place).
  std::string appearTag;
};
inline Task OfTag(const char* name, const char* type, const char* tag, const char* objectsName) {
  Task task;
  task.name = name;
  task.type = type;
  task.objectTag = tag;
  task.objectsName = objectsName;
  return task;
}
// A task counting `count` objects of a type.
inline Task OfType(const char* name, const char* type, const char* objectType,
                   const char* objectsName, int count) {
  Task task = OfTag(name, type, "", objectsName);
  task.objectType = objectType;
  task.objectsMax = count;
  return task;
}
// A creature to drive off (a pick task whose row says "Drive off").
inline Task DriveOff(const char* name, const char* tag, const char* objectsName) {
  Task task = OfTag(name, "pick", tag, objectsName);
  task.isRemove = true;
  return task;
}
inline Task Collect(const char* name, const char* resource, int amount) {
  Task task = OfTag(name, "collectResource", "", "");
  task.resource = resource;
  task.resourceValue = amount;
  return task;
}
inline std::string TaskIni(const std::vector<Task>& tasks) {
  IniText ini("The level's tasks, in the order of the task panel.");
  int order = 0;
  for (const Task& t : tasks) {
    ini.Section(t.name).Key("type", t.type).Key("order", ++order);
    if (!t.objectTag.empty()) ini.Key("objectTag", t.objectTag);
    if (!t.objectType.empty()) ini.Key("objectType", t.objectType);
    if (t.resource.empty()) ini.Key("objectsMax", t.objectsMax);
    if (!t.objectsName.empty()) ini.Key("objectsName", t.objectsName);
    if (!t.resource.empty()) ini.Key("resource", t.resource).Key("resourceValue", t.resourceValue);
    if (t.isRemove) ini.Key("isRemove", 1);
    if (!t.appearTag.empty()) ini.Key("isHidden", 1).Key("appearTag", t.appearTag);
  }
  return ini.Text();
}

inline std::string StoryAnimationName(int level) {
  return "story" + std::to_string(level);
}

// The story dialog of a level: the board and its two lines, 3 s each, and
// the closing track after the last line, which so waits for its key.
inline std::string StoryDescription(int level) {
  using namespace sample_story;
  std::string lines;
  for (int t = 0; t < 2; ++t) {
    const std::string id = "STORY" + std::to_string(level) + "_LINE" + std::to_string(t + 1);
    lines += "  <node name=\"" + id + "\" textId=\"" + id + "\" font=\"caption_font.fxml\">\n" +
             Size(560, 60) + Channel("PosY", Key(0, 190)) + Channel("Phase", Key(0, 1)) +
             ShownBetween(t * 3.05f, t * 3.0f + 3.05f) + Plain() + "  </node>\n";
  }
  return Root(StoryAnimationName(level),
              "  <track name=\"1\" start=\"0\" end=\"3\"/>\n"
              "  <track name=\"2\" start=\"3\" end=\"6\"/>\n" +
                  ClosingTrack(2, 6.0f),
              "  <node name=\"board\" image=\"story_board.png\">\n" + Size(640, 200) +
                  Channel("PosY", Key(0, 200)) + Channel("PosX", Key(0, 0)) +
                  ShownBetween(0, 6.05f) + Plain() + "  </node>\n" + lines);
}

inline bool IsStory(const Level& level) {
  return !level.storyLines[0].empty();
}

inline std::vector<SampleFile> LevelFiles(const Level& level) {
  const Picture none(0, 0);
  const std::string dir = Dir(level.number);
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, level.mapIni},
      {dir + "task.ini", none, level.taskIni},
      {dir + "balance.ini", none, level.balance.Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f)},
      {dir + "ground.png", Ground(level.ground), {}},
  };
  if (IsStory(level)) {
    const auto [bytes, tracks] = sample_story::AnimationFiles(StoryDescription(level.number));
    const std::string anim = sample_story::kAnimDir + StoryAnimationName(level.number);
    files.push_back({anim + ".anm2", none, bytes});
    files.push_back({anim + ".apl", none, tracks});
  }
  return files;
}

inline std::vector<SampleBlock> LevelBlocks(const Level& level) {
  std::vector<SampleBlock> blocks;
  const std::string name = BlockName(level.number);
  if (!level.texts.empty())
    blocks.push_back(sample_files::IniBlock("data/translation.ini", name, level.texts, true));
  if (IsStory(level)) {
    const std::string n = std::to_string(level.number);
    // The lines of the dialog's text layers, in section Comics (the file's
    // last section).
    blocks.push_back(sample_files::IniBlock("data/translation.ini", name + " story",
                                            "STORY" + n + "_LINE1=" + level.storyLines[0] +
                                                "\nSTORY" + n + "_LINE2=" + level.storyLines[1] +
                                                "\n"));
    blocks.push_back(sample_files::IniBlock(
        "data/menu/ingameDialogs.ini", name,
        "[dialog" + n + "]\nanimationDirectory=" + sample_story::kAnimDir +
            "\nanim=" + sample_story::kAnimDir + StoryAnimationName(level.number) + ".anm2\n"));
  }
  return blocks;
}

// The ground's entry of a level in data/animations.xml.
inline std::string GroundAnimation(int level) {
  const std::string n = std::to_string(level);
  return "  <Animation id=\"campaign" + n + "_ground\" path=\"data/maps/" + n +
         "/ground.png\" frames=\"1\"/>\n";
}

// --- Level 3: farm and mines ---

namespace level3 {
inline constexpr int kLevel = 3;
inline constexpr int kFarmX = 500, kFarmY = 250;
inline constexpr int kMineX = 780, kMineY = 540;
inline constexpr int kGoldMineX = 820, kGoldMineY = 260;
inline constexpr int kGold = 4;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 3: farm and mines. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  Farm(ini, "Farm1", kFarmX, kFarmY);
  OreMine(ini, "Mine1", kMineX, kMineY);
  GoldMine(ini, "GoldMine1", kGoldMineX, kGoldMineY);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({OfTag("BuildFarm", "build", "Farm1", "#OBJ_FARM"),
                           OfTag("RepairMine", "repair", "Mine1", "#OBJ_MINE"),
                           OfTag("RepairGoldMine", "repair", "GoldMine1", "#OBJ_GOLD_MINE"),
                           Collect("CollectGold", "Gold", kGold)});
  level.balance.levelTimeMs = 150000;
  level.balance.goldTimeMs = 90000;
  level.balance.silverTimeMs = 120000;
  // 5 + 3 + 4 food of work, 2 to spare.
  level.balance.start = {2, 14, 0, 0};
  level.ground.base = 0xFF78A656;
  level.ground.speckle = 0xFF66924A;
  level.ground.stops = {{kFarmX, kFarmY}, {kMineX, kMineY}, {kGoldMineX, kGoldMineY}};
  // Between the farm's and the mine's paths, clear of the road.
  level.ground.ponds = {{640, 420}};
  level.texts = "#OBJ_GOLD_MINE=the gold mine\n";
  return level;
}

// The gold comes once the gold mine works: in either order the plan waits
// for it last.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  using campaign::WaitResource;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  const auto mine = ClickUntil("Mine1", kEventActionCompleted, "Mine1");
  const auto gold = ClickUntil("GoldMine1", kEventActionCompleted, "GoldMine1");
  plan.taskOrder = {farm, mine, gold, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {gold, WaitResource(3, kGold), mine, farm, WaitEvent(kEventAllTasksDone)};
  return plan;
}
}  // namespace level3

// --- Level 4: more hands ---

namespace level4 {
inline constexpr int kLevel = 4;
// The farm's site stands above the tip the barn's upgrade brings, which
// opens in the middle of the map.
inline constexpr int kFarmX = 560, kFarmY = 195;
inline constexpr int kMineX = 800, kMineY = 480;
inline constexpr int kUpgradeFood = 3;
inline constexpr int kWorkers = 3;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 4: more hands. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini, 1, kUpgradeFood);
  Farm(ini, "Farm1", kFarmX, kFarmY);
  OreMine(ini, "Mine1", kMineX, kMineY);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({Collect("MoreWorkers", "Worker", kWorkers),
                           OfTag("BuildFarm", "build", "Farm1", "#OBJ_FARM"),
                           OfTag("RepairMine", "repair", "Mine1", "#OBJ_MINE")});
  level.balance.levelTimeMs = 150000;
  level.balance.goldTimeMs = 90000;
  level.balance.silverTimeMs = 120000;
  // 3 + 5 + 3 food of work, 3 to spare.
  level.balance.start = {2, 14, 0, 0};
  level.ground.base = 0xFF8CAE5A;
  level.ground.speckle = 0xFF7A9A4C;
  level.ground.stops = {{kFarmX, kFarmY}, {kMineX, kMineY}};
  level.ground.ponds = {{900, 150}};
  level.storyLines[0] = "Chief: Two hands are not enough for a valley.";
  level.storyLines[1] = "Chief: Enlarge the barn: a new floor brings a worker.";
  return level;
}

inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto upgrade = ClickUntil("Barn1", kEventBuildingUpgraded, "Barn1");
  const auto farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  const auto mine = ClickUntil("Mine1", kEventActionCompleted, "Mine1");
  plan.taskOrder = {upgrade, farm, mine, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {mine, farm, upgrade, WaitEvent(kEventAllTasksDone)};
  return plan;
}
}  // namespace level4

// --- Level 5: the warehouse ---

namespace level5 {
inline constexpr int kLevel = 5;
inline constexpr int kFarmX = 480, kFarmY = 230;
inline constexpr int kWarehouseX = 760, kWarehouseY = 300;
inline constexpr int kMineX = 820, kMineY = 560;
inline constexpr int kStoreFood = 12, kFood = 16;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 5: the warehouse. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  Farm(ini, "Farm1", kFarmX, kFarmY);
  WarehouseObject(ini, "Warehouse1", kWarehouseX, kWarehouseY, 3);
  OreMine(ini, "Mine1", kMineX, kMineY);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({OfTag("RepairWarehouse", "repair", "Warehouse1", "#OBJ_WAREHOUSE"),
                           OfTag("BuildFarm", "build", "Farm1", "#OBJ_FARM"),
                           OfTag("RepairMine", "repair", "Mine1", "#OBJ_MINE"),
                           Collect("CollectFood", "Food", kFood)});
  level.balance.levelTimeMs = 180000;
  // The food to collect comes with the game minutes: a person pausing 2 s
  // before each click wins at 108 s.
  level.balance.goldTimeMs = 120000;
  level.balance.silverTimeMs = 140000;
  // 3 + 5 + 3 food of work out of a full store; more than it holds is
  // asked for, so the warehouse is needed.
  level.balance.start = {2, kStoreFood, 0, 0};
  level.balance.max = {10, kStoreFood, 30, 30};
  level.ground.base = 0xFFA6A860;
  level.ground.speckle = 0xFF92944E;
  level.ground.stops = {{kFarmX, kFarmY}, {kWarehouseX, kWarehouseY}, {kMineX, kMineY}};
  level.texts = "#OBJ_WAREHOUSE=the warehouse\n";
  level.storyLines[0] = "Chief: The harvest is good, but the barn is full.";
  level.storyLines[1] = "Chief: Mend the warehouse to keep more food.";
  return level;
}

// The food is asked for last in both orders: only the mended warehouse
// holds it.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto warehouse = ClickUntil("Warehouse1", kEventActionCompleted, "Warehouse1");
  const auto farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  const auto mine = ClickUntil("Mine1", kEventActionCompleted, "Mine1");
  plan.taskOrder = {warehouse, farm, mine, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {mine, farm, warehouse, WaitEvent(kEventAllTasksDone)};
  return plan;
}
}  // namespace level5

// The pictures the episode's levels share.
inline std::vector<SampleFile> SharedFiles() {
  return {{"data/buildings/gold_mine.png", GoldMine(false), {}},
          {"data/buildings/gold_mine_broken.png", GoldMine(true), {}},
          {"data/buildings/warehouse.png", Warehouse(false), {}},
          {"data/buildings/warehouse_broken.png", Warehouse(true), {}},
          {"data/buildings/warrior_hut.png", Hut(false, false), {}},
          {"data/buildings/warrior_hut_broken.png", Hut(false, true), {}},
          {"data/buildings/exorcist_hut.png", Hut(true, false), {}},
          {"data/buildings/exorcist_hut_broken.png", Hut(true, true), {}}};
}

inline std::string SharedAnimations() {
  return "  <!-- campaign levels 3-9 -->\n"
         "  <Animation id=\"campaign_gold_mine\" path=\"data/buildings/gold_mine.png\" "
         "frames=\"1\"/>\n"
         "  <Animation id=\"campaign_gold_mine_broken\" "
         "path=\"data/buildings/gold_mine_broken.png\" frames=\"1\"/>\n"
         "  <Animation id=\"campaign_warehouse\" path=\"data/buildings/warehouse.png\" "
         "frames=\"1\"/>\n"
         "  <Animation id=\"campaign_warehouse_broken\" "
         "path=\"data/buildings/warehouse_broken.png\" frames=\"1\"/>\n"
         "  <Animation id=\"campaign_warrior_hut\" path=\"data/buildings/warrior_hut.png\" "
         "frames=\"1\"/>\n"
         "  <Animation id=\"campaign_warrior_hut_broken\" "
         "path=\"data/buildings/warrior_hut_broken.png\" frames=\"1\"/>\n"
         "  <Animation id=\"campaign_exorcist_hut\" path=\"data/buildings/exorcist_hut.png\" "
         "frames=\"1\"/>\n"
         "  <Animation id=\"campaign_exorcist_hut_broken\" "
         "path=\"data/buildings/exorcist_hut_broken.png\" frames=\"1\"/>\n";
}

// The look of a hunter's hut (WarriorHut, ExorcistHut) in its map section:
// built and broken.
inline void HutLook(IniText& ini, const std::string& subType) {
  const std::string look =
      subType == "ExorcistHut" ? "campaign_exorcist_hut" : "campaign_warrior_hut";
  ini.Key("anim0", look).Key("anim6", look + "_broken");
}

// The episode's block in data/animations.xml: the shared pictures and each
// level's ground.
inline std::string AnimationsXmlBlock() {
  std::string xml = SharedAnimations();
  for (int level = 3; level <= 9; ++level) xml += GroundAnimation(level);
  return xml;
}

inline std::vector<Level> Levels() {
  return {level3::Make(), level4::Make(), level5::Make()};
}

// The files of levels 3-5 and the pictures the episode shares.
inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files = SharedFiles();
  for (const Level& level : Levels())
    for (SampleFile& file : LevelFiles(level)) files.push_back(std::move(file));
  return files;
}

inline std::vector<SampleBlock> MakeBlocks() {
  std::vector<SampleBlock> blocks;
  for (const Level& level : Levels())
    for (SampleBlock& block : LevelBlocks(level)) blocks.push_back(std::move(block));
  return blocks;
}

}  // namespace campaign_levels
