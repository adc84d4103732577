#pragma once
// Catalogue level 21, "marks" (sample/data/maps/21/, opened with
// Game_Test_Level=21): the map objects that mark, guide and decorate. A
// broken mine to repair and a farm site to build, each with its floating
// icon; once the mine is repaired a task flare runs from it to the farm site
// and back until the farm is ordered; a signpost highlighter blinks the barn
// while selected and points at the farm when clicked; a glow waits over the
// signpost for event 188; an evil smoke stands on the exit and, once both
// tasks are done, clears and sends the workers there. Flying messages rise
// over the buildings as they are repaired, built and produce; the built farm
// shows its upgrade icon grey (the level has no gold to pay for it).
//
// Made here with the shared sample helpers (support/sample_files.h): the
// level's own files, and its blocks in the files the sample's levels share
// (translation.ini, fx/pyroeffects.ini, buildings/icons.ini; the text
// font the messages are written in is the screen flow's, in
// fonts/fonts.ini); its animations are the block AnimationsXmlBlock()
// of the catalogue (sample_level_files.h). The test
// SampleCatalogueMarks.FilesAreTheMakersOwn checks them; QV_UPDATE_SAMPLE=1
// writes them.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace catalogue_marks {

using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 21;
inline constexpr const char* kBlockName = "catalogue level 21: marks";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 200, kBarnY = 520;
inline constexpr int kMineX = 330, kMineY = 250;
inline constexpr int kFarmX = 800, kFarmY = 330;
inline constexpr int kSignX = 560, kSignY = 580;
inline constexpr int kExitX = 960, kExitY = 690;
inline constexpr int kMineRepairMs = 2000, kMineRepairFood = 3;
inline constexpr int kFarmBuildMs = 3000, kFarmBuildFood = 5;
inline constexpr int kStartFood = 20;
inline constexpr uint32_t kGrass = 0xFF7FA35A;

// --- Pictures ---

inline void Ring(Picture& p, int cx, int cy, int r, int width, uint32_t colour) {
  for (int y = cy - r; y <= cy + r; ++y) {
    for (int x = cx - r; x <= cx + r; ++x) {
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (d <= r * r && d > (r - width) * (r - width))
        p.argb[static_cast<size_t>(y) * p.width + x] = colour;
    }
  }
}

// A late-summer meadow: paths from the barn to the mine, the farm and the
// exit, a stream on the left and a ring of stones around the signpost.
inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kGrass);
  for (int i = 0; i < 80; ++i) {
    const int x = (i * 211) % 1000 + 10, y = (i * 127) % 740 + 10;
    p.Fill(x, y, 5, 3, 0xFF6C8F4A);
  }
  const uint32_t path = 0xFFCDB683;
  p.Fill(kBarnX - 12, kBarnY + 60, 24, 40, path);
  p.Fill(kBarnX - 12, kBarnY + 88, kExitX - kBarnX, 24, path);
  p.Fill(kMineX - 82, kMineY + 18, 24, kBarnY + 112 - kMineY - 18, path);
  p.Fill(kMineX - 82, kMineY + 18, kFarmX - kMineX + 94, 24, path);
  p.Fill(kFarmX - 12, kFarmY + 18, 24, 60, path);
  for (int y = 0; y < 768; ++y) {
    const int x = 60 + static_cast<int>(18.0 * std::sin(y / 60.0));
    p.Fill(x, y, 26, 1, 0xFF4F86C6);
  }
  for (int i = 0; i < 8; ++i) {
    const double a = i * 3.14159265 / 4.0;
    Disc(p, kSignX + static_cast<int>(70 * std::cos(a)),
         kSignY + 20 + static_cast<int>(30 * std::sin(a)), 7, 0xFF9A9A92);
  }
  return p;
}

// The signpost of the highlighter: a post with two boards.
inline Picture Sign() {
  Picture p(48, 64);
  p.Fill(21, 10, 6, 54, 0xFF6B4A2A);
  p.Fill(4, 12, 40, 12, 0xFFB88A50);
  p.Fill(8, 28, 36, 10, 0xFFB88A50);
  p.Fill(38, 14, 4, 8, 0xFF7A5A30);
  return p;
}

// The broken icon: a hammer on a disc; grey while the work cannot be paid.
inline Picture BrokenIcon(bool available) {
  Picture p(32, 32);
  Disc(p, 16, 16, 15, available ? 0xFFD9482F : 0xFF8A8A8A);
  Ring(p, 16, 16, 15, 2, 0xFFFFFFFF);
  p.Fill(9, 8, 14, 6, 0xFFFFFFFF);
  p.Fill(14, 14, 4, 12, 0xFFFFFFFF);
  return p;
}

// The upgrade icon: an arrow up on a disc.
inline Picture UpgradeIcon(bool available) {
  Picture p(32, 32);
  Disc(p, 16, 16, 15, available ? 0xFF3FA34D : 0xFF8A8A8A);
  Ring(p, 16, 16, 15, 2, 0xFFFFFFFF);
  for (int row = 0; row < 8; ++row) p.Fill(16 - row, 7 + row, 2 * row + 1, 1, 0xFFFFFFFF);
  p.Fill(13, 15, 7, 10, 0xFFFFFFFF);
  return p;
}

// The resource icons beside a flying "+N": worker, food, ore, gold.
inline Picture ResourceIcon(int kind) {
  Picture p(20, 20);
  switch (kind) {
    case 0:
      Disc(p, 10, 6, 5, 0xFFF2C9A0);
      p.Fill(5, 11, 10, 9, 0xFF2F6FB0);
      break;
    case 1:
      Disc(p, 10, 11, 8, 0xFFD83A2E);
      p.Fill(9, 1, 2, 4, 0xFF5A3A10);
      p.Fill(11, 2, 5, 3, 0xFF4FA040);
      break;
    case 2:
      Disc(p, 10, 11, 8, 0xFF8C8C96);
      Disc(p, 7, 9, 3, 0xFFB4B4BE);
      break;
    default:
      Disc(p, 10, 10, 9, 0xFFE0B020);
      Disc(p, 10, 10, 6, 0xFFFFD850);
      break;
  }
  return p;
}

inline const char* const kResourceNames[4] = {"Worker", "Food", "Ore", "Gold"};

// --- Particle files (the kit's text format) ---

inline std::string EvilSmokePyro() {
  return "; The evil smoke: dark puffs that rise and spread without end.\n"
         "[effect]\nname = EvilSmoke\n\n"
         "[emitter Puffs]\nduration = infinite\nrate = 18\nlife = 1.6, 2.6\nspeed = 8, 24\n"
         "angle = -90, 50\nshape = circle 24\nsize = 0:24 0.5:56 1:80\n"
         "colour = 0:00301830 0.2:C0402848 1:00181020\nrotation = 0, 360\nspin = -40, 40\n"
         "sprite = disc 64\nblend = normal\n\n"
         "[emitter Sparks]\nduration = infinite\nrate = 6\nlife = 0.8, 1.4\nspeed = 20, 40\n"
         "angle = -90, 70\nshape = circle 16\nsize = 0:6 1:2\ncolour = 0:FFC060FF 1:00602080\n"
         "sprite = star 16\nblend = additive\n";
}

inline std::string DustPyro() {
  return "; Dust thrown up by work on an object: brown puffs that settle.\n"
         "[effect]\nname = Dust\n\n"
         "[emitter Puffs]\nduration = 0.8\nburst = 6\nrate = 20\nlife = 0.6, 1.1\n"
         "speed = 20, 60\nangle = -90, 160\ngravity = 0, 40\nshape = rect 40 10\n"
         "size = 0:10 1:34\ncolour = 0:C0A08060 1:00806040\nsprite = disc 32\nblend = normal\n";
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Catalogue level 21: marks. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back")
      .Key("layer", -10)
      .At(512, 384)
      .Key("anim0", "marks_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  ini.Object("Mine1", "building", "OreGenerator").Key("state", 4).Key("isBreak", 1);
  ini.At(kMineX, kMineY).Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", -70).Key("supportY", 30);
  ini.Key("anim0", "sample_mine").Key("anim6", "sample_mine_broken");
  ini.Key("Person_Repair_Time", kMineRepairMs).Key("Person_Repair_Time_Food", kMineRepairFood);
  ini.Key("resource", "Ore").Key("resourceValue", 2);
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Object("Farm1", "building", "FoodGenerator").Key("state", 1).At(kFarmX, kFarmY);
  ini.Key("boundXS", 70).Key("boundYS", 60).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 70);
  ini.Key("anim0", "sample_farm").Key("anim7", "sample_farm_site");
  ini.Key("Person_Build_Time", kFarmBuildMs).Key("Person_Build_Time_Food", kFarmBuildFood);
  // An upgrade the level's store cannot pay: its icon stays grey.
  ini.Key("upgradeLevelMax", 1).Key("Person_Uprade_Time", 2000).Key("Person_Uprade_Time_Gold", 5);
  ini.Key("resource", "Food").Key("resourceValue", 3).Key("resourceValue1", 5);
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Section("Guide1").Key("type", "pathhelper").At(0, 0);
  ini.Key("target", "Mine1").Key("arrow", "Farm1");
  ini.Section("Sign1").Key("type", "highlighter").At(kSignX, kSignY).Key("layer", 1);
  ini.Key("boundXS", 24).Key("boundYS", 32).Key("anim0", "marks_sign");
  ini.Key("target", "Barn1").Key("arrow", "Farm1");
  ini.Object("Glow1", "fx", "mapeffect").At(kSignX, kSignY - 40).Key("layer", 2);
  ini.Key("effectname", "MagicGlow").Key("startOnEffect", 1);
  ini.Object("Exit1", "fx", "evilsmoke").At(kExitX, kExitY).Key("layer", 5);
  ini.Key("supportsAmount", 1).Key("supportX", -40).Key("supportY", 0);
  ini.Key("effectname", "EvilSmoke");
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.episode = 3;
  balance.start = {2, kStartFood, 0, 0};
  return balance;
}

// Each row names its object, so that the panel reads "Repair the mine".
inline std::vector<sample_files::LevelTask> Tasks() {
  return {{"RepairMine", "repair", "Mine1", 1, "", "#OBJ_MINE"},
          {"BuildFarm", "build", "Farm1", 1, "", "#OBJ_FARM"}};
}

// A player's win: the mine repaired and the farm built, in either order.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const campaign::Move mine = ClickUntil("Mine1", kEventActionCompleted, "Mine1");
  const campaign::Move farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  plan.taskOrder = {mine, farm, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {farm, mine, WaitEvent(kEventAllTasksDone)};
  return plan;
}

// The level's own files.
inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, sample_files::LevelTasks(Tasks())},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f)},
      {dir + "ground.png", Ground(), {}},
      {dir + "sign.png", Sign(), {}},
      {"data/buildings/icons/broken.png", BrokenIcon(true), {}},
      {"data/buildings/icons/broken_grey.png", BrokenIcon(false), {}},
      {"data/buildings/icons/upgrade.png", UpgradeIcon(true), {}},
      {"data/buildings/icons/upgrade_grey.png", UpgradeIcon(false), {}},
      {"data/fx/evil_smoke.pyro", none, EvilSmokePyro()},
      {"data/fx/dust.pyro", none, DustPyro()},
  };
  for (int kind = 0; kind < 4; ++kind) {
    files.push_back(
        {std::string("data/fx/flying/") + kResourceNames[kind] + ".png", ResourceIcon(kind), {}});
  }
  return files;
}

// --- Its parts of the shared files ---

// The animations of the catalogue's block in data/animations.xml.
inline std::string AnimationsXmlBlock() {
  std::string xml =
      "  <!-- catalogue level 21: marks -->\n"
      "  <Animation id=\"marks_ground\" path=\"data/maps/21/ground.png\" frames=\"1\"/>\n"
      "  <Animation id=\"marks_sign\" path=\"data/maps/21/sign.png\" frames=\"1\"/>\n"
      "  <Animation id=\"icon_broken\" path=\"data/buildings/icons/broken.png\" frames=\"1\"/>\n"
      "  <Animation id=\"icon_broken_grey\" path=\"data/buildings/icons/broken_grey.png\" "
      "frames=\"1\"/>\n"
      "  <Animation id=\"icon_upgrade\" path=\"data/buildings/icons/upgrade.png\" frames=\"1\"/>\n"
      "  <Animation id=\"icon_upgrade_grey\" path=\"data/buildings/icons/upgrade_grey.png\" "
      "frames=\"1\"/>\n";
  for (const char* name : kResourceNames) {
    xml += std::string("  <Animation id=\"") + name + "_Flying\" path=\"data/fx/flying/" + name +
           ".png\" frames=\"1\"/>\n";
  }
  return xml;
}

// The texts of the flying messages (keys before the first section).
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#FLYING_MESSAGE_PLUS=+\n"
                                "#FLYING_MESSAGE_OBJECT_REPAIRED=Repaired!\n"
                                "#FLYING_MESSAGE_OBJECT_BUILD=Built!\n"
                                "#FLYING_MESSAGE_OBJECT_UPGRADED=Upgraded!\n"
                                "#FLYING_MESSAGE_TOTEM_DESTROYED=Totem destroyed!\n"
                                "#FLYING_MESSAGE_TOTEM_REMOVED=Cleared!\n"
                                "#FLYING_MESSAGE_KEY_FOUND=A key!\n"
                                "#FLYING_MESSAGE_CAVE_EMPTY=Nothing here\n",
                                true);
}

// The effects the catalogue's objects name (the bonuses' dust, pick-up and
// respawn effects are in the bonuses' part of the file).
inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[EvilSmoke]\nname = data/fx/evil_smoke.pyro\n\n"
                                "[MagicGlow]\nname = data/fx/halo.pyro\n\n"
                                "[RepairDust_small]\nname = data/fx/dust.pyro\n\n"
                                "[RepairDust_big]\nname = data/fx/dust.pyro\noffsetY = -10\n");
}

// The floating icons over every kind of building of the sample: broken (or
// a building site) and upgrade; a building shows the one its state asks
// for.
inline SampleBlock BuildingIconsBlock() {
  IniText ini;
  for (const char* building : {"barn", "warehouse", "FoodGenerator", "OreGenerator",
                               "GoldGenerator", "WarriorHut", "ExorcistHut"})
    ini.Section(building)
        .Key("isList", 1)
        .Key("1", "ProducerBrokenIcon")
        .Key("2", "ProducerUpgradeIcon");
  const auto icon = [&](const char* section, const char* subType, const char* look) {
    ini.Object(section, "floatingicon", subType).At(0, -80);
    ini.Key("boundXS", 16).Key("boundYS", 16).Key("layer", 50);
    ini.Key("anim0", std::string("icon_") + look)
        .Key("anim1", std::string("icon_") + look + "_grey");
  };
  icon("ProducerBrokenIcon", "brokenicon", "broken");
  icon("ProducerUpgradeIcon", "upgradeicon", "upgrade");
  return sample_files::IniBlock("data/buildings/icons.ini", kBlockName, ini.Text());
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {TranslationBlock(), EffectsBlock(), BuildingIconsBlock()};
}

}  // namespace catalogue_marks
