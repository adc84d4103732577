#pragma once
// The files of the sample's first level (sample/data/maps/1/ and the game
// data it uses), made here so that they can be made again: the level's
// map.ini, task.ini and balance.ini, its map.bin from the project's map.bin
// writer, the workers and the buildings, and their pictures. The level: a
// barn with two workers, a farm to build and a broken mine to repair, on a
// meadow; both tasks done within the gold time give three stars.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_03_files.h"
#include "campaign_30_files.h"
#include "campaign_40_files.h"
#include "campaign_41_files.h"
#include "campaign_44_files.h"
#include "campaign_plan.h"
#include "catalogue_bonuses_files.h"
#include "catalogue_brothers_files.h"
#include "catalogue_builders_files.h"
#include "catalogue_captives_files.h"
#include "catalogue_creatures_files.h"
#include "catalogue_decor_files.h"
#include "catalogue_fire_files.h"
#include "catalogue_giant_files.h"
#include "catalogue_hearts_files.h"
#include "catalogue_icons_files.h"
#include "catalogue_marks_files.h"
#include "catalogue_rollo_files.h"
#include "catalogue_stones_files.h"
#include "catalogue_structures_files.h"
#include "catalogue_together_files.h"
#include "catalogue_ways_files.h"
#include "catalogue_witches_files.h"
#include "engine/render/font_fixtures.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "game/screens/flow/sample_menu_catalogue.h"
#include "game/screens/hud/sample_hud_catalogue.h"
#include "support/map_bin_writer.h"
#include "support/sample_files.h"

namespace sample_level {

using font_fixtures::Picture;
using sample_start::Disc;

using sample_files::SampleFile;

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 250, kBarnY = 470;
inline constexpr int kFarmX = 720, kFarmY = 300;
inline constexpr int kMineX = 760, kMineY = 560;
inline constexpr int kFarmBuildMs = 3000, kFarmBuildFood = 5;
inline constexpr int kMineRepairMs = 2000, kMineRepairFood = 3;
inline constexpr int kStartFood = 10;
inline constexpr int kLevelTimeMs = 120000, kGoldTimeMs = 80000, kSilverTimeMs = 100000;
inline constexpr uint32_t kMeadow = 0xFF6DA850;

// A roof: rows of a triangle from the apex down to the eaves.
inline void Roof(Picture& p, int cx, int top, int halfWidth, int height, uint32_t colour) {
  for (int row = 0; row < height; ++row) {
    const int half = halfWidth * (row + 1) / height;
    p.Fill(cx - half, top + row, 2 * half, 1, colour);
  }
}

// The meadow with a path from the barn to the fields, and a pond.
inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kMeadow);
  for (int i = 0; i < 60; ++i) {
    const int x = (i * 173) % 1000 + 10, y = (i * 89) % 740 + 10;
    p.Fill(x, y, 6, 3, 0xFF5E9645);
  }
  p.Fill(kBarnX - 12, kBarnY + 60, 24, 30, 0xFFC8B07A);
  p.Fill(kBarnX - 12, kBarnY + 80, kMineX - kBarnX, 24, 0xFFC8B07A);
  p.Fill(kFarmX - 12, kFarmY + 60, 24, kBarnY + 104 - kFarmY - 60, 0xFFC8B07A);
  Disc(p, 120, 150, 70, 0xFF4A7FC0);
  Disc(p, 140, 140, 30, 0xFF6A9FDF);
  return p;
}

inline Picture Barn() {
  Picture p(160, 130);
  Roof(p, 80, 0, 80, 50, 0xFF8E2F25);
  p.Fill(10, 50, 140, 80, 0xFFB5483A);
  p.Fill(60, 80, 40, 50, 0xFF5A2A1A);
  p.Fill(20, 60, 25, 20, 0xFFF0E0B0);
  p.Fill(115, 60, 25, 20, 0xFFF0E0B0);
  return p;
}

inline Picture Farm(bool built) {
  Picture p(140, 120);
  if (!built) {
    // The building site: a fenced plot with a pile of boards.
    p.Fill(0, 70, 140, 4, 0xFF7A5A30);
    p.Fill(0, 116, 140, 4, 0xFF7A5A30);
    for (int x = 0; x < 140; x += 20) p.Fill(x, 62, 4, 58, 0xFF7A5A30);
    p.Fill(40, 90, 60, 8, 0xFFD8B070);
    p.Fill(45, 82, 50, 8, 0xFFC8A060);
    return p;
  }
  Roof(p, 70, 0, 70, 45, 0xFFD9A62E);
  p.Fill(10, 45, 120, 75, 0xFFEFD9A0);
  p.Fill(55, 75, 30, 45, 0xFF7A5A30);
  return p;
}

inline Picture Mine(bool broken) {
  Picture p(120, 100);
  Disc(p, 60, 100, 60, 0xFF8A8A8A);
  Disc(p, 60, 100, 28, 0xFF2A2A2A);
  p.Fill(26, 60, 8, 40, 0xFF7A5A30);
  p.Fill(86, 60, 8, 40, 0xFF7A5A30);
  if (broken) {
    p.Fill(20, 55, 80, 8, 0xFF7A5A30);
    p.Fill(30, 70, 60, 6, 0xFF5A3A10);
  } else {
    p.Fill(20, 55, 80, 8, 0xFFA07A40);
  }
  return p;
}

// Four frames of a walking worker, stacked from the top.
inline Picture Worker() {
  constexpr int w = 24, h = 40;
  Picture p(w, h * 4);
  for (int f = 0; f < 4; ++f) {
    const int top = f * h;
    Disc(p, 12, top + 7, 6, 0xFFF2C9A0);
    p.Fill(6, top + 14, 12, 14, 0xFF2F6FB0);
    const int step = f % 2 == 0 ? 3 : -3;
    p.Fill(7 + step, top + 28, 4, 12, 0xFF3A2A1A);
    p.Fill(13 - step, top + 28, 4, 12, 0xFF3A2A1A);
  }
  return p;
}

// A working mine's breath: a few pale puffs of dust rising thin from the
// top of its rock and fading out.
inline std::string MineSmokePyro() {
  return "; A working mine's dust: pale puffs that rise from its rock and fade.\n"
         "[effect]\nname = MineSmoke\n\n"
         "[emitter Puffs]\nduration = infinite\nrate = 5\nlife = 1.2, 2\nspeed = 10, 22\n"
         "angle = -100, 20\nshape = circle 8\nsize = 0:6 1:24\n"
         "colour = 0:00E0DCD0 0.2:90E0DCD0 1:00F0ECE4\nsprite = disc 32\nblend = normal\n";
}

// The sign over an object the player orders: a green disc with a tick when
// the order is taken, a red one with a cross when it is refused; it grows in
// over its frames, stacked from the top, and its last frame stays.
inline constexpr int kSignSize = 40, kSignFrames = 4;
inline constexpr uint32_t kSignYesColour = 0xFF2FA84F, kSignNoColour = 0xFFD8332A;
inline Picture Sign(bool yes) {
  Picture p(kSignSize, kSignSize * kSignFrames);
  // A stroke of square dots from (x0, y0) to (x1, y1), in tenths of the
  // disc's radius from its centre.
  const auto stroke = [&](int cx, int cy, int r, int x0, int y0, int x1, int y1) {
    const int dot = std::max(2, r / 4);
    for (int t = 0; t <= 20; ++t) {
      const int x = cx + r * (x0 * (20 - t) + x1 * t) / 200;
      const int y = cy + r * (y0 * (20 - t) + y1 * t) / 200;
      p.Fill(x - dot / 2, y - dot / 2, dot, dot, 0xFFFFFFFF);
    }
  };
  for (int f = 0; f < kSignFrames; ++f) {
    const int cx = kSignSize / 2, cy = f * kSignSize + kSignSize / 2;
    const int r = (kSignSize / 2 - 1) * (f + 2) / (kSignFrames + 1);
    Disc(p, cx, cy, r, 0xFF202020);
    Disc(p, cx, cy, r - 2, yes ? kSignYesColour : kSignNoColour);
    if (yes) {
      stroke(cx, cy, r, -5, 0, -1, 4);
      stroke(cx, cy, r, -1, 4, 5, -4);
    } else {
      stroke(cx, cy, r, -4, -4, 4, 4);
      stroke(cx, cy, r, -4, 4, 4, -4);
    }
  }
  return p;
}

inline std::string PersonsIni() {
  std::string text =
      "; The sample's persons: the plain worker in the first skin.\n"
      "[Worker1]\ntype=person\nsubType=Worker\n";
  for (int f = 0; f < 8; ++f) {
    text += "move_anim" + std::to_string(f) + "=sample_worker_walk\n";
    text += "stay_anim" + std::to_string(f) + "=sample_worker_stay\n";
  }
  text += catalogue_fire::PersonKeys();
  text += catalogue_brothers::PersonKeys();
  text += catalogue_witches::PersonsBlock();
  return text;
}

inline std::string MapIni() {
  auto at = [](int x, int y) {
    return "x=" + std::to_string(x) + "\ny=" + std::to_string(y) + "\n";
  };
  return "; The sample level's objects, one section per object, named by its tag.\n"
         "[Ground]\ntype=simple\nsubType=back\nlayer=-10\n" +
         at(512, 384) +
         "anim0=sample_ground\n"
         "[Barn1]\ntype=building\nsubType=barn\n" +
         at(kBarnX, kBarnY) +
         "boundXS=80\nboundYS=65\nsupportsAmount=1\nsupportX=0\nsupportY=80\n"
         "anim0=sample_barn\n"
         "[Farm1]\ntype=building\nsubType=FoodGenerator\nstate=1\nresource=Food\nresourceValue="
         "2\n" +
         at(kFarmX, kFarmY) +
         "boundXS=70\nboundYS=60\nsupportsAmount=1\nsupportX=0\nsupportY=70\n"
         "anim0=sample_farm\nanim7=sample_farm_site\n"
         "childScript=data/buildings/icons.ini\n"
         "Person_Build_Time=" +
         std::to_string(kFarmBuildMs) +
         "\nPerson_Build_Time_Food=" + std::to_string(kFarmBuildFood) +
         "\n"
         "[Mine1]\ntype=building\nsubType=OreGenerator\nstate=4\nisBreak=1\n" +
         at(kMineX, kMineY) +
         "boundXS=60\nboundYS=50\nsupportsAmount=1\nsupportX=-70\nsupportY=30\n"
         "anim0=sample_mine\nanim6=sample_mine_broken\n"
         "childScript=data/buildings/icons.ini\n"
         "Person_Repair_Time=" +
         std::to_string(kMineRepairMs) +
         "\nPerson_Repair_Time_Food=" + std::to_string(kMineRepairFood) + "\n";
}

inline std::string TaskIni() {
  return "; The sample level's tasks, in the order of the task panel.\n"
         "[BuildFarm]\ntype=build\norder=1\nobjectTag=Farm1\nobjectsMax=1\nobjectsName=#OBJ_FARM\n"
         "[RepairMine]\ntype=repair\norder=2\nobjectTag=Mine1\nobjectsMax=1\n"
         "objectsName=#OBJ_MINE\n";
}

// balance.ini of the first two levels (the second starts with more food).
// A player's win of level 1: the farm built and the mine repaired, in
// either order (5 + 3 of the 10 food).
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = 1;
  const campaign::Move farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  const campaign::Move mine = ClickUntil("Mine1", kEventActionCompleted, "Mine1");
  plan.taskOrder = {farm, mine, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {mine, farm, WaitEvent(kEventAllTasksDone)};
  return plan;
}

inline std::string BalanceIni(int startFood = kStartFood) {
  return "[Main]\ntLevelTime=" + std::to_string(kLevelTimeMs) +
         "\ntGoldTime=" + std::to_string(kGoldTimeMs) +
         "\ntSilverTime=" + std::to_string(kSilverTimeMs) +
         "\niEpisode=1\nbIsFog=0\niWorkersSkin=0\nMinuteTime=12000\n"
         "[Resources]\nWorker=2\nFood=" +
         std::to_string(startFood) +
         "\nOre=0\nGold=0\n"
         "[ResourcesMax]\nWorker=10\nFood=30\nOre=30\nGold=30\n"
         "[ResourceHarvest]\nWorker=1\nFood=1\nOre=1\nGold=1\n" +
         std::string(sample_hud::kBonusBalance);
}

// The level's animations, then each catalogue level's block.
inline std::string AnimationsXml() {
  return std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<!-- The animation catalogue: one Animation element per named sprite
     animation. path is the image, its frames stacked from the top; period
     is the length in ms (1000 when missing); frames the frame count;
     isLoop, StickOnEnd, isReverse, isFlipX, isFlipY, isAdd and isNoCenter
     are 0 or 1. Animations of a group load together when the group is
     acquired. -->
<Animations>
  <Animation id="spinner" group="sample" path="data/anim/spinner.png" period="400" frames="4" isLoop="1"/>
  <Animation id="glow" group="sample" path="data/anim/glow.png" period="1200" frames="2" isLoop="1" isAdd="1"/>
  <Animation id="glow_once" path="data/anim/glow.png" period="600" frames="2" StickOnEnd="1"/>
  <Animation id="sample_ground" path="data/maps/1/ground.png" frames="1"/>
  <Animation id="sample_barn" path="data/buildings/barn.png" frames="1"/>
  <Animation id="sample_farm" path="data/buildings/farm.png" frames="1"/>
  <Animation id="sample_farm_site" path="data/buildings/farm_site.png" frames="1"/>
  <Animation id="sample_mine" path="data/buildings/mine.png" frames="1"/>
  <Animation id="sample_mine_broken" path="data/buildings/mine_broken.png" frames="1"/>
  <Animation id="sample_worker_walk" group="skin1" path="data/person/worker.png" period="480" frames="4" isLoop="1"/>
  <Animation id="sample_worker_stay" group="skin1" path="data/person/worker.png" period="1000" frames="4" isLoop="1"/>
  <Animation id="Object_Sign_Yes" path="data/anim/sign_yes.png" period="320" frames="4" StickOnEnd="1"/>
  <Animation id="Object_Sign_No" path="data/anim/sign_no.png" period="320" frames="4" StickOnEnd="1"/>
)") + sample_hud::kAnimationsBlock +
         catalogue_bonuses::AnimationEntries() + catalogue_marks::AnimationsXmlBlock() +
         catalogue_ways::AnimationEntries() + catalogue_stones::AnimationEntries() +
         catalogue_fire::AnimationsXmlBlock() + catalogue_structures::AnimationsXmlBlock() +
         catalogue_together::AnimationEntries() + catalogue_creatures::AnimationsXmlBlock() +
         catalogue_decor::AnimationEntries() + catalogue_hearts::AnimationsXmlBlock() +
         catalogue_captives::AnimationsXmlBlock() + catalogue_giant::AnimationsXmlBlock() +
         catalogue_builders::AnimationsXmlBlock() + catalogue_icons::AnimationsXmlBlock() +
         catalogue_brothers::AnimationsXmlBlock() + catalogue_rollo::AnimationsXmlBlock() +
         catalogue_witches::AnimationsXmlBlock() + campaign_levels::AnimationsXmlBlock() +
         campaign_30::AnimationsXmlBlock() + catalogue_witches::CampaignScenesAnimationsXml() +
         campaign_40::AnimationsXmlBlock() + campaign_41::AnimationsXmlBlock() +
         campaign_levels::episode5::AnimationsXmlBlock() + sample_menu::kTitleAnimations +
         "</Animations>\n";
}

// The map stream: no objects of its own (the level loads them from map.ini),
// a free path grid and a clear fog.
inline std::string MapBin() {
  testing_support::MapBinWriter writer;
  writer.FillFog(0.0f);
  const std::vector<uint8_t> bytes = writer.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

// The buildings' sounds, by the key each reads (its subtype; a mine's by its
// ore): slot 1 answers a click on a building that has nothing left to
// build, mend or upgrade, such as a barn without upgrades, which would
// otherwise take the click in silence (no order, no sign).
inline constexpr char kBuildingCompleteSound[] = "BuildingComplete";
inline std::string BuildingSoundsIni() {
  std::string ini =
      "; The buildings' sounds by the building's key (sound<n>: the named sound\n"
      "; of slot n; slot 1 answers a click on a building with nothing left to do).\n";
  for (const char* key : {"barn", "FoodGenerator", "OreGenerator", "GoldGenerator", "OreMine",
                          "GoldMine", "warehouse", "WarriorHut", "ExorcistHut", "CracksmanHut"})
    ini += "[" + std::string(key) + "]\nsound1=" + kBuildingCompleteSound + "\n";
  return ini;
}

inline std::vector<SampleFile> MakeSampleLevelFiles() {
  std::vector<SampleFile> files;
  const Picture none(0, 0);
  files.push_back({"data/maps/1/map.ini", none, MapIni()});
  files.push_back({"data/maps/1/task.ini", none, TaskIni()});
  files.push_back({"data/maps/1/balance.ini", none, BalanceIni()});
  files.push_back({"data/maps/1/map.bin", none, MapBin()});
  files.push_back({"data/maps/1/ground.png", Ground(), {}});
  files.push_back({"data/buildings/barn.png", Barn(), {}});
  files.push_back({"data/buildings/farm.png", Farm(true), {}});
  files.push_back({"data/buildings/farm_site.png", Farm(false), {}});
  files.push_back({"data/buildings/mine.png", Mine(false), {}});
  files.push_back({"data/buildings/mine_broken.png", Mine(true), {}});
  files.push_back({"data/fx/mine_smoke.pyro", none, MineSmokePyro()});
  files.push_back({"data/person/worker.png", Worker(), {}});
  files.push_back({"data/anim/sign_yes.png", Sign(true), {}});
  files.push_back({"data/anim/sign_no.png", Sign(false), {}});
  files.push_back({"data/person/persons.ini", none, PersonsIni()});
  files.push_back({"data/balance.ini", none, "[Worker]\nvel=0.2\n"});
  files.push_back({"data/animations.xml", none, AnimationsXml()});
  // The level's own sound script and the buildings' settings: the sample's
  // sounds are all in data/snd/sounds.ini and its buildings take the
  // defaults, but a level's start reads both files.
  files.push_back({"data/snd/gameSounds.ini", none,
                   "; Sounds loaded with each level and freed at its end. The sample's\n"
                   "; sounds are all in data/snd/sounds.ini.\n[main]\n"});
  files.push_back({"data/buildings/buildings.ini", none,
                   "; Settings per building, by its name (animScript: the file of its\n"
                   "; animation script). The sample's buildings take the defaults.\n[main]\n"});
  files.push_back({"data/buildings/sounds.ini", none, BuildingSoundsIni()});
  files.push_back({"data/snd/building_complete.wav", none, sample_story::Tune({196, 147}, 0.25)});
  files.push_back({"data/test.ini", none,
                   "; Developer flags. Without any the game starts with the logos and the\n"
                   "; main menu. Straight into the first level, without logos and menus:\n"
                   ";   Game_No_Menu=1\n"
                   ";   Game_Test_Level=1\n"
                   "[main]\n"});
  return files;
}

// The named effects of every level: a running worker's trail, an ore
// generator's smoke and its doubled output, a picked berry.
inline std::vector<sample_files::SampleBlock> MakeSampleLevelBlocks() {
  return {sample_files::IniBlock("data/fx/pyroeffects.ini", "level effects",
                                 "[RunningTrail]\nname = data/fx/dust.pyro\n\n"
                                 "[OreGeneratorSmoke]\nname = data/fx/mine_smoke.pyro\n"
                                 "offsetY = -20\n\n"
                                 "[Bonus2X]\nname = data/fx/sparkle.pyro\n\n"
                                 "[Berry]\nname = data/fx/sparkle.pyro\n"),
          sample_files::IniBlock("data/snd/sounds.ini", "buildings",
                                 "[" + std::string(kBuildingCompleteSound) +
                                     "]\nsound=data/snd/building_complete.wav\n")};
}

}  // namespace sample_level
