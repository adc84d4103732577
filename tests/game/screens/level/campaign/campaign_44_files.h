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
//   Level 46, "the summer daughter": the summer daughter is held in a cage
//     of roots between two totems, as on the catalogue's level 34, above a
//     burning meadow. Both totems knocked down, the cage hacked open (its
//     ore is in the store), the three fires put out with the water of the
//     well (mended first), the mine mended.
//
// Every order of a level's tasks is winnable: the food every repair, build
// and offering costs is in the store at the start, with some to spare, and
// nothing a task needs is spent or lost. The shared pieces are
// campaign_03_files.h's; the test SampleCampaign44.FilesAreTheMakersOwn
// checks the files; QV_UPDATE_SAMPLE=1 writes them.
#include <string>
#include <vector>

#include "campaign_03_files.h"
#include "catalogue_rollo_files.h"

namespace campaign_levels {

namespace episode5 {

// The levels of the campaign's end made by this kit.
inline constexpr int kLevels[] = {44, 45, 46, 48, 49, 50, 51, 52};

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

// task.ini with `line` added to the section `name` (after its header), for
// the keys TaskIni does not write: "isRemove=1" makes a "pick" row read
// "Remove" for creatures driven away.
inline std::string WithKey(const std::string& taskIni, const std::string& name,
                           const std::string& line) {
  const std::string header = "[" + name + "]\n";
  std::string text = taskIni;
  const size_t at = text.find(header);
  if (at != std::string::npos) text.insert(at + header.size(), line + "\n");
  return text;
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
  // The click box covers the picture (catalogue_rollo's Troll), and no more.
  ini.Key("boundXS", catalogue_rollo::kTrollHalfWidth);
  ini.Key("boundYS", catalogue_rollo::kTrollHalfHeight + 1).Key("supportsAmount", 1);
  ini.Key("supportX", -60).Key("supportY", 0);
  ini.Key("isObstacle", 1).Key("obstacleXS", 30).Key("obstacleYS", 25);
  for (int a = 0; a < 4; ++a) ini.Key("anim" + std::to_string(a), "troll_look" + std::to_string(a));
  ini.Key("Person_Repair_Time", 1500).Key("Person_Repair_Time_Food", food);
}

// The trolls' cloud over the sky, its band's middle at `y`: clear of what
// the level asks a person to see and click below it.
inline void TrollCloud(IniText& ini, int x, int y) {
  ini.Object("Cloud", "trollCloud", "cloud").At(x, y).Key("layer", 20);
  ini.Key("anim0", "troll_cloud");
}

// A hunter's hut (WarriorHut, ExorcistHut) housing `person`, broken and
// mended for `food` when `food` > 0, in its own look.
inline void Hut(IniText& ini, const std::string& tag, const char* subType, const char* person,
                int x, int y, int food) {
  ini.Object(tag, "building", subType).At(x, y).Key("hunter", person);
  if (food > 0) ini.Key("state", 4).Key("isBreak", 1);
  ini.Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", 70).Key("supportY", 20);
  HutLook(ini, subType);
  if (food > 0) {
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

// A rock wall down the map at [left, right) with one pass [top, bottom),
// drawn over the level's ground with a road through the pass.
struct Cliff {
  int left = 0, right = 0, top = 0, bottom = 0;
  uint32_t rock = 0xFF7C7468, seam = 0xFF5C5448;
};
inline Picture CliffGround(const GroundLook& look, const Cliff& cliff) {
  Picture p = Ground(look);
  const int middle = (cliff.top + cliff.bottom) / 2;
  Box(p, cliff.left - 80, middle - 12, cliff.right - cliff.left + 160, 24, look.path);
  Box(p, cliff.left, 0, cliff.right - cliff.left, cliff.top, cliff.rock);
  Box(p, cliff.left, cliff.bottom, cliff.right - cliff.left, 768 - cliff.bottom, cliff.rock);
  for (int y = 8; y < 768; y += 26)
    if (y < cliff.top - 8 || y > cliff.bottom + 4)
      Box(p, cliff.left + 6 + (y * 7) % 20, y, (cliff.right - cliff.left) / 2, 4, cliff.seam);
  return p;
}

// The level's files with the cliff on its ground and in its path grid.
inline std::vector<SampleFile> FilesWithCliff(const Level& level, const Cliff& cliff) {
  std::vector<SampleFile> files = LevelFiles(level);
  for (SampleFile& file : files) {
    if (file.path == Dir(level.number) + "ground.png")
      file.picture = CliffGround(level.ground, cliff);
    if (file.path == Dir(level.number) + "map.bin")
      file.bytes = sample_files::MapBinOfIniLevel(
          0.0f, CliffCells(cliff.left, cliff.right, cliff.top, cliff.bottom));
  }
  return files;
}

}  // namespace episode5

// --- Level 44: the hydras' marsh ---

namespace level44 {
inline constexpr int kLevel = 44;
inline constexpr int kHutX = 430, kHutY = 280;
// Low enough that his spell's raised arms stay clear of the level's caption.
inline constexpr int kUnfacedX = 600, kUnfacedY = 165;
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
  // The path to the marsh stops short of the hydras' pools.
  level.ground.stops = {{kHutX, kHutY}, {kGoldMineX, kGoldMineY}, {770, 450}};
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
  const auto hut = ClickUntil("ExorcistHut1", kEventActionCompleted, "ExorcistHut1");
  std::vector<campaign::Move> hydras;
  for (int i = 0; i < 3; ++i)
    hydras.push_back(ClickUntil("Hydra" + std::to_string(i + 1), kEventHydraDefeated));
  hydras.push_back(WaitEvent(kEventUnfacedThanks));
  const auto gold = ClickUntil("GoldMine1", kEventActionCompleted, "GoldMine1");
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

// --- Level 45: the trolls' pass ---

namespace level45 {
inline constexpr int kLevel = 45;
inline constexpr episode5::Cliff kCliff = {560, 620, 300, 400};
inline constexpr int kTrollX = 590, kTroll1Y = 325, kTroll2Y = 375;
inline constexpr int kFarmX = 380, kFarmY = 230;
inline constexpr int kMineX = 840, kMineY = 560;
inline constexpr int kSackX = 830, kSackY = 200;
inline constexpr int kTrollFood = 4, kSackFood = 5, kOre = 4;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 45: the trolls' pass. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  Farm(ini, "Farm1", kFarmX, kFarmY);
  episode5::Troll(ini, "Troll1", kTrollX, kTroll1Y, kTrollFood);
  episode5::Troll(ini, "Troll2", kTrollX, kTroll2Y, kTrollFood);
  OreMine(ini, "Mine1", kMineX, kMineY);
  ini.Object("Sack1", "bonus", "food").At(kSackX, kSackY).Key("layer", 2);
  ini.Key("boundXS", 18).Key("boundYS", 16).Key("supportY", 24);
  ini.Key("anim0", "creatures_sack").Key("resource", "Food").Key("resourceValue", kSackFood);
  ini.Key("Person_Get_Resource_Time", 800);
  // Its band ends above the sack.
  episode5::TrollCloud(ini, 512, 70);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({OfTag("BuildFarm", "build", "Farm1", "#OBJ_FARM"),
                           OfTag("RepairMine", "repair", "Mine1", "#OBJ_MINE"),
                           Collect("CollectOre", "Ore", kOre),
                           OfTag("BringTheSack", "pick", "Sack1", "#OBJ_SACK")});
  level.balance.episode = 5;
  level.balance.levelTimeMs = 180000;
  level.balance.goldTimeMs = 100000;
  level.balance.silverTimeMs = 140000;
  // 4 + 4 for the trolls, 5 + 3 of work, 4 to spare; the sack brings 5.
  level.balance.start = {2, 20, 0, 0};
  level.ground.base = 0xFF8AA862;
  level.ground.speckle = 0xFF789452;
  // The roads: to the farm, to the pass, and on beyond it to the mine and
  // the sack (the cliff covers them where they cross it).
  level.ground.stops = {{kFarmX, kFarmY}, {480, 310}, {kMineX, kMineY}, {kSackX, kSackY}};
  level.ground.ponds = {{300, 700}};
  return level;
}

// Everything but the farm lies beyond the pass: the trolls are fed first in
// either order (a worker each; a troll leaves the pass as its food arrives,
// the second a few steps after the first).
inline campaign::LevelPlan Plan() {
  using campaign::Click;
  using campaign::ClickUntil;
  using campaign::Wait;
  using campaign::WaitEvent;
  using campaign::WaitResource;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const std::vector<campaign::Move> trolls = {Click("Troll1", 2),
                                              ClickUntil("Troll2", kEventTrollFed), Wait(20)};
  const auto farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  const auto mine = ClickUntil("Mine1", kEventActionCompleted, "Mine1");
  const auto sack = ClickUntil("Sack1", kEventSourceHarvested, "Sack1");
  plan.taskOrder = {farm};
  plan.taskOrder.insert(plan.taskOrder.end(), trolls.begin(), trolls.end());
  plan.taskOrder.insert(plan.taskOrder.end(),
                        {mine, WaitResource(2, kOre), sack, WaitEvent(kEventAllTasksDone)});
  plan.reverseOrder = trolls;
  plan.reverseOrder.insert(plan.reverseOrder.end(), {sack, mine, WaitResource(2, kOre), farm,
                                                     WaitEvent(kEventAllTasksDone)});
  return plan;
}
}  // namespace level45

// --- Level 46: the summer daughter ---

namespace level46 {
inline constexpr int kLevel = 46;
inline constexpr int kCageX = 620, kCageY = 280;
inline constexpr int kTotemX[2] = {470, 770};
inline constexpr int kWellX = 400, kWellY = 420;
inline constexpr int kFires = 3;
inline constexpr int kFireX[kFires] = {560, 680, 800}, kFireY[kFires] = {470, 520, 470};
inline constexpr int kMineX = 820, kMineY = 640;
inline constexpr int kTotemFood = 1, kCageOre = 1, kWellFood = 3, kFireFood = 1;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 46: the summer daughter. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  // The summer daughter's cage of roots between its two totems, as on the
  // catalogue's level 34: each totem knocked down drops the roots of its
  // side, then the cage is hacked open.
  for (int i = 0; i < 2; ++i) {
    ini.Object(i == 0 ? "TotemLeft" : "TotemRight", "totem", "totem").At(kTotemX[i], kCageY);
    ini.Key("boundXS", 30).Key("boundYS", 70).Key("supportsAmount", 1);
    ini.Key("supportX", 0).Key("supportY", 95);
    ini.Key("anim0", "stones_totem").Key("anim1", "stones_totem_crumble");
    ini.Key("animDelta2x", 0).Key("animDelta2y", 50);
    ini.Key("effectName", "EvilStone").Key("effectName2", "");
    ini.Key("Person_Repair_Time", 1200).Key("Person_Repair_Time_Food", kTotemFood);
  }
  ini.Object("SummerCage", "SummerCage", "SummerCage").At(kCageX, kCageY);
  ini.Key("boundXS", 60).Key("boundYS", 70).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 95);
  for (int i = 0; i < 9; ++i)
    ini.Key("anim" + std::to_string(i), "captives_cage" + std::to_string(i));
  ini.Key("Person_Repair_Time", 1500).Key("Person_Repair_Time_Ore", kCageOre);
  // The meadow below burns; the broken well gives the water, to one fire
  // at a time.
  ini.Object("Well", "well", "well").At(kWellX, kWellY);
  ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50);
  ini.Key("anim0", "fire_well_broken").Key("anim1", "fire_well");
  ini.Key("Person_Repair_Time", 2000).Key("Person_Repair_Time_Food", kWellFood);
  ini.Key("Person_Get_Resource_Time", 800);
  for (int i = 0; i < kFires; ++i) {
    ini.Object("Fire" + std::to_string(i + 1), "fireforwell", "fire").At(kFireX[i], kFireY[i]);
    ini.Key("boundXS", 24).Key("boundYS", 28).Key("supportsAmount", 1);
    ini.Key("supportX", 0).Key("supportY", 34);
    ini.Key("isObstacle", 1).Key("obstacleXS", 18).Key("obstacleYS", 12);
    ini.Key("anim0", "fire_burning").Key("anim1", "fire_ash");
    ini.Key("Person_Repair_Time", 1000).Key("Person_Repair_Time_Food", kFireFood);
  }
  OreMine(ini, "Mine1", kMineX, kMineY);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({OfType("KnockDownTotems", "destroy", "totem", "#OBJ_TOTEMS", 2),
                           OfTag("FreeSummer", "SummerDaughter", "", "#OBJ_SUMMER_DAUGHTER"),
                           OfType("PutOutFires", "PutOutFire", "fire", "#OBJ_FIRES", kFires),
                           OfTag("RepairMine", "repair", "Mine1", "#OBJ_MINE")});
  level.balance.episode = 5;
  level.balance.levelTimeMs = 160000;
  level.balance.goldTimeMs = 80000;
  level.balance.silverTimeMs = 120000;
  // 1 + 1 + 3 + 3 + 3 food of work, 3 to spare; the cage's ore is in the
  // store.
  level.balance.start = {3, 14, kCageOre, 0};
  level.ground.base = 0xFF9AB45A;
  level.ground.speckle = 0xFFB8C860;
  level.ground.stops = {{kWellX, kWellY}, {kCageX, kCageY + 60}, {kMineX, kMineY}};
  level.texts = "#OBJ_TOTEMS=totem\n#OBJ_TOTEMS4=totems\n#OBJ_TOTEMS5=totems\n";
  return level;
}

// The cage opens only once both totems are down, and a fire takes water
// only from the mended well: in reverse order each is done just before.
inline campaign::LevelPlan Plan() {
  using campaign::Click;
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const std::vector<campaign::Move> totems = {Click("TotemLeft", 2),
                                              ClickUntil("TotemRight", kEventTaskCompleted)};
  const auto cage = ClickUntil("SummerCage", kEventCageOpened);
  const auto well = ClickUntil("Well", kEventActionCompleted, "Well");
  std::vector<campaign::Move> fires;
  for (int i = 0; i < kFires; ++i) fires.push_back(Click("Fire" + std::to_string(i + 1), 2));
  fires.push_back(WaitEvent(kEventTaskCompleted));
  const auto mine = ClickUntil("Mine1", kEventActionCompleted, "Mine1");
  const auto then = [](std::vector<campaign::Move>& moves,
                       const std::vector<campaign::Move>& more) {
    moves.insert(moves.end(), more.begin(), more.end());
  };
  plan.taskOrder = totems;
  then(plan.taskOrder, {cage, well});
  then(plan.taskOrder, fires);
  then(plan.taskOrder, {mine, WaitEvent(kEventAllTasksDone)});
  plan.reverseOrder = {mine, well};
  then(plan.reverseOrder, fires);
  then(plan.reverseOrder, totems);
  then(plan.reverseOrder, {cage, WaitEvent(kEventAllTasksDone)});
  return plan;
}
}  // namespace level46

namespace episode5_44 {
inline std::vector<Level> Levels() {
  return {level44::Make(), level45::Make(), level46::Make()};
}
inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files = episode5::Files({level44::Make(), level46::Make()});
  for (SampleFile& file : episode5::FilesWithCliff(level45::Make(), level45::kCliff))
    files.push_back(std::move(file));
  return files;
}
inline std::vector<SampleBlock> MakeBlocks() {
  return episode5::Blocks(Levels());
}
}  // namespace episode5_44

}  // namespace campaign_levels
