#pragma once
// Level 39, "the builders" (sample/data/maps/39/, opened with
// Game_Test_Level=39): the builders scene. A broken well beside a burning
// rose bush; repaired, the well's water puts the bush out, it blooms and its
// roses go home by themselves. Until then the master builder in the village
// waits for them ("#BUILDER_NEEDS_ROSES"); then the player sends him a
// worker, he gives his sign, and his two builders walk found paths, turning
// in eight facings, each to two of the two house sites, build for ten
// seconds each, and walk home. The houses fade in over their sites and the
// level's two tasks are done. A third house stands built from the start.
//
// Made with the shared sample helpers (support/sample_files.h); the well's
// and the rose bush's looks are the catalogue's (levels 25 and 28); the
// builders' look table is data/creatures/builders/builders.ini. Its
// animations are the block AnimationsXmlBlock() of the catalogue (joined in
// sample_level_files.h), its texts a block of translation.ini. The test
// SampleCatalogueBuilders.FilesAreTheMakersOwn checks them;
// QV_UPDATE_SAMPLE=1 writes them.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "catalogue_fire_files.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace catalogue_builders {

using catalogue_fire::Box;
using catalogue_fire::Frames;
using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 39;
inline constexpr const char* kBlockName = "catalogue level 39: the builders";

inline constexpr int kBarnX = 150, kBarnY = 620;
inline constexpr int kWellX = 330, kWellY = 420;
inline constexpr int kRosesX = 330, kRosesY = 640;
inline constexpr int kMasterX = 560, kMasterY = 560;
inline constexpr int kBuilder1X = 520, kBuilder1Y = 660, kBuilder2X = 600, kBuilder2Y = 660;
inline constexpr int kHouse1X = 760, kHouse1Y = 250, kHouse2X = 900, kHouse2Y = 520;
inline constexpr int kBuiltX = 620, kBuiltY = 200;
inline constexpr int kWellRepairMs = 1500, kWellRepairOre = 2;
inline constexpr int kDrawWaterMs = 800;
inline constexpr int kPutOutMs = 1500, kPutOutFood = 1;
inline constexpr int kOrderMs = 1000, kOrderFood = 2;
inline constexpr int kStartFood = 20, kStartOre = 20;
inline constexpr uint32_t kMeadow = 0xFF7AA850;

inline constexpr const char* kStates[] = {"idle0", "idle1", "move", "build0", "build1"};

// --- Pictures ---

inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kMeadow);
  for (int i = 0; i < 90; ++i) {
    const int x = (i * 197) % 1000 + 10, y = (i * 149) % 740 + 10;
    Box(p, x, y, 5, 3, 0xFF6A9444);
  }
  const uint32_t road = 0xFFCDB27E;
  Box(p, kBarnX, kBarnY - 12, kHouse2X - kBarnX, 24, road);
  Box(p, kWellX - 12, kWellY + 40, 24, kBarnY - kWellY - 40, road);
  Box(p, kHouse1X - 12, kHouse1Y + 40, 24, kBarnY - kHouse1Y - 40, road);
  Box(p, kBuiltX, kHouse1Y + 40, kHouse1X - kBuiltX, 24, road);
  return p;
}

// A builder, 40 x 56, facing `direction` (0 up, 2 right, 4 down, 6 left,
// the odd ones between): the head turns, the nose and the cap's peak point
// that way. `legs` swings the legs; `hammer` lifts (1) or strikes (2).
inline Picture Builder(int direction, int legs, int hammer, uint32_t shirt) {
  Picture p(40, 56);
  const float angle = static_cast<float>(direction) * 3.14159265f / 4.0f;
  const int fx = static_cast<int>(std::lround(std::sin(angle) * 6.0f));
  const int fy = static_cast<int>(std::lround(-std::cos(angle) * 4.0f));
  Box(p, 13 + legs, 40, 6, 16, 0xFF3A3A5A);
  Box(p, 21 - legs, 40, 6, 16, 0xFF3A3A5A);
  Box(p, 10, 20, 20, 22, shirt);
  Disc(p, 20, 12, 9, 0xFFF0C8A0);
  Box(p, 12, 2, 16, 5, 0xFFC8A040);
  Box(p, 20 + fx - 4, 5 + fy / 2, 8, 3, 0xFFB08830);
  Disc(p, 20 + fx, 13 + fy, 2, 0xFFD0907A);
  if (direction != 0) {
    Box(p, 17 + fx, 10 + fy / 2, 2, 2, 0xFF202020);
    if (direction != 2 && direction != 6) Box(p, 22 + fx, 10 + fy / 2, 2, 2, 0xFF202020);
  }
  if (hammer > 0) {
    const int hx = direction >= 4 ? 4 : 34, hy = hammer == 1 ? 10 : 30;
    Box(p, hx - 2, hy, 4, 16, 0xFF7A5A30);
    Box(p, hx - 5, hy - 2, 10, 5, 0xFF8C8680);
  }
  return p;
}

inline Picture BuilderLook(int state, int direction) {
  const uint32_t shirt = 0xFF2A6AB0;
  std::vector<Picture> frames;
  for (int f = 0; f < 4; ++f) {
    const int legs = state == 2 ? (f % 2 == 0 ? -2 : 2) : 0;
    const int hammer = state >= 3 ? 1 + (f + state) % 2 : 0;
    const int bob = state == 1 && f % 2 == 1;
    Picture frame = Builder(direction, legs, hammer, shirt);
    if (bob) Box(frame, 10, 20, 20, 2, 0xFF1A5A9A);
    frames.push_back(frame);
  }
  return Frames(frames);
}

// The master builder: `look` 0 idle, 1 idle with his plan, 2 his sign (the
// arm raised, `frame` waving).
inline Picture Master(int look, int frame) {
  Picture p(50, 64);
  Box(p, 16, 46, 8, 18, 0xFF3A2A1A);
  Box(p, 26, 46, 8, 18, 0xFF3A2A1A);
  Box(p, 12, 24, 26, 24, 0xFF8A3A2A);
  Disc(p, 25, 14, 10, 0xFFF0C8A0);
  Box(p, 13, 2, 24, 6, 0xFFE8E8E0);
  if (look == 1) Box(p, 2, 28, 16, 12, 0xFFE8E0C0);
  if (look == 2) Box(p, 36, 4 + frame * 3, 6, 22, 0xFFF0C8A0);
  return p;
}

// A house: 0 the site (stakes and a plan), 1 the house, 2 the light of its
// windows.
inline Picture House(int look) {
  Picture p(120, 110);
  if (look == 0) {
    Box(p, 10, 70, 100, 30, 0xFF9A8A60);
    for (int x = 12; x < 110; x += 24) Box(p, x, 50, 4, 30, 0xFF7A5A30);
    return p;
  }
  if (look == 2) {
    Box(p, 26, 60, 16, 16, 0x90FFE890);
    Box(p, 78, 60, 16, 16, 0x90FFE890);
    return p;
  }
  Box(p, 10, 45, 100, 60, 0xFFD8C8A0);
  for (int y = 0; y < 45; ++y) Box(p, 60 - y * 60 / 45, y, 2 * (y * 60 / 45), 1, 0xFFB04A30);
  Box(p, 50, 75, 20, 30, 0xFF6A4424);
  Box(p, 26, 60, 16, 16, 0xFF4A6A8A);
  Box(p, 78, 60, 16, 16, 0xFF4A6A8A);
  return p;
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Catalogue level 39: the builders. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back").Key("layer", -10).At(512, 384);
  ini.Key("anim0", "builders_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  ini.Object("Well", "well", "well").At(kWellX, kWellY);
  ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50);
  ini.Key("anim0", "fire_well_broken").Key("anim1", "fire_well");
  ini.Key("Person_Repair_Time", kWellRepairMs).Key("Person_Repair_Time_Ore", kWellRepairOre);
  ini.Key("Person_Get_Resource_Time", kDrawWaterMs);
  ini.Object("FireRoses", "fireroses", "roses").At(kRosesX, kRosesY);
  ini.Key("boundXS", 28).Key("boundYS", 30).Key("supportsAmount", 1);
  ini.Key("supportX", 40).Key("supportY", 10);
  ini.Key("isObstacle", 1).Key("obstacleXS", 20).Key("obstacleYS", 12);
  ini.Key("anim0", "structures_roses_burning")
      .Key("anim1", "structures_roses_bare")
      .Key("anim2", "structures_roses_bloom");
  ini.Key("Person_Repair_Time", kPutOutMs).Key("Person_Repair_Time_Food", kPutOutFood);
  ini.Object("Master", "mainbuilder", "mainbuilder").At(kMasterX, kMasterY);
  ini.Key("boundXS", 25).Key("boundYS", 32).Key("supportsAmount", 1);
  ini.Key("supportX", -40).Key("supportY", 20);
  ini.Key("anim0", "builders_master_idle")
      .Key("anim1", "builders_master_plan")
      .Key("anim2", "builders_master_sign");
  ini.Key("useRoses", 1);
  ini.Key("Person_Repair_Time", kOrderMs).Key("Person_Repair_Time_Food", kOrderFood);
  const auto builder = [&](const char* tag, int x, int y, const char* first, const char* second) {
    ini.Object(tag, "builder", "builder").At(x, y).Key("layer", 1);
    ini.Key("MainBuilder", "Master").Key("FirstHouse", first).Key("SecondHouse", second);
  };
  builder("Builder1", kBuilder1X, kBuilder1Y, "House1", "House2");
  builder("Builder2", kBuilder2X, kBuilder2Y, "House2", "House1");
  const auto house = [&](const char* tag, int x, int y, int state) {
    ini.Object(tag, "house", "house").At(x, y);
    ini.Key("boundXS", 60).Key("boundYS", 55).Key("supportsAmount", 1);
    ini.Key("supportX", 0).Key("supportY", 70);
    ini.Key("anim0", "builders_site").Key("anim1", "builders_house");
    ini.Key("anim2", "builders_house_light");
    ini.Key("state", state);
  };
  house("House1", kHouse1X, kHouse1Y, 0);
  house("House2", kHouse2X, kHouse2Y, 0);
  house("HouseBuilt", kBuiltX, kBuiltY, 2);
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.episode = 4;
  balance.levelTimeMs = 600000;
  balance.goldTimeMs = 300000;
  balance.silverTimeMs = 450000;
  balance.start = {3, kStartFood, kStartOre, 0};
  return balance;
}

inline std::string TaskIni() {
  IniText ini("The level's tasks: both houses built.");
  ini.Section("BuildHouse1").Key("type", "repair").Key("order", 1);
  ini.Key("objectTag", "House1").Key("objectsMax", 1).Key("objectsName", "#OBJ_C39_HOUSE1");
  ini.Section("BuildHouse2").Key("type", "repair").Key("order", 2);
  ini.Key("objectTag", "House2").Key("objectsMax", 1).Key("objectsName", "#OBJ_C39_HOUSE2");
  return ini.Text();
}

// The builders' look table: every state in every facing.
inline std::string BuildersIni() {
  IniText ini(
      "The builders' looks: state name + \"_anim\" + facing (0 up, 2 right, 4 down, 6 left).");
  ini.Section("Builder");
  for (const char* state : kStates)
    for (int d = 0; d < 8; ++d)
      ini.Key(std::string(state) + "_anim" + std::to_string(d),
              std::string("builder_") + state + "_" + std::to_string(d));
  return ini.Text();
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  const std::string art = "data/creatures/builders/";
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, TaskIni()},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f)},
      {dir + "ground.png", Ground(), {}},
      {art + "builders.ini", none, BuildersIni()},
      {art + "master_idle.png", Master(0, 0), {}},
      {art + "master_plan.png", Master(1, 0), {}},
      {art + "master_sign.png",
       Frames({Master(2, 0), Master(2, 1), Master(2, 2), Master(2, 1)}),
       {}},
      {art + "site.png", House(0), {}},
      {art + "house.png", House(1), {}},
      {art + "house_light.png", House(2), {}},
  };
  for (int s = 0; s < 5; ++s)
    for (int d = 0; d < 8; ++d)
      files.push_back({art + kStates[s] + "_" + std::to_string(d) + ".png", BuilderLook(s, d), {}});
  return files;
}

// --- Its parts of the shared files ---

inline std::string AnimationsXmlBlock() {
  std::string xml = "  <!-- catalogue level 39: the builders -->\n";
  const auto entry = [&](const std::string& id, const std::string& path, const char* more) {
    xml += "  <Animation id=\"" + id + "\" path=\"" + path + "\" " + more + "/>\n";
  };
  const std::string art = "data/creatures/builders/";
  entry("builders_ground", "data/maps/39/ground.png", "frames=\"1\"");
  entry("builders_master_idle", art + "master_idle.png", "period=\"1200\" frames=\"1\"");
  entry("builders_master_plan", art + "master_plan.png", "period=\"1500\" frames=\"1\"");
  entry("builders_master_sign", art + "master_sign.png", "period=\"1200\" frames=\"4\"");
  entry("builders_site", art + "site.png", "frames=\"1\"");
  entry("builders_house", art + "house.png", "frames=\"1\"");
  entry("builders_house_light", art + "house_light.png", "frames=\"1\" isAdd=\"1\"");
  const char* timing[] = {
      "period=\"1600\" frames=\"4\" isLoop=\"1\"", "period=\"2000\" frames=\"4\" isLoop=\"1\"",
      "period=\"480\" frames=\"4\" isLoop=\"1\"", "period=\"800\" frames=\"4\" isLoop=\"1\"",
      "period=\"600\" frames=\"4\" isLoop=\"1\""};
  for (int s = 0; s < 5; ++s)
    for (int d = 0; d < 8; ++d)
      entry(std::string("builder_") + kStates[s] + "_" + std::to_string(d),
            art + kStates[s] + "_" + std::to_string(d) + ".png", timing[s]);
  return xml;
}

// The master builder's waiting hint and the houses' name in the task panel.
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#BUILDER_NEEDS_ROSES=Bring %d rose to the master builder!\n"
                                "#BUILDER_NEEDS_ROSES4=Bring %d roses to the master builder!\n"
                                "#BUILDER_NEEDS_ROSES5=Bring %d roses to the master builder!\n"
                                "#OBJ_C39_HOUSE1=the north house\n"
                                "#OBJ_C39_HOUSE2=the east house\n",
                                true);
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {TranslationBlock()};
}

// A player's win: the well repaired puts the rose bush out, its roses go
// home to the master builder, who is sent a worker; his builders build both
// houses in turn (the level's tasks, in the builders' own order).
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = {ClickUntil("Well", kEventActionCompleted, "Well"),
                    ClickUntil("FireRoses", kEventRosesCargoHome),
                    Wait(40),
                    ClickUntil("Master", kEventMainBuilderFinished),
                    WaitTask("BuildHouse1"),
                    WaitTask("BuildHouse2"),
                    WaitEvent(kEventAllTasksDone)};
  plan.fixedOrder = "the master builder's builders build the first house and then the second";
  return plan;
}

}  // namespace catalogue_builders
