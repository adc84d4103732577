#pragma once
// Level 47, "the witch" (sample/data/maps/47/, opened with
// Game_Test_Level=47), a story level: a rock ridge runs down the map east
// of the huts, with one gap in it, and the gold the level asks for lies
// beyond it. Two necromancers ("Necro_SE1", "Necro_SE2") stand in the gap;
// the witch hovers in the north-east and throws a fireball at every
// creature that shows up (the spider under the food sack, once the sack is
// taken). Once the workers have driven both necromancers away she flies
// down into the gap and closes it herself; a warrior and an exorcist from
// their huts beat her together, she bursts into bats and is gone, and the
// gold can be fetched. The gap is never open before she is beaten, so the
// story fixes the order of the two tasks (the necromancers, the gold). A
// ghost by the exorcist's hut is his alone to drive away. The level opens
// with its story dialog.
//
// The same header makes the levels of the four scripted witches
// (SceneFiles): level 1 (a fireball at "Totem11", then the evil smoke) and
// level 8 (eight fires lit by two fireballs), which the headless runs write
// into their own working folders; and the sample's campaign levels 33 (an
// ice ball freezes the ice heart, which is then taken; a broken mine and a
// food sack) and 37 (the white wolf fed away sets off the snowslip, which
// uncovers three broken path pieces to mend; a broken mine), checked by
// Campaign33And37Files.AreTheMakersOwn. Level 1's scene plays in the
// sample's campaign level 9 (campaign_08_files.h), whose own generator
// places the witch, "Totem11" and "EvilSmoke1".
//
// Made with the shared sample helpers (support/sample_files.h): the level's
// own files and the witches' pictures; its blocks in the files the sample's
// levels share (translation.ini, fx/pyroeffects.ini); its animations are the
// block AnimationsXmlBlock() of the catalogue and its persons PersonsBlock()
// (both joined in sample_level_files.h). The test
// SampleCatalogueWitches.FilesAreTheMakersOwn checks them; QV_UPDATE_SAMPLE=1
// writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_03_files.h"
#include "campaign_plan.h"
#include "catalogue_fire_files.h"
#include "game/entry/sample_start_files.h"
#include "game/objects/level/witches/witch_47.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace catalogue_witches {

using catalogue_fire::Box;
using catalogue_fire::Frames;
using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 47;
inline constexpr const char* kBlockName = "catalogue level 47: the witch";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 130, kBarnY = 620;
inline constexpr int kWarriorHutX = 130, kWarriorHutY = 410;
// Right of the clock's panel, whose window takes the clicks on what lies
// under it (x < 240, y < 262) where it draws nothing: a hut's roof there
// would take no click. On a road of its own up from the gap's road.
inline constexpr int kExorcistHutX = 300, kExorcistHutY = 280;
inline constexpr int kWitchX = 860, kWitchY = 170;
// The fighting place, in the ridge's gap; the ridge's cells are closed but
// for the gap, which her obstacle closes while she is there.
inline constexpr int kFightX = 680, kFightY = 420;
inline constexpr int kRidgeLeft = 660, kRidgeRight = 700;
inline constexpr int kGapTop = 390, kGapBottom = 450;
// The necromancers close the gap between them until they are driven away.
inline constexpr int kNecro1X = 680, kNecro1Y = 405;
inline constexpr int kNecro2X = 680, kNecro2Y = 435;
inline constexpr int kSackX = 300, kSackY = 420;
inline constexpr int kSpiderX = 500, kSpiderY = 330;
inline constexpr int kGoldX = 860, kGoldY = 430;
inline constexpr int kGhostX = 300, kGhostY = 110;
inline constexpr int kGhostMs = 2000;
inline constexpr int kPickMs = 800;
inline constexpr int kFightMs = 2500, kFightGold = 2;
inline constexpr uint32_t kMeadow = 0xFF5E8C4A;
inline constexpr uint32_t kRock = 0xFF6E6A66;

// --- Pictures ---

inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kMeadow);
  for (int i = 0; i < 80; ++i)
    Box(p, (i * 211) % 1000 + 10, (i * 137) % 740 + 10, 4, 3, 0xFF4E7C3A);
  // The ridge, broken by the gap.
  Box(p, kRidgeLeft, 0, kRidgeRight - kRidgeLeft, kGapTop, kRock);
  Box(p, kRidgeLeft, kGapBottom, kRidgeRight - kRidgeLeft, 768 - kGapBottom, kRock);
  for (int y = 8; y < 768; y += 26)
    if (y < kGapTop - 10 || y > kGapBottom + 4)
      Box(p, kRidgeLeft + 6 + (y * 5) % 20, y, 12, 6, 0xFF57534F);
  // The road from the barn through the gap to the gold.
  const uint32_t road = 0xFFC8AE7C;
  Box(p, kBarnX, kFightY - 12, kGoldX - kBarnX, 24, road);
  Box(p, kBarnX - 12, kFightY, 24, kBarnY - kFightY, road);
  Box(p, kExorcistHutX - 12, kExorcistHutY, 24, kFightY - kExorcistHutY, road);
  return p;
}

// The witch, 70 x 90, centred: `pose` 0 idle (bobbing by `frame`), 1 laugh,
// 2 cast (the arm up with a glow), 3 flight on her broom.
inline Picture Witch(int pose, int frame) {
  Picture p(70, 90);
  const uint32_t robe = 0xFF3A2A5A, skin = 0xFFA8C890, hat = 0xFF201830, glow = 0xFFFF9030;
  const int bob = pose == 0 ? (frame % 2) * 2 : 0;
  if (pose == 3) {
    Box(p, 4, 62, 62, 4, 0xFF7A5A30);  // the broom
    for (int i = 0; i < 5; ++i) Box(p, 58 + i, 58 + i, 8, 2, 0xFFB08A40);
    Box(p, 22, 40, 26, 24, robe);
    Disc(p, 40, 30, 9, skin);
    Box(p, 30, 14, 20, 8, hat);
    Box(p, 36, 4, 8, 12, hat);
    return p;
  }
  Box(p, 20, 38 + bob, 30, 50 - bob, robe);
  Disc(p, 35, 28 + bob, 10, skin);
  Box(p, 24, 14 + bob, 22, 6, hat);
  Box(p, 31, 2 + bob, 8, 14, hat);
  if (pose == 1) Box(p, 31, 31 + frame % 2, 8, 3, 0xFF300000);  // the open mouth
  if (pose == 2) {
    Box(p, 48, 20 - frame * 3, 6, 22, robe);
    Disc(p, 51, 14 - frame * 3, 5 + frame, glow);
  } else {
    Box(p, 48, 44 + bob, 6, 18, robe);
  }
  return p;
}

inline Picture WitchStrip(int pose, int frames) {
  std::vector<Picture> strip;
  for (int f = 0; f < frames; ++f) strip.push_back(Witch(pose, f));
  return Frames(strip);
}

// A fighter, 24 x 40 a frame: `tunic` tells the warrior from the exorcist;
// `weapon` swings a sword (warrior) or raises a staff's light (exorcist).
inline Picture Fighter(uint32_t tunic, bool warrior, bool fighting) {
  constexpr int w = 24, h = 40;
  Picture p(w, h * 4);
  for (int f = 0; f < 4; ++f) {
    const int top = f * h;
    Disc(p, 12, top + 7, 6, 0xFFF2C9A0);
    p.Fill(6, top + 14, 12, 14, tunic);
    const int step = f % 2 == 0 ? 3 : -3;
    p.Fill(7 + step, top + 28, 4, 12, 0xFF3A2A1A);
    p.Fill(13 - step, top + 28, 4, 12, 0xFF3A2A1A);
    if (!fighting) continue;
    if (warrior) {
      Box(p, 18, top + 4 + f * 3, 3, 16, 0xFFD0D0D8);
    } else {
      Box(p, 19, top + 6, 2, 22, 0xFF8A6A3A);
      Disc(p, 20, top + 5, 2 + f % 3, 0xFFE0F0FF);
    }
  }
  return p;
}

// A necromancer: a dark robe with a skull staff; `raise` lifts the staff.
// His frames hold him and no more (the pointer's highlight fills a frame
// whole): drawn centred on his place, he shows from 14 left of it to 14
// right (his staff) and 30 up and down, the staff's head at the top at its
// highest.
inline constexpr int kNecroW = 28, kNecroH = 60;
inline Picture Necro(int raise) {
  Picture p(kNecroW, kNecroH);
  Box(p, 0, 18, 20, 42, 0xFF2A2A2A);
  Disc(p, 10, 12, 8, 0xFFB0B0A0);
  Box(p, 6, 10, 3, 3, 0xFF000000);
  Box(p, 12, 10, 3, 3, 0xFF000000);
  Box(p, 22, 8 - raise * 4, 3, 50, 0xFF6A5030);
  Disc(p, 23, 6 - raise * 4, 4, 0xFFE8E8D8);
  return p;
}

// His click box: his frame, which the highlight fills while the pointer
// rests on him, in every frame of his animations (the box takes the points
// strictly inside its half sizes: all but the frame's outer column and row,
// which leave the top row of the one before him to him).
inline void NecroBounds(sample_files::IniText& ini) {
  ini.Key("boundXS", kNecroW / 2).Key("boundYS", kNecroH / 2);
}

inline Picture Gold() {
  Picture p(36, 28);
  Box(p, 4, 10, 28, 18, 0xFF8A5A2A);
  for (int i = 0; i < 5; ++i) Disc(p, 8 + i * 5, 10 - (i % 2) * 3, 4, 0xFFF0C830);
  return p;
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Level 47: the witch. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back").Key("layer", -10).At(512, 384);
  ini.Key("anim0", "witches_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  const auto hut = [&](const char* tag, const char* subType, const char* person, int x, int y) {
    ini.Object(tag, "building", subType).At(x, y).Key("hunter", person);
    ini.Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
    ini.Key("supportX", 70).Key("supportY", 20);
    campaign_levels::HutLook(ini, subType);
  };
  hut("WarriorHut1", "WarriorHut", "Warrior", kWarriorHutX, kWarriorHutY);
  hut("ExorcistHut1", "ExorcistHut", "Exorcist", kExorcistHutX, kExorcistHutY);

  // She hovers in the north-east; her obstacle is where she stands until
  // she flies down into the gap. Slots 0-2 at the start place, 3 the
  // flights, 4-6 at the fighting place.
  ini.Object("Witch", "Witch_47lvl", "witch").At(kWitchX, kWitchY).Key("layer", 6);
  ini.Key("boundXS", 30).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", -70).Key("supportY", 0);
  ini.Key("isObstacle", 1).Key("obstacleXS", 30).Key("obstacleYS", 40);
  ini.Key("isFogArea", 1).Key("fogAreaRadius", 120);
  ini.Key("workerType", "Warrior").Key("name", "#OBJ_WITCH");
  ini.Key("Person_Get_Resource_Time", kFightMs).Key("Person_Get_Resource_Time_Gold", kFightGold);
  ini.Key("targetX", kFightX).Key("targetY", kFightY);
  const char* const slots[] = {"Witch_idle_w", "Witch_laugh_w", "Witch_cast_w", "FlyingWitch_move",
                               "Witch_idle_w", "Witch_laugh_w", "Witch_cast_w"};
  for (int i = 0; i < 7; ++i) ini.Key("anim" + std::to_string(i), slots[i]);
  ini.Key("childScript", "data/obstacles/icons.ini");

  // Each necromancer alone closes the whole gap: with one driven off the
  // other still holds it, and when both have gone the witch's obstacle
  // closes it in the same step.
  const auto necro = [&](const char* tag, int x, int y) {
    ini.Object(tag, "bonus", "necro").At(x, y).Key("layer", 3);
    NecroBounds(ini);
    ini.Key("supportsAmount", 1);
    ini.Key("supportX", -50).Key("supportY", 0);
    ini.Key("isObstacle", 1).Key("obstacleXS", 20).Key("obstacleYS", kGapBottom - kGapTop - 15);
    ini.Key("anim0", "witches_necro").Key("anim1", "witches_necro_raise");
    ini.Key("idlePeriodMin", 1500).Key("idlePeriodMax", 3000);
    ini.Key("Person_Get_Resource_Time", kPickMs);
  };
  necro("Necro_SE1", kNecro1X, kNecro1Y);
  necro("Necro_SE2", kNecro2X, kNecro2Y);
  ini.Object("Sack1", "bonus", "food").At(kSackX, kSackY).Key("layer", 2);
  ini.Key("boundXS", 18).Key("boundYS", 16).Key("supportY", 24);
  ini.Key("anim0", "creatures_sack").Key("resource", "Food").Key("resourceValue", 3);
  ini.Key("Person_Get_Resource_Time", kPickMs);
  ini.Object("Spider1", "bonus", "spider").At(kSpiderX, kSpiderY).Key("layer", 3);
  ini.Key("boundXS", 20).Key("boundYS", 16).Key("supportY", 24);
  ini.Key("anim0", "creatures_spider").Key("idlePeriodMin", 2000).Key("idlePeriodMax", 4000);
  ini.Key("startOnEffect", 1).Key("DeletingBonus", "Sack1");
  ini.Key("Person_Get_Resource_Time", kPickMs);
  // The ghost only the exorcist drives away: sent there, he is busy.
  ini.Object("Ghost1", "bonus", "ghost").At(kGhostX, kGhostY).Key("layer", 3);
  ini.Key("boundXS", 18).Key("boundYS", 24).Key("supportX", 40).Key("supportY", 0);
  ini.Key("anim0", "creatures_ghost").Key("workerType", "Exorcist");
  ini.Key("Person_Get_Resource_Time", kGhostMs);
  ini.Object("Gold1", "bonus", "gold").At(kGoldX, kGoldY).Key("layer", 2);
  ini.Key("boundXS", 18).Key("boundYS", 14).Key("supportX", -30).Key("supportY", 0);
  ini.Key("anim0", "witches_gold").Key("resource", "Gold").Key("resourceValue", 5);
  ini.Key("Person_Get_Resource_Time", kPickMs);
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.episode = 5;
  balance.levelTimeMs = 600000;
  balance.goldTimeMs = 300000;
  balance.silverTimeMs = 450000;
  balance.start = {3, 10, 0, 5};
  return balance;
}

// Level 47 in the campaign: a short fight whose gold time asks a player to
// play well (its plan wins in a third of it). Its level time follows, so
// that the time bar's flags stand apart: gold two fifths down the bar,
// silver three fifths.
inline sample_files::LevelBalance CampaignBalance() {
  sample_files::LevelBalance balance = Balance();
  balance.levelTimeMs = 150000;
  balance.goldTimeMs = 60000;
  balance.silverTimeMs = 90000;
  return balance;
}

inline std::string TaskIni() {
  IniText ini(
      "The level's tasks: the necromancers in the gap driven away, the gold behind the "
      "witch's place fetched.");
  ini.Section("DriveTheNecromancers").Key("type", "pick").Key("order", 1).Key("isRemove", 1);
  ini.Key("objectType", "necro").Key("objectsMax", 2).Key("objectsName", "#OBJ_NECROS");
  ini.Section("FetchTheGold").Key("type", "pick").Key("order", 2);
  ini.Key("objectTag", "Gold1").Key("objectsMax", 1).Key("objectsName", "#OBJ_WITCH_GOLD");
  return ini.Text();
}

// The ridge: terrain a search never crosses, but at the gap.
inline std::vector<sample_files::GridCell> RidgeCells() {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < 77; ++y) {
    if (y * 10 >= kGapTop && y * 10 < kGapBottom) continue;
    for (int x = kRidgeLeft / 10; x < kRidgeRight / 10; ++x) cells.push_back({x, y, 0, 1});
  }
  return cells;
}

// The story dialog that opens the level.
inline campaign_levels::Level Story() {
  campaign_levels::Level level;
  level.number = kLevel;
  level.storyLines[0] = "Chief: The witch has sent her necromancers to hold the pass.";
  level.storyLines[1] = "Chief: Drive them off; our warrior and exorcist will face her.";
  return level;
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  const std::string art = "data/flyingwitch/";
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, TaskIni()},
      {dir + "balance.ini", none, CampaignBalance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f, RidgeCells())},
      {dir + "ground.png", Ground(), {}},
      {art + "witch_idle.png", WitchStrip(0, 4), {}},
      {art + "witch_laugh.png", WitchStrip(1, 4), {}},
      {art + "witch_cast.png", WitchStrip(2, 4), {}},
      {art + "witch_fly.png", WitchStrip(3, 2), {}},
      {art + "necro.png", Frames({Necro(0), Necro(0)}), {}},
      {art + "necro_raise.png", Frames({Necro(0), Necro(1), Necro(2), Necro(1)}), {}},
      {art + "gold.png", Gold(), {}},
      {"data/person/warrior.png", Fighter(0xFFB03A2A, true, false), {}},
      {"data/person/warrior_fight.png", Fighter(0xFFB03A2A, true, true), {}},
      {"data/person/exorcist.png", Fighter(0xFF7A4AA0, false, false), {}},
      {"data/person/exorcist_fight.png", Fighter(0xFF7A4AA0, false, true), {}},
  };
  for (SampleFile& file : campaign_levels::LevelFiles(Story()))
    if (file.path.rfind(sample_story::kAnimDir, 0) == 0) files.push_back(std::move(file));
  return files;
}

// --- The scripted witches' levels (written by the runs into their own
// working folders) ---

enum class Scene { kTotem = 1, kFires = 8, kIce = 33, kSnowslip = 37 };

inline constexpr int kSceneWitchX = 380, kSceneWitchY = 260;
inline constexpr int kTotemX = 720, kTotemY = 330;
inline constexpr int kSmokeX = 560, kSmokeY = 520;
inline constexpr int kWolfX = 500, kWolfY = 560;
inline constexpr int kWolfTargetX = 760, kWolfTargetY = 600;
inline constexpr int kFeedMs = 800, kFeedFood = 2;
// The fires of level 8: the first group around the first fireball's
// landing point (590, 639), the second around the second's (688, 534).
inline constexpr int kFires[8][2] = {{650, 500}, {730, 520}, {540, 620}, {600, 690},
                                     {640, 640}, {700, 580}, {740, 560}, {560, 660}};
inline constexpr int kPatches[3][2] = {{620, 300}, {700, 300}, {780, 300}};
inline constexpr const char* kPatchTags[3] = {"StoneXXLSnow21", "StoneXXLSnow31", "StoneXXLSnow32"};

// The scenes that are campaign levels of the sample (4th episode).
inline bool InSample(Scene scene) {
  return scene == Scene::kIce || scene == Scene::kSnowslip;
}
inline constexpr int kSceneMineX = 860, kSceneMineY = 560;
inline constexpr int kSceneMineMs = 2000, kSceneMineFood = 3;
inline constexpr int kPatchMs = 1000, kPatchFood = 1;
inline constexpr uint32_t kFrozenLake = 0xFFC9DCEB;    // level 33's ground
inline constexpr uint32_t kSnowField = 0xFFC4CED8;     // level 37's
inline constexpr uint32_t kMountainRock = 0xFF7E7A86;  // level 37's slope

// The ground of a campaign scene: a frozen lake shore (33), a snow field
// under a rocky slope in the north (37); a path from the barn.
inline Picture SceneGround(Scene scene) {
  Picture p(1024, 768);
  const bool ice = scene == Scene::kIce;
  p.Fill(0, 0, 1024, 768, ice ? kFrozenLake : kSnowField);
  if (ice) {
    Disc(p, 760, 250, 170, 0xFFA9C8E4);  // the lake
    for (int i = 0; i < 12; ++i) Box(p, 640 + i * 20, 200 + (i * 37) % 100, 14, 2, 0xFFE0F0FF);
  } else {
    Box(p, 0, 0, 1024, 200, kMountainRock);
    for (int i = 0; i < 30; ++i) Box(p, (i * 97) % 1000, 180 + (i * 13) % 20, 40, 6, kMountainRock);
  }
  for (int i = 0; i < 70; ++i)
    Box(p, (i * 211) % 1000 + 10, 220 + (i * 137) % 520, 5, 2, ice ? 0xFFB4CADC : 0xFFD4DCE4);
  const uint32_t path = ice ? 0xFF9AA4B0 : 0xFFB8A890;
  Box(p, kBarnX, kBarnY + 60, kSceneMineX - kBarnX, 20, path);
  if (!ice) Box(p, kPatches[0][0] - 40, kPatches[0][1] + 10, 220, 20, path);
  return p;
}

inline std::string SceneMapIni(Scene scene) {
  IniText ini("A scripted witch's level. One section per object, named by its tag.");
  if (InSample(scene)) {
    ini.Object("Back", "simple", "back").Key("layer", -60).At(512, 384);
    ini.Key("anim0", scene == Scene::kIce ? "campaign33_ground" : "campaign37_ground");
  } else {
    ini.Object("Ground", "simple", "back").Key("layer", -10).At(512, 384);
    ini.Key("anim0", "witches_ground");
  }
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  const auto smoke = [&] {
    ini.Object("EvilSmoke1", "fx", "evilsmoke").At(kSmokeX, kSmokeY).Key("layer", 5);
    ini.Key("effectname", "EvilSmoke").Key("startOnEffect", 1);
  };
  const auto witch = [&](const char* type) {
    ini.Object("Witch", type, "witch").At(kSceneWitchX, kSceneWitchY).Key("layer", 6);
  };
  switch (scene) {
    case Scene::kTotem:
      witch("Witch_1lvl");
      ini.Object("Totem11", "totem", "totem").At(kTotemX, kTotemY);
      ini.Key("boundXS", 30).Key("boundYS", 70).Key("supportsAmount", 1);
      ini.Key("supportX", -60).Key("supportY", 50);
      ini.Key("anim0", "stones_totem").Key("anim1", "stones_totem_crumble");
      ini.Key("effectName", "EvilStone").Key("effectName2", "");
      smoke();
      break;
    case Scene::kIce:
      witch("Witch_33lvl");
      ini.Key("isFlipX", 1);
      ini.Object("IceHeart1", "heart", "IceHeart").At(kTotemX, kTotemY).Key("layer", 2);
      ini.Key("boundXS", 30).Key("boundYS", 30).Key("supportsAmount", 1);
      ini.Key("supportX", 0).Key("supportY", 45);
      ini.Key("isObstacle", 1).Key("obstacleXS", 20).Key("obstacleYS", 12);
      ini.Key("anim0", "hearts_ice_frozen").Key("anim1", "hearts_heart");
      ini.Key("Person_Get_Resource_Time", kPickMs);
      smoke();
      break;
    case Scene::kFires:
      ini.Object("Witch", "Witch_8lvl", "witch").At(150, 90).Key("layer", 6);
      for (int i = 0; i < 8; ++i) {
        ini.Object("Fire" + std::to_string(i + 1), "fx", "mapeffect")
            .At(kFires[i][0], kFires[i][1]);
        ini.Key("layer", 4).Key("effectname", "Fire").Key("startOnEffect", 1);
      }
      break;
    case Scene::kSnowslip:
      ini.Object("Witch", "Witch_37lvl", "witch").At(kSceneWitchX, kSceneWitchY).Key("layer", 6);
      ini.Key("anim0", "Witch_idle_w");
      ini.Object("Wolf_SE1", "WhiteWolf", "whitewolf").At(kWolfX, kWolfY).Key("layer", 4);
      ini.Key("boundXS", 32).Key("boundYS", 22).Key("supportsAmount", 1);
      ini.Key("supportX", -50).Key("supportY", 10);
      ini.Key("isObstacle", 1).Key("obstacleXS", 24).Key("obstacleYS", 12);
      ini.Key("Person_Repair_Time", kFeedMs).Key("Person_Repair_Time_Food", kFeedFood);
      ini.Key("targetX0", kWolfTargetX).Key("targetY0", kWolfTargetY);
      ini.Key("wolfSupportX0", -50).Key("wolfSupportY0", 10);
      ini.Key("obstacleSizeX0", 24).Key("obstacleSizeY0", 12);
      ini.Key("childScript", "data/obstacles/icons.ini");
      for (int i = 0; i < 3; ++i) {
        ini.Object(kPatchTags[i], "brokenPath", "roadcrack").At(kPatches[i][0], kPatches[i][1]);
        ini.Key("layer", 1).Key("boundXS", 35).Key("boundYS", 20);
        ini.Key("isBroken", 1).Key("isHidden", 1).Key("anim0", "ways_crack");
        ini.Key("anim1", "ways_crack").Key("supportX", 0).Key("supportY", 35);
        ini.Key("Person_Repair_Time", kPatchMs).Key("Person_Repair_Time_Food", kPatchFood);
      }
      break;
  }
  if (InSample(scene)) {
    ini.Object("Mine1", "building", "OreGenerator").At(kSceneMineX, kSceneMineY);
    ini.Key("state", 4).Key("isBreak", 1).Key("resource", "Ore").Key("resourceValue", 2);
    ini.Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
    ini.Key("supportX", -70).Key("supportY", 30);
    ini.Key("anim0", "sample_mine").Key("anim6", "sample_mine_broken");
    ini.Key("childScript", "data/buildings/icons.ini");
    ini.Key("Person_Repair_Time", kSceneMineMs).Key("Person_Repair_Time_Food", kSceneMineFood);
  }
  // A sack the runs leave alone: the level stays open.
  ini.Object("Sack1", "bonus", "food").At(kSackX, kSackY).Key("layer", 2);
  ini.Key("boundXS", 18).Key("boundYS", 16).Key("supportY", 24);
  ini.Key("anim0", "creatures_sack").Key("resource", "Food").Key("resourceValue", 3);
  ini.Key("Person_Get_Resource_Time", kPickMs);
  return ini.Text();
}

inline std::string SceneTaskIni(Scene scene) {
  IniText ini("The level's task.");
  const auto mine = [&](int order) {
    ini.Section("RepairMine").Key("type", "repair").Key("order", order);
    ini.Key("objectTag", "Mine1").Key("objectsMax", 1).Key("objectsName", "#OBJ_C33_MINE");
  };
  if (scene == Scene::kIce) {
    ini.Section("BringTheHeart").Key("type", "PickaHeart").Key("order", 1);
    ini.Key("objectsMax", 1).Key("objectsName", "#OBJ_HEARTS");
    mine(2);
    ini.Section("PickTheSack").Key("type", "pick").Key("order", 3);
    ini.Key("objectTag", "Sack1").Key("objectsMax", 1).Key("objectsName", "#OBJ_C33_SACK");
  } else if (scene == Scene::kSnowslip) {
    ini.Section("FeedTheWolf").Key("type", "SaveWolf").Key("order", 1);
    ini.Key("objectTag", "Wolf_SE1").Key("objectsMax", 1).Key("objectsName", "#OBJ_C37_WOLF");
    mine(2);
    // Shown once the snowslip has uncovered the path; last, as the panel
    // shows its rows by place.
    ini.Section("MendThePath").Key("type", "repair").Key("order", 3);
    ini.Key("objectType", "roadcrack").Key("objectsMax", 3).Key("objectsName", "#OBJ_C37_PATH");
    ini.Key("isHidden", 1).Key("appearTask", "FeedTheWolf");
  } else {
    ini.Section("PickTheSack").Key("type", "pick").Key("order", 1);
    ini.Key("objectTag", "Sack1").Key("objectsMax", 1).Key("objectsName", "#OBJ_WITCH_GOLD");
  }
  return ini.Text();
}

// The scene's level files under data/maps/<its level>/.
inline std::vector<SampleFile> SceneFiles(Scene scene) {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(static_cast<int>(scene)) + "/";
  sample_files::LevelBalance balance = Balance();
  balance.start = {3, 10, 0, 0};
  if (InSample(scene)) {
    balance.levelTimeMs = 180000;
    balance.goldTimeMs = 80000;
    balance.silverTimeMs = 120000;
    balance.episode = 4;
  }
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, SceneMapIni(scene)},
      {dir + "task.ini", none, SceneTaskIni(scene)},
      {dir + "balance.ini", none, balance.Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f)},
  };
  if (InSample(scene)) files.push_back({dir + "ground.png", SceneGround(scene), {}});
  return files;
}

// The sample's campaign levels among the scenes.
inline std::vector<SampleFile> CampaignSceneFiles() {
  std::vector<SampleFile> files = SceneFiles(Scene::kIce);
  for (SampleFile& file : SceneFiles(Scene::kSnowslip)) files.push_back(std::move(file));
  return files;
}

// Level 33 won by a player: the witch's scene watched, then the frozen
// heart, the mine and the sack ordered one after the other (three workers);
// in reverse, the sack and the mine while she acts, the heart after.
inline campaign::LevelPlan IcePlan() {
  using namespace campaign;
  const Move witch = WaitEvent(kEventWitch33Acts);
  const Move heart = Click("IceHeart1", 4);
  const Move mine = Click("Mine1", 4);
  const Move sack = Click("Sack1", 4);
  const std::vector<Move> done = {WaitEvent(kEventAllTasksDone)};
  LevelPlan plan;
  plan.level = static_cast<int>(Scene::kIce);
  plan.taskOrder = Joined({{witch, heart, mine, sack}, done});
  plan.reverseOrder = Joined({{sack, mine, witch, heart}, done});
  return plan;
}

// Level 37 won by a player: the wolf fed away, the mine repaired, the three
// path pieces the snowslip uncovers mended. The path shows only after the
// wolf is gone: in reverse the mine comes first, then the wolf and the path.
inline campaign::LevelPlan SnowslipPlan() {
  using namespace campaign;
  const Move wolf = ClickUntilTask("Wolf_SE1", "FeedTheWolf");
  const Move mine = Click("Mine1", 4);
  std::vector<Move> path = {WaitEvent(kEventSnowSlides), Wait(40)};
  for (const char* patch : kPatchTags) path.push_back(Click(patch, 4));
  const std::vector<Move> done = {WaitTask("MendThePath"), WaitEvent(kEventAllTasksDone)};
  LevelPlan plan;
  plan.level = static_cast<int>(Scene::kSnowslip);
  plan.taskOrder = Joined({{wolf, mine}, path, done});
  plan.reverseOrder = Joined({{mine, wolf}, path, done});
  return plan;
}

// --- Its parts of the shared files ---

// The animations of the level's block in data/animations.xml: the witches'
// looks under the names their classes ask the catalogue for.
inline std::string AnimationsXmlBlock() {
  std::string xml = "  <!-- catalogue level 47: the witch -->\n";
  const auto entry = [&](const std::string& id, const std::string& path, const char* more) {
    xml += "  <Animation id=\"" + id + "\" path=\"" + path + "\" " + more + "/>\n";
  };
  const std::string art = "data/flyingwitch/";
  entry("witches_ground", "data/maps/47/ground.png", "frames=\"1\"");
  entry("Witch_idle_w", art + "witch_idle.png", "period=\"800\" frames=\"4\" isLoop=\"1\"");
  entry("Witch_laugh_w", art + "witch_laugh.png", "period=\"900\" frames=\"4\" isLoop=\"1\"");
  entry("Witch_cast_w", art + "witch_cast.png", "period=\"1400\" frames=\"4\" StickOnEnd=\"1\"");
  entry("FlyingWitch_move", art + "witch_fly.png", "period=\"400\" frames=\"2\" isLoop=\"1\"");
  entry("FlyingWitch_laugh", art + "witch_laugh.png", "period=\"900\" frames=\"4\" isLoop=\"1\"");
  entry("FlyingWitch_cast8", art + "witch_cast.png",
        "period=\"1600\" frames=\"4\" StickOnEnd=\"1\"");
  entry("FlyingWitch_cast8a", art + "witch_cast.png",
        "period=\"1600\" frames=\"4\" StickOnEnd=\"1\"");
  entry("witches_necro", art + "necro.png", "period=\"1000\" frames=\"2\" isLoop=\"1\"");
  entry("witches_necro_raise", art + "necro_raise.png",
        "period=\"800\" frames=\"4\" StickOnEnd=\"1\"");
  entry("witches_gold", art + "gold.png", "frames=\"1\"");
  entry("witches_warrior", "data/person/warrior.png", "period=\"480\" frames=\"4\" isLoop=\"1\"");
  entry("witches_warrior_fight", "data/person/warrior_fight.png",
        "period=\"400\" frames=\"4\" isLoop=\"1\"");
  entry("witches_exorcist", "data/person/exorcist.png", "period=\"480\" frames=\"4\" isLoop=\"1\"");
  entry("witches_exorcist_fight", "data/person/exorcist_fight.png",
        "period=\"600\" frames=\"4\" isLoop=\"1\"");
  return xml;
}

// The warrior's and the exorcist's sections in data/person/persons.ini.
inline std::string PersonsBlock() {
  std::string text;
  for (const char* kind : {"Warrior", "Exorcist"}) {
    const std::string look = std::string("witches_") + (kind[0] == 'W' ? "warrior" : "exorcist");
    text += std::string("[") + kind + "1]\ntype=person\nsubType=" + kind + "\n";
    for (int f = 0; f < 8; ++f) {
      const std::string n = std::to_string(f);
      text += "move_anim" + n + "=" + look + "\nstay_anim" + n + "=" + look + "\n";
      text += "gather_anim" + n + "=" + look + "_fight\n";
    }
  }
  return text;
}

inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock(
      "data/translation.ini", kBlockName,
      "#OBJ_WITCH=the witch\n#OBJ_WITCH_GOLD=the gold past the witch\n"
      "#OBJ_NECROS=necromancer\n#OBJ_NECROS4=necromancers\n#OBJ_NECROS5=necromancers\n",
      true);
}

// The witches' spells, the snowslip and the fires they light (the bats and the fighters' blows
// are other levels' already).
inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[WitchAppear]\nname = data/fx/girl_appear.pyro\n\n"
                                "[WitchFireball]\nname = data/fx/fire.pyro\n\n"
                                "[WitchIceball]\nname = data/fx/ice_sparkles.pyro\n\n"
                                "[WitchAreaSpell]\nname = data/fx/evil_smoke.pyro\n\n"
                                "[WitchAirTrail]\nname = data/fx/star_trail.pyro\n\n"
                                "[Snowslip]\nname = data/fx/snow_puff.pyro\n\n"
                                "[Fire]\nname = data/fx/fire.pyro\n");
}

inline std::vector<SampleBlock> MakeBlocks() {
  std::vector<SampleBlock> blocks = {TranslationBlock(), EffectsBlock()};
  for (SampleBlock& block : campaign_levels::LevelBlocks(Story()))
    blocks.push_back(std::move(block));
  return blocks;
}

// --- The campaign scenes' parts of the shared files ---

inline std::string CampaignScenesAnimationsXml() {
  return "  <!-- campaign levels 33 and 37: the ice witch, the snowslip -->\n"
         "  <Animation id=\"campaign33_ground\" path=\"data/maps/33/ground.png\" frames=\"1\"/>\n"
         "  <Animation id=\"campaign37_ground\" path=\"data/maps/37/ground.png\" frames=\"1\"/>\n";
}

inline std::vector<SampleBlock> CampaignScenesBlocks() {
  return {sample_files::IniBlock("data/translation.ini", "campaign levels 33 and 37",
                                 "#OBJ_C33_MINE=the mine\n#OBJ_C33_SACK=the food sack\n"
                                 "#OBJ_C37_WOLF=the white wolf\n#OBJ_C37_PATH=path piece\n"
                                 "#OBJ_C37_PATH4=path pieces\n#OBJ_C37_PATH5=path pieces\n",
                                 true)};
}

// A player's win of level 47: both necromancers driven out of the gap; the
// witch, once she has flown into it, fought by the warrior and the
// exorcist; the gold fetched once she has left the gap.
inline campaign::LevelPlan Witch47Plan() {
  using namespace campaign;
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = {
      Click("Necro_SE1", 2), ClickUntil("Necro_SE2", kEventWitch47Acts),
      // Her flight into the gap.
      Wait(Map::cWitch_47lvl::kFlightMs / 25 + 4), ClickUntil("Witch", kEventWitchFlewAway),
      // Beaten, she stands in the gap a second before she leaves it.
      Wait(Map::cWitch_47lvl::kBeatenMs / 25 + 4),
      ClickUntil("Gold1", kEventSourceHarvested, "Gold1"), WaitEvent(kEventAllTasksDone)};
  plan.fixedOrder = "the gold lies beyond the gap, which the necromancers and then the witch close";
  return plan;
}

}  // namespace catalogue_witches
