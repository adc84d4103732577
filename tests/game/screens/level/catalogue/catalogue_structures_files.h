#pragma once
// Catalogue level 28, "level structures" (sample/data/maps/28/, opened with
// Game_Test_Level=28): the structures workers repair once and the rain
// ritual. A broken well beside a burning rose bush: repaired, its water puts
// the bush out, the bush blooms and its roses are carried home by
// themselves. A castle ruin: repaired, it waits for the roses, then is
// rebuilt and glows. Broken doors to repair ("OpenADoor"). A walled garden
// in the top right corner with a berry bush, its only way in shut by a
// broken gate wall: repaired, the bar in its gap fades and the berries can
// be picked. The rain drums at the bottom right between two drum fires, in a
// walled yard whose only way in the castle ruin blocks until it is rebuilt
// (the rain puts every fire out for good, the rose bush too): the
// ritual darkens the map (the drums and the berry bush above the darkness),
// the rain puts the fires out and the level's last task is done
// ("PutOutFireDrums").
//
// Made with the shared sample helpers (support/sample_files.h): the level's
// own files, and its blocks in the files the sample's levels share
// (translation.ini, fx/pyroeffects.ini); its animations are the block
// AnimationsXmlBlock() of the catalogue (joined in sample_level_files.h).
// The test SampleCatalogueStructures.FilesAreTheMakersOwn checks them;
// QV_UPDATE_SAMPLE=1 writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "catalogue_fire_files.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace catalogue_structures {

using catalogue_fire::Box;
using catalogue_fire::Frames;
using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 28;
inline constexpr const char* kBlockName = "catalogue level 28: level structures";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 150, kBarnY = 600;
inline constexpr int kWellX = 330, kWellY = 420;
inline constexpr int kRosesX = 330, kRosesY = 660;
inline constexpr int kCastleX = 560, kCastleY = 600;
inline constexpr int kDoorsX = 520, kDoorsY = 300;
inline constexpr int kGateX = 805, kGateY = 225;
inline constexpr int kBerryX = 920, kBerryY = 300;
inline constexpr int kDrumsX = 850, kDrumsY = 600;
inline constexpr int kDrumFire1X = 760, kDrumFire1Y = 660;
inline constexpr int kDrumFire2X = 950, kDrumFire2Y = 660;
// The garden's wall: a column of blocked cells at x 800..819 from the top to
// y 400, but for the gap at y 200..249, and a row along y 400..409 to the
// right edge.
inline constexpr int kWallLeft = 800, kWallRight = 820, kWallBottom = 400;
// The drums' yard in the south-east corner: a wall whose only gap the
// castle stands in, so that the drums' rain cannot come before the castle
// is rebuilt (the rain would put the rose bush out for good, and the castle
// waits for its roses).
inline constexpr int kYardLeft = 550, kYardWallWidth = 20, kYardTop = 520;
inline constexpr int kYardGapTop = 570, kYardGapBottom = 630;  // the castle's obstacle
inline constexpr int kGapTop = 200, kGapBottom = 250;
inline constexpr int kWellRepairMs = 1500, kWellRepairOre = 2;
inline constexpr int kDrawWaterMs = 800;
inline constexpr int kPutOutMs = 1500, kPutOutFood = 1;
inline constexpr int kCastleRepairMs = 2100, kCastleRepairOre = 3;
inline constexpr int kCastleRebuildMs = 2100, kCastleRebuildOre = 3;
inline constexpr int kDoorsRepairMs = 1200, kDoorsRepairOre = 2;
inline constexpr int kGateRepairMs = 2100, kGateRepairOre = 3;
inline constexpr int kBerryPickMs = 1000;
inline constexpr int kDrumsFood = 2;
inline constexpr int kStartFood = 20, kStartOre = 20;
inline constexpr uint32_t kMeadow = 0xFF6FA04E;

// --- Pictures ---

// The meadow with the roads, the garden's stone wall and its gap.
inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kMeadow);
  for (int i = 0; i < 80; ++i) {
    const int x = (i * 211) % 1000 + 10, y = (i * 127) % 740 + 10;
    Box(p, x, y, 5, 3, 0xFF5F9040);
  }
  // The garden: darker grass behind the wall.
  Box(p, kWallRight, 0, 1024 - kWallRight, kWallBottom, 0xFF5E9444);
  const uint32_t road = 0xFFCDB27E;
  Box(p, kBarnX, kBarnY - 12, kDrumsX - kBarnX, 24, road);
  Box(p, kWellX - 12, kWellY + 40, 24, kBarnY - kWellY - 40, road);
  Box(p, kDoorsX - 12, kDoorsY + 40, 24, kBarnY - kDoorsY - 40, road);
  Box(p, kDoorsX, kGateY - 12, kWallLeft - kDoorsX, 24, road);
  Box(p, kDoorsX - 12, kGateY - 12, 24, kDoorsY - kGateY + 40, road);
  // The wall's stones, but for the gap the gate wall stands in.
  const uint32_t stone = 0xFF8C8680;
  Box(p, kWallLeft, 0, kWallRight - kWallLeft, kGapTop, stone);
  Box(p, kWallLeft, kGapBottom, kWallRight - kWallLeft, kWallBottom - kGapBottom, stone);
  Box(p, kWallLeft, kWallBottom, 1024 - kWallLeft, 10, stone);
  for (int y = 4; y < kWallBottom; y += 12)
    Box(p, kWallLeft, y, kWallRight - kWallLeft, 1, 0xFF6C6660);
  // The drums' yard: its wall, but for the castle's place.
  Box(p, kYardLeft, kYardTop, 1024 - kYardLeft, 10, stone);
  Box(p, kYardLeft, kYardTop, kYardWallWidth, kYardGapTop - kYardTop, stone);
  Box(p, kYardLeft, kYardGapBottom, kYardWallWidth, 768 - kYardGapBottom, stone);
  return p;
}

// The gate wall's piece of wall around the gap: broken (stones fallen, a
// bar of planks across) or repaired (an arch of dressed stone).
inline Picture GateWall(bool repaired) {
  Picture p(60, 90);
  const uint32_t stone = repaired ? 0xFFA8A29A : 0xFF7C7670;
  Box(p, 0, 10, 14, 80, stone);
  Box(p, 46, 10, 14, 80, stone);
  if (repaired) {
    Box(p, 0, 0, 60, 12, stone);
    Box(p, 0, 10, 60, 2, 0xFF6C6660);
  } else {
    Box(p, 14, 70, 20, 12, 0xFF7C7670);
    Box(p, 8, 40, 44, 6, 0xFF8A5A2A);
    Box(p, 8, 56, 44, 6, 0xFF8A5A2A);
  }
  return p;
}

// The gate in the repaired arch, from shut (frame 0) to open (frame 3).
inline Picture Gate(int frame) {
  Picture p(60, 90);
  const int leaf = 16 * (3 - frame) / 3;
  Box(p, 14, 12, leaf, 78, 0xFF8A5A2A);
  Box(p, 46 - leaf, 12, leaf, 78, 0xFF8A5A2A);
  return p;
}

// The doors: a broken frame, then four frames of the doors swinging open.
inline Picture Doors(int frame, bool broken) {
  Picture p(70, 80);
  Box(p, 0, 0, 70, 8, 0xFF6E6A64);
  Box(p, 0, 0, 8, 80, 0xFF6E6A64);
  Box(p, 62, 0, 8, 80, 0xFF6E6A64);
  if (broken) {
    Box(p, 10, 40, 24, 40, 0xFF5A3A1A);
    Box(p, 40, 60, 22, 8, 0xFF5A3A1A);
    return p;
  }
  const int leaf = 27 * (3 - frame) / 3;
  Box(p, 8, 8, leaf, 72, 0xFF8A5A2A);
  Box(p, 62 - leaf, 8, leaf, 72, 0xFF8A5A2A);
  return p;
}

// The castle: `look` 0 the ruin, 1 repaired, 2 rebuilt with its flags.
inline Picture Castle(int look) {
  Picture p(160, 150);
  const uint32_t wall = look == 0 ? 0xFF7C7670 : 0xFFB4ACA0;
  Box(p, 10, 60, 140, 90, wall);
  Box(p, 0, 30, 34, 120, wall);
  Box(p, 126, 30, 34, 120, wall);
  for (int x = 0; x < 160; x += 16) Box(p, x, 22, 8, 8, look == 0 ? 0 : wall);
  Box(p, 66, 100, 28, 50, 0xFF3A2A1A);
  if (look == 0) {
    Box(p, 40, 50, 30, 40, 0);
    Box(p, 110, 70, 20, 30, 0);
    Disc(p, 60, 140, 12, 0xFF7C7670);
  }
  if (look == 2) {
    Box(p, 60, 0, 40, 60, wall);
    Box(p, 78, 0, 2, 20, 0xFF3A2A1A);
    Box(p, 80, 0, 16, 10, 0xFFC83A3A);
    Disc(p, 80, 40, 8, 0xFFF8E080);
  }
  return p;
}

// The castle's glow: a soft light laid over it.
inline Picture CastleGlow() {
  Picture p(160, 150);
  for (int r = 70; r > 0; r -= 10) Disc(p, 80, 80, r, 0x30FFE8A0);
  return p;
}

// The drummer at his drum; `beat` raises the stick, `frame` swings it.
inline Picture Drums(int beat) {
  std::vector<Picture> frames;
  for (int f = 0; f < 2; ++f) {
    Picture p(60, 70);
    Box(p, 30, 40, 26, 26, 0xFFB03A2A);
    Box(p, 30, 40, 26, 4, 0xFFF2E2C0);
    Disc(p, 14, 16, 8, 0xFFF2C9A0);
    Box(p, 6, 24, 16, 26, 0xFF6A3A8A);
    Box(p, 8, 50, 5, 16, 0xFF3A2A1A);
    Box(p, 15, 50, 5, 16, 0xFF3A2A1A);
    const int lift = (f == 0 ? beat * 6 : 0);
    Box(p, 22, 30 - lift, 18, 3, 0xFF7A5A30);
    frames.push_back(p);
  }
  return Frames(frames);
}

// The rose bush: `look` 0 burning (`frame` sways the flames), 1 bare after
// the fire, 2 in bloom.
inline Picture Roses(int look, int frame) {
  Picture p(56, 60);
  const uint32_t leaves = look == 1 ? 0xFF3A3A2A : 0xFF2F6A2A;
  Disc(p, 28, 42, 18, leaves);
  Disc(p, 16, 46, 10, leaves);
  Disc(p, 40, 46, 10, leaves);
  if (look == 0) {
    const int sway = frame % 2 == 0 ? -2 : 2;
    Disc(p, 28 + sway, 28, 12, 0xFFE8561E);
    Disc(p, 28 - sway, 18, 8, 0xFFF08A24);
    Disc(p, 28, 10 + frame, 5, 0xFFF8C84A);
  } else if (look == 2) {
    for (int i = 0; i < 6; ++i) Disc(p, 12 + i * 6, 34 + (i % 2) * 10, 4, 0xFFE0304A);
  }
  return p;
}

// The berry bush and its berries.
inline Picture BerryBush() {
  Picture p(50, 44);
  Disc(p, 25, 26, 18, 0xFF2F6A2A);
  Disc(p, 12, 30, 10, 0xFF3E8A36);
  Disc(p, 38, 30, 10, 0xFF3E8A36);
  return p;
}
inline Picture Berries() {
  Picture p(50, 44);
  for (int i = 0; i < 7; ++i) Disc(p, 10 + i * 5, 20 + (i % 3) * 6, 3, 0xFF3A2AB0);
  return p;
}

// --- Particle files (the kit's text format) ---

// Rain from the top of the screen over the whole map.
inline std::string RainPyro() {
  return "; Rain over the whole map: thin drops falling fast.\n[effect]\nname = Rain\n\n"
         "[emitter Drops]\nduration = infinite\nrate = 160\nlife = 0.6, 0.9\nspeed = 700, 900\n"
         "angle = 95, 4\nshape = rect 1024 4\nsize = 0:3 1:3\n"
         "colour = 0:C0A0C0FF 1:60A0C0FF\nsprite = disc 8\nblend = normal\n";
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Catalogue level 28: level structures. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back").Key("layer", -10).At(512, 384);
  ini.Key("anim0", "structures_ground");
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
  ini.Object("Castle", "castle", "castle").At(kCastleX, kCastleY);
  ini.Key("boundXS", 80).Key("boundYS", 75).Key("supportsAmount", 1);
  // Its workers stand west of the yard's wall.
  ini.Key("supportX", -110).Key("supportY", 0);
  ini.Key("isObstacle", 1).Key("obstacleXS", 70).Key("obstacleYS", 30);
  ini.Key("anim0", "structures_castle_ruin")
      .Key("anim1", "structures_castle")
      .Key("anim2", "structures_castle_rebuilt")
      .Key("anim3", "structures_castle_glow");
  ini.Key("max_roses_count", 1);
  ini.Key("Person_Repair_Time", kCastleRepairMs).Key("Person_Repair_Time_Ore", kCastleRepairOre);
  ini.Key("Person_Uprade_Time", kCastleRebuildMs).Key("Person_Uprade_Time_Ore", kCastleRebuildOre);
  ini.Object("Doors", "brokenPath", "doors").At(kDoorsX, kDoorsY);
  ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50);
  ini.Key("anim0", "structures_doors_broken").Key("anim1", "structures_doors_open");
  ini.Key("Person_Repair_Time", kDoorsRepairMs).Key("Person_Repair_Time_Ore", kDoorsRepairOre);
  ini.Object("GateWall", "gatewall", "gatewall").At(kGateX, kGateY);
  ini.Key("boundXS", 30).Key("boundYS", 45).Key("supportsAmount", 1);
  ini.Key("supportX", -50).Key("supportY", 0);
  ini.Key("anim0", "structures_gatewall_broken")
      .Key("anim1", "structures_gatewall")
      .Key("anim2", "structures_gate");
  ini.Key("Person_Repair_Time", kGateRepairMs).Key("Person_Repair_Time_Ore", kGateRepairOre);
  // The bar across the gap, a felled trunk: no picture of its own (the
  // broken wall shows it); it goes when the gate wall reports its repair.
  ini.Object("GateBar", "simple", "tree").At(kGateX + 10, kGateY);
  ini.Key("isObstacle", 1).Key("obstacleXS", 20).Key("obstacleYS", 30);
  ini.Key("removeBlockName", "GateWall");
  ini.Object("Berries", "berry", "berry").At(kBerryX, kBerryY);
  ini.Key("boundXS", 25).Key("boundYS", 22).Key("supportsAmount", 1);
  ini.Key("supportX", -40).Key("supportY", 20);
  ini.Key("isObstacle", 1).Key("obstacleXS", 18).Key("obstacleYS", 10);
  ini.Key("anim0", "structures_berries").Key("anim1", "structures_berry_bush");
  ini.Key("Person_Get_Resource_Time", kBerryPickMs);
  ini.Object("Drums", "drums", "drums").At(kDrumsX, kDrumsY);
  ini.Key("boundXS", 30).Key("boundYS", 35).Key("supportsAmount", 1);
  ini.Key("supportX", -50).Key("supportY", 10);
  ini.Key("anim0", "structures_drums_idle")
      .Key("anim1", "structures_drums_beat")
      .Key("anim2", "structures_drums_start")
      .Key("anim3", "structures_drums_ritual")
      .Key("anim4", "structures_drums_blow");
  ini.Key("Person_Repair_Time", 1000).Key("Person_Repair_Time_Food", kDrumsFood);
  const auto drumFire = [&](const char* tag, int x, int y) {
    ini.Object(tag, "fx", "drumfire").At(x, y).Key("layer", 1);
    ini.Key("effectname", "DrumFire");
  };
  drumFire("DrumFire1", kDrumFire1X, kDrumFire1Y);
  drumFire("DrumFire2", kDrumFire2X, kDrumFire2Y);
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.episode = 3;
  balance.levelTimeMs = 600000;
  balance.goldTimeMs = 300000;
  balance.silverTimeMs = 450000;
  balance.start = {3, kStartFood, kStartOre, 0};
  return balance;
}

// The gate wall, the doors, the castle and the drums' rain.
inline std::string TaskIni() {
  IniText ini("The level's tasks, in the order of the task panel.");
  ini.Section("RepairGateWall").Key("type", "repair").Key("order", 1);
  ini.Key("objectTag", "GateWall").Key("objectsMax", 1).Key("objectsName", "#OBJ_GATEWALL");
  ini.Section("OpenTheDoors").Key("type", "OpenADoor").Key("order", 2);
  ini.Key("objectsMax", 1).Key("objectsName", "#OBJ_DOORS");
  ini.Section("RebuildCastle").Key("type", "repair").Key("order", 3);
  ini.Key("objectTag", "Castle").Key("objectsMax", 1).Key("objectsName", "#OBJ_CASTLE");
  ini.Section("RainOnTheFires").Key("type", "PutOutFireDrums").Key("order", 4);
  ini.Key("objectsMax", 1).Key("objectsName", "#OBJ_DRUMFIRES");
  return ini.Text();
}

// The garden's wall: terrain a search never crosses, but at the gap.
inline std::vector<sample_files::GridCell> WallCells() {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < kWallBottom / 10; ++y) {
    if (y * 10 >= kGapTop && y * 10 < kGapBottom) continue;
    for (int x = kWallLeft / 10; x < kWallRight / 10; ++x) cells.push_back({x, y, 0, 1});
  }
  for (int x = kWallLeft / 10; x < 103; ++x) cells.push_back({x, kWallBottom / 10, 0, 1});
  for (int x = kYardLeft / 10; x < 103; ++x) cells.push_back({x, kYardTop / 10, 0, 1});
  for (int y = kYardTop / 10; y < 77; ++y) {
    if (y * 10 >= kYardGapTop && y * 10 < kYardGapBottom) continue;
    for (int x = kYardLeft / 10; x < (kYardLeft + kYardWallWidth) / 10; ++x)
      cells.push_back({x, y, 0, 1});
  }
  return cells;
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  const std::string art = "data/structures/";
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, TaskIni()},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f, WallCells())},
      {dir + "ground.png", Ground(), {}},
      {art + "gatewall_broken.png", GateWall(false), {}},
      {art + "gatewall.png", GateWall(true), {}},
      {art + "gate.png", Frames({Gate(0), Gate(1), Gate(2), Gate(3)}), {}},
      {art + "doors_broken.png", Doors(0, true), {}},
      {art + "doors_open.png",
       Frames({Doors(0, false), Doors(1, false), Doors(2, false), Doors(3, false)}),
       {}},
      {art + "castle_ruin.png", Castle(0), {}},
      {art + "castle.png", Castle(1), {}},
      {art + "castle_rebuilt.png", Castle(2), {}},
      {art + "castle_glow.png", CastleGlow(), {}},
      {art + "drums_idle.png", Drums(0), {}},
      {art + "drums_beat.png", Drums(1), {}},
      {art + "drums_start.png", Drums(2), {}},
      {art + "drums_ritual.png", Drums(3), {}},
      {art + "drums_blow.png", Drums(4), {}},
      {art + "roses_burning.png", Frames({Roses(0, 0), Roses(0, 1), Roses(0, 2), Roses(0, 3)}), {}},
      {art + "roses_bare.png", Roses(1, 0), {}},
      {art + "roses_bloom.png", Roses(2, 0), {}},
      {art + "berry_bush.png", BerryBush(), {}},
      {art + "berries.png", Berries(), {}},
      {"data/fx/rain.pyro", none, RainPyro()},
  };
  return files;
}

// --- Its parts of the shared files ---

// The animations of the catalogue's block in data/animations.xml.
inline std::string AnimationsXmlBlock() {
  std::string xml = "  <!-- catalogue level 28: level structures -->\n";
  const auto entry = [&](const std::string& id, const std::string& path, const char* more) {
    xml += "  <Animation id=\"" + id + "\" path=\"" + path + "\" " + more + "/>\n";
  };
  entry("structures_ground", "data/maps/28/ground.png", "frames=\"1\"");
  for (const char* name : {"gatewall_broken", "gatewall", "doors_broken", "castle_ruin", "castle",
                           "castle_rebuilt", "roses_bare", "roses_bloom", "berry_bush", "berries"})
    entry(std::string("structures_") + name, std::string("data/structures/") + name + ".png",
          "frames=\"1\"");
  entry("structures_castle_glow", "data/structures/castle_glow.png", "frames=\"1\" isAdd=\"1\"");
  entry("structures_gate", "data/structures/gate.png",
        "period=\"800\" frames=\"4\" StickOnEnd=\"1\"");
  entry("structures_doors_open", "data/structures/doors_open.png",
        "period=\"800\" frames=\"4\" StickOnEnd=\"1\"");
  entry("structures_roses_burning", "data/structures/roses_burning.png",
        "period=\"600\" frames=\"4\" isLoop=\"1\"");
  for (const char* name : {"idle", "beat", "start", "ritual", "blow"})
    entry(std::string("structures_drums_") + name,
          std::string("data/structures/drums_") + name + ".png",
          "period=\"400\" frames=\"2\" isLoop=\"1\"");
  return xml;
}

// The castle's waiting hint and the names in the task panel (keys before
// the first section).
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#CASTLE_NEEDS_ROSES=Bring %d more rose here!\n"
                                "#CASTLE_NEEDS_ROSES4=Bring %d more roses here!\n"
                                "#CASTLE_NEEDS_ROSES5=Bring %d more roses here!\n"
                                "#OBJ_GATEWALL=the gate wall\n#OBJ_DOORS=the doors\n"
                                "#OBJ_CASTLE=the castle\n#OBJ_DRUMFIRES=fires put out by rain\n",
                                true);
}

// The effects the structures name.
inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[FireRoses]\nname = data/fx/fire.pyro\n\n"
                                "[DrumFire]\nname = data/fx/fire.pyro\n\n"
                                "[Rain]\nname = data/fx/rain.pyro\n\n"
                                "[HeadHit]\nname = data/fx/sparkle.pyro\n\n"
                                "[RepairDust_verybig]\nname = data/fx/dust.pyro\noffsetY = -20\n");
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {TranslationBlock(), EffectsBlock()};
}

// A player's win: the gate wall repaired (its bar goes), the doors opened,
// the castle rebuilt with the roses the repaired well put out, the drums
// rained on their fires; and last to first, but for the drums, whose yard
// the rebuilt castle opens.
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  const std::vector<Move> gate = {ClickUntilTask("GateWall", "RepairGateWall")};
  const std::vector<Move> doors = {ClickUntilTask("Doors", "OpenTheDoors")};
  const std::vector<Move> castle = {ClickUntil("Well", kEventActionCompleted, "Well"),
                                    ClickUntil("FireRoses", kEventRosesCargoHome),
                                    ClickUntil("Castle", kEventProgressWorkStarted), Wait(120),
                                    ClickUntilTask("Castle", "RebuildCastle")};
  const std::vector<Move> drums = {ClickUntilTask("Drums", "RainOnTheFires")};
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = Joined({gate, doors, castle, drums, {WaitEvent(kEventAllTasksDone)}});
  plan.reverseOrder = Joined({castle, drums, doors, gate, {WaitEvent(kEventAllTasksDone)}});
  return plan;
}

}  // namespace catalogue_structures
