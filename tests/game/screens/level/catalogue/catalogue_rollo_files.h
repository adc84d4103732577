#pragma once
// Three catalogue levels of antagonists and story helpers:
//
// Level 29, "Rollo" (sample/data/maps/29/, Game_Test_Level=29): the merman
// sits on the shore of the lake in the north-east, his bargain already
// struck; Rollo waits in the meadow, blocked until the merman is known to be
// reachable from the barn (which the level finds as it loads). Sent a
// worker, Rollo walks round the pond to the merman in eight facings, takes
// him away, and walks to the exit road in the south-east, where he leaves;
// the HUD slides away while he walks. The level's one task: the merman
// beaten ("DefeatMerman").
// The same map with the merman still to bargain with (dialog 26 opens when
// the worker reaches him, dialog 262 when Rollo does) is the level the
// headless runs play as level 25 (MermanLevelFiles(false, 25)), written
// into their own working folders (the sample's level 25 is another level).
//
// Level 42, "the Unfaced" (sample/data/maps/42/): the Unfaced stands in the
// north behind five stone masks; three hydras lie in the east and four fire
// torches burn around a broken well in the south. One mask, the fourth or
// the fifth opened, is the Unfaced's own; every hydra from the third on and
// every torch from the fourth on makes him cast his spell. Tasks: a mask
// ("PickaMask"), the hydras ("PickaHydra") and the fire ("DefeatFireUnfaced").
//
// Level 43, "trolls" (sample/data/maps/43/): a cliff runs down the map with
// one pass, where two trolls sit smoking their pipes; their smoke hangs as a
// cloud over the sky along the top of the map, which thickens after 6 s and
// clears once both are fed, the pass and the trolls in it clear below it.
// Behind the pass lies a sack of food to bring home ("pick").
//
// Made with the shared sample helpers (support/sample_files.h); the
// animations are the block AnimationsXmlBlock() of data/animations.xml
// (joined in sample_level_files.h), the texts and effects blocks of the
// shared files. SampleCatalogueRollo.FilesAreTheMakersOwn checks them;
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

namespace catalogue_rollo {

using catalogue_fire::Box;
using catalogue_fire::Frames;
using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kMermanLevel = 29;
inline constexpr int kRunLevel = 25;
inline constexpr int kUnfacedLevel = 42;
inline constexpr int kTrollLevel = 43;
inline constexpr const char* kBlockName =
    "catalogue levels 29, 42 and 43: Rollo, the Unfaced, trolls";

inline constexpr uint32_t kMeadow = 0xFF78A452;
inline constexpr uint32_t kWater = 0xFF3C78B4;
inline constexpr uint32_t kRock = 0xFF7C7468;
inline constexpr uint32_t kRoad = 0xFFCDB27E;

// --- The merman's level ---
inline constexpr int kBarnX = 140, kBarnY = 560;
inline constexpr int kRolloX = 330, kRolloY = 430;
inline constexpr int kMermanX = 780, kMermanY = 250;
// The merman's shore, where the workers and Rollo stand before him.
inline constexpr int kShoreX = 720, kShoreY = 300;
// The signpost stands on the road, clear of the menu button below it.
inline constexpr int kExitX = 960, kExitY = 668;
inline constexpr int kRoadEndY = 690;
// The pond between Rollo and the merman that his way goes round.
inline constexpr int kPondX = 560, kPondY = 330, kPondR = 70;
// The lake of the north-east corner.
inline constexpr int kLakeLeft = 760, kLakeBottom = 230;
inline constexpr int kMermanMs = 1500, kMermanFood = 4;
inline constexpr int kRolloMs = 1200, kRolloFood = 3;

// --- The Unfaced's level ---
// Low enough that his spell's raised arms stay clear of the level's caption.
inline constexpr int kUnfacedX = 520, kUnfacedY = 165;
inline constexpr int kMaskY = 320;
inline constexpr int kMaskX[5] = {200, 330, 460, 590, 720};
inline constexpr int kHydraX[3] = {900, 930, 880}, kHydraY[3] = {180, 330, 470};
inline constexpr int kWellX = 420, kWellY = 560;
inline constexpr int kTorchX[4] = {260, 560, 680, 330}, kTorchY[4] = {520, 520, 640, 680};
inline constexpr int kUnfacedBarnX = 120, kUnfacedBarnY = 640;
inline constexpr int kMaskMs = 1000, kMaskOre = 1;
inline constexpr int kHydraMs = 1200, kHydraGold = 1;
inline constexpr int kWellRepairMs = 1500, kWellRepairOre = 2, kDrawWaterMs = 600;
inline constexpr int kPutOutMs = 800;

// --- The trolls' level ---
inline constexpr int kTrollBarnX = 140, kTrollBarnY = 380;
inline constexpr int kCliffLeft = 480, kCliffRight = 540;
inline constexpr int kPassTop = 350, kPassBottom = 450;
inline constexpr int kTrollX = 510, kTroll1Y = 375, kTroll2Y = 425;
inline constexpr int kSackX = 820, kSackY = 400;
inline constexpr int kCloudX = 512, kCloudY = 100;
inline constexpr int kFeedMs = 1500, kFeedFood = 4;
inline constexpr int kPickMs = 800;

// --- Pictures ---

inline Picture Meadow(uint32_t grass, uint32_t dots) {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, grass);
  for (int i = 0; i < 90; ++i) {
    const int x = (i * 227) % 1000 + 10, y = (i * 139) % 740 + 10;
    Box(p, x, y, 5, 3, dots);
  }
  return p;
}

inline Picture MermanGround() {
  Picture p = Meadow(kMeadow, 0xFF6A9646);
  for (int y = 0; y < kLakeBottom + 40; ++y)
    for (int x = kLakeLeft - 60; x < 1024; ++x) {
      const float dx = static_cast<float>(x - 1024) / 300.0f, dy = static_cast<float>(y) / 270.0f;
      if (dx * dx + dy * dy <= 1.0f) p.argb[static_cast<size_t>(y) * 1024 + x] = kWater;
    }
  Disc(p, kPondX, kPondY, kPondR, kWater);
  // The road from the barn past Rollo and on to the exit in the south-east.
  for (int x = kBarnX; x < 1024; x += 4) {
    const int y = kBarnY + 60 + (x - kBarnX) * (kRoadEndY - kBarnY - 60) / (1024 - kBarnX);
    Box(p, x, y, 6, 22, kRoad);
  }
  return p;
}

// Rollo, 60 x 80, his feet at the middle of the bottom: a round fellow with
// a red cap whose face (nose and eyes) points the way he faces (0 up, 2
// right, 4 down, 6 left, the odd ones between); `stride` swings his feet,
// `arms` raises his arms.
inline Picture Rollo(int facing, int stride, int arms, bool holding) {
  Picture p(60, 80);
  const uint32_t coat = 0xFF3A6AB0, skin = 0xFFE8C090, cap = 0xFFC03028, dark = 0xFF2A2020;
  Box(p, 20 + stride, 66, 8, 14, dark);
  Box(p, 32 - stride, 66, 8, 14, dark);
  Disc(p, 30, 48, 18, coat);
  Box(p, 6, 36 - arms, 8, 20, coat);
  Box(p, 46, 36 - arms, 8, 20, coat);
  Disc(p, 30, 22, 14, skin);
  Box(p, 18, 6, 24, 8, cap);
  const float angle = static_cast<float>(facing) * 3.14159265f / 4.0f;
  const int fx = 30 + static_cast<int>(std::lround(std::sin(angle) * 10.0));
  const int fy = 22 - static_cast<int>(std::lround(std::cos(angle) * 8.0));
  Disc(p, fx, fy, 4, 0xFFD07060);
  if (facing != 0) {
    Disc(p, fx - 5, fy - 4, 2, dark);
    Disc(p, fx + 5, fy - 4, 2, dark);
  }
  if (holding) {
    // The merman in his arms: a green tail over his coat.
    Disc(p, 30, 44, 10, 0xFF3C9A70);
    Box(p, 36, 40, 20, 6, 0xFF3C9A70);
  }
  return p;
}

inline Picture RolloWalk(int facing) {
  std::vector<Picture> frames;
  for (int f = 0; f < 4; ++f) frames.push_back(Rollo(facing, (f % 2 ? 1 : -1) * 3, 0, false));
  return Frames(frames);
}
inline Picture RolloIdle() {
  return Frames({Rollo(4, 0, 0, false), Rollo(4, 0, 1, false)});
}
inline Picture RolloGesture() {
  return Frames({Rollo(4, 0, 6, false), Rollo(4, 0, 12, false), Rollo(4, 0, 6, false)});
}
inline Picture RolloTaking() {
  return Frames(
      {Rollo(2, 0, 8, false), Rollo(2, 0, 4, true), Rollo(4, 0, 0, true), Rollo(4, 0, 0, true)});
}

// The merman, 90 x 70: a green fish-man on a rock in the water; done, he
// holds a shell up.
inline Picture Merman(bool done, int wave) {
  Picture p(90, 70);
  Box(p, 10, 50, 70, 20, kRock);
  Disc(p, 45, 38, 16, 0xFF3C9A70);
  Box(p, 52 + wave, 46, 30, 8, 0xFF2E7A58);
  Disc(p, 45, 16, 11, 0xFF62B890);
  Disc(p, 41, 14, 2, 0xFF101010);
  Disc(p, 49, 14, 2, 0xFF101010);
  if (done) Disc(p, 20, 18, 7, 0xFFF0E0D0);
  return p;
}
inline Picture MermanOpen() {
  return Frames({Merman(false, 0), Merman(false, 3), Merman(false, 6), Merman(false, 3)});
}

inline Picture ExitSign() {
  Picture p(50, 70);
  Box(p, 22, 20, 6, 50, 0xFF6A4A2A);
  Box(p, 2, 8, 46, 18, 0xFFB08850);
  for (int x = 8; x < 40; x += 8) Box(p, x, 14, 5, 6, 0xFF3A2A1A);
  return p;
}

inline Picture UnfacedGround() {
  Picture p = Meadow(0xFF7A9A5A, 0xFF6A8A4A);
  // The stone terrace of the masks, the path to the Unfaced's hill.
  Box(p, 150, kMaskY - 50, 640, 90, 0xFF9A9486);
  Disc(p, kUnfacedX, kUnfacedY + 40, 90, 0xFF8A8476);
  Box(p, kUnfacedBarnX, kUnfacedBarnY - 40, 800, 22, kRoad);
  return p;
}

// A stone mask, 70 x 80: covered with rough stone, or its face (the
// Unfaced's glowing gold), or an empty face.
inline Picture Mask(int look) {
  Picture p(70, 80);
  Box(p, 8, 60, 54, 20, kRock);
  if (look == 0) {
    Disc(p, 35, 36, 28, 0xFF8C8478);
    for (int i = 0; i < 6; ++i) Box(p, 14 + i * 8, 20 + (i % 3) * 12, 7, 5, 0xFF6C6458);
    return p;
  }
  Disc(p, 35, 36, 26, look == 1 ? 0xFFE8C040 : 0xFFB8B0A0);
  Disc(p, 26, 30, 5, 0xFF201810);
  Disc(p, 44, 30, 5, 0xFF201810);
  Box(p, 27, 46, 16, 4, 0xFF201810);
  return p;
}

// The Unfaced, 110 x 150: a tall figure in a grey cloak whose face is
// blank; the spell lights him.
inline Picture Unfaced(int glow) {
  Picture p(110, 150);
  const uint32_t cloak = glow > 0 ? 0xFF8878B8 : 0xFF5A5870;
  Box(p, 25, 50, 60, 100, cloak);
  Disc(p, 55, 35, 24, 0xFFE0D8D0);
  if (glow > 0)
    for (int r = 30 + glow * 6; r > 26; r -= 3) {
      for (int a = 0; a < 36; ++a) {
        const float t = static_cast<float>(a) * 0.1745f;
        Box(p, 55 + static_cast<int>(std::cos(t) * r), 35 + static_cast<int>(std::sin(t) * r), 3, 3,
            0xFFFFE890);
      }
    }
  return p;
}
inline Picture UnfacedSpell() {
  return Frames({Unfaced(1), Unfaced(2), Unfaced(3), Unfaced(2)});
}

// A hydra, 90 x 80: three green necks out of a dark pool; sinking, the
// necks go down frame by frame.
inline Picture Hydra(int sway, int sink) {
  Picture p(90, 80);
  for (int y = 60; y < 80; ++y) Box(p, 5, y, 80, 1, 0xFF2A3A40);
  for (int n = 0; n < 3; ++n) {
    const int base = 20 + n * 25;
    for (int y = 64; y > 12 + sink * 18 + (n == 1 ? 0 : 8); y -= 4)
      Disc(p, base + ((y / 10 + n + sway) % 3 - 1) * 3, y, 6, 0xFF3E8A3A);
  }
  return p;
}
inline Picture HydraIdle() {
  return Frames({Hydra(0, 0), Hydra(1, 0), Hydra(2, 0), Hydra(1, 0)});
}
inline Picture HydraSinking() {
  return Frames({Hydra(0, 0), Hydra(1, 1), Hydra(2, 2), Hydra(0, 3)});
}

inline Picture TrollGround() {
  Picture p = Meadow(0xFF82A456, 0xFF729446);
  Box(p, kCliffLeft, 0, kCliffRight - kCliffLeft, kPassTop, kRock);
  Box(p, kCliffLeft, kPassBottom, kCliffRight - kCliffLeft, 768 - kPassBottom, kRock);
  for (int y = 8; y < 768; y += 26)
    if (y < kPassTop || y > kPassBottom) Box(p, kCliffLeft + 8, y, 40, 4, 0xFF5C5448);
  Box(p, kTrollBarnX, kTrollBarnY + 60, kSackX - kTrollBarnX, 18, kRoad);
  return p;
}

// A troll, 80 x 56: a grey hulk with a pipe, 48 high, so that two of them
// 50 apart in a pass stand clear of each other; the gesture raises its
// club, eating it holds a loaf, fed it sits and smiles.
inline constexpr int kTrollHalfWidth = 24, kTrollHalfHeight = 24;
// Dark against the meadow's green, so that a troll stands out.
inline constexpr uint32_t kTrollSkin = 0xFF56604E;
inline Picture Troll(int look, int frame) {
  Picture p(80, 56);
  Disc(p, 40, 34, 18, 0xFF30362C);
  Disc(p, 40, 15, 11, 0xFF30362C);
  Disc(p, 40, 34, 16, kTrollSkin);
  Disc(p, 40, 15, 9, kTrollSkin);
  Disc(p, 36, 13, 2, 0xFFE8E0A0);
  Disc(p, 44, 13, 2, 0xFFE8E0A0);
  if (look == 0) Box(p, 48, 20, 16, 3, 0xFF5A3A1A);                 // the pipe
  if (look == 1) Box(p, 56, 22 - frame * 4, 6, 28, 0xFF6A4A2A);     // the club
  if (look == 2) Disc(p, 40, 26 + (frame % 2) * 2, 7, 0xFFC8A060);  // a loaf
  if (look == 3) Box(p, 35, 20, 10, 3, 0xFF6A2020);                 // a smile
  return p;
}
inline Picture TrollLook(int look) {
  std::vector<Picture> frames;
  for (int f = 0; f < 4; ++f) frames.push_back(Troll(look, f));
  return Frames(frames);
}

// The cloud, 1024 x 200: the trolls' smoke hanging over the sky along the
// top of the map, grey-green, thick at the top and thinning to nothing at
// its ragged lower edge, so that what the level asks of a person stands
// clear below it.
inline constexpr int kCloudHeight = 200;
inline Picture Cloud() {
  Picture p(1024, kCloudHeight);
  for (int y = 0; y < kCloudHeight; ++y)
    for (int x = 0; x < 1024; ++x) {
      // The lower edge rises and falls in puffs 128 wide.
      const float puff = std::sin(static_cast<float>(x) * 0.049f) * 0.08f + 0.9f;
      const float depth = static_cast<float>(y) / (static_cast<float>(kCloudHeight) * puff);
      if (depth >= 1.0f) continue;
      const float thin = 1.0f - depth;
      const int alpha = static_cast<int>(thin * thin * 150.0f) + ((x / 40 + y / 30) % 3) * 6;
      p.argb[static_cast<size_t>(y) * 1024 + x] =
          (static_cast<uint32_t>(std::min(alpha, 170)) << 24) | 0x00707A68;
    }
  return p;
}

// A troll's pipe smoke: pale puffs that drift up and away to the right of
// the troll and show only once clear of it (and of a troll above it), where
// they spread and fade.
inline std::string PipeSmokePyro() {
  return "; A troll's pipe: pale puffs that rise over its head and fade.\n"
         "[effect]\nname = TrollSmoke\n\n"
         "[emitter Puffs]\nduration = infinite\nrate = 4\nlife = 1.6, 2\nspeed = 30, 38\n"
         "angle = -35, 10\nshape = circle 3\nsize = 0:3 0.6:8 1:22\n"
         "colour = 0:00D8D8CC 0.55:00D8D8CC 0.7:70D8D8CC 1:00E0E0D8\nsprite = disc 32\n"
         "blend = normal\n";
}

// The cloud's own haze: slow grey-green puffs along its band.
inline std::string CloudHazePyro() {
  return "; The trolls' cloud: slow grey-green puffs drifting along the sky.\n"
         "[effect]\nname = TrollCloud\n\n"
         "[emitter Haze]\nduration = infinite\nrate = 12\nlife = 3, 5\nspeed = 4, 12\n"
         "angle = 0, 360\nshape = rect 960 30\nsize = 0:50 1:110\n"
         "colour = 0:00707A68 0.3:30707A68 1:00707A68\nsprite = disc 64\nblend = normal\n";
}

// --- The levels' files ---

inline void Barn(IniText& ini, int x, int y) {
  ini.Object("Barn1", "building", "barn").At(x, y);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
}

// The merman's level; with `mermanDone` as on level 29 (the merman needs
// no bargain), else the level the runs play.
inline std::string MermanMapIni(bool mermanDone) {
  IniText ini(mermanDone ? "Level 29: Rollo and the merman. One section per object, named by "
                           "its tag."
                         : "The merman's level with the bargain still to strike.");
  ini.Object("Ground", "simple", "back").Key("layer", -10).At(512, 384);
  ini.Key("anim0", "rollo_ground");
  Barn(ini, kBarnX, kBarnY);
  ini.Object("Merman", "merman", "merman").At(kMermanX, kMermanY);
  ini.Key("boundXS", 45).Key("boundYS", 35).Key("supportsAmount", 1);
  ini.Key("supportX", kShoreX - kMermanX).Key("supportY", kShoreY - kMermanY);
  ini.Key("anim0", "rollo_merman").Key("anim1", "rollo_merman_done");
  ini.Key("Person_Repair_Time", kMermanMs).Key("Person_Repair_Time_Food", kMermanFood);
  ini.Object("Rollo", "rollo_25", "rollo").At(kRolloX, kRolloY).Key("layer", 1);
  // His picture is centred on where he stands; so is where a click finds him.
  ini.Key("boundXS", 30).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 20);
  ini.Key("anim0", "rollo_idle").Key("anim1", "rollo_gesture");
  for (int d = 0; d < 8; ++d)
    ini.Key("anim" + std::to_string(d + 2), "rollo_walk" + std::to_string(d));
  ini.Key("anim10", "rollo_taking");
  ini.Key("Person_Repair_Time", kRolloMs).Key("Person_Repair_Time_Food", kRolloFood);
  // The way out: a prop that stays on its point and takes no workers.
  ini.Object("Exit", "creature", "simple").At(kExitX, kExitY).Key("anim0", "rollo_exit");
  return ini.Text();
}

inline sample_files::LevelBalance Balance(int episode, int food, int ore, int gold,
                                          int workers = 3) {
  sample_files::LevelBalance balance;
  balance.episode = episode;
  balance.levelTimeMs = 600000;
  balance.goldTimeMs = 300000;
  balance.silverTimeMs = 450000;
  balance.start = {workers, food, ore, gold};
  balance.max = {10, 60, 60, 60};
  return balance;
}

// The campaign's levels 42 and 43 are short: their gold time asks a player
// to play well (their plans win in a third of it or less). Their level time
// follows, so that the time bar's flags stand apart where a person reads
// them: gold two fifths down the bar, silver three fifths.
inline sample_files::LevelBalance WithGoldTime(sample_files::LevelBalance balance, int goldMs) {
  balance.levelTimeMs = goldMs * 5 / 2;
  balance.goldTimeMs = goldMs;
  balance.silverTimeMs = goldMs * 3 / 2;
  return balance;
}

inline std::string MermanTaskIni() {
  IniText ini("The level's task: the merman beaten.");
  ini.Section("DefeatMerman").Key("type", "DefeatMerman").Key("order", 1);
  ini.Key("objectsMax", 1).Key("objectsName", "#OBJ_MERMAN");
  return ini.Text();
}

// The lake and the pond: terrain a search never crosses.
inline std::vector<sample_files::GridCell> MermanCells() {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < 77; ++y)
    for (int x = 0; x < 103; ++x) {
      const float lx = static_cast<float>(x * 10 + 5 - 1024) / 300.0f;
      const float ly = static_cast<float>(y * 10 + 5) / 270.0f;
      const int px = x * 10 + 5 - kPondX, py = y * 10 + 5 - kPondY;
      if (lx * lx + ly * ly <= 0.8f || px * px + py * py <= (kPondR - 5) * (kPondR - 5))
        cells.push_back({x, y, 0, 1});
    }
  return cells;
}

inline std::vector<SampleFile> MermanLevelFiles(bool mermanDone, int level) {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(level) + "/";
  return {
      {dir + "map.ini", none, MermanMapIni(mermanDone)},
      {dir + "task.ini", none, MermanTaskIni()},
      {dir + "balance.ini", none, Balance(3, 20, 10, 0).Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f, MermanCells())},
  };
}

inline std::string UnfacedMapIni() {
  IniText ini("Level 42: the Unfaced. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back").Key("layer", -10).At(512, 384);
  ini.Key("anim0", "unfaced_ground");
  Barn(ini, kUnfacedBarnX, kUnfacedBarnY);
  ini.Object("Unfaced", "unfaced", "unfaced").At(kUnfacedX, kUnfacedY);
  ini.Key("boundXS", 55).Key("boundYS", 75).Key("supportsAmount", 1).Key("supportY", 90);
  ini.Key("anim0", "unfaced_wait").Key("anim1", "unfaced_spell").Key("anim2", "unfaced_wait");
  for (int i = 0; i < 5; ++i) {
    ini.Object("Mask" + std::to_string(i + 1), "stonemask", "stonemask").At(kMaskX[i], kMaskY);
    ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1).Key("supportY", 50);
    ini.Key("isObstacle", 1).Key("obstacleXS", 25).Key("obstacleYS", 15);
    ini.Key("anim0", "unfaced_mask").Key("anim1", "unfaced_mask_own");
    ini.Key("anim2", "unfaced_mask_empty");
    ini.Key("Person_Get_Resource_Time", kMaskMs).Key("Person_Get_Resource_Time_Ore", kMaskOre);
  }
  for (int i = 0; i < 3; ++i) {
    ini.Object("Hydra" + std::to_string(i + 1), "hydra", "hydra").At(kHydraX[i], kHydraY[i]);
    ini.Key("boundXS", 45).Key("boundYS", 40).Key("supportsAmount", 1);
    ini.Key("supportX", -60).Key("supportY", 20);
    ini.Key("anim0", "unfaced_hydra").Key("anim1", "unfaced_hydra_sink");
    ini.Key("Person_Get_Resource_Time", kHydraMs);
    ini.Key("Person_Get_Resource_Time_Gold", kHydraGold);
  }
  ini.Object("Well", "well", "well").At(kWellX, kWellY);
  ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50);
  ini.Key("anim0", "fire_well_broken").Key("anim1", "fire_well");
  ini.Key("Person_Repair_Time", kWellRepairMs).Key("Person_Repair_Time_Ore", kWellRepairOre);
  ini.Key("Person_Get_Resource_Time", kDrawWaterMs);
  for (int i = 0; i < 4; ++i) {
    ini.Object("Torch" + std::to_string(i + 1), "firetorch", "torch").At(kTorchX[i], kTorchY[i]);
    ini.Key("boundXS", 24).Key("boundYS", 28).Key("supportsAmount", 1);
    ini.Key("supportX", 0).Key("supportY", 34);
    ini.Key("anim0", "fire_burning").Key("anim1", "fire_ash");
    ini.Key("Person_Repair_Time", kPutOutMs);
  }
  return ini.Text();
}

inline std::string UnfacedTaskIni() {
  IniText ini("The level's tasks: the Unfaced's mask, the hydras, the torches' fire.");
  ini.Section("FindTheMask").Key("type", "PickaMask").Key("order", 1);
  ini.Key("objectsMax", 1).Key("objectsName", "#OBJ_UNFACED_MASK");
  ini.Section("DriveTheHydras").Key("type", "PickaHydra").Key("order", 2);
  ini.Key("objectsMax", 1).Key("objectsName", "#OBJ_HYDRAS");
  ini.Section("PutOutTheTorches").Key("type", "DefeatFireUnfaced").Key("order", 3);
  ini.Key("objectsMax", 1).Key("objectsName", "#OBJ_TORCHES");
  return ini.Text();
}

inline std::string TrollMapIni() {
  IniText ini("Level 43: trolls. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back").Key("layer", -10).At(512, 384);
  ini.Key("anim0", "troll_ground");
  Barn(ini, kTrollBarnX, kTrollBarnY);
  for (int i = 0; i < 2; ++i) {
    ini.Object("Troll" + std::to_string(i + 1), "troll", "troll")
        .At(kTrollX, i ? kTroll2Y : kTroll1Y);
    // The click box covers the picture, and no more.
    ini.Key("boundXS", kTrollHalfWidth).Key("boundYS", kTrollHalfHeight + 1);
    ini.Key("supportsAmount", 1).Key("supportX", -60).Key("supportY", 0);
    ini.Key("isObstacle", 1).Key("obstacleXS", 30).Key("obstacleYS", 25);
    for (int a = 0; a < 4; ++a)
      ini.Key("anim" + std::to_string(a), "troll_look" + std::to_string(a));
    ini.Key("Person_Repair_Time", kFeedMs).Key("Person_Repair_Time_Food", kFeedFood);
  }
  ini.Object("Sack", "bonus", "food").At(kSackX, kSackY);
  ini.Key("anim0", "catalogue_food").Key("resource", "Food").Key("resourceValue", 5);
  ini.Key("boundXS", 20).Key("boundYS", 18).Key("supportY", 26);
  ini.Key("Person_Get_Resource_Time", kPickMs);
  ini.Object("Cloud", "trollCloud", "cloud").At(kCloudX, kCloudY).Key("layer", 20);
  ini.Key("anim0", "troll_cloud");
  return ini.Text();
}

inline std::string TrollTaskIni() {
  IniText ini("The level's task: the sack behind the trolls brought home.");
  ini.Section("BringTheSack").Key("type", "pick").Key("order", 1);
  ini.Key("objectTag", "Sack").Key("objectsMax", 1).Key("objectsName", "#OBJ_SACK");
  return ini.Text();
}

// The cliff: terrain but at the pass, which only the trolls close.
inline std::vector<sample_files::GridCell> CliffCells() {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < 77; ++y) {
    if (y * 10 >= kPassTop && y * 10 < kPassBottom) continue;
    for (int x = kCliffLeft / 10; x < kCliffRight / 10; ++x) cells.push_back({x, y, 0, 1});
  }
  return cells;
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  std::vector<SampleFile> files = MermanLevelFiles(true, kMermanLevel);
  const std::string unfaced = "data/maps/" + std::to_string(kUnfacedLevel) + "/";
  const std::string troll = "data/maps/" + std::to_string(kTrollLevel) + "/";
  const std::string art = "data/rollo/";
  const std::vector<SampleFile> more = {
      {unfaced + "map.ini", none, UnfacedMapIni()},
      {unfaced + "task.ini", none, UnfacedTaskIni()},
      {unfaced + "balance.ini", none, WithGoldTime(Balance(5, 20, 20, 10, 5), 70000).Text()},
      {unfaced + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f)},
      {troll + "map.ini", none, TrollMapIni()},
      {troll + "task.ini", none, TrollTaskIni()},
      {troll + "balance.ini", none, WithGoldTime(Balance(5, 20, 0, 0), 40000).Text()},
      {troll + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f, CliffCells())},
      {art + "merman_ground.png", MermanGround(), {}},
      {art + "unfaced_ground.png", UnfacedGround(), {}},
      {art + "troll_ground.png", TrollGround(), {}},
      {art + "rollo_idle.png", RolloIdle(), {}},
      {art + "rollo_gesture.png", RolloGesture(), {}},
      {art + "rollo_taking.png", RolloTaking(), {}},
      {art + "merman.png", MermanOpen(), {}},
      {art + "merman_done.png", Merman(true, 0), {}},
      {art + "exit.png", ExitSign(), {}},
      {art + "mask.png", Mask(0), {}},
      {art + "mask_own.png", Mask(1), {}},
      {art + "mask_empty.png", Mask(2), {}},
      {art + "unfaced.png", Unfaced(0), {}},
      {art + "unfaced_spell.png", UnfacedSpell(), {}},
      {art + "hydra.png", HydraIdle(), {}},
      {art + "hydra_sink.png", HydraSinking(), {}},
      {art + "troll_cloud.png", Cloud(), {}},
      {"data/fx/troll_pipe.pyro", none, PipeSmokePyro()},
      {"data/fx/troll_haze.pyro", none, CloudHazePyro()},
  };
  files.insert(files.end(), more.begin(), more.end());
  for (int d = 0; d < 8; ++d)
    files.push_back({art + "rollo_walk" + std::to_string(d) + ".png", RolloWalk(d), {}});
  for (int a = 0; a < 4; ++a)
    files.push_back({art + "troll" + std::to_string(a) + ".png", TrollLook(a), {}});
  return files;
}

// --- Its parts of the shared files ---

inline std::string AnimationsXmlBlock() {
  std::string xml = "  <!-- levels 29, 42 and 43: Rollo, the Unfaced, trolls -->\n";
  const auto entry = [&](const std::string& id, const std::string& path, const char* more) {
    xml += "  <Animation id=\"" + id + "\" path=\"data/rollo/" + path + "\" " + more + "/>\n";
  };
  entry("rollo_ground", "merman_ground.png", "frames=\"1\"");
  entry("unfaced_ground", "unfaced_ground.png", "frames=\"1\"");
  entry("troll_ground", "troll_ground.png", "frames=\"1\"");
  entry("rollo_idle", "rollo_idle.png", "period=\"800\" frames=\"2\" isLoop=\"1\"");
  entry("rollo_gesture", "rollo_gesture.png", "period=\"900\" frames=\"3\" isLoop=\"1\"");
  for (int d = 0; d < 8; ++d)
    entry("rollo_walk" + std::to_string(d), "rollo_walk" + std::to_string(d) + ".png",
          "period=\"480\" frames=\"4\" isLoop=\"1\"");
  entry("rollo_taking", "rollo_taking.png", "period=\"1200\" frames=\"4\" StickOnEnd=\"1\"");
  entry("rollo_merman", "merman.png", "period=\"1000\" frames=\"4\" isLoop=\"1\"");
  entry("rollo_merman_done", "merman_done.png", "frames=\"1\"");
  entry("rollo_exit", "exit.png", "frames=\"1\"");
  entry("unfaced_mask", "mask.png", "frames=\"1\"");
  entry("unfaced_mask_own", "mask_own.png", "frames=\"1\"");
  entry("unfaced_mask_empty", "mask_empty.png", "frames=\"1\"");
  entry("unfaced_wait", "unfaced.png", "frames=\"1\"");
  entry("unfaced_spell", "unfaced_spell.png", "period=\"1000\" frames=\"4\" StickOnEnd=\"1\"");
  entry("unfaced_hydra", "hydra.png", "period=\"1000\" frames=\"4\" isLoop=\"1\"");
  entry("unfaced_hydra_sink", "hydra_sink.png", "period=\"1200\" frames=\"4\" isLoop=\"1\"");
  for (int a = 0; a < 4; ++a)
    entry("troll_look" + std::to_string(a), "troll" + std::to_string(a) + ".png",
          a == 3 ? "period=\"1200\" frames=\"4\" isLoop=\"1\""
                 : "period=\"600\" frames=\"4\" isLoop=\"1\"");
  entry("troll_cloud", "troll_cloud.png", "frames=\"1\"");
  return xml;
}

inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#OBJ_MERMAN=the merman\n#OBJ_UNFACED_MASK=the Unfaced's mask\n"
                                "#OBJ_HYDRAS=the hydras\n#OBJ_TORCHES=the fire torches\n"
                                "#OBJ_SACK=the sack past the trolls\n"
                                "#MERMAN_HINT=The merman waits for Rollo.\n"
                                "#ROLLO_MERMAN_PATH_HINT=Rollo cannot reach the merman yet.\n",
                                true);
}

// The effects the classes name (the exorcist's spell and the stone's blow
// are other levels').
inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[UnfacedSpell]\nname = data/fx/star_trail.pyro\n\n"
                                "[TrollSmoke]\nname = data/fx/troll_pipe.pyro\n\n"
                                "[FireTorch]\nname = data/fx/fire.pyro\n\n"
                                "[TrollCloud]\nname = data/fx/troll_haze.pyro\n");
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {TranslationBlock(), EffectsBlock()};
}

// A player's win of level 29: Rollo sent to the merman, who is beaten (the
// level's one task).
inline campaign::LevelPlan MermanPlan() {
  using namespace campaign;
  LevelPlan plan;
  plan.level = kMermanLevel;
  plan.taskOrder = {ClickUntilTask("Rollo", "DefeatMerman"), WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = plan.taskOrder;
  return plan;
}

// Level 42's tasks: the five masks at once (a worker each), until the
// Unfaced's own is found; the three hydras, the third of which the Unfaced
// thanks for; the well mended and the four torches put out with its water,
// one at a time.
inline std::vector<campaign::Move> UnfacedMasks() {
  std::vector<campaign::Move> moves;
  for (int i = 1; i <= 5; ++i) moves.push_back(campaign::Click("Mask" + std::to_string(i), 2));
  moves.push_back(campaign::WaitEvent(kEventMaskDelivered));
  return moves;
}
inline std::vector<campaign::Move> UnfacedHydras() {
  std::vector<campaign::Move> moves;
  for (int i = 1; i <= 3; ++i) moves.push_back(campaign::Click("Hydra" + std::to_string(i), 2));
  moves.push_back(campaign::WaitEvent(kEventUnfacedThanks));
  return moves;
}
inline std::vector<campaign::Move> UnfacedTorches() {
  std::vector<campaign::Move> moves = {campaign::ClickUntil("Well", kEventActionCompleted, "Well")};
  for (int i = 1; i <= 4; ++i) moves.push_back(campaign::Click("Torch" + std::to_string(i), 2));
  moves.push_back(campaign::WaitEvent(kEventUnfacedCasts));
  return moves;
}

// A player's win of level 42: its three tasks in either order.
inline campaign::LevelPlan UnfacedPlan() {
  using namespace campaign;
  const std::vector<Move> done = {WaitEvent(kEventAllTasksDone)};
  LevelPlan plan;
  plan.level = kUnfacedLevel;
  plan.taskOrder = Joined({UnfacedMasks(), UnfacedHydras(), UnfacedTorches(), done});
  plan.reverseOrder = Joined({UnfacedTorches(), UnfacedHydras(), UnfacedMasks(), done});
  return plan;
}

// A player's win of level 43: both trolls fed (a worker each; a troll
// leaves the pass as its food arrives, the second a few steps after the
// first), then the sack behind the pass.
inline campaign::LevelPlan TrollPlan() {
  using namespace campaign;
  LevelPlan plan;
  plan.level = kTrollLevel;
  plan.taskOrder = {Click("Troll1", 2), ClickUntil("Troll2", kEventTrollFed), Wait(20),
                    ClickUntil("Sack", kEventSourceHarvested, "Sack"),
                    WaitEvent(kEventAllTasksDone)};
  // Its one task is its own reverse.
  plan.reverseOrder = plan.taskOrder;
  return plan;
}

}  // namespace catalogue_rollo
