#pragma once
// Campaign level 17, "the misty marsh" (sample/data/maps/17/): decor and
// weather, with the eagles of the ways. A river runs down the marsh with no
// ford: an eagle carries the workers over from a perch on either bank. The
// north-east lies under a mist that the broken mine holds: dead trees
// stand in it, bats hang over the mine and a heap of ore waits unseen;
// repaired, the mine lifts the mist, the trees come to life (the ghost tree
// fades away) and the bats burst out. Showers pass over the marsh, and
// gophers pop out of their holes by the barn. Tasks: repair the mine,
// build the farm over the river, collect six ore.
//
// Made with the campaign's kit (campaign_level_kit.h); the test
// Campaign17.FilesAreTheMakersOwn checks them and QV_UPDATE_SAMPLE=1
// writes them.
#include <algorithm>
#include <string>
#include <vector>

#include "campaign_level_kit.h"
#include "campaign_plan.h"
#include "catalogue_stones_files.h"
#include "game/rules/game_event_ids.h"

namespace campaign_17 {

using namespace campaign_kit;

inline constexpr int kLevel = 17;
inline const std::string kBlock = BlockName(kLevel, "the misty marsh");

// Where things stand.
inline constexpr int kBarnX = 170, kBarnY = 430;
inline constexpr int kRiverLeft = 470, kRiverRight = 520;
// The perches stand on either bank of the shallows the eagle carries the
// workers over, each landing beyond the other.
inline constexpr int kShallowTop = 570, kShallowBottom = 630;
inline constexpr int kPortalX = 400, kPortalY = 600, kLandingX = 650;
inline constexpr int kBackPortalX = 590, kBackPortalY = 600, kBackLandingX = 330;
inline constexpr int kMineX = 820, kMineY = 260, kMineFogRadius = 280;
inline constexpr int kFarmX = 760, kFarmY = 600;
inline constexpr int kOreX = 930, kOreY = 360, kOreValue = 6;
// The mist: thick north of kMistBottom and east of kMistLeft.
inline constexpr int kMistLeft = 560, kMistBottom = 440;
inline constexpr int kStartFood = 12;
inline constexpr uint32_t kMarsh = 0xFF5E9A7E;

struct Point {
  int x, y;
};
// Each clear of the HUD's panels: the time bar down the left, the tasks
// in the north-east.
inline constexpr Point kMistTrees[] = {{640, 180}, {700, 380}, {900, 190}, {960, 300}, {760, 175}};
inline constexpr Point kClearTrees[] = {{140, 250}, {300, 180}, {640, 700}};
inline constexpr Point kGophers[] = {{220, 640}, {150, 690}, {270, 700}};

// A marsh: pools, reeds, the river with its two perches, and paths.
inline Picture GroundPicture() {
  Picture p = Meadow(kMarsh, 0xFF4F8A6E, kLevel);
  for (int i = 0; i < 9; ++i) {
    const int x = (i * 317) % 900 + 60, y = (i * 211) % 560 + 140;
    if (x < 600 || y < 480) Disc(p, x, y, 22 + i % 3 * 8, 0xFF4C8AAE);
  }
  p.Fill(kRiverLeft, 0, kRiverRight - kRiverLeft, 768, 0xFF3F77B8);
  p.Fill(kRiverLeft, kShallowTop, kRiverRight - kRiverLeft, kShallowBottom - kShallowTop,
         0xFF6F9FCF);
  const uint32_t path = 0xFFB7A67A;
  Road(p, kBarnX, kBarnY + 90, kPortalX - 20, kPortalY + 20, path);
  Road(p, kLandingX, kPortalY + 20, kFarmX, kFarmY + 70, path);
  Road(p, kLandingX, kPortalY + 20, kMineX - 70, kMineY + 30, path);
  return p;
}

inline float MistAt(int x, int y) {
  const float east = std::clamp(static_cast<float>(x - kMistLeft) / 60.0f, 0.0f, 1.0f);
  const float north = std::clamp(static_cast<float>(kMistBottom - y) / 60.0f, 0.0f, 1.0f);
  return std::min(east, north);
}

inline std::string MapIni() {
  IniText ini("Campaign level 17: the misty marsh. One section per object, named by its tag.");
  Ground(ini, "campaign17_ground");
  Barn(ini, kBarnX, kBarnY);
  Farm(ini, "Farm1", kFarmX, kFarmY, 3000, 5);
  Mine(ini, "Mine1", kMineX, kMineY, 2000, 3);
  ini.Key("isFogArea", 1).Key("fogAreaRadius", kMineFogRadius);
  ini.Object("Bats1", "bats", "bats").At(kMineX, kMineY - 90).Key("layer", 30);
  ini.Key("anim0", "decor_bats").Key("target", "Mine1");
  ini.Object("OreHeap", "bonus", "Ore").At(kOreX, kOreY).Key("layer", 2);
  ini.Key("anim0", "catalogue_ore").Key("resource", "Ore").Key("resourceValue", kOreValue);
  ini.Key("boundXS", 20).Key("boundYS", 18).Key("supportY", 26);
  ini.Key("Person_Get_Resource_Time", 1000);
  // The perches: each one's support point is its landing on the far bank; a
  // worker walking into one is carried over.
  ini.Object("PortalA", "portal", "eagleportal").At(kPortalX, kPortalY);
  ini.Key("boundXS", 30).Key("boundYS", 50).Key("supportX", kLandingX - kPortalX);
  ini.Key("supportY", 0).Key("anim0", "ways_perch");
  ini.Object("PortalB", "portal", "eagleportal").At(kBackPortalX, kBackPortalY);
  ini.Key("isFlipX", 1).Key("boundXS", 25).Key("boundYS", 50);
  ini.Key("supportX", kBackLandingX - kBackPortalX).Key("supportY", 0);
  ini.Key("anim0", "ways_perch");
  const auto tree = [&](const std::string& tag, Point at, int seed, bool ghost) {
    ini.Object(tag, "simple", "tree").At(at.x, at.y);
    ini.Key("anim0", "decor_leaves").Key("anim1", "decor_trunk");
    ini.Key("LeavesLiveR", 60).Key("LeavesLiveG", 160).Key("LeavesLiveB", 80);
    ini.Key("LeavesDeadR", 110).Key("LeavesDeadG", 105).Key("LeavesDeadB", 100);
    ini.Key("TrunkLiveR", 110).Key("TrunkLiveG", 80).Key("TrunkLiveB", 50);
    ini.Key("TrunkDeadR", 80).Key("TrunkDeadG", 78).Key("TrunkDeadB", 75);
    ini.Key("RandomSeed", seed).Key("RandomMax", 18);
    ini.Key("ScaleRandomSeed", seed * 7).Key("ScaleRandomMax", 1);
    ini.Key("ampl", 4).Key("period", seed % 2 == 0 ? 2600 : -3000).Key("phase", seed % 5);
    ini.Key("scale", "1.4");
    if (ghost) ini.Key("DeleteOutsideFog", 1);
  };
  int seed = 1;
  for (const Point& at : kMistTrees) {
    const bool ghost = &at == &kMistTrees[std::size(kMistTrees) - 1];
    tree(ghost ? "GhostTree" : "MistTree" + std::to_string(seed), at, seed, ghost);
    ++seed;
  }
  for (const Point& at : kClearTrees) tree("Tree" + std::to_string(seed), at, seed, false), ++seed;
  int gopher = 1;
  for (const Point& at : kGophers) {
    ini.Object("Gopher" + std::to_string(gopher), "gopher", "gopher").At(at.x, at.y);
    ini.Key("boundXS", 18).Key("boundYS", 18);
    ini.Key("anim0", "decor_gopher_hole").Key("anim1", "decor_gopher_pop");
    ini.Key("anim2", "decor_gopher_wait").Key("anim3", "decor_gopher_hit");
    if (gopher == 1) ini.Key("isActive", 1);
    ++gopher;
  }
  ini.Object("Rain1", "fx", "rain").At(512, 384);
  ini.Key("period", 3000).Key("startPeriodMin", 6000).Key("startPeriodMax", 9000);
  ini.Key("fadePeriod", "0.25").Key("darkOpacity", 50);
  return ini.Text();
}

inline std::string MapBin() {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < 77; ++y)
    for (int x = kRiverLeft / 10; x < kRiverRight / 10; ++x)
      if (y * 10 < kShallowTop || y * 10 >= kShallowBottom) cells.push_back({x, y, 0, 1});
  return sample_files::MapBinOfIniLevel([](int x, int y) { return MistAt(x, y); }, cells);
}

inline Level Files() {
  Level level;
  level.number = kLevel;
  level.mapIni = MapIni();
  level.tasks = {
      {"RepairMine", "repair", "Mine1", 1, "", "#OBJ_MINE"},
      {"BuildFarm", "build", "Farm1", 1, "", "#OBJ_FARM"},
      {"CollectOre", "collectResource", "", 1, "", "", "Ore", kOreValue},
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

// A player's win: the eagle over the river; the ore shows once the mine
// lifts the mist.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const campaign::Move mine = ClickUntil("Mine1", kEventActionCompleted, "Mine1");
  const campaign::Move farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  const campaign::Move ore = ClickUntil("OreHeap", kEventCargoStored);
  plan.taskOrder = {mine, farm, ore, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {mine, ore, farm, WaitEvent(kEventAllTasksDone)};
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files = LevelFiles(Files());
  files.push_back({LevelDir(kLevel) + "backgray.jpg", Picture(0, 0),
                   catalogue_stones::Jpeg(catalogue_stones::Mist())});
  // The mist picture's mask: opaque.
  Picture mask(1024, 1024);
  mask.Fill(0, 0, 1024, 1024, 0xFFFFFFFF);
  files.push_back({LevelDir(kLevel) + "_backgray.png", mask, {}});
  return files;
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {AnimationsBlock(kBlock, Animation("campaign17_ground", LevelDir(kLevel) + "ground.png"))};
}

}  // namespace campaign_17
