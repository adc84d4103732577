#pragma once
// Level 10, "the giant" (sample/data/maps/10/, opened with
// Game_Test_Level=10): a river runs down the map and a great bridge crosses
// it. At the start the giant walks in from the east, the map shaking under
// his steps, raises his club, opens his dialog (101) and strikes the
// bridge, which breaks into the river; after a pause he walks back east and
// is gone, and the fog he stood in clears from the east bank, where the
// tentacles under it sink away (others, deep in the fog of the south-east
// corner, stay). The workers rebuild the bridge in three works (repair and
// two upgrades), the level's one task. Before all this the level opens its
// story dialog (10), as every story level does.
//
// Made with the shared sample helpers (support/sample_files.h): the level's
// own files, its pictures and the mega bridge's tile folder (its two
// keyframed trees are built by anm2tool from
// tools/anm2tool/samples/megabridge*.xml); its animations are the block
// AnimationsXmlBlock() of the catalogue (joined in sample_level_files.h),
// its texts a block of translation.ini. The test
// SampleCatalogueGiant.FilesAreTheMakersOwn checks them;
// QV_UPDATE_SAMPLE=1 writes them.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "campaign_plan.h"
#include "catalogue_fire_files.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "game/screens/flow/sample_story_files.h"
#include "support/sample_files.h"

namespace catalogue_giant {

using catalogue_fire::Box;
using catalogue_fire::Frames;
using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 10;
inline constexpr const char* kBlockName = "catalogue level 10: the giant";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 170, kBarnY = 460;
// The river's banks and the bridge's crossing (the cells under the deck are
// no terrain: only the bridge's obstacle rectangle closes them).
inline constexpr int kRiverLeft = 600, kRiverRight = 680;
inline constexpr int kCrossingTop = 380, kCrossingBottom = 420;
// The bridge's position: its trees are drawn 50 pixels above it, over the
// crossing.
inline constexpr int kBridgeX = 640, kBridgeY = 450;
inline constexpr int kGiantX = 800, kGiantY = 300;
inline constexpr int kGiantEntryX = 440, kGiantEntryY = -60;
inline constexpr int kTentaclesX = 900, kTentaclesY = 560;
// The second tentacles wait under the fog, out of the giant's clearing, and
// well away from the HUD's Menu button, so that they never pass for a part
// of it.
inline constexpr int kDeepTentaclesX = 810, kDeepTentaclesY = 680;
// The fog lies over the south-east corner.
inline constexpr int kFogLeft = 760, kFogTop = 480;
inline constexpr int kGiantFogRadius = 110;
inline constexpr int kRepairMs = 1500, kRepairOre = 3;
inline constexpr int kStartFood = 20, kStartOre = 20;
inline constexpr uint32_t kMeadow = 0xFF6FA04E;
inline constexpr uint32_t kWater = 0xFF3C78B4;

// --- Pictures ---

// The meadow, the river, the road from the barn to the bridge.
inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kMeadow);
  for (int i = 0; i < 90; ++i) {
    const int x = (i * 223) % 1000 + 10, y = (i * 131) % 740 + 10;
    Box(p, x, y, 5, 3, 0xFF5F9040);
  }
  Box(p, kRiverLeft, 0, kRiverRight - kRiverLeft, 768, kWater);
  for (int y = 6; y < 768; y += 18) Box(p, kRiverLeft + 8 + (y * 7) % 50, y, 18, 2, 0xFF5A96CC);
  Box(p, kRiverLeft - 6, 0, 6, 768, 0xFF8A7A50);
  Box(p, kRiverRight, 0, 6, 768, 0xFF8A7A50);
  const uint32_t road = 0xFFCDB27E;
  Box(p, kBarnX, kCrossingTop + 8, kRiverLeft - kBarnX, 24, road);
  Box(p, kRiverRight, kCrossingTop + 8, 1024 - kRiverRight, 24, road);
  return p;
}

// The bridge's looks, 220 x 90: `built` thirds of the deck (3: whole), or
// the ruins (stubs on both banks).
inline Picture Bridge(int built) {
  Picture p(220, 90);
  const uint32_t wood = 0xFF9A6A3A, dark = 0xFF6A4424, stone = 0xFF8C8680;
  // The piers on both banks stand in every look.
  Box(p, 0, 30, 30, 60, stone);
  Box(p, 190, 30, 30, 60, stone);
  if (built == 0) {
    Box(p, 20, 40, 40, 14, wood);
    Box(p, 165, 40, 35, 14, wood);
    Box(p, 58, 46, 10, 6, dark);
    return p;
  }
  const int deck = 160 * built / 3;
  Box(p, 30, 40, deck, 16, wood);
  for (int x = 30; x < 30 + deck; x += 12) Box(p, x, 40, 2, 16, dark);
  if (built < 3) {
    // The scaffold where the deck ends.
    Box(p, 30 + deck, 20, 4, 60, dark);
    Box(p, 30 + deck - 20, 20, 24, 3, dark);
  }
  for (int x = 30; x < 30 + deck; x += 30) Box(p, x, 56, 4, 20, dark);
  return p;
}

inline Picture Plank() {
  Picture p(60, 14);
  Box(p, 0, 0, 60, 14, 0xFF9A6A3A);
  Box(p, 0, 6, 60, 2, 0xFF6A4424);
  return p;
}

// The light over the highlighted bridge.
inline Picture Glow() {
  Picture p(240, 110);
  for (int r = 55; r > 0; r -= 8) {
    for (int y = 0; y < 110; ++y)
      for (int x = 0; x < 240; ++x) {
        const float dx = (x - 120) / 2.0f, dy = static_cast<float>(y - 55);
        if (dx * dx + dy * dy <= static_cast<float>(r * r))
          p.argb[static_cast<size_t>(y) * 240 + x] = 0x28FFE8A0;
      }
  }
  return p;
}

// The handrail drawn over the deck: whole, or half of it.
inline Picture Handrail(bool whole) {
  Picture p(220, 40);
  const uint32_t rail = 0xFF7A4E2A;
  const int end = whole ? 190 : 110;
  Box(p, 30, 4, end - 30, 5, rail);
  for (int x = 30; x <= end; x += 20) Box(p, x, 4, 4, 34, rail);
  return p;
}

// The giant, 170 x 270, centred on his feet's middle. `club` is the club's
// angle in degrees from straight up (negative: towards the west, down to
// the bridge); `stride` swings the legs.
inline Picture Giant(float club, int stride) {
  Picture p(170, 270);
  const uint32_t skin = 0xFFC89A78, cloth = 0xFF5A4A7A, dark = 0xFF3A2A1A;
  Box(p, 60 + stride, 200, 20, 70, cloth);
  Box(p, 92 - stride, 200, 20, 70, cloth);
  Box(p, 50, 100, 72, 110, cloth);
  Disc(p, 86, 70, 30, skin);
  Box(p, 74, 64, 6, 6, dark);
  Box(p, 94, 64, 6, 6, dark);
  // The arm and club from the right shoulder.
  const float rad = club * 3.14159265f / 180.0f;
  const int sx = 60, sy = 110;
  for (int i = 0; i < 90; i += 3) {
    const int x = sx + static_cast<int>(std::sin(rad) * static_cast<float>(i));
    const int y = sy - static_cast<int>(std::cos(rad) * static_cast<float>(i));
    Disc(p, x, y, i < 40 ? 7 : 11, i < 40 ? skin : 0xFF6A4A2A);
  }
  return p;
}

inline Picture GiantWalk() {
  std::vector<Picture> frames;
  for (int f = 0; f < 8; ++f) frames.push_back(Giant(20.0f, (f % 4 - 2) * 4));
  return Frames(frames);
}
inline Picture GiantRaise() {
  std::vector<Picture> frames;
  for (int f = 0; f < 4; ++f) frames.push_back(Giant(20.0f + 40.0f * static_cast<float>(f), 0));
  return Frames(frames);
}
// The strike: the club goes back, then swings down over the bridge, landing
// on frame 19.
inline Picture GiantStrike() {
  std::vector<Picture> frames;
  for (int f = 0; f < 24; ++f) {
    const float angle = f < 12   ? 140.0f + 4.0f * static_cast<float>(f)
                        : f < 19 ? 188.0f + 12.0f * static_cast<float>(f - 12)
                                 : 270.0f;
    frames.push_back(Giant(angle, 0));
  }
  return Frames(frames);
}

// Tentacles rising from the ground (`sink` 0 up .. 3 nearly gone).
inline Picture Tentacles(int sway, int sink) {
  Picture p(80, 90);
  Box(p, 10, 80, 60, 10, 0xFF3A3020);
  for (int t = 0; t < 3; ++t) {
    const int base = 18 + t * 22;
    for (int y = 80; y > 10 + sink * 20 + t * 6; y -= 4)
      Disc(p, base + ((y / 12 + t + sway) % 3 - 1) * 3, y, 5, 0xFF6A3A7A);
  }
  return p;
}
inline Picture TentaclesWaiting() {
  return Frames({Tentacles(0, 0), Tentacles(1, 0), Tentacles(2, 0), Tentacles(1, 0)});
}
inline Picture TentaclesLeaving() {
  return Frames({Tentacles(0, 0), Tentacles(1, 1), Tentacles(2, 2), Tentacles(0, 3)});
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Level 10: the giant. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back").Key("layer", -10).At(512, 384);
  ini.Key("anim0", "giant_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  // The mega bridge is made by its type; its subType tells the rules what it
  // is: a bridge, whose repair scores as one.
  ini.Object("Bridge", "megabridge", "bridge").At(kBridgeX, kBridgeY);
  ini.Key("boundY", -50).Key("boundXS", 110).Key("boundYS", 45);
  ini.Key("isObstacle", 1).Key("obstacleY", -50).Key("obstacleXS", 40).Key("obstacleYS", 20);
  // The approach points: the west bank before the deck, then beside it.
  ini.Key("supportsAmount", 3).Key("supportX", -60).Key("supportY", -50);
  ini.Key("support1X", -55).Key("support1Y", -80).Key("support2X", -55).Key("support2Y", -20);
  ini.Key("animationDirectory", "data/maps/tiles/megabridge");
  ini.Key("newAnim", "data/maps/tiles/megabridge/megabridge.anm2");
  for (const char* kind : {"Person_Repair_Time", "Person_Uprade_Time", "Person_Uprade2_Time"})
    ini.Key(kind, kRepairMs).Key(std::string(kind) + "_Ore", kRepairOre);
  // He stands on the east bank in the fog's corner; the fog he holds over
  // the tentacles clears when he goes.
  ini.Object("Giant", "giant_10lvl", "giant").At(kGiantX, kGiantY).Key("layer", 1);
  ini.Key("anim0", "giant_strike").Key("anim1", "giant_raise");
  ini.Key("anim2", "giant_walk").Key("anim3", "giant_walk");
  ini.Key("animDelta2x", kGiantEntryX).Key("animDelta2y", kGiantEntryY);
  ini.Key("isFogArea", 1).Key("fogAreaDeltaX", kTentaclesX - kGiantX);
  ini.Key("fogAreaDeltaY", kTentaclesY - kGiantY);
  ini.Key("fogAreaRadius", kGiantFogRadius).Key("fogAreaRadius2", kGiantFogRadius);
  ini.Object("Tentacles1", "tentacles", "tentacles").At(kTentaclesX, kTentaclesY);
  ini.Key("anim0", "tentacles_wait").Key("anim1", "tentacles_leave");
  ini.Object("Tentacles2", "tentacles", "tentacles").At(kDeepTentaclesX, kDeepTentaclesY);
  ini.Key("anim0", "tentacles_wait").Key("anim1", "tentacles_leave");
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.levelTimeMs = 600000;
  balance.goldTimeMs = 300000;
  balance.silverTimeMs = 450000;
  balance.start = {3, kStartFood, kStartOre, 0};
  return balance;
}

// A player's win: once the giant has gone, the bridge rebuilt in its three
// works, each ordered when the one before has ended (a stage runs at most
// 200 steps after its work starts). The level's one task has no other
// order.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = {WaitEvent(kEventObjectDeleted, "Giant", 1600)};
  for (int work = 0; work < 3; ++work) {
    plan.taskOrder.push_back(ClickUntil("Bridge", kEventProgressWorkStarted, "", 800));
    plan.taskOrder.push_back(campaign::Wait(210));
  }
  plan.taskOrder.push_back(WaitEvent(kEventAllTasksDone));
  plan.reverseOrder = plan.taskOrder;
  return plan;
}

inline std::string TaskIni() {
  IniText ini("The level's task: the bridge rebuilt.");
  ini.Section("RebuildBridge").Key("type", "repair").Key("order", 1);
  ini.Key("objectTag", "Bridge").Key("objectsMax", 1).Key("objectsName", "#OBJ_MEGABRIDGE");
  return ini.Text();
}

// The river: terrain a search never crosses, but at the bridge's crossing.
inline std::vector<sample_files::GridCell> RiverCells() {
  std::vector<sample_files::GridCell> cells;
  for (int y = 0; y < 77; ++y) {
    if (y * 10 >= kCrossingTop && y * 10 < kCrossingBottom) continue;
    for (int x = kRiverLeft / 10; x < kRiverRight / 10; ++x) cells.push_back({x, y, 0, 1});
  }
  return cells;
}

inline std::string MapBin() {
  return sample_files::MapBinOfIniLevel(
      [](int x, int y) { return x >= kFogLeft && y >= kFogTop ? 1.0f : 0.0f; }, RiverCells());
}

inline std::string HandrailIni() {
  IniText ini("The mega bridge's handrail: its tree, drawn over the workers on the deck.");
  ini.Section("Handrail").Key("animationDirectory", "data/maps/tiles/megabridge");
  ini.Key("newAnim", "data/maps/tiles/megabridge/handrail.anm2");
  return ini.Text();
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  const std::string tiles = "data/maps/tiles/megabridge/";
  const std::string art = "data/giant/";
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, TaskIni()},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, MapBin()},
      {dir + "ground.png", Ground(), {}},
      {tiles + "handrail.ini", none, HandrailIni()},
      {tiles + "bridge_whole.png", Bridge(3), {}},
      {tiles + "bridge_ruins.png", Bridge(0), {}},
      {tiles + "bridge_stage1.png", Bridge(1), {}},
      {tiles + "bridge_stage2.png", Bridge(2), {}},
      {tiles + "bridge_plank.png", Plank(), {}},
      {tiles + "bridge_glow.png", Glow(), {}},
      {tiles + "handrail.png", Handrail(true), {}},
      {tiles + "handrail_half.png", Handrail(false), {}},
      {art + "giant_walk.png", GiantWalk(), {}},
      {art + "giant_raise.png", GiantRaise(), {}},
      {art + "giant_strike.png", GiantStrike(), {}},
      {art + "tentacles_wait.png", TentaclesWaiting(), {}},
      {art + "tentacles_leave.png", TentaclesLeaving(), {}},
  };
  // The story dialog the level opens at its start.
  for (SampleFile& file : sample_story::DialogFiles(kLevel)) files.push_back(std::move(file));
  return files;
}

// --- Its parts of the shared files ---

// The animations of the level's block in data/animations.xml.
inline std::string AnimationsXmlBlock() {
  std::string xml = "  <!-- level 10: the giant -->\n";
  const auto entry = [&](const std::string& id, const std::string& path, const char* more) {
    xml += "  <Animation id=\"" + id + "\" path=\"" + path + "\" " + more + "/>\n";
  };
  entry("giant_ground", "data/maps/10/ground.png", "frames=\"1\"");
  entry("giant_walk", "data/giant/giant_walk.png", "period=\"800\" frames=\"8\" isLoop=\"1\"");
  entry("giant_raise", "data/giant/giant_raise.png",
        "period=\"800\" frames=\"4\" StickOnEnd=\"1\"");
  entry("giant_strike", "data/giant/giant_strike.png",
        "period=\"1200\" frames=\"24\" StickOnEnd=\"1\"");
  entry("tentacles_wait", "data/giant/tentacles_wait.png",
        "period=\"1200\" frames=\"4\" isLoop=\"1\"");
  entry("tentacles_leave", "data/giant/tentacles_leave.png",
        "period=\"1500\" frames=\"4\" StickOnEnd=\"1\"");
  return xml;
}

// The bridge's name in the task panel (keys before the first section).
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#OBJ_MEGABRIDGE=the great bridge\n", true);
}

inline std::vector<SampleBlock> MakeBlocks() {
  std::vector<SampleBlock> blocks = {TranslationBlock()};
  for (SampleBlock& block : sample_story::LevelDialogBlocks(
           kLevel, kBlockName, "Elder: The ground shakes in the east: a giant is coming!",
           "Elder: Whatever he breaks, we build again."))
    blocks.push_back(std::move(block));
  return blocks;
}

}  // namespace catalogue_giant
