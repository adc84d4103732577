#pragma once
// Level 36, "the dragon" (sample/data/maps/36/, opened with
// Game_Test_Level=36): a grey ridge runs down the map east of the barn,
// with two passes. The stone wall closes the northern pass, behind which
// the water brother waits; the snow wall closes the southern one, behind
// which the dragon sleeps under its glowing dome. On the barn's side stand
// the fire brother, held captive (freeing him opens story dialog 44), the
// stone and air brothers, six ice stones and the frozen ice house.
//
// The way through: free the fire brother; order each ice stone, whose thaw
// needs a torch from him (he hands one at a time) and whose blow is the
// workers'; each broken stone is a hit on the dome, which falls at the
// sixth. The stone brother's spell brings the stone wall down, the air
// brother's the snow wall; the water brother, free to act once the dome has
// fallen, darkens the sky with rain that wakes the dragon; three workers,
// one at each of its sides, drive it off: the level's task "DefeatDragon".
// The ice house can be thawed by the fire brother and repaired by the
// workers on the way.
//
// Made with the shared sample helpers (support/sample_files.h): the level's
// own files and pictures, its blocks of translation.ini and
// fx/pyroeffects.ini; its animations are the block AnimationsXmlBlock() and
// its torch looks PersonKeys() (both joined in sample_level_files.h). The
// ice stones wear the looks of catalogue level 27. The test
// SampleCatalogueBrothers.FilesAreTheMakersOwn checks them;
// QV_UPDATE_SAMPLE=1 writes them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "game/screens/flow/sample_story_files.h"
#include "support/sample_files.h"

namespace catalogue_brothers {

using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 36;
inline constexpr const char* kBlockName = "catalogue level 36: the dragon";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 150, kBarnY = 380;
inline constexpr int kFireX = 290, kFireY = 190;
inline constexpr int kStoneBrotherX = 300, kStoneBrotherY = 640;
inline constexpr int kAirBrotherX = 440, kAirBrotherY = 660;
inline constexpr int kWaterBrotherX = 820, kWaterBrotherY = 200;
inline constexpr int kHouseX = 170, kHouseY = 620;
// The six ice stones, in two rows of three.
inline constexpr int kStonesX[6] = {380, 460, 540, 380, 460, 540};
inline constexpr int kStonesY[6] = {300, 300, 300, 480, 480, 480};
// The ridge: no worker crosses it but at the two passes.
inline constexpr int kRidgeLeft = 600, kRidgeRight = 630;
inline constexpr int kNorthPassTop = 160, kNorthPassBottom = 240;
inline constexpr int kSouthPassTop = 560, kSouthPassBottom = 640;
// East of the ridge a second ridge parts the water brother's north from
// the dragon's south.
inline constexpr int kInnerRidgeTop = 380, kInnerRidgeBottom = 400;
inline constexpr int kStoneWallX = 615, kStoneWallY = 200;
inline constexpr int kSnowWallX = 615, kSnowWallY = 600;
inline constexpr int kDragonX = 830, kDragonY = 560;
inline constexpr int kDomeX = 830, kDomeY = 540;
// The dragon's three sides, from its position.
inline constexpr int kDragonSupportX[3] = {-110, 0, 110};
inline constexpr int kDragonSupportY[3] = {60, 110, 60};
// Times and costs.
inline constexpr int kFreeFireMs = 2000, kFreeFireGold = 2;
inline constexpr int kTorchMs = 1000, kThawFood = 1, kBlowOre = 1;
inline constexpr int kStoneCastFood = 2, kAirCastFood = 2, kWaterCastFood = 3;
inline constexpr int kDragonMs = 2000, kDragonGold = 3;
inline constexpr int kHouseThawMs = 2800, kHouseThawFood = 2;
inline constexpr int kHouseRepairMs = 2100, kHouseRepairOre = 3;
// The brothers' looks: cast and hit, whose lengths are the stone and air
// brothers' work.
inline constexpr int kCastMs = 800, kCastHitMs = 600;
inline constexpr int kStartFood = 30, kStartOre = 20, kStartGold = 12;

inline constexpr uint32_t kSnowField = 0xFFDDE6EC;
inline constexpr uint32_t kRock = 0xFF5E5A58;
inline constexpr uint32_t kRoad = 0xFFB3AC9E;
inline constexpr uint32_t kIce = 0xFFA8D8F0;
inline constexpr uint32_t kSnow = 0xFFFAFCFF;

// Frames of w x h stacked from the top, each drawn by `draw(p, frame, top)`.
template <class Draw>
Picture Frames(int w, int h, int count, Draw draw) {
  Picture p(w, h * count);
  for (int f = 0; f < count; ++f) draw(p, f, f * h);
  return p;
}

// A rectangle cut to the picture.
inline void Box(Picture& p, int x, int y, int w, int h, uint32_t colour) {
  for (int py = std::max(y, 0); py < std::min(y + h, p.height); ++py)
    for (int px = std::max(x, 0); px < std::min(x + w, p.width); ++px)
      p.argb[static_cast<size_t>(py) * p.width + px] = colour;
}

// --- Pictures ---

// The snow field, the ridge with its two passes, the inner ridge, and the
// roads from the barn.
inline Picture Ground() {
  Picture p(1024, 768);
  Box(p, 0, 0, 1024, 768, kSnowField);
  for (int i = 0; i < 110; ++i) {
    const int x = (i * 241) % 1000 + 10, y = (i * 137) % 740 + 10;
    Box(p, x, y, 8, 3, 0xFFC8D4DE);
  }
  Box(p, kBarnX - 12, kBarnY + 60, 24, 200, kRoad);
  Box(p, kBarnX, kBarnY + 90, 440, 24, kRoad);
  Box(p, kBarnX, kFireY + 40, 24, kBarnY - kFireY, kRoad);
  Box(p, kRidgeLeft - 180, kNorthPassTop + 28, 420, 24, kRoad);
  Box(p, kRidgeLeft - 180, kSouthPassTop + 28, 420, 24, kRoad);
  const auto ridge = [&](int x, int y, int w, int h) {
    Box(p, x, y, w, h, kRock);
    for (int yy = y; yy < y + h; yy += 14) Box(p, x + 4, yy, w - 8, 3, 0xFF767270);
  };
  ridge(kRidgeLeft, 0, kRidgeRight - kRidgeLeft, kNorthPassTop);
  ridge(kRidgeLeft, kNorthPassBottom, kRidgeRight - kRidgeLeft, kSouthPassTop - kNorthPassBottom);
  ridge(kRidgeLeft, kSouthPassBottom, kRidgeRight - kRidgeLeft, 768 - kSouthPassBottom);
  ridge(kRidgeRight, kInnerRidgeTop, 1024 - kRidgeRight, kInnerRidgeBottom - kInnerRidgeTop);
  return p;
}

// A brother in a long robe of his colour; `arms` 0 down, 1 half raised, 2
// raised; `glow` a ball of light between his hands.
inline void DrawBrother(Picture& p, int top, uint32_t robe, int arms, uint32_t glow) {
  const int cx = 40;
  Disc(p, cx, top + 18, 10, 0xFFF0C8A0);
  Box(p, cx - 11, top + 6, 22, 6, robe);
  for (int row = 0; row < 56; ++row)
    Box(p, cx - 10 - row / 5, top + 30 + row, 20 + 2 * (row / 5), 1, robe);
  Box(p, cx - 4, top + 28, 8, 20, 0xFFE8E8E8);  // the beard
  const int armY = arms == 0 ? top + 40 : (arms == 1 ? top + 26 : top + 6);
  Box(p, cx - 24, armY, 8, 22, robe);
  Box(p, cx + 16, armY, 8, 22, robe);
  if (glow) Disc(p, cx, armY - 4, 7 + arms * 2, glow);
}

inline Picture BrotherIdle(uint32_t robe) {
  Picture p(80, 90);
  DrawBrother(p, 0, robe, 0, 0);
  return p;
}
inline Picture BrotherVariant(uint32_t robe) {
  return Frames(80, 90, 2, [&](Picture& p, int f, int top) { DrawBrother(p, top, robe, f, 0); });
}
inline Picture BrotherCast(uint32_t robe, uint32_t glow) {
  return Frames(80, 90, 4, [&](Picture& p, int f, int top) {
    DrawBrother(p, top, robe, f < 2 ? f : 2, f >= 2 ? glow : 0);
  });
}
inline Picture BrotherHit(uint32_t robe, uint32_t glow) {
  return Frames(80, 90, 3, [&](Picture& p, int f, int top) {
    DrawBrother(p, top, robe, 2 - f, f == 0 ? glow : 0);
  });
}

// A wall across a pass: stone blocks, or drifted snow.
inline Picture Wall(bool stone) {
  Picture p(44, 100);
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 2; ++col) {
      const uint32_t colour = stone ? ((row + col) % 2 ? 0xFF8A847C : 0xFF9C958C)
                                    : ((row + col) % 2 ? kSnow : 0xFFE2ECF4);
      Box(p, col * 22 + (row % 2) * 4, row * 10, 20, 9, colour);
    }
  return p;
}

// The dome: a bell of light over the dragon (drawn half transparent), its
// rim bright and its inside a faint glow, so that the dragon under it and
// the sign that answers a click on him show through.
inline Picture Dome() {
  Picture p(300, 220);
  for (int y = 0; y < 220; ++y)
    for (int x = 0; x < 300; ++x) {
      const int dx = x - 150, dy = y - 210;
      const int d2 = dx * dx * 100 / (150 * 150) + dy * dy * 100 / (205 * 205);
      if (d2 > 100) continue;
      p.argb[static_cast<size_t>(y) * 300 + x] = d2 > 88 ? 0xFFE8F6FF : 0x309CD4F4;
    }
  return p;
}

// The dragon: a green body, wings, a head on a long neck; `wing` raises the
// wings, `eye` opens the eye, `rise` lifts it up (its leaving).
inline void DrawDragon(Picture& p, int top, int wing, bool eye, int rise) {
  const int cx = 110, cy = top + 110 - rise;
  const uint32_t body = 0xFF3C7A3A, belly = 0xFFB8C86A;
  for (int i = 0; i < 50; ++i) Box(p, cx - 80 + i * 2, cy + 20 - i / 3, 12, 10, body);  // tail
  Disc(p, cx, cy, 40, body);
  Disc(p, cx + 6, cy + 12, 22, belly);
  for (int side : {-1, 1})
    for (int row = 0; row < 30 + wing * 10; ++row)
      Box(p, side < 0 ? cx - 10 - (30 + wing * 10 - row) * 2 : cx + 10, cy - 30 - row,
          (30 + wing * 10 - row) * 2, 1, 0xFF2C5A2A);
  Box(p, cx + 30, cy - 40, 14, 40, body);  // the neck
  Disc(p, cx + 50, cy - 46, 16, body);
  Box(p, cx + 58, cy - 44, 18, 8, body);  // the snout
  Box(p, cx + 46, cy - 52, 6, eye ? 6 : 2, eye ? 0xFFF0D020 : 0xFF1C3A1A);
}

inline Picture DragonIdle() {
  return Frames(220, 180, 2, [](Picture& p, int f, int top) { DrawDragon(p, top, f, false, 0); });
}
inline Picture DragonGesture() {
  return Frames(220, 180, 4, [](Picture& p, int f, int top) {
    DrawDragon(p, top, f < 2 ? f + 1 : 4 - f, false, 0);
  });
}
inline Picture DragonWaking() {
  return Frames(220, 180, 4, [](Picture& p, int f, int top) { DrawDragon(p, top, f, f >= 2, 0); });
}
// Up and away: the last frame is empty.
inline Picture DragonBeaten() {
  return Frames(220, 180, 5, [](Picture& p, int f, int top) {
    if (f < 4) DrawDragon(p, top, 3 - f % 2 * 2, true, f * 30);
  });
}

// The ice house: a house; frozen in a block of ice; thawed wet and dark;
// repaired with a smoking chimney.
inline Picture House(int look) {
  Picture p(140, 130);
  Box(p, 25, 60, 90, 60, look == 1 ? 0xFF8A6A4A : 0xFFB08058);
  for (int row = 0; row < 40; ++row)
    Box(p, 70 - 50 * (row + 1) / 40, 20 + row, 100 * (row + 1) / 40, 1, 0xFF9A3A2A);
  Box(p, 60, 90, 20, 30, 0xFF5A3A20);
  Box(p, 35, 72, 16, 14, 0xFFF0E090);
  Box(p, 90, 72, 16, 14, 0xFFF0E090);
  Box(p, 92, 22, 12, 24, 0xFF7A4A3A);
  if (look == 2) {
    Disc(p, 98, 14, 6, 0xFFD0D0D0);
    Disc(p, 106, 6, 5, 0xFFE0E0E0);
  }
  if (look == 0)
    for (int y = 8; y < 126; ++y)
      for (int x = 8; x < 132; ++x) {
        uint32_t& c = p.argb[static_cast<size_t>(y) * 140 + x];
        c = c == 0 ? 0xB0A8D8F0 : ((c & 0x00FEFEFE) >> 1) + 0xFF506C78;
      }
  return p;
}

// A worker running with a burning torch.
inline Picture WorkerWithTorch() {
  return Frames(32, 48, 4, [](Picture& p, int f, int top) {
    Disc(p, 14, top + 8, 6, 0xFFF2C9A0);
    Box(p, 8, top + 15, 12, 17, 0xFF2F5FA8);
    Box(p, 8 + (f % 2) * 2, top + 32, 4, 14, 0xFF3A2A1A);
    Box(p, 16 - (f % 2) * 2, top + 32, 4, 14, 0xFF3A2A1A);
    Box(p, 21, top + 6, 3, 16, 0xFF6A4A2A);
    Disc(p, 22, top + 4 - f % 2, 4, 0xFFFFA020);
    Disc(p, 22, top + 4 - f % 2, 2, 0xFFFFF080);
  });
}

// --- The level's files ---

inline void Brother(IniText& ini, const char* tag, const char* type, int x, int y, const char* look,
                    int food, int layer = 2) {
  ini.Object(tag, type, type).At(x, y).Key("layer", layer);
  // His picture, head to robe's hem: 70 up to 12 down of his place.
  ini.Key("boundXS", 35).Key("boundYS", 41).Key("boundY", -29);
  ini.Key("supportsAmount", 1).Key("supportX", 0).Key("supportY", 60);
  const std::string prefix = std::string("brothers_") + look;
  ini.Key("anim0", prefix + "_idle").Key("anim1", prefix + "_variant");
  ini.Key("anim2", prefix + "_cast").Key("anim3", prefix + "_hit");
  for (int slot = 0; slot < 4; ++slot) ini.Key("animDelta" + std::to_string(slot) + "y", -30);
  if (food) ini.Key("Person_Repair_Time_Food", food);
}

inline std::string MapIni() {
  IniText ini("Catalogue level 36: the dragon. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back")
      .Key("layer", -10)
      .At(512, 384)
      .Key("anim0", "brothers_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  // Captive until a worker frees him: dialog 44.
  Brother(ini, "FireBrother", "firebrother", kFireX, kFireY, "fire", 0);
  ini.Key("showDialog", 1).Key("Person_Repair_Time", kFreeFireMs);
  ini.Key("Person_Repair_Time_Gold", kFreeFireGold);
  ini.Key("Person_Get_Resource_Time", kTorchMs);
  Brother(ini, "StoneBrother", "stonebrother", kStoneBrotherX, kStoneBrotherY, "stone",
          kStoneCastFood);
  Brother(ini, "AirBrother", "airbrother", kAirBrotherX, kAirBrotherY, "air", kAirCastFood);
  // Above the dome and the dragon: his darkness falls over them. Pointed
  // at, his hint window says what he waits for.
  Brother(ini, "WaterBrother", "waterbrother", kWaterBrotherX, kWaterBrotherY, "water",
          kWaterCastFood, 4);
  ini.Key("name", "#OBJ_WATER_BROTHER").Key("childScript", "data/bonus/icons.ini");

  for (int i = 0; i < 6; ++i) {
    ini.Object("IceStone" + std::to_string(i + 1), "icestone", "icestone");
    ini.At(kStonesX[i], kStonesY[i]).Key("layer", 1);
    ini.Key("boundXS", 40).Key("boundYS", 35).Key("isObstacle", 1);
    ini.Key("obstacleXS", 30).Key("obstacleYS", 15).Key("supportsAmount", 1);
    ini.Key("supportX", 0).Key("supportY", 45);
    ini.Key("anim0", "together_stone_frozen").Key("anim1", "together_stone");
    ini.Key("anim2", "together_stone_broken");
    // The torch costs food, the workers' blow ore.
    ini.Key("Person_Repair_Time_Food", kThawFood).Key("Person_Get_Resource_Time_Ore", kBlowOre);
  }
  for (const bool stone : {true, false}) {
    ini.Object(stone ? "StoneWall" : "SnowWall", stone ? "stonewall" : "snowwall",
               stone ? "stonewall" : "snowwall");
    ini.At(stone ? kStoneWallX : kSnowWallX, stone ? kStoneWallY : kSnowWallY).Key("layer", 1);
    ini.Key("boundXS", 22).Key("boundYS", 50).Key("isObstacle", 1);
    ini.Key("obstacleXS", 20).Key("obstacleYS", 45);
    ini.Key("anim0", stone ? "brothers_stone_wall" : "brothers_snow_wall");
  }
  ini.Object("Dragon", "dragon", "dragon").At(kDragonX, kDragonY).Key("layer", 1);
  // His picture: 110 each way, 129 up of his feet.
  ini.Key("boundXS", 110).Key("boundYS", 65).Key("boundY", -64).Key("isObstacle", 1);
  ini.Key("obstacleXS", 70).Key("obstacleYS", 25).Key("supportsAmount", 3);
  ini.Key("supportX", kDragonSupportX[0]).Key("supportY", kDragonSupportY[0]);
  ini.Key("support1X", kDragonSupportX[1]).Key("support1Y", kDragonSupportY[1]);
  ini.Key("support2X", kDragonSupportX[2]).Key("support2Y", kDragonSupportY[2]);
  ini.Key("anim0", "brothers_dragon_idle").Key("anim1", "brothers_dragon_gesture");
  ini.Key("anim2", "brothers_dragon_waking").Key("anim3", "brothers_dragon_beaten");
  for (int slot = 0; slot < 4; ++slot) ini.Key("animDelta" + std::to_string(slot) + "y", -60);
  ini.Key("Person_Repair_Time", kDragonMs).Key("Person_Repair_Time_Gold", kDragonGold);
  // Pointed at, his hint window says what shields him and what wakes him.
  ini.Key("name", "#OBJ_THE_DRAGON").Key("childScript", "data/obstacles/icons.ini");
  // Over the dragon, never clicked.
  ini.Object("Dome", "dome", "dome").At(kDomeX, kDomeY).Key("layer", 3);
  ini.Key("anim0", "brothers_dome").Key("animDelta0y", -100);
  ini.Object("IceHouse", "icehouse", "icehouse").At(kHouseX, kHouseY).Key("layer", 1);
  // Its picture: 62 each way, 97 up to 21 down of its door.
  ini.Key("boundXS", 62).Key("boundYS", 59).Key("boundY", -38).Key("isObstacle", 1);
  ini.Key("obstacleXS", 45).Key("obstacleYS", 20).Key("supportsAmount", 1);
  ini.Key("supportX", 80).Key("supportY", 20);
  ini.Key("anim0", "brothers_house_frozen").Key("anim1", "brothers_house_thawed");
  ini.Key("anim2", "brothers_house");
  for (int slot = 0; slot < 3; ++slot) ini.Key("animDelta" + std::to_string(slot) + "y", -40);
  ini.Key("Person_Repair_Time", kHouseThawMs).Key("Person_Repair_Time_Food", kHouseThawFood);
  ini.Key("Person_Get_Resource_Time", kHouseRepairMs);
  ini.Key("Person_Get_Resource_Time_Ore", kHouseRepairOre);
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.episode = 4;
  balance.levelTimeMs = 400000;
  balance.goldTimeMs = 250000;
  balance.silverTimeMs = 320000;
  balance.start = {3, kStartFood, kStartOre, kStartGold};
  balance.max = {10, 60, 40, 40};
  return balance;
}

inline std::string TaskIni() {
  IniText ini("The level's task: the dragon driven off.");
  ini.Section("Dragon").Key("type", "DefeatDragon").Key("order", 1);
  ini.Key("objectsMax", 1).Key("objectsName", "#OBJ_DRAGON");
  return ini.Text();
}

// The ridges: terrain no search crosses, open at the two passes.
inline std::vector<sample_files::GridCell> RidgeCells() {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < 77; ++y) {
    const int top = y * 10;
    if ((top >= kNorthPassTop && top < kNorthPassBottom) ||
        (top >= kSouthPassTop && top < kSouthPassBottom))
      continue;
    for (int x = kRidgeLeft / 10; x < kRidgeRight / 10; ++x) cells.push_back({x, y, 0, 1});
  }
  for (int y = kInnerRidgeTop / 10; y < kInnerRidgeBottom / 10; ++y)
    for (int x = kRidgeRight / 10; x < 103; ++x) cells.push_back({x, y, 0, 1});
  return cells;
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  const std::string art = "data/brothers/";
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, TaskIni()},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f, RidgeCells())},
      {dir + "ground.png", Ground(), {}},
      {art + "stone_wall.png", Wall(true), {}},
      {art + "snow_wall.png", Wall(false), {}},
      {art + "dome.png", Dome(), {}},
      {art + "dragon_idle.png", DragonIdle(), {}},
      {art + "dragon_gesture.png", DragonGesture(), {}},
      {art + "dragon_waking.png", DragonWaking(), {}},
      {art + "dragon_beaten.png", DragonBeaten(), {}},
      {art + "house_frozen.png", House(0), {}},
      {art + "house_thawed.png", House(1), {}},
      {art + "house.png", House(2), {}},
      {"data/person/worker_torch.png", WorkerWithTorch(), {}},
  };
  const struct {
    const char* name;
    uint32_t robe, glow;
  } brothers[] = {{"fire", 0xFFD0602A, 0xFFFFC040},
                  {"stone", 0xFF807468, 0xFFC0B090},
                  {"air", 0xFFA8C8E0, 0xFFF0F8FF},
                  {"water", 0xFF2A5AA8, 0xFF80C0FF}};
  for (const auto& b : brothers) {
    const std::string name = art + b.name;
    files.push_back({name + "_idle.png", BrotherIdle(b.robe), {}});
    files.push_back({name + "_variant.png", BrotherVariant(b.robe), {}});
    files.push_back({name + "_cast.png", BrotherCast(b.robe, b.glow), {}});
    files.push_back({name + "_hit.png", BrotherHit(b.robe, b.glow), {}});
  }
  for (SampleFile& file : sample_story::DialogFiles(kLevel)) files.push_back(std::move(file));
  return files;
}

// --- Its parts of the shared files ---

// The level's entries of data/animations.xml.
inline std::string AnimationsXmlBlock() {
  std::string xml = "  <!-- level 36: the dragon -->\n";
  const auto entry = [&](const std::string& id, const std::string& path, const std::string& more) {
    xml += "  <Animation id=\"" + id + "\" path=\"" + path + "\" " + more + "/>\n";
  };
  entry("brothers_ground", "data/maps/36/ground.png", "frames=\"1\"");
  for (const char* name : {"fire", "stone", "air", "water"}) {
    const std::string id = std::string("brothers_") + name;
    const std::string path = std::string("data/brothers/") + name;
    entry(id + "_idle", path + "_idle.png", "frames=\"1\"");
    entry(id + "_variant", path + "_variant.png", "period=\"1000\" frames=\"2\"");
    entry(id + "_cast", path + "_cast.png",
          "period=\"" + std::to_string(kCastMs) + "\" frames=\"4\" StickOnEnd=\"1\"");
    entry(id + "_hit", path + "_hit.png",
          "period=\"" + std::to_string(kCastHitMs) + "\" frames=\"3\" StickOnEnd=\"1\"");
  }
  entry("brothers_stone_wall", "data/brothers/stone_wall.png", "frames=\"1\"");
  entry("brothers_snow_wall", "data/brothers/snow_wall.png", "frames=\"1\"");
  entry("brothers_dome", "data/brothers/dome.png", "frames=\"1\"");
  entry("brothers_dragon_idle", "data/brothers/dragon_idle.png",
        "period=\"1600\" frames=\"2\" isLoop=\"1\"");
  entry("brothers_dragon_gesture", "data/brothers/dragon_gesture.png",
        "period=\"1200\" frames=\"4\"");
  entry("brothers_dragon_waking", "data/brothers/dragon_waking.png",
        "period=\"1000\" frames=\"4\" StickOnEnd=\"1\"");
  entry("brothers_dragon_beaten", "data/brothers/dragon_beaten.png",
        "period=\"1500\" frames=\"5\" StickOnEnd=\"1\"");
  entry("brothers_house_frozen", "data/brothers/house_frozen.png", "frames=\"1\"");
  entry("brothers_house_thawed", "data/brothers/house_thawed.png", "frames=\"1\"");
  entry("brothers_house", "data/brothers/house.png", "frames=\"1\"");
  entry("brothers_worker_torch", "data/person/worker_torch.png",
        "group=\"skin1\" period=\"480\" frames=\"4\" isLoop=\"1\"");
  return xml;
}

// The worker's looks while it runs with a torch and holds it to the ice,
// added to its section of data/person/persons.ini.
inline std::string PersonKeys() {
  std::string text;
  for (const char* kind : {"run_torch", "use_torch"})
    for (int f = 0; f < 8; ++f)
      text += std::string(kind) + "_anim" + std::to_string(f) + "=brothers_worker_torch\n";
  return text;
}

// The hints of the water brother and the dragon and the task's name (keys
// before the first section).
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#OBJ_WATER_BROTHER=the water brother\n"
                                "#OBJ_THE_DRAGON=the dragon\n"
                                "#WATERBROTHER_HINT_TOTEMS=He acts once the dome has fallen.\n"
                                "#DRAGON_HINT_UNDER_THE_DOME=The dome shields him: thaw the ice.\n"
                                "#DRAGON_HINT_NORMAL=Sleeps till the water brother's rain.\n"
                                "#OBJ_DRAGON=the dragon driven off\n",
                                true);
}

// The effects the brothers, the walls, the dome, the ice house and the
// dragon name, made of the sample's particle files.
inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[StoneBrotherCast]\nname = data/fx/sparkle.pyro\n\n"
                                "[StoneBrotherCastHit]\nname = data/fx/dust.pyro\n\n"
                                "[AirBrotherCast]\nname = data/fx/wind_gust.pyro\n\n"
                                "[AirBrotherCastHit]\nname = data/fx/snow_puff.pyro\n\n"
                                "[WaterBrotherCast]\nname = data/fx/sparkle.pyro\n\n"
                                "[WaterBrotherCastHit]\nname = data/fx/ice_sparkles.pyro\n\n"
                                "[Unsnow]\nname = data/fx/snow_puff.pyro\n\n"
                                "[DomeLight]\nname = data/fx/halo.pyro\n\n"
                                "[Unice_Big]\nname = data/fx/ice_sparkles.pyro\n\n"
                                "[DragonDead]\nname = data/fx/dust.pyro\n");
}

// The hint windows of the water brother (below him, clear of the task
// panel) and of the dragon (above him), each listed under its type, wide
// enough for their reasons on one line.
inline std::string HintIcon(const char* type, const char* name, int y) {
  IniText ini;
  ini.Section(type).Key("isList", 1).Key("1", name);
  ini.Object(name, "icon", "hint").At(0, y).Key("boundXS", 155).Key("boundYS", 40);
  ini.Key("layer", 200);
  return ini.Text();
}

inline std::vector<SampleBlock> MakeBlocks() {
  std::vector<SampleBlock> blocks = {
      TranslationBlock(), EffectsBlock(),
      sample_files::IniBlock("data/bonus/icons.ini", kBlockName,
                             HintIcon("waterbrother", "WaterBrotherHint", 95)),
      sample_files::IniBlock("data/obstacles/icons.ini", kBlockName,
                             HintIcon("dragon", "DragonHint", -170))};
  // The story dialog the level opens at its start.
  for (SampleBlock& block : sample_story::LevelDialogBlocks(
           kLevel, kBlockName, "Elder: A dragon sleeps under the ice dome.",
           "Elder: Free the fire brother; his brothers will help."))
    blocks.push_back(std::move(block));
  return blocks;
}

// A player's win: the fire brother freed, the stone and air brothers'
// spells, the six ice stones thawed and broken (the dome goes), the water
// brother's rain, the dragon driven off by three workers (the level's one
// task; the ice stones from the last the second time).
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  const std::vector<Move> start = {ClickUntil("FireBrother", kEventOpenDialog), Wait(100),
                                   Click("StoneBrother", 120), Click("AirBrother", 120)};
  const std::vector<Move> end = {WaitEvent(kEventDomeChanged),
                                 Wait(80),
                                 ClickUntil("WaterBrother", kEventWaterBrotherCast),
                                 Wait(160),
                                 ClickUntilTask("Dragon", "Dragon"),
                                 WaitEvent(kEventAllTasksDone)};
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = start;
  plan.reverseOrder = start;
  for (int i = 0; i < 6; ++i) {
    plan.taskOrder.push_back(Click("IceStone" + std::to_string(i + 1), 160));
    plan.reverseOrder.push_back(Click("IceStone" + std::to_string(6 - i), 160));
  }
  plan.taskOrder.insert(plan.taskOrder.end(), end.begin(), end.end());
  plan.reverseOrder.insert(plan.reverseOrder.end(), end.begin(), end.end());
  return plan;
}

}  // namespace catalogue_brothers
