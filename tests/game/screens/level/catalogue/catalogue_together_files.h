#pragma once
// Catalogue level 27, "together" (sample/data/maps/27/, opened with
// Game_Test_Level=27): obstacles that several workers clear at once. Three
// workers start in the barn. A big block of ice on the north road needs a
// worker at each of its three sides and shatters when the third arrives
// (its shattering, data/maps/52/ice_destroy.anm2, is built here from a
// description); a big spider on the south road needs two and leaves; a
// snowball east of the barn is pushed by two workers in two stages along
// a strip of snow and bursts at the end. An ice man and an ice stone stand
// frozen in the north: only the fire brother thaws them, and this level has
// none (they wait with "#NO_PATH_TO_FIRE_BROTHER"); the stone's light needs
// a dome, which the level lacks too. The level's task: break the ice.
//
// Made with the shared sample helpers (support/sample_files.h): the level's
// own files, and its blocks of translation.ini and fx/pyroeffects.ini; its
// animations are the block AnimationEntries() of the catalogue
// (sample_level_files.h). SampleCatalogueTogether.FilesAreTheMakersOwn
// checks them; QV_UPDATE_SAMPLE=1 writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "animation_description.h"
#include "campaign_plan.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace catalogue_together {

using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 27;
inline constexpr const char* kBlockName = "catalogue level 27: together";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 160, kBarnY = 400;
inline constexpr int kIceX = 420, kIceY = 250;
inline constexpr int kSpiderX = 420, kSpiderY = 620;
inline constexpr int kBallX = 560, kBallY = 430;
// The two stages' targets: 144 pixels apart, one period of the rolling look
// at the ball's speed.
inline constexpr int kStage1X = 704, kStage2X = 848;
inline constexpr int kRollingPeriodMs = 3200;
inline constexpr int kTrailX = 560, kTrailY = 440, kTrailWidth = 340, kTrailHeight = 22;
// The ice man stands right of the clock panel's window (x < 240), which takes
// clicks over its whole rectangle.
inline constexpr int kManX = 280, kManY = 150;
inline constexpr int kStoneX = 640, kStoneY = 170;
inline constexpr int kIceBreakMs = 2000, kIceFood = 3;
inline constexpr int kSpiderFood = 2;
inline constexpr int kStoneBlowOre = 2;
inline constexpr int kStartFood = 30, kStartOre = 5;
inline constexpr uint32_t kSnowField = 0xFFE4ECF2;
inline constexpr uint32_t kRoad = 0xFFB9B2A4;
inline constexpr uint32_t kIce = 0xFFA8D8F0;
inline constexpr uint32_t kIceDark = 0xFF6FA8D0;
inline constexpr uint32_t kSnow = 0xFFFAFCFF;

// Frames of w x h stacked from the top, each drawn by `draw(p, frame, top)`.
template <class Draw>
Picture Frames(int w, int h, int count, Draw draw) {
  Picture p(w, h * count);
  for (int f = 0; f < count; ++f) draw(p, f, f * h);
  return p;
}

// --- Pictures ---

// A winter field: grey roads from the barn to the ice, the spider and the
// ball, snow drifts between.
inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kSnowField);
  for (int i = 0; i < 90; ++i) {
    const int x = (i * 233) % 1000 + 10, y = (i * 131) % 740 + 10;
    p.Fill(x, y, 9, 3, 0xFFCCD8E2);
  }
  p.Fill(kBarnX - 12, kBarnY + 60, 24, 60, kRoad);
  p.Fill(kBarnX - 12, kBarnY + 96, kBallX - kBarnX, 24, kRoad);
  p.Fill(kIceX - 12, kIceY + 40, 24, kSpiderY - kIceY - 40, kRoad);
  p.Fill(kIceX - 100, kIceY + 60, 200, 24, kRoad);
  p.Fill(kIceX - 100, kSpiderY + 20, 200, 24, kRoad);
  return p;
}

// The big ice: a block of pale blue with darker facets and a white rim.
inline Picture IceBlock() {
  Picture p(120, 90);
  p.Fill(4, 10, 112, 76, kIce);
  p.Fill(4, 10, 112, 4, kSnow);
  for (int i = 0; i < 5; ++i) p.Fill(14 + i * 20, 24 + (i % 2) * 18, 10, 30, kIceDark);
  p.Fill(0, 80, 120, 10, 0xFF8EC0DC);
  return p;
}

// One shard of the shattering ice.
inline Picture Shard() {
  Picture p(24, 24);
  for (int row = 0; row < 24; ++row) p.Fill(12 - row / 2, row, 2 * (row / 2) + 1, 1, kIce);
  p.Fill(10, 4, 3, 14, kSnow);
  return p;
}

// The big spider, legs spread; `lift` raises the body (its leaving) and
// `step` moves the legs.
inline void DrawSpider(Picture& p, int top, int lift, int step) {
  const int cx = 50, cy = top + 60 - lift;
  p.Fill(cx - 1, top, 2, cy - top, 0xFFD0D0D0);  // its thread
  for (int side : {-1, 1}) {
    for (int leg = 0; leg < 4; ++leg) {
      const int reach = 22 + leg * 5 + ((leg + step) % 2) * 4;
      p.Fill(side > 0 ? cx : cx - reach, cy - 8 + leg * 6, reach, 3, 0xFF2A1E1A);
      p.Fill(side > 0 ? cx + reach - 3 : cx - reach, cy - 8 + leg * 6, 3, 12, 0xFF2A1E1A);
    }
  }
  Disc(p, cx, cy, 16, 0xFF3A2A24);
  Disc(p, cx, cy - 18, 9, 0xFF4A3A30);
  p.Fill(cx - 5, cy - 21, 3, 3, 0xFFE03020);
  p.Fill(cx + 2, cy - 21, 3, 3, 0xFFE03020);
}

inline Picture SpiderResting() {
  Picture p(100, 90);
  DrawSpider(p, 0, 0, 0);
  return p;
}
inline Picture SpiderMoving() {
  return Frames(100, 90, 4, [](Picture& p, int f, int top) { DrawSpider(p, top, 0, f); });
}
// Up its thread and out of sight: the last frame is empty.
inline Picture SpiderLeaving() {
  return Frames(100, 90, 4, [](Picture& p, int f, int top) {
    if (f < 3) DrawSpider(p, top, f * 18, f);
  });
}

// A little man: red cap, blue coat; `wave` raises an arm.
inline void DrawMan(Picture& p, int cx, int top, bool wave) {
  Disc(p, cx, top + 14, 8, 0xFFF2C9A0);
  p.Fill(cx - 8, top + 4, 16, 6, 0xFFC83228);
  p.Fill(cx - 9, top + 22, 18, 22, 0xFF2F5FA8);
  p.Fill(cx - 8, top + 44, 6, 14, 0xFF3A2A1A);
  p.Fill(cx + 2, top + 44, 6, 14, 0xFF3A2A1A);
  if (wave)
    p.Fill(cx + 9, top + 8, 5, 16, 0xFF2F5FA8);
  else
    p.Fill(cx + 9, top + 24, 5, 16, 0xFF2F5FA8);
}

// The ice man frozen: the man inside a block, a glint running over it.
inline Picture ManFrozen() {
  return Frames(60, 80, 3, [](Picture& p, int f, int top) {
    DrawMan(p, 30, top + 12, false);
    for (int y = top + 4; y < top + 78; ++y)
      for (int x = 4; x < 56; ++x) {
        uint32_t& c = p.argb[static_cast<size_t>(y) * p.width + x];
        c = c == 0 ? 0xC0A8D8F0 : (c & 0x00FFFFFF) | 0xFF000000;
      }
    p.Fill(10 + f * 14, top + 8, 4, 60, kSnow);
  });
}

// The thaw: the block melts down, frame by frame.
inline Picture ManThawing() {
  return Frames(60, 80, 4, [](Picture& p, int f, int top) {
    DrawMan(p, 30, top + 12, false);
    const int water = 74 - f * 20;
    for (int y = top + 78 - water; y < top + 78; ++y)
      for (int x = 4; x < 56; ++x) {
        uint32_t& c = p.argb[static_cast<size_t>(y) * p.width + x];
        if (c == 0) c = 0xA0A8D8F0;
      }
  });
}

inline Picture ManAlive() {
  return Frames(60, 80, 2, [](Picture& p, int f, int top) { DrawMan(p, 30, top + 12, f == 1); });
}

// The ice stone: a grey stone; frozen, in a shell of ice; broken, rubble.
inline Picture Stone(int look) {
  Picture p(90, 80);
  if (look == 2) {
    for (int i = 0; i < 6; ++i) Disc(p, 14 + i * 12, 64 - (i % 3) * 6, 9, 0xFF7C7C84);
    return p;
  }
  if (look == 0) Disc(p, 45, 44, 38, kIce);
  Disc(p, 45, 48, 28, 0xFF8C8C96);
  Disc(p, 36, 40, 8, 0xFFA4A4AE);
  if (look == 0) p.Fill(18, 20, 5, 40, kSnow);
  return p;
}

// The snowball; pushers stand at its left (the way it rolls is right).
inline void DrawPusher(Picture& p, int cx, int top) {
  Disc(p, cx, top + 7, 6, 0xFFF2C9A0);
  p.Fill(cx - 6, top + 14, 12, 14, 0xFF2F6FB0);
  p.Fill(cx + 6, top + 16, 10, 4, 0xFF2F6FB0);
  p.Fill(cx - 5, top + 28, 4, 12, 0xFF3A2A1A);
  p.Fill(cx + 1, top + 28, 4, 12, 0xFF3A2A1A);
}
inline void DrawBall(Picture& p, int cx, int cy, int turn) {
  Disc(p, cx, cy, 30, kSnow);
  Disc(p, cx + 6, cy + 8, 22, 0xFFE8EEF4);
  // Marks that go round as the ball rolls.
  static const int kDx[4] = {0, 14, 0, -14}, kDy[4] = {-14, 0, 14, 0};
  Disc(p, cx + kDx[turn % 4], cy + kDy[turn % 4], 5, 0xFFB8C8D8);
}
inline Picture BallResting() {
  Picture p(120, 70);
  DrawBall(p, 80, 36, 0);
  return p;
}
inline Picture BallOnePusher() {
  Picture p(120, 70);
  DrawBall(p, 80, 36, 0);
  DrawPusher(p, 30, 24);
  return p;
}
inline Picture BallRolling() {
  return Frames(120, 70, 8, [](Picture& p, int f, int top) {
    DrawBall(p, 80, top + 36, f);
    DrawPusher(p, 30, top + 16 + (f % 2) * 2);
    DrawPusher(p, 20, top + 28 - (f % 2) * 2);
  });
}
// The burst: the ball flies apart into puffs, and the last frame is empty
// (the look stays on it once the ball is gone).
inline Picture BallBurst() {
  return Frames(120, 70, 5, [](Picture& p, int f, int top) {
    if (f == 4) return;
    for (int i = 0; i < 6; ++i) {
      const int dx = (i - 3) * (6 + f * 6), dy = (i % 2 == 0 ? -1 : 1) * (4 + f * 5);
      Disc(p, 80 + dx / 2 + 3, top + 36 + dy, 12 - f * 2, kSnow);
    }
  });
}
// The strip of loose snow the ball gathers up.
inline Picture Trail() {
  Picture p(kTrailWidth, kTrailHeight);
  p.Fill(0, 4, kTrailWidth, kTrailHeight - 8, kSnow);
  for (int x = 0; x < kTrailWidth; x += 17) p.Fill(x, 2 + (x / 17) % 3 * 6, 9, 5, 0xFFF0F4F8);
  return p;
}

// --- The shattering (an animation of the keyframed kind) ---

// Drawn at the ice's position moved by (10, 10): the block's top-left is
// (-70, -55) from there. Six shards fly out and fade over 1.5 s; the block
// fades in the first tenth.
inline std::string ShatterDescription() {
  std::string xml =
      "<?xml version=\"1.0\"?>\n"
      "<!-- The big ice shattering (1.5 s), drawn 10 pixels right of and below\n"
      "     the ice's position. -->\n"
      "<animation name=\"ice_destroy\">\n"
      "  <channel name=\"Alpha\"><key time=\"0\" value=\"1\"/></channel>\n"
      "  <channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>\n"
      "  <channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>\n"
      "  <channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"255 255 255\"/></channel>\n"
      "  <node name=\"block\" image=\"ice_block.png\">\n"
      "    <channel name=\"Width\"><key time=\"0\" value=\"120\"/></channel>\n"
      "    <channel name=\"Height\"><key time=\"0\" value=\"90\"/></channel>\n"
      "    <channel name=\"PosX\"><key time=\"0\" value=\"-70\"/></channel>\n"
      "    <channel name=\"PosY\"><key time=\"0\" value=\"-55\"/></channel>\n"
      "    <channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>\n"
      "    <channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>\n"
      "    <channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"255 255 "
      "255\"/></channel>\n"
      "    <channel name=\"Alpha\"><key time=\"0\" value=\"1\"/><key time=\"0.15\" "
      "value=\"0\"/></channel>\n"
      "  </node>\n";
  static const int kToX[6] = {-140, -90, -20, 40, 100, 130};
  static const int kToY[6] = {-60, -130, -150, -140, -110, -40};
  for (int i = 0; i < 6; ++i) {
    const int fromX = -70 + 10 + i * 18, fromY = -50 + (i % 3) * 20;
    xml += "  <node name=\"shard" + std::to_string(i) + "\" image=\"shard.png\">\n";
    xml += "    <channel name=\"Width\"><key time=\"0\" value=\"24\"/></channel>\n";
    xml += "    <channel name=\"Height\"><key time=\"0\" value=\"24\"/></channel>\n";
    xml += "    <channel name=\"PosX\"><key time=\"0\" value=\"" + std::to_string(fromX) +
           "\"/><key time=\"1.5\" value=\"" + std::to_string(kToX[i]) + "\"/></channel>\n";
    // Up, then falling back.
    xml += "    <channel name=\"PosY\"><key time=\"0\" value=\"" + std::to_string(fromY) +
           "\"/><key time=\"0.7\" value=\"" + std::to_string(kToY[i]) +
           "\" kind=\"curve\"/><key time=\"1.5\" value=\"" + std::to_string(fromY + 60) +
           "\" kind=\"curve\"/></channel>\n";
    xml += "    <channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>\n";
    xml += "    <channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>\n";
    xml +=
        "    <channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"255 255 "
        "255\"/></channel>\n";
    xml +=
        "    <channel name=\"Alpha\"><key time=\"0\" value=\"1\"/><key time=\"1\" "
        "value=\"1\"/><key time=\"1.5\" value=\"0\"/></channel>\n";
    xml += "  </node>\n";
  }
  return xml + "</animation>\n";
}

// The .anm2 bytes; empty when the description does not read.
inline std::string ShatterAnimation() {
  N_Animation root;
  std::string error;
  if (!ReadAnimationDescription(ShatterDescription(), &root, &error)) return {};
  const std::vector<uint8_t> bytes = WriteAnimation(root);
  return std::string(bytes.begin(), bytes.end());
}

// --- Particle files (the kit's text format) ---

inline std::string SnowPuffPyro() {
  return "; Snow thrown apart: white puffs that fly out and sink.\n"
         "[effect]\nname = SnowPuff\n\n"
         "[emitter Puffs]\nduration = 0.6\nburst = 14\nrate = 10\nlife = 0.7, 1.2\n"
         "speed = 60, 140\nangle = -90, 180\ngravity = 0, 120\nshape = circle 20\n"
         "size = 0:16 1:40\ncolour = 0:F0FAFFFF 1:00E0F0FF\nsprite = disc 32\nblend = normal\n";
}

inline std::string SnowSprayPyro() {
  return "; Loose snow sprayed up behind a rolling ball.\n"
         "[effect]\nname = SnowSpray\n\n"
         "[emitter Spray]\nduration = infinite\nrate = 24\nlife = 0.3, 0.6\nspeed = 30, 70\n"
         "angle = -120, 40\ngravity = 0, 160\nshape = rect 30 6\nsize = 0:6 1:12\n"
         "colour = 0:F0FAFFFF 1:00FFFFFF\nsprite = disc 16\nblend = normal\n";
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Catalogue level 27: together. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back")
      .Key("layer", -10)
      .At(512, 384)
      .Key("anim0", "together_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  // A worker at each of three sides.
  ini.Object("Ice1", "bigice", "bigice").At(kIceX, kIceY).Key("layer", 1);
  ini.Key("boundXS", 55).Key("boundYS", 40).Key("isObstacle", 1);
  ini.Key("obstacleXS", 50).Key("obstacleYS", 35).Key("supportsAmount", 3);
  ini.Key("supportX", -80).Key("supportY", 20).Key("support1X", 80).Key("support1Y", 20);
  ini.Key("support2X", 0).Key("support2Y", 70).Key("anim0", "together_ice");
  ini.Key("Person_Repair_Time", kIceBreakMs).Key("Person_Repair_Time_Food", kIceFood);
  ini.Object("Spider1", "bigspider", "bigspider").At(kSpiderX, kSpiderY).Key("layer", 1);
  ini.Key("boundXS", 45).Key("boundYS", 40).Key("isObstacle", 1);
  ini.Key("obstacleXS", 40).Key("obstacleYS", 20).Key("supportsAmount", 2);
  ini.Key("supportX", -80).Key("supportY", 30).Key("support1X", 80).Key("support1Y", 30);
  ini.Key("anim0", "together_spider").Key("anim1", "together_spider_move");
  ini.Key("anim2", "together_spider_leave").Key("animDelta0y", -30).Key("animDelta1y", -30);
  ini.Key("animDelta2y", -30);
  ini.Key("Person_Repair_Time", 1500).Key("Person_Repair_Time_Food", kSpiderFood);
  // Two stages of 144 pixels to the right along the strip of snow; the
  // pushes cost 1 and then 2 food.
  ini.Object("Ball1", "Snowball", "snowball").At(kBallX, kBallY).Key("layer", 1);
  ini.Key("boundXS", 30).Key("boundYS", 30).Key("isObstacle", 1);
  ini.Key("obstacleXS", 25).Key("obstacleYS", 25).Key("supportsAmount", 2);
  ini.Key("supportX", -50).Key("supportY", 0).Key("support1X", -50).Key("support1Y", 16);
  ini.Key("anim0", "together_ball").Key("anim1", "together_ball_push");
  ini.Key("anim2", "together_ball_roll").Key("anim9", "together_ball_burst");
  ini.Key("anim10", "together_trail");
  for (int slot : {0, 1, 2, 9}) ini.Key("animDelta" + std::to_string(slot) + "x", -20);
  ini.Key("Person_Get_Resource_Time_Food", 1).Key("Person_Repair_Time_Food", 2);
  ini.Key("stagesMax", 2);
  ini.Key("target1X", kStage1X).Key("target1Y", kBallY);
  ini.Key("target2X", kStage2X).Key("target2Y", kBallY);
  ini.Key("underlayX", kTrailX).Key("underlayY", kTrailY);
  ini.Key("resourceType1", "Food").Key("resourceValue1", 2);
  ini.Key("resourceType2", "Food").Key("resourceValue2", 4);
  // Frozen until a fire brother comes.
  ini.Object("Man1", "iceman", "iceman").At(kManX, kManY).Key("layer", 1);
  // His picture: 26 each way, 56 up to 18 down of his feet.
  ini.Key("boundY", -19).Key("boundXS", 27).Key("boundYS", 37).Key("isObstacle", 1);
  ini.Key("obstacleXS", 20).Key("obstacleYS", 15).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50);
  ini.Key("anim0", "together_man_frozen").Key("anim1", "together_man_thaw");
  ini.Key("anim2", "together_man_alive");
  for (int slot : {0, 1, 2}) ini.Key("animDelta" + std::to_string(slot) + "y", -20);
  ini.Key("Person_Repair_Time", 1500);
  ini.Object("Stone1", "icestone", "icestone").At(kStoneX, kStoneY).Key("layer", 1);
  ini.Key("boundXS", 40).Key("boundYS", 35).Key("isObstacle", 1);
  ini.Key("obstacleXS", 35).Key("obstacleYS", 20).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50);
  ini.Key("anim0", "together_stone_frozen").Key("anim1", "together_stone");
  ini.Key("anim2", "together_stone_broken");
  // The brother's thaw is free; the workers' blow costs ore.
  ini.Key("Person_Repair_Time", 1500).Key("Person_Get_Resource_Time_Ore", kStoneBlowOre);
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.episode = 3;
  balance.levelTimeMs = 300000;
  balance.goldTimeMs = 200000;
  balance.silverTimeMs = 250000;
  balance.start = {3, kStartFood, kStartOre, 0};
  balance.max = {10, 60, 30, 30};
  return balance;
}

inline std::vector<sample_files::LevelTask> Tasks() {
  return {{"BreakIce", "remove", "Ice1", 1, "", "#OBJ_C27_ICE"}};
}

// The level's own files.
inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  const std::string obstacles = "data/obstacles/together/";
  return {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, sample_files::LevelTasks(Tasks())},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f)},
      {dir + "ground.png", Ground(), {}},
      {"data/maps/52/ice_destroy.anm2", none, ShatterAnimation()},
      {"data/maps/52/ice_block.png", IceBlock(), {}},
      {"data/maps/52/shard.png", Shard(), {}},
      {obstacles + "ice.png", IceBlock(), {}},
      {obstacles + "spider.png", SpiderResting(), {}},
      {obstacles + "spider_move.png", SpiderMoving(), {}},
      {obstacles + "spider_leave.png", SpiderLeaving(), {}},
      {obstacles + "man_frozen.png", ManFrozen(), {}},
      {obstacles + "man_thaw.png", ManThawing(), {}},
      {obstacles + "man_alive.png", ManAlive(), {}},
      {obstacles + "stone_frozen.png", Stone(0), {}},
      {obstacles + "stone.png", Stone(1), {}},
      {obstacles + "stone_broken.png", Stone(2), {}},
      {obstacles + "ball.png", BallResting(), {}},
      {obstacles + "ball_push.png", BallOnePusher(), {}},
      {obstacles + "ball_roll.png", BallRolling(), {}},
      {obstacles + "ball_burst.png", BallBurst(), {}},
      {obstacles + "trail.png", Trail(), {}},
      {"data/fx/snow_puff.pyro", none, SnowPuffPyro()},
      {"data/fx/snow_spray.pyro", none, SnowSprayPyro()},
  };
}

// --- Its parts of the shared files ---

// The level's entries of data/animations.xml.
inline std::string AnimationEntries() {
  const auto entry = [](const char* id, const char* file, int frames = 1,
                        const std::string& more = "") {
    return std::string("  <Animation id=\"") + id + "\" path=\"data/obstacles/together/" + file +
           "\" frames=\"" + std::to_string(frames) + "\"" + more + "/>\n";
  };
  return "  <!-- catalogue level 27: together -->\n"
         "  <Animation id=\"together_ground\" path=\"data/maps/27/ground.png\" frames=\"1\"/>\n" +
         entry("together_ice", "ice.png") + entry("together_spider", "spider.png") +
         entry("together_spider_move", "spider_move.png", 4, " period=\"800\"") +
         entry("together_spider_leave", "spider_leave.png", 4, " period=\"900\" StickOnEnd=\"1\"") +
         entry("together_man_frozen", "man_frozen.png", 3, " period=\"900\"") +
         entry("together_man_thaw", "man_thaw.png", 4, " period=\"1200\" StickOnEnd=\"1\"") +
         entry("together_man_alive", "man_alive.png", 2, " period=\"700\" isLoop=\"1\"") +
         entry("together_stone_frozen", "stone_frozen.png") + entry("together_stone", "stone.png") +
         entry("together_stone_broken", "stone_broken.png") + entry("together_ball", "ball.png") +
         entry("together_ball_push", "ball_push.png") +
         entry("together_ball_roll", "ball_roll.png", 8,
               " period=\"" + std::to_string(kRollingPeriodMs) + "\"") +
         entry("together_ball_burst", "ball_burst.png", 5, " period=\"1250\" StickOnEnd=\"1\"") +
         entry("together_trail", "trail.png");
}

inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#NO_PATH_TO_FIRE_BROTHER=Only the fire brother can thaw this.\n"
                                "#OBJ_C27_ICE=the block of ice\n",
                                true);
}

// The effects the level's objects name: the thaw, the stone's blow and its
// light, the ball's roll and burst.
inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[Unice]\nname = data/fx/ice_sparkles.pyro\n\n"
                                "[TotemExplosionSnow]\nname = data/fx/snow_puff.pyro\n\n"
                                "[IceStoneLight]\nname = data/fx/halo.pyro\n\n"
                                "[SnowBallRolling]\nname = data/fx/snow_spray.pyro\n\n"
                                "[SnowBallExplode]\nname = data/fx/snow_puff.pyro\n");
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {TranslationBlock(), EffectsBlock()};
}

// A player's win: three workers break the ice (the level's one task; the
// snowball and the spider on the way first in reverse).
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = {ClickUntilTask("Ice1", "BreakIce"), WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {ClickUntil("Spider1", kEventCreatureDrivenAway, "Spider1"), Wait(200),
                       ClickUntilTask("Ice1", "BreakIce"), WaitEvent(kEventAllTasksDone)};
  return plan;
}

}  // namespace catalogue_together
