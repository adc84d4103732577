#pragma once
// The campaign's last levels (sample/data/maps/44/ to 52/, but 47) share
// this kit: the episode's antagonists as map objects (the Unfaced and his
// hydras, the trolls and their cloud) placed with the keys their catalogue
// level gives them, and the block of data/animations.xml with each level's
// ground. Levels 44 to 46 are made here:
//
//   Level 44, "the hydras' marsh": the Unfaced has sent three hydras into
//     the marsh by the gold mine; only an exorcist drives a hydra off, and
//     the exorcist's hut is broken. The hut mended, the hydras driven off
//     (the Unfaced thanks for the third), the gold mine mended and its gold
//     collected.
//   Level 45, "the trolls' pass": two trolls sit in the only pass of a
//     cliff, their cloud thickening over the valley; the farm site is on
//     this side, the broken ore mine and a sack of food on the other. The
//     trolls fed (a worker each), the farm built, the mine mended and its
//     ore collected, the sack brought home.
//   Level 46, "the summer daughter": (see its namespace).
//
// Every order of a level's tasks is winnable: the food every repair, build
// and offering costs is in the store at the start, with some to spare, and
// nothing a task needs is spent or lost. The shared pieces are
// campaign_03_files.h's; the test SampleCampaign44.FilesAreTheMakersOwn
// checks the files; QV_UPDATE_SAMPLE=1 writes them.
#include <string>
#include <vector>

#include "campaign_03_files.h"

namespace campaign_levels {

namespace episode5 {

// The levels of the campaign's end made by this kit.
inline constexpr int kLevels[] = {44};

// The block of data/animations.xml: each level's ground.
inline std::string AnimationsXmlBlock() {
  std::string xml = "  <!-- campaign levels 44-52 -->\n";
  for (int level : kLevels) xml += GroundAnimation(level);
  return xml;
}

inline std::vector<SampleFile> Files(const std::vector<Level>& levels) {
  std::vector<SampleFile> files;
  for (const Level& level : levels)
    for (SampleFile& file : LevelFiles(level)) files.push_back(std::move(file));
  return files;
}

inline std::vector<SampleBlock> Blocks(const std::vector<Level>& levels) {
  std::vector<SampleBlock> blocks;
  for (const Level& level : levels)
    for (SampleBlock& block : LevelBlocks(level)) blocks.push_back(std::move(block));
  return blocks;
}

// --- The antagonists, as their catalogue levels place them ---

inline void Unfaced(IniText& ini, int x, int y) {
  ini.Object("Unfaced", "unfaced", "unfaced").At(x, y);
  ini.Key("boundXS", 55).Key("boundYS", 75).Key("supportsAmount", 1).Key("supportY", 90);
  ini.Key("anim0", "unfaced_wait").Key("anim1", "unfaced_spell").Key("anim2", "unfaced_wait");
}

// A hydra the worker of `workerType` (any, when empty) drives off for
// `food`.
inline void Hydra(IniText& ini, const std::string& tag, int x, int y, const char* workerType,
                  int food) {
  ini.Object(tag, "hydra", "hydra").At(x, y);
  ini.Key("boundXS", 45).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", -60).Key("supportY", 20);
  ini.Key("anim0", "unfaced_hydra").Key("anim1", "unfaced_hydra_sink");
  if (*workerType) ini.Key("workerType", workerType);
  ini.Key("Person_Get_Resource_Time", 1200).Key("Person_Get_Resource_Time_Food", food);
}

// A troll in a pass, fed for `food`; its worker stands west of it.
inline void Troll(IniText& ini, const std::string& tag, int x, int y, int food) {
  ini.Object(tag, "troll", "troll").At(x, y);
  ini.Key("boundXS", 40).Key("boundYS", 24).Key("supportsAmount", 1);
  ini.Key("supportX", -60).Key("supportY", 0);
  ini.Key("isObstacle", 1).Key("obstacleXS", 30).Key("obstacleYS", 25);
  for (int a = 0; a < 4; ++a) ini.Key("anim" + std::to_string(a), "troll_look" + std::to_string(a));
  ini.Key("Person_Repair_Time", 1500).Key("Person_Repair_Time_Food", food);
}

inline void TrollCloud(IniText& ini, int x, int y) {
  ini.Object("Cloud", "trollCloud", "cloud").At(x, y).Key("layer", 20);
  ini.Key("anim0", "troll_cloud");
}

// A hunter's hut (WarriorHut, ExorcistHut) housing `person`, broken and
// mended for `food` when `food` > 0.
inline void Hut(IniText& ini, const std::string& tag, const char* subType, const char* person,
                int x, int y, int food) {
  ini.Object(tag, "building", subType).At(x, y).Key("hunter", person);
  if (food > 0) ini.Key("state", 4).Key("isBreak", 1);
  ini.Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", 70).Key("supportY", 20).Key("anim0", "sample_barn").Key("scale", "0.7");
  if (food > 0) {
    // Broken, a shed with a hole in its roof.
    ini.Key("anim6", "campaign_warehouse_broken");
    ini.Key("childScript", "data/buildings/icons.ini");
    ini.Key("Person_Repair_Time", 2000).Key("Person_Repair_Time_Food", food);
  }
}

// A cliff down the map at [left, right) with one pass [top, bottom): its
// cells closed to the search.
inline std::vector<sample_files::GridCell> CliffCells(int left, int right, int top, int bottom) {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < 77; ++y) {
    if (y * 10 >= top && y * 10 < bottom) continue;
    for (int x = left / 10; x < right / 10; ++x) cells.push_back({x, y, 0, 1});
  }
  return cells;
}

}  // namespace episode5

// --- Level 44: the hydras' marsh ---

namespace level44 {
inline constexpr int kLevel = 44;
inline constexpr int kHutX = 430, kHutY = 280;
inline constexpr int kUnfacedX = 600, kUnfacedY = 150;
inline constexpr int kHydraX[3] = {880, 900, 860}, kHydraY[3] = {300, 450, 600};
inline constexpr int kGoldMineX = 560, kGoldMineY = 600;
inline constexpr int kHutFood = 3, kHydraFood = 1, kGold = 6;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 44: the hydras' marsh. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  episode5::Hut(ini, "ExorcistHut1", "ExorcistHut", "Exorcist", kHutX, kHutY, kHutFood);
  episode5::Unfaced(ini, kUnfacedX, kUnfacedY);
  for (int i = 0; i < 3; ++i)
    episode5::Hydra(ini, "Hydra" + std::to_string(i + 1), kHydraX[i], kHydraY[i], "Exorcist",
                    kHydraFood);
  GoldMine(ini, "GoldMine1", kGoldMineX, kGoldMineY);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({OfTag("RepairHut", "repair", "ExorcistHut1", "#OBJ_EXORCIST_HUT"),
                           OfTag("DriveTheHydras", "PickaHydra", "", "#OBJ_HYDRAS"),
                           OfTag("RepairGoldMine", "repair", "GoldMine1", "#OBJ_GOLD_MINE"),
                           Collect("CollectGold", "Gold", kGold)});
  level.balance.episode = 5;
  level.balance.levelTimeMs = 180000;
  level.balance.goldTimeMs = 100000;
  level.balance.silverTimeMs = 140000;
  // 3 + 3 + 4 food of work, 4 to spare; the hydras want food, not gold, so
  // that the gold collected stays.
  level.balance.start = {2, 14, 0, 0};
  level.ground.base = 0xFF5E7E5A;
  level.ground.speckle = 0xFF4C6A4C;
  level.ground.water = 0xFF3E6A6A;
  level.ground.stops = {{kHutX, kHutY}, {kGoldMineX, kGoldMineY}, {800, 450}};
  level.ground.ponds = {
      {kHydraX[0], kHydraY[0] + 20}, {kHydraX[1], kHydraY[1] + 20}, {kHydraX[2], kHydraY[2] + 20}};
  level.texts = "#OBJ_EXORCIST_HUT=the exorcist's hut\n";
  return level;
}

// Only the exorcist drives a hydra off, one at a time: each is sent after
// the last has sunk. In reverse order the hut is mended before the hydras.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  using campaign::WaitResource;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto hut = ClickUntil(kHutX, kHutY, kEventActionCompleted, "ExorcistHut1");
  std::vector<campaign::Move> hydras;
  for (int i = 0; i < 3; ++i)
    hydras.push_back(ClickUntil(kHydraX[i], kHydraY[i], kEventHydraDefeated));
  hydras.push_back(WaitEvent(kEventUnfacedThanks));
  const auto gold = ClickUntil(kGoldMineX, kGoldMineY, kEventActionCompleted, "GoldMine1");
  plan.taskOrder = {hut};
  plan.taskOrder.insert(plan.taskOrder.end(), hydras.begin(), hydras.end());
  plan.taskOrder.push_back(gold);
  plan.taskOrder.push_back(WaitEvent(kEventAllTasksDone));
  plan.reverseOrder = {gold, WaitResource(3, kGold), hut};
  plan.reverseOrder.insert(plan.reverseOrder.end(), hydras.begin(), hydras.end());
  plan.reverseOrder.push_back(WaitEvent(kEventAllTasksDone));
  return plan;
}
}  // namespace level44

namespace episode5_44 {
inline std::vector<Level> Levels() {
  return {level44::Make()};
}
inline std::vector<SampleFile> MakeFiles() {
  return episode5::Files(Levels());
}
inline std::vector<SampleBlock> MakeBlocks() {
  return episode5::Blocks(Levels());
}
}  // namespace episode5_44

}  // namespace campaign_levels
