#pragma once
// Catalogue level 35, "heart holders" (sample/data/maps/35/, opened with
// Game_Test_Level=35): every way a heart is held captive, each to be brought to
// the barn ("PickaHeart"); the first heart home wins the level. The bat heart
// at the bottom, carried twice by bats before a worker can take it. The cage
// heart beside it between two evil stones: each stone removed sends a spark
// that breaks the cage a little more. The jumping heart under the fog of the
// top right corner: the stone beside the fog holds it; removed, the fog lifts
// and the heart leaps out. Three caves in the top left, one of which holds the
// key to the chest below them. The ice heart on the right, frozen by a
// fireball.
//
// The same holders, one at a time (the caves with the chest), make the
// levels the headless runs play (LevelFiles): written by those tests into
// their own working folders.
//
// Made with the shared sample helpers (support/sample_files.h): the level's
// own files, and its blocks in the files the sample's levels share
// (translation.ini, fx/pyroeffects.ini); its animations are the block
// AnimationsXmlBlock() of the catalogue (joined in sample_level_files.h).
// The test SampleCatalogueHearts.FilesAreTheMakersOwn checks them;
// QV_UPDATE_SAMPLE=1 writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "catalogue_fire_files.h"
#include "catalogue_stones_files.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "game/screens/flow/sample_story_files.h"
#include "support/sample_files.h"

namespace catalogue_hearts {

using catalogue_fire::Box;
using catalogue_fire::Frames;
using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 35;
// The number the headless runs write their one-holder levels under, in
// their own copies of the sample.
inline constexpr int kRunLevel = 36;
inline constexpr const char* kBlockName = "catalogue level 35: heart holders";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 120, kBarnY = 640;
inline constexpr int kBatX = 330, kBatY = 620;
// Its second stop is clear of the evil stone beside it: a heart sitting on
// the stone would take the clicks meant for it.
inline constexpr int kBatTargets[2][2] = {{330, 470}, {420, 530}};
inline constexpr int kCageX = 640, kCageY = 640;
inline constexpr int kStone1X = 790, kStone1Y = 600, kStone2X = 500, kStone2Y = 560;
inline constexpr int kJumpX = 900, kJumpY = 90, kJumpTargetX = 760, kJumpTargetY = 220;
inline constexpr int kFogStoneX = 700, kFogStoneY = 160;
// The fog covers the corner right of and above these.
inline constexpr int kFogLeft = 800, kFogBottom = 180;
inline constexpr int kCaveX[3] = {300, 450, 600}, kCaveY = 280;
inline constexpr int kChestX = 450, kChestY = 430;
inline constexpr int kIceX = 900, kIceY = 440;
inline constexpr int kTakeMs = 800;
inline constexpr int kHackMs = 1000;
inline constexpr int kStoneMs = 1000;
inline constexpr int kCaveOpenMs = 1500, kCaveSearchMs = 1200;
inline constexpr int kChestOpenMs = 700, kLockedMs = 600;
inline constexpr int kIceMs = 1000;
inline constexpr uint32_t kMeadow = 0xFF76A150;

// The holders, one or all.
enum class Holder { kBat, kCage, kJumping, kCavesAndChest, kIce, kAll };

// --- Pictures ---

inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kMeadow);
  for (int i = 0; i < 90; ++i) {
    const int x = (i * 229) % 1000 + 10, y = (i * 131) % 740 + 10;
    Box(p, x, y, 5, 3, 0xFF669045);
  }
  // The hill of the caves.
  Disc(p, 450, 200, 230, 0xFF8E8466);
  const uint32_t road = 0xFFCDB27E;
  Box(p, kBarnX, kBarnY - 10, kIceX - kBarnX, 20, road);
  Box(p, kChestX - 10, kChestY, 20, kBarnY - kChestY, road);
  return p;
}

// The heart: a red heart with a light spot.
inline Picture Heart() {
  Picture p(40, 40);
  Disc(p, 12, 14, 10, 0xFFD8283C);
  Disc(p, 28, 14, 10, 0xFFD8283C);
  for (int y = 14; y < 36; ++y)
    Box(p, 2 + (y - 14) * 18 / 22, y, 36 - 2 * ((y - 14) * 18 / 22), 1, 0xFFD8283C);
  Disc(p, 11, 11, 3, 0xFFF8A0A8);
  return p;
}

// The heart laid on a picture of the holder at (x, y).
inline void PutHeart(Picture& p, int x, int y) {
  const Picture heart = Heart();
  for (int hy = 0; hy < heart.height; ++hy)
    for (int hx = 0; hx < heart.width; ++hx) {
      const uint32_t c = heart.argb[static_cast<size_t>(hy) * heart.width + hx];
      if ((c >> 24) != 0 && x + hx < p.width && y + hy < p.height)
        p.argb[static_cast<size_t>(y + hy) * p.width + x + hx] = c;
    }
}

// The cage: `bars` of its six standing, `heart` inside.
inline Picture Cage(int bars, bool heart) {
  Picture p(70, 80);
  Box(p, 0, 70, 70, 10, 0xFF5A4A3A);
  if (heart) PutHeart(p, 15, 28);
  if (bars > 0) Box(p, 0, 0, 70, 8, 0xFF3A3A42);
  for (int i = 0; i < bars; ++i) Box(p, 4 + i * 12, 8, 4, 62, 0xFF4A4A56);
  return p;
}

// A blow: the bars shaken from `bars` to fewer, in four frames.
inline Picture CageBlow(int bars) {
  std::vector<Picture> frames;
  for (int f = 0; f < 4; ++f) {
    Picture p = Cage(bars - (f >= 2 ? 3 : 0), true);
    Disc(p, 35, 40, 6 + 6 * f, 0x60C0A0FF);
    frames.push_back(p);
  }
  return Frames(frames);
}

inline Picture Cave(bool open) {
  Picture p(90, 70);
  Disc(p, 45, 60, 44, 0xFF6E6450);
  Box(p, 0, 60, 90, 10, 0xFF6E6450);
  Disc(p, 45, 58, 20, 0xFF1E1A14);
  if (!open) {
    for (int i = 0; i < 5; ++i) Disc(p, 30 + i * 7, 60 - (i % 2) * 8, 9, 0xFF8A7E66);
  }
  return p;
}

// The chest: `lid` 0 shut, 3 wide open; the heart in it or not.
inline Picture Chest(int lid, bool heart) {
  Picture p(60, 60);
  Box(p, 5, 30, 50, 28, 0xFF8A5A2A);
  Box(p, 5, 42, 50, 3, 0xFFD0A040);
  if (heart && lid > 0) PutHeart(p, 10, 14);
  const int lidTop = 22 - lid * 7;
  Box(p, 5, lidTop, 50, 8, 0xFF6A4420);
  if (lid == 0) Box(p, 27, 32, 6, 8, 0xFFD0A040);
  return p;
}

inline Picture Ice(bool frozen) {
  Picture p(56, 56);
  PutHeart(p, 8, 8);
  if (frozen) {
    Box(p, 2, 2, 52, 52, 0xA0C8E8FF);
    Box(p, 6, 6, 10, 3, 0xE0FFFFFF);
  }
  return p;
}

inline Picture Stone() {
  Picture p(70, 50);
  Disc(p, 35, 30, 22, 0xFF77726C);
  Disc(p, 22, 36, 14, 0xFF67625C);
  return p;
}

// --- Particle files (the kit's text format) ---

// Dark bats swarming round the heart.
inline std::string BatsPyro() {
  return "; Bats swarming: dark motes circling and flapping.\n[effect]\nname = Bats\n\n"
         "[emitter Bats]\nduration = 1.5\nrate = 30\nlife = 0.8, 1.4\nspeed = 60, 120\n"
         "angle = 0, 360\nshape = ring 30\nsize = 0:10 0.5:14 1:6\n"
         "colour = 0:FF302838 1:00302838\nrotation = 0, 90\nspin = -360, 360\n"
         "sprite = star 16\nblend = normal\n";
}

// --- The level's files ---

// The objects of the holder (kAll: of all), with the ground and the barn.
inline std::string MapIni(Holder holder) {
  const bool all = holder == Holder::kAll;
  IniText ini("Heart holders. One section per object, named by its tag.");
  // Under the fog (layer -50), which is drawn over the ground.
  ini.Object("Ground", "simple", "back").Key("layer", -60).At(512, 384);
  ini.Key("anim0", "hearts_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  const auto heart = [&](const char* tag, const char* subType, int x, int y) {
    ini.Object(tag, "heart", subType).At(x, y).Key("layer", 2);
    ini.Key("boundXS", 30).Key("boundYS", 30).Key("supportsAmount", 1);
    ini.Key("supportX", 0).Key("supportY", 45);
  };
  const auto stone = [&](const char* tag, const char* subType, int x, int y) {
    ini.Object(tag, "evilstone", subType).At(x, y);
    ini.Key("boundXS", 35).Key("boundYS", 25).Key("supportsAmount", 1);
    ini.Key("supportX", 0).Key("supportY", 40);
    ini.Key("isObstacle", 1).Key("obstacleXS", 25).Key("obstacleYS", 12);
    ini.Key("anim0", "hearts_stone").Key("anim1", "hearts_stone");
    ini.Key("isBroken", 1).Key("Person_Repair_Time", kStoneMs);
  };
  if (all || holder == Holder::kBat) {
    heart("BatHeart", "BatHeart", kBatX, kBatY);
    ini.Key("anim0", "hearts_heart").Key("Person_Get_Resource_Time", kTakeMs);
    ini.Key("stagesMax", 2);
    for (int i = 0; i < 2; ++i) {
      ini.Key("target" + std::to_string(i + 1) + "X", kBatTargets[i][0]);
      ini.Key("target" + std::to_string(i + 1) + "Y", kBatTargets[i][1]);
    }
  }
  if (all || holder == Holder::kCage) {
    heart("CageHeart", "CageHeart", kCageX, kCageY);
    // The cage: 35 each way, 40 up and down.
    ini.Key("boundXS", 35).Key("boundYS", 40);
    ini.Key("anim0", "hearts_cage_closed")
        .Key("anim1", "hearts_cage_blow1")
        .Key("anim2", "hearts_cage_cracked")
        .Key("anim3", "hearts_cage_blow2")
        .Key("anim4", "hearts_cage_open")
        .Key("anim6", "hearts_cage_empty");
    ini.Key("Person_Repair_Time", kHackMs).Key("Person_Get_Resource_Time", kTakeMs);
    stone("EvilStone1", "evilstone", kStone1X, kStone1Y);
    stone("EvilStone2", "evilstone", kStone2X, kStone2Y);
  }
  if (all || holder == Holder::kJumping) {
    heart("JumpingHeart", "JumpingHeart", kJumpX, kJumpY);
    ini.Key("anim0", "hearts_heart").Key("Person_Get_Resource_Time", kTakeMs);
    ini.Key("targetPosX", kJumpTargetX).Key("targetPosY", kJumpTargetY);
    // The stone holds the fog of the corner: removed, it lifts.
    stone("FogStone", "mossstone", kFogStoneX, kFogStoneY);
    ini.Key("isFogArea", 1).Key("fogAreaRadius", 320);
  }
  if (all || holder == Holder::kCavesAndChest) {
    for (int i = 0; i < 3; ++i) {
      heart(("Cave" + std::to_string(i + 1)).c_str(), "cave", kCaveX[i], kCaveY);
      // The cave's mouth: 45 each way, 19 up to 35 down of its place.
      ini.Key("boundY", 8).Key("boundXS", 45).Key("boundYS", 27);
      ini.Key("supportsAmount", 2).Key("support1X", 0).Key("support1Y", 10);
      ini.Key("isObstacle", 1).Key("obstacleXS", 30).Key("obstacleYS", 12);
      ini.Key("anim0", "hearts_cave_closed").Key("anim1", "hearts_cave_open");
      ini.Key("flashX", kCaveX[i]).Key("flashY", kCaveY - 40).Key("effect", "RepairDust_big");
      ini.Key("Person_Repair_Time", kCaveOpenMs).Key("Person_Get_Resource_Time", kCaveSearchMs);
    }
    heart("Chest", "ChestHeart", kChestX, kChestY);
    ini.Key("isObstacle", 1).Key("obstacleXS", 25).Key("obstacleYS", 12);
    ini.Key("anim0", "hearts_chest_closed")
        .Key("anim1", "hearts_chest_opening")
        .Key("anim2", "hearts_chest_open")
        .Key("anim3", "hearts_chest_empty");
    ini.Key("soundKey", "Chest");
    ini.Key("Person_Repair_Time", kLockedMs).Key("Person_Get_Resource_Time", kChestOpenMs);
  }
  if (all || holder == Holder::kIce) {
    heart("IceHeart", "IceHeart", kIceX, kIceY);
    ini.Key("isObstacle", 1).Key("obstacleXS", 20).Key("obstacleYS", 12);
    ini.Key("anim0", "hearts_ice_frozen").Key("anim1", "hearts_heart");
    ini.Key("Person_Get_Resource_Time", kIceMs);
  }
  return ini.Text();
}

// A heart task is done by the first heart home, whatever its count says:
// one heart, whichever holder the player frees first.
inline std::string TaskIni() {
  IniText ini("The level's tasks, in the order of the task panel.");
  ini.Section("BringAHeart").Key("type", "PickaHeart").Key("order", 1);
  ini.Key("objectsMax", 1).Key("objectsName", "#OBJ_HEARTS");
  return ini.Text();
}

inline sample_files::LevelBalance Balance(Holder holder) {
  sample_files::LevelBalance balance;
  balance.episode = 4;
  balance.levelTimeMs = 600000;
  balance.goldTimeMs = 300000;
  balance.silverTimeMs = 450000;
  balance.fog = holder == Holder::kAll || holder == Holder::kJumping;
  balance.start = {3, 20, 0, 0};
  return balance;
}

// The fog over the top right corner only.
inline std::string MapBin(Holder holder) {
  if (!Balance(holder).fog) return sample_files::MapBinOfIniLevel(0.0f);
  return sample_files::MapBinOfIniLevel(
      [](int x, int y) { return x >= kFogLeft && y <= kFogBottom ? 1.0f : 0.0f; });
}

// The level's own files under data/maps/<level>/; with the fog, the mist
// it is drawn with.
inline std::vector<SampleFile> LevelFiles(Holder holder, int level) {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(level) + "/";
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, MapIni(holder)},
      {dir + "task.ini", none, TaskIni()},
      {dir + "balance.ini", none, Balance(holder).Text()},
      {dir + "map.bin", none, MapBin(holder)},
  };
  if (Balance(holder).fog) {
    files.push_back({dir + "backgray.jpg", none, catalogue_stones::Jpeg(catalogue_stones::Mist())});
    files.push_back({dir + "_backgray.png", catalogue_stones::MistAlpha(), {}});
  }
  return files;
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string art = "data/hearts/";
  std::vector<SampleFile> files = LevelFiles(Holder::kAll, kLevel);
  const std::vector<SampleFile> more = {
      {"data/maps/35/ground.png", Ground(), {}},
      {art + "heart.png", Heart(), {}},
      {art + "cage_closed.png", Cage(6, true), {}},
      {art + "cage_blow1.png", CageBlow(6), {}},
      {art + "cage_cracked.png", Cage(3, true), {}},
      {art + "cage_blow2.png", CageBlow(3), {}},
      {art + "cage_open.png", Cage(0, true), {}},
      {art + "cage_empty.png", Cage(0, false), {}},
      {art + "cave_closed.png", Cave(false), {}},
      {art + "cave_open.png", Cave(true), {}},
      {art + "chest_closed.png", Chest(0, true), {}},
      {art + "chest_opening.png",
       Frames({Chest(0, true), Chest(1, true), Chest(2, true), Chest(3, true)}),
       {}},
      {art + "chest_open.png", Chest(3, true), {}},
      {art + "chest_empty.png", Chest(3, false), {}},
      {art + "ice_frozen.png", Ice(true), {}},
      {art + "stone.png", Stone(), {}},
      {"data/fx/bats.pyro", none, BatsPyro()},
  };
  files.insert(files.end(), more.begin(), more.end());
  for (SampleFile& file : sample_story::DialogFiles(kLevel)) files.push_back(std::move(file));
  return files;
}

// --- Its parts of the shared files ---

// The animations of the catalogue's block in data/animations.xml.
inline std::string AnimationsXmlBlock() {
  std::string xml = "  <!-- catalogue level 35: heart holders -->\n";
  const auto entry = [&](const std::string& id, const std::string& file, const char* more) {
    xml += "  <Animation id=\"hearts_" + id + "\" path=\"" + file + "\" " + more + "/>\n";
  };
  entry("ground", "data/maps/35/ground.png", "frames=\"1\"");
  for (const char* name :
       {"heart", "cage_closed", "cage_cracked", "cage_open", "cage_empty", "cave_closed",
        "cave_open", "chest_closed", "chest_open", "chest_empty", "ice_frozen", "stone"})
    entry(name, std::string("data/hearts/") + name + ".png", "frames=\"1\"");
  for (const char* name : {"cage_blow1", "cage_blow2"})
    entry(name, std::string("data/hearts/") + name + ".png",
          "period=\"600\" frames=\"4\" StickOnEnd=\"1\"");
  entry("chest_opening", "data/hearts/chest_opening.png",
        "period=\"800\" frames=\"4\" StickOnEnd=\"1\"");
  return xml;
}

// The name in the task panel (a key before the first section).
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#OBJ_HEARTS=heart brought home\n#OBJ_HEARTS4=hearts brought home\n"
                                "#OBJ_HEARTS5=hearts brought home\n",
                                true);
}

// The effects the holders name.
inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[Heart]\nname = data/fx/halo.pyro\n\n"
                                "[HeartBats]\nname = data/fx/bats.pyro\n\n"
                                "[WitchBatsExplosion]\nname = data/fx/bats.pyro\n\n"
                                "[HeartInBag]\nname = data/fx/sparkle.pyro\n\n"
                                "[CageMagicSparkle]\nname = data/fx/star_trail.pyro\n\n"
                                "[CageMagicExplosion]\nname = data/fx/sparkle.pyro\n\n"
                                "[GateGlow]\nname = data/fx/halo.pyro\n\n"
                                "[IceHeart]\nname = data/fx/ice_sparkles.pyro\n\n"
                                "[IceHeart_blow]\nname = data/fx/snow_puff.pyro\n\n"
                                "[HeartFreezing]\nname = data/fx/snow_spray.pyro\n");
}

inline std::vector<SampleBlock> MakeBlocks() {
  std::vector<SampleBlock> blocks = {TranslationBlock(), EffectsBlock()};
  // The story dialog the level opens at its start.
  for (SampleBlock& block : sample_story::LevelDialogBlocks(
           kLevel, kBlockName, "Elder: Five hearts of the valley are held captive.",
           "Elder: Free one and bring it home!"))
    blocks.push_back(std::move(block));
  return blocks;
}

// A player's win: a heart brought home; the first holder's (the bat heart,
// taken after its two flights), or in reverse the last's (the ice heart).
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = {Click("BatHeart"),
                    Wait(240),
                    Click("BatHeart"),
                    Wait(240),
                    ClickUntilTask("BatHeart", "BringAHeart"),
                    WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {ClickUntilTask("IceHeart", "BringAHeart"), WaitEvent(kEventAllTasksDone)};
  return plan;
}

}  // namespace catalogue_hearts
