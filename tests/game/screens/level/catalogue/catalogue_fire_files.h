#pragma once
// Catalogue level 25, "fire and gates" (sample/data/maps/25/, opened with
// Game_Test_Level=25): a broken well beside two fires on the road and a
// burning house; once the well is repaired it serves the fires one at a
// time, a worker carrying the water on to each. A river crosses the map with
// one ford, closed by an arm door whose lever stands broken on the near
// bank; repaired, it opens the door, which closes after its time-out once
// every worker who crossed is back. Behind the river a cave block lies in
// front of a cave whose cover fades once the block is cleared, and a heap of
// rocks tumbles down beside the well 5 s after the well's repair. Rain
// (event 94) comes from the drums of another level; the tests send it.
//
// Made with the shared sample helpers (support/sample_files.h): the level's
// own files, and its blocks in the files the sample's levels share
// (translation.ini, fx/pyroeffects.ini); its animations are the block
// AnimationsXmlBlock() of the catalogue and its bucket looks the keys
// PersonKeys() of the worker (both joined in sample_level_files.h). The test
// SampleCatalogueFire.FilesAreTheMakersOwn checks them; QV_UPDATE_SAMPLE=1
// writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace catalogue_fire {

using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 25;
inline constexpr const char* kBlockName = "catalogue level 25: fire and gates";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 170, kBarnY = 520;
inline constexpr int kWellX = 330, kWellY = 270;
inline constexpr int kFire1X = 330, kFire1Y = 600;
inline constexpr int kFire2X = 460, kFire2Y = 600;
inline constexpr int kHouseX = 410, kHouseY = 420;
inline constexpr int kArmX = 545, kArmY = 330;
inline constexpr int kDoorX = 640, kDoorY = 430;
inline constexpr int kRocksX = 470, kRocksY = 230;
inline constexpr int kCaveX = 850, kCaveY = 320;
inline constexpr int kBlockX = 850, kBlockY = 372;
// The river's banks and the ford across it.
inline constexpr int kRiverLeft = 620, kRiverRight = 660;
inline constexpr int kFordTop = 410, kFordBottom = 450;
inline constexpr int kWellRepairMs = 2000, kWellRepairOre = 3;
inline constexpr int kDrawWaterMs = 1000;
inline constexpr int kPutOutMs = 3000, kPutOutFood = 2;
inline constexpr int kArmRepairMs = 1500, kArmRepairOre = 2;
inline constexpr int kCloseTimeoutMs = 6000;
inline constexpr int kBlockClearMs = 2100, kBlockClearFood = 2;
inline constexpr int kStartFood = 20, kStartOre = 10;
inline constexpr uint32_t kMeadow = 0xFF79A552;

// --- Pictures ---

// A rectangle clipped to the picture.
inline void Box(Picture& p, int x, int y, int w, int h, uint32_t colour) {
  for (int py = y; py < y + h; ++py)
    for (int px = x; px < x + w; ++px)
      if (px >= 0 && py >= 0 && px < p.width && py < p.height)
        p.argb[static_cast<size_t>(py) * p.width + px] = colour;
}

// Pictures of one size stacked from the top, as animations keep frames.
inline Picture Frames(const std::vector<Picture>& frames) {
  Picture p(frames[0].width, frames[0].height * static_cast<int>(frames.size()));
  for (size_t f = 0; f < frames.size(); ++f)
    for (int y = 0; y < frames[f].height; ++y)
      for (int x = 0; x < frames[f].width; ++x)
        p.argb[(f * frames[f].height + y) * p.width + x] = frames[f].argb[y * frames[f].width + x];
  return p;
}

// The meadow: the road from the barn past the fires, up to the ford and
// over it to the cave's hill; the river from top to bottom, the ford's
// planks, and the hill with the cave's dark mouth.
inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kMeadow);
  for (int i = 0; i < 70; ++i) {
    const int x = (i * 197) % 1000 + 10, y = (i * 113) % 740 + 10;
    Box(p, x, y, 6, 3, 0xFF699347);
  }
  // The hill and the cave.
  Disc(p, kCaveX, kCaveY + 60, 150, 0xFF8C8478);
  Disc(p, kCaveX - 60, kCaveY + 40, 70, 0xFF9C9488);
  Box(p, 690, kCaveY + 60, 330, 160, kMeadow);
  Disc(p, kCaveX, kCaveY, 38, 0xFF1E1A18);
  Box(p, kCaveX - 38, kCaveY, 77, 40, 0xFF1E1A18);
  const uint32_t road = 0xFFCDB27E;
  Box(p, kBarnX - 12, kBarnY + 60, 24, 40, road);
  Box(p, kBarnX - 12, kFire1Y - 12, 560 - kBarnX + 24, 24, road);
  Box(p, 548, kDoorY - 12, 24, kFire1Y - kDoorY + 12, road);
  Box(p, 548, kDoorY - 12, kBlockX - 60 - 548, 24, road);
  Box(p, kWellX - 12, kWellY + 40, 24, kFire1Y - kWellY - 40, road);
  // The river, with its ford of planks.
  for (int y = 0; y < 768; ++y) Box(p, kRiverLeft, y, kRiverRight - kRiverLeft, 1, 0xFF3F79C2);
  Box(p, kRiverLeft + 6, 0, 8, 768, 0xFF5C93D6);
  for (int y = kFordTop; y < kFordBottom; y += 8)
    Box(p, kRiverLeft - 4, y, kRiverRight - kRiverLeft + 8, 6, 0xFF9A7448);
  return p;
}

// The well: a stone ring, broken (a fallen roof, no bucket) or repaired
// (a roof on two posts and a bucket on its rope).
inline Picture Well(bool repaired) {
  Picture p(70, 80);
  Disc(p, 35, 62, 26, 0xFF8A8A8A);
  Disc(p, 35, 62, 17, 0xFF2A4A6A);
  if (repaired) {
    Box(p, 10, 14, 6, 46, 0xFF7A5A30);
    Box(p, 54, 14, 6, 46, 0xFF7A5A30);
    for (int row = 0; row < 14; ++row) Box(p, 35 - 3 * row, row, 6 * row, 1, 0xFF9C3A2A);
    Box(p, 34, 14, 2, 26, 0xFF3A2A1A);
    Box(p, 28, 40, 14, 10, 0xFF6A8ABF);
  } else {
    Box(p, 4, 48, 26, 5, 0xFF7A5A30);
    Box(p, 40, 54, 28, 5, 0xFF9C3A2A);
  }
  return p;
}

// Flames over a heap of logs; `frame` sways them.
inline Picture Fire(int frame) {
  Picture p(48, 56);
  Box(p, 6, 46, 36, 6, 0xFF5A3A1A);
  Box(p, 10, 50, 28, 5, 0xFF7A4A22);
  const int sway = (frame % 2 == 0) ? -2 : 2;
  Disc(p, 24 + sway, 34, 14, 0xFFE8561E);
  Disc(p, 24 - sway, 24, 10, 0xFFF08A24);
  Disc(p, 24 + sway / 2, 14 + frame, 6, 0xFFF8C84A);
  Disc(p, 22, 36, 6, 0xFFFFE890);
  return p;
}

// What a put-out fire leaves: wet ash on the logs.
inline Picture Ash() {
  Picture p(48, 56);
  Box(p, 6, 46, 36, 6, 0xFF3A3230);
  Disc(p, 24, 48, 10, 0xFF4A4440);
  Disc(p, 18, 46, 4, 0xFF6A625E);
  return p;
}

// The house: `look` 0 burning, 1 burnt, 2 repaired.
inline Picture House(int look) {
  Picture p(120, 110);
  const bool burnt = look == 1;
  const uint32_t roof = burnt ? 0xFF3A3030 : 0xFF6E4A8E;
  for (int row = 0; row < 40; ++row) {
    const int half = 60 * (row + 1) / 40;
    Box(p, 60 - half, 10 + row, 2 * half, 1, roof);
  }
  Box(p, 12, 50, 96, 60, burnt ? 0xFF4E4440 : 0xFFE6D2A8);
  Box(p, 50, 76, 22, 34, burnt ? 0xFF1E1A18 : 0xFF7A5A30);
  Box(p, 22, 62, 18, 14, burnt ? 0xFF1E1A18 : 0xFF9FD0F0);
  Box(p, 82, 62, 18, 14, burnt ? 0xFF1E1A18 : 0xFF9FD0F0);
  if (look == 0) {
    Disc(p, 40, 22, 14, 0xFFE8561E);
    Disc(p, 76, 16, 12, 0xFFF08A24);
    Disc(p, 58, 8, 8, 0xFFF8C84A);
    Disc(p, 30, 66, 7, 0xFFF08A24);
  }
  return p;
}

// The lever on its block: broken (snapped off), up (ready) or down (the
// door open).
inline Picture Lever(int look) {
  Picture p(40, 60);
  Box(p, 6, 44, 28, 14, 0xFF6E6A64);
  if (look == 0) {
    Box(p, 18, 34, 5, 10, 0xFF7A5A30);
    Box(p, 24, 52, 14, 4, 0xFF7A5A30);
  } else if (look == 1) {
    Box(p, 18, 6, 5, 38, 0xFF7A5A30);
    Disc(p, 20, 6, 5, 0xFFC83A3A);
  } else {
    for (int i = 0; i < 16; ++i) Box(p, 20 + i, 42 - i / 2, 5, 4, 0xFF7A5A30);
    Disc(p, 35, 34, 5, 0xFFC83A3A);
  }
  return p;
}

// The gate across the ford, from shut (frame 0) to open (frame 3): two
// posts on the banks and between them a barrier in red and white bands,
// drawn back into the posts as it opens. Shut, it bars the road in colours
// the ford's planks never show, so that it never passes for the bridge.
inline constexpr uint32_t kGateRed = 0xFFD02828, kGateWhite = 0xFFF4F0E8;
inline Picture Gate(int frame) {
  Picture p(60, 100);
  Box(p, 20, 0, 20, 14, 0xFF6E6A64);
  Box(p, 20, 86, 20, 14, 0xFF6E6A64);
  const int leaf = 36 * (3 - frame) / 3;
  for (int i = 0; i < leaf; ++i) {
    const uint32_t band = (i / 6) % 2 == 0 ? kGateRed : kGateWhite;
    for (const int y : {14 + i, 85 - i}) {
      Box(p, 22, y, 16, 1, band);
      Box(p, 22, y, 1, 1, 0xFF3A2A20);
      Box(p, 37, y, 1, 1, 0xFF3A2A20);
    }
  }
  return p;
}

// Rocks that tumbled down.
inline Picture Rocks() {
  Picture p(64, 44);
  Disc(p, 20, 30, 14, 0xFF7E7A72);
  Disc(p, 42, 32, 12, 0xFF8E8A80);
  Disc(p, 32, 18, 10, 0xFF6E6A64);
  return p;
}

// The boulders in front of the cave.
inline Picture CaveBlock() {
  Picture p(100, 56);
  Disc(p, 24, 36, 20, 0xFF6E6A64);
  Disc(p, 52, 30, 24, 0xFF7E7A72);
  Disc(p, 78, 38, 18, 0xFF66625C);
  return p;
}

// The vines hanging over the cave's mouth.
inline Picture CaveCover() {
  Picture p(84, 80);
  for (int x = 4; x < 80; x += 7) Box(p, x, 0, 4, 50 + (x * 7) % 26, 0xFF2F6A2A);
  for (int x = 7; x < 80; x += 14) Disc(p, x, 30 + (x % 20), 5, 0xFF3E8A36);
  return p;
}

// Four frames of a worker carrying a bucket of water.
inline Picture WorkerWithBucket() {
  constexpr int w = 28, h = 40;
  std::vector<Picture> frames;
  for (int f = 0; f < 4; ++f) {
    Picture p(w, h);
    Disc(p, 12, 7, 6, 0xFFF2C9A0);
    Box(p, 6, 14, 12, 14, 0xFF2F6FB0);
    const int step = f % 2 == 0 ? 3 : -3;
    Box(p, 7 + step, 28, 4, 12, 0xFF3A2A1A);
    Box(p, 13 - step, 28, 4, 12, 0xFF3A2A1A);
    Box(p, 18, 16, 3, 8, 0xFF2F6FB0);
    Box(p, 18, 24, 9, 9, 0xFF8A8A8A);
    Box(p, 19, 24, 7, 3, 0xFF6AB0F0);
    frames.push_back(p);
  }
  return Frames(frames);
}

// --- Particle files (the kit's text format) ---

inline std::string FirePyro(const char* name, int width) {
  const std::string w = std::to_string(width);
  return std::string("; Flames that lick upwards and the smoke above them.\n[effect]\nname = ") +
         name +
         "\n\n"
         "[emitter Flames]\nduration = infinite\nrate = 45\nlife = 0.4, 0.8\nspeed = 25, 50\n"
         "angle = -90, 25\nshape = rect " +
         w +
         " 6\nsize = 0:16 0.6:10 1:2\n"
         "colour = 0:00FFD040 0.15:FFFFA020 0.6:C0FF5010 1:00802000\nsprite = disc 32\n"
         "blend = additive\n\n"
         "[emitter Smoke]\nduration = infinite\nrate = 8\nlife = 1.2, 2.0\nspeed = 15, 30\n"
         "angle = -90, 20\nshape = rect " +
         w +
         " 4\nsize = 0:10 1:44\ncolour = 0:00404040 0.3:80505050 1:00303030\n"
         "sprite = disc 64\nblend = normal\n";
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Catalogue level 25: fire and gates. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back").Key("layer", -10).At(512, 384);
  ini.Key("anim0", "fire_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  ini.Object("Well", "well", "well").At(kWellX, kWellY);
  ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50);
  ini.Key("anim0", "fire_well_broken").Key("anim1", "fire_well");
  ini.Key("Person_Repair_Time", kWellRepairMs).Key("Person_Repair_Time_Ore", kWellRepairOre);
  ini.Key("Person_Get_Resource_Time", kDrawWaterMs);
  const auto fire = [&](const char* tag, int x, int y) {
    ini.Object(tag, "fireforwell", "fire").At(x, y);
    ini.Key("boundXS", 24).Key("boundYS", 28).Key("supportsAmount", 1);
    ini.Key("supportX", 0).Key("supportY", 34);
    ini.Key("isObstacle", 1).Key("obstacleXS", 18).Key("obstacleYS", 12);
    ini.Key("anim0", "fire_burning").Key("anim1", "fire_ash");
    ini.Key("Person_Repair_Time", kPutOutMs).Key("Person_Repair_Time_Food", kPutOutFood);
  };
  fire("Fire1", kFire1X, kFire1Y);
  fire("Fire2", kFire2X, kFire2Y);
  ini.Object("House", "firehouse", "house").At(kHouseX, kHouseY);
  ini.Key("boundXS", 60).Key("boundYS", 55).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 70);
  ini.Key("isObstacle", 1).Key("obstacleXS", 50).Key("obstacleYS", 30);
  ini.Key("anim0", "fire_house_burning")
      .Key("anim1", "fire_house_burnt")
      .Key("anim2", "fire_house");
  ini.Key("Person_Repair_Time", kPutOutMs).Key("Person_Repair_Time_Food", kPutOutFood);
  ini.Key("Person_Get_Resource_Time", 2500).Key("Person_Get_Resource_Time_Ore", 2);
  ini.Object("Door", "brokenPath", "armdoor").At(kDoorX, kDoorY).Key("layer", 1);
  ini.Key("anim0", "fire_gate").Key("isObstacle", 1);
  ini.Key("obstacleXS", 35).Key("obstacleYS", 30).Key("closeTimeout", kCloseTimeoutMs);
  ini.Key("effectName", "GateDust").Key("effectOffsetY", 30);
  ini.Object("Arm", "arm", "lever").At(kArmX, kArmY);
  ini.Key("boundXS", 20).Key("boundYS", 30).Key("supportsAmount", 1);
  ini.Key("supportX", -30).Key("supportY", 30);
  ini.Key("anim0", "fire_lever_broken")
      .Key("anim1", "fire_lever_up")
      .Key("anim2", "fire_lever_down")
      .Key("anim3", "fire_lever_down");
  ini.Key("doortag", "Door");
  ini.Key("Person_Repair_Time", kArmRepairMs).Key("Person_Repair_Time_Ore", kArmRepairOre);
  ini.Key("Person_Get_Resource_Time", 600);
  ini.Object("Rocks", "appear_obstacle", "simple").At(kRocksX, kRocksY);
  ini.Key("boundXS", 32).Key("boundYS", 22).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 34);
  ini.Key("obstacleXS", 28).Key("obstacleYS", 16).Key("anim0", "fire_rocks");
  ini.Key("handlerName", "Well").Key("effectName", "GateDust");
  ini.Key("Person_Get_Resource_Time", 1500).Key("Person_Get_Resource_Time_Food", 1);
  ini.Object("CaveCover", "cavecover", "vines").At(kCaveX, kCaveY).Key("layer", 1);
  ini.Key("anim0", "fire_cave_cover").Key("blockname", "CaveBlock");
  ini.Object("CaveBlock", "caveblock", "rock").At(kBlockX, kBlockY).Key("layer", 2);
  ini.Key("boundXS", 50).Key("boundYS", 28).Key("supportsAmount", 1);
  ini.Key("supportX", -60).Key("supportY", 24);
  ini.Key("isObstacle", 1).Key("obstacleXS", 45).Key("obstacleYS", 18);
  ini.Key("anim0", "fire_cave_block");
  ini.Key("Person_Repair_Time", kBlockClearMs).Key("Person_Repair_Time_Food", kBlockClearFood);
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

// The well, both fires, the cave and the burnt house (which only rain puts
// out): the run of the tests leaves the last undone, so the level goes on.
inline std::string TaskIni() {
  IniText ini("The level's tasks, in the order of the task panel.");
  ini.Section("RepairWell").Key("type", "repair").Key("order", 1);
  ini.Key("objectTag", "Well").Key("objectsMax", 1).Key("objectsName", "#OBJ_WELL");
  ini.Section("PutOutFires").Key("type", "PutOutFire").Key("order", 2);
  ini.Key("objectType", "fire").Key("objectsMax", 2).Key("objectsName", "#OBJ_FIRES");
  ini.Section("ClearCave").Key("type", "remove").Key("order", 3);
  ini.Key("objectTag", "CaveBlock").Key("objectsMax", 1).Key("objectsName", "#OBJ_CAVE");
  ini.Section("RepairHouse").Key("type", "repair").Key("order", 4);
  ini.Key("objectTag", "House").Key("objectsMax", 1).Key("objectsName", "#OBJ_FIREHOUSE");
  return ini.Text();
}

// The river is terrain a search never crosses, but at the ford.
inline std::vector<sample_files::GridCell> RiverCells() {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < 77; ++y) {
    if (y * 10 >= kFordTop && y * 10 < kFordBottom) continue;
    for (int x = kRiverLeft / 10; x < kRiverRight / 10; ++x) cells.push_back({x, y, 0, 1});
  }
  return cells;
}

// The level's own files.
inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, TaskIni()},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f, RiverCells())},
      {dir + "ground.png", Ground(), {}},
      {"data/fire/well_broken.png", Well(false), {}},
      {"data/fire/well.png", Well(true), {}},
      {"data/fire/fire.png", Frames({Fire(0), Fire(1), Fire(2), Fire(3)}), {}},
      {"data/fire/ash.png", Ash(), {}},
      {"data/fire/house_burning.png", House(0), {}},
      {"data/fire/house_burnt.png", House(1), {}},
      {"data/fire/house.png", House(2), {}},
      {"data/fire/lever_broken.png", Lever(0), {}},
      {"data/fire/lever_up.png", Lever(1), {}},
      {"data/fire/lever_down.png", Lever(2), {}},
      {"data/fire/gate.png", Frames({Gate(0), Gate(1), Gate(2), Gate(3)}), {}},
      {"data/fire/rocks.png", Rocks(), {}},
      {"data/fire/cave_block.png", CaveBlock(), {}},
      {"data/fire/cave_cover.png", CaveCover(), {}},
      {"data/person/worker_bucket.png", WorkerWithBucket(), {}},
      {"data/fx/fire.pyro", none, FirePyro("MapFire", 24)},
      {"data/fx/fire_house.pyro", none, FirePyro("FireHouse", 80)},
  };
  return files;
}

// --- Its parts of the shared files ---

// The animations of the catalogue's block in data/animations.xml.
inline std::string AnimationsXmlBlock() {
  std::string xml = "  <!-- catalogue level 25: fire and gates -->\n";
  const auto entry = [&](const char* id, const std::string& path, const char* more) {
    xml += std::string("  <Animation id=\"") + id + "\" path=\"" + path + "\" " + more + "/>\n";
  };
  entry("fire_ground", "data/maps/25/ground.png", "frames=\"1\"");
  for (const char* name :
       {"well_broken", "well", "ash", "house_burning", "house_burnt", "house", "lever_broken",
        "lever_up", "lever_down", "rocks", "cave_block", "cave_cover"}) {
    const std::string id = std::string("fire_") + name;
    entry(id.c_str(), std::string("data/fire/") + name + ".png", "frames=\"1\"");
  }
  entry("fire_burning", "data/fire/fire.png", "period=\"600\" frames=\"4\" isLoop=\"1\"");
  entry("fire_gate", "data/fire/gate.png", "period=\"800\" frames=\"4\" StickOnEnd=\"1\"");
  entry("fire_worker_bucket", "data/person/worker_bucket.png",
        "group=\"skin1\" period=\"480\" frames=\"4\" isLoop=\"1\"");
  return xml;
}

// The worker's looks while it fetches, carries and pours water, added to
// its section of data/person/persons.ini.
inline std::string PersonKeys() {
  std::string text;
  for (const char* kind : {"run_bucket", "get_bucket", "turn_bucket"})
    for (int f = 0; f < 8; ++f)
      text += std::string(kind) + "_anim" + std::to_string(f) + "=fire_worker_bucket\n";
  return text;
}

// The hint of a fire ordered while the well is broken and the names in the
// task panel (keys before the first section).
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock(
      "data/translation.ini", kBlockName,
      "#REPAIR_THE_WELL=Repair the well first!\n"
      "#OBJ_WELL=the well\n#OBJ_FIRES=fire\n#OBJ_FIRES4=fires\n#OBJ_FIRES5=fires\n"
      "#OBJ_CAVE=the rock at the cave\n#OBJ_FIREHOUSE=the burnt house\n",
      true);
}

// The effects the catalogue's objects name.
inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[MapFire]\nname = data/fx/fire.pyro\n\n"
                                "[FireHouse]\nname = data/fx/fire_house.pyro\noffsetY = -40\n\n"
                                "[GateDust]\nname = data/fx/dust.pyro\n");
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {TranslationBlock(), EffectsBlock()};
}

// A player's win: the well first (its water puts the fires and the house
// out), the fires, the lever and the cave block behind the ford, the burnt
// house repaired; in reverse, the house and the cave first.
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  const std::vector<Move> well = {ClickUntilTask("Well", "RepairWell")};
  const std::vector<Move> fires = {Click("Fire1"), Click("Fire2"), WaitTask("PutOutFires")};
  const std::vector<Move> cave = {ClickUntil("Arm", kEventActionCompleted, "Arm"),
                                  ClickUntilTask("CaveBlock", "ClearCave")};
  const std::vector<Move> house = {Click("House"), Wait(400),
                                   ClickUntilTask("House", "RepairHouse")};
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = Joined({well, fires, cave, house, {WaitEvent(kEventAllTasksDone)}});
  plan.reverseOrder = Joined({well, house, cave, fires, {WaitEvent(kEventAllTasksDone)}});
  return plan;
}

}  // namespace catalogue_fire
