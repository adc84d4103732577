#pragma once
// The files of catalogue level 24 (sample/data/maps/24/ and the data of the
// objects it shows), made here so that they can be made again: the workers'
// ways. A river runs down the map east of the barn. The main road crosses it
// on a broken big bridge (with its back side); beyond it stands a broken
// mine. A wind hole blows over the main road. South of the road a fence with
// one gap, which a dry tree blocks, shuts off the south, where an eagle
// portal stands before the river with its landing point beyond (and a
// second portal on the far bank for the way back); there a second broken
// mine waits. On the north road to a farm site a road crack lies, with a
// stalactite over it that falls once the crack is repaired; another
// stalactite hangs beside the road until the drums drop it. A broken plank,
// turned, spans the river in the north.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "engine/render/font_fixtures.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/map_bin_writer.h"
#include "support/sample_files.h"

namespace catalogue_ways {

using font_fixtures::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 24;
// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 150, kBarnY = 380;
inline constexpr int kDoorX = 150, kDoorY = 460;  // the barn's support point
inline constexpr int kRiverLeft = 560, kRiverRight = 650;
inline constexpr int kBridgeX = 600, kBridgeY = 460, kBridgeHeight = 40;
inline constexpr int kBridgeRepairMs = 1500;
inline constexpr int kMine1X = 850, kMine1Y = 390;
inline constexpr int kMine2X = 860, kMine2Y = 650;
inline constexpr int kHoleX = 420, kHoleY = 470;
inline constexpr int kHoleRepairMs = 1500;
inline constexpr int kFenceTop = 520, kFenceBottom = 540;
inline constexpr int kGapLeft = 300, kGapRight = 340;
inline constexpr int kTreeX = 320, kTreeY = 530;
inline constexpr int kTreeCutMs = 1200;
inline constexpr int kPortalX = 530, kPortalY = 640, kLandingX = 720;
inline constexpr int kBackPortalX = 670, kBackLandingX = 470;
inline constexpr int kStripTop = 620, kStripBottom = 670;
inline constexpr int kCrackX = 340, kCrackY = 330;
inline constexpr int kLavaX = 480, kLavaY = 300;
inline constexpr int kPlankX = 600, kPlankY = 200;
// The farm site low enough that its signs stand clear of the HUD above.
inline constexpr int kFarmX = 420, kFarmY = 190;
inline constexpr uint32_t kMeadow = 0xFF6DA850;
inline constexpr uint32_t kWater = 0xFF3F77B8;
inline constexpr uint32_t kRoad = 0xFFC8B07A;
inline constexpr uint32_t kWood = 0xFF8A5A2B;
inline constexpr uint32_t kDarkWood = 0xFF5A3A1A;
inline constexpr uint32_t kStone = 0xFF8C8C96;

// A straight stroke of the thickness from (x0, y0) to (x1, y1), clipped.
inline void Stroke(Picture& p, float x0, float y0, float x1, float y1, int thickness,
                   uint32_t colour) {
  const float length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
  const int steps = static_cast<int>(length) + 1;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    Disc(p, static_cast<int>(x0 + (x1 - x0) * t), static_cast<int>(y0 + (y1 - y0) * t),
         thickness / 2, colour);
  }
}

// Frames stacked from the top, each drawn by `draw(picture, frame top)`.
template <class Draw>
Picture Frames(int width, int height, int count, Draw draw) {
  Picture p(width, height * count);
  for (int f = 0; f < count; ++f) draw(p, f, f * height);
  return p;
}

// --- Pictures -------------------------------------------------------------

inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kMeadow);
  for (int i = 0; i < 70; ++i) {
    const int x = (i * 181) % 1000 + 10, y = (i * 97) % 740 + 10;
    p.Fill(x, y, 6, 3, 0xFF5E9645);
  }
  // Roads: east from the door, north to the farm, south through the gap to
  // the portal, and on the far bank down to the second mine.
  p.Fill(kDoorX - 12, kDoorY - 20, 1000 - kDoorX, 40, kRoad);
  p.Fill(300 - 12, kFarmY + 60, 24, kDoorY - kFarmY - 60, kRoad);
  p.Fill(300, kFarmY + 60, kFarmX - 300, 24, kRoad);
  p.Fill(kTreeX - 12, kDoorY, 24, kPortalY - kDoorY, kRoad);
  p.Fill(kTreeX - 12, kPortalY - 12, kPortalX - kTreeX, 24, kRoad);
  p.Fill(kLandingX - 12, kDoorY, 24, kMine2Y + 40 - kDoorY, kRoad);
  // The river and its banks.
  p.Fill(kRiverLeft, 0, kRiverRight - kRiverLeft, 768, kWater);
  p.Fill(kRiverLeft - 4, 0, 4, 768, 0xFF4F7A3A);
  p.Fill(kRiverRight, 0, 4, 768, 0xFF4F7A3A);
  for (int y = 10; y < 768; y += 37) p.Fill(kRiverLeft + 15 + (y * 7) % 50, y, 14, 2, 0xFF6A9FDF);
  // The fence with its gap.
  for (int x = 0; x < kRiverLeft - 10; x += 18) {
    if (x + 6 > kGapLeft && x < kGapRight) continue;
    p.Fill(x, kFenceTop, 6, kFenceBottom - kFenceTop, kDarkWood);
  }
  p.Fill(0, kFenceTop + 4, kGapLeft, 4, kWood);
  p.Fill(kGapRight, kFenceTop + 4, kRiverLeft - 10 - kGapRight, 4, kWood);
  p.Fill(0, kFenceTop + 13, kGapLeft, 4, kWood);
  p.Fill(kGapRight, kFenceTop + 13, kRiverLeft - 10 - kGapRight, 4, kWood);
  return p;
}

// A big bridge: planks between two rails; broken, a hole in the middle.
inline Picture Bridge(bool broken) {
  Picture p(150, 70);
  p.Fill(0, 10, 150, 6, kDarkWood);
  p.Fill(0, 56, 150, 6, kDarkWood);
  for (int x = 0; x < 150; x += 10) {
    if (broken && x >= 50 && x < 100) continue;
    p.Fill(x, 16, 8, 40, kWood);
  }
  if (broken) {
    Stroke(p, 52, 20, 62, 50, 4, kWood);
    Stroke(p, 96, 22, 88, 52, 4, kWood);
  }
  return p;
}

// The back side: posts standing in the water under the bridge.
inline Picture BackSide(bool broken) {
  Picture p(150, 70);
  for (int x : {8, 42, 108, 142}) p.Fill(x - 4, 30, 8, 40, kDarkWood);
  if (!broken) {
    p.Fill(0, 40, 150, 4, kDarkWood);
  } else {
    p.Fill(0, 40, 50, 4, kDarkWood);
    p.Fill(100, 40, 50, 4, kDarkWood);
  }
  return p;
}

inline Picture Crack() {
  Picture p(70, 40);
  Stroke(p, 5, 20, 25, 12, 5, 0xFF3A2A1A);
  Stroke(p, 25, 12, 45, 28, 5, 0xFF3A2A1A);
  Stroke(p, 45, 28, 65, 18, 5, 0xFF3A2A1A);
  return p;
}

// The stalactite's fall: four frames from high above to lying on the road.
inline Picture StalactiteFall() {
  return Frames(50, 120, 4, [](Picture& p, int f, int top) {
    const int from = top + f * 20;
    for (int row = 0; row < 50; ++row) {
      const int half = 18 - row * 18 / 50;
      p.Fill(25 - half, from + row, 2 * half, 1, kStone);
    }
  });
}

inline Picture StalactiteLying() {
  Picture p(60, 30);
  for (int col = 0; col < 60; ++col) {
    const int half = 12 - col * 12 / 60;
    p.Fill(col, 15 - half, 1, 2 * half + 1, kStone);
  }
  return p;
}

inline Picture Plank(bool broken) {
  Picture p(140, 30);
  p.Fill(0, 5, 140, 20, kWood);
  p.Fill(0, 5, 140, 3, kDarkWood);
  if (broken) p.Fill(60, 0, 20, 30, 0);
  return p;
}

// The dry tree standing: a bare trunk with three branches.
inline Picture TreeStanding(int sway) {
  Picture p(70, 130);
  Stroke(p, 35, 128, 35 + sway, 10, 10, 0xFF6B4F32);
  Stroke(p, 35 + sway / 2, 60, 10, 30, 4, 0xFF6B4F32);
  Stroke(p, 35 + sway / 2, 45, 62, 20, 4, 0xFF6B4F32);
  Stroke(p, 35 + sway, 25, 50, 5, 3, 0xFF6B4F32);
  return p;
}

inline Picture TreeCut() {
  return Frames(70, 130, 2, [](Picture& p, int f, int top) {
    const Picture frame = TreeStanding(f == 0 ? -3 : 3);
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        p.argb[static_cast<size_t>(top + y) * p.width + x] = frame.argb[y * frame.width + x];
  });
}

// The fall, about the tree's foot: from upright to lying south-east.
inline Picture TreeFall() {
  return Frames(240, 240, 4, [](Picture& p, int f, int top) {
    const float t = static_cast<float>(f + 1) / 4.0f;
    const float ux = 0.0f, uy = -1.0f, lx = 0.95f, ly = 0.31f;
    float dx = ux + (lx - ux) * t, dy = uy + (ly - uy) * t;
    const float length = std::sqrt(dx * dx + dy * dy);
    dx /= length;
    dy /= length;
    Stroke(p, 60, static_cast<float>(top) + 120, 60 + dx * 150,
           static_cast<float>(top) + 120 + dy * 150, 10, 0xFF6B4F32);
  });
}

inline Picture TreeLying() {
  Picture p(160, 30);
  Stroke(p, 4, 15, 156, 15, 10, 0xFF6B4F32);
  p.Fill(0, 10, 6, 10, 0xFFD8C090);  // the cut
  return p;
}

inline Picture Branches() {
  Picture p(80, 50);
  Stroke(p, 5, 40, 40, 10, 4, 0xFF6B4F32);
  Stroke(p, 20, 45, 75, 30, 3, 0xFF6B4F32);
  Stroke(p, 40, 10, 55, 2, 2, 0xFF6B4F32);
  return p;
}

// The eagle's perch: a rock with a nest.
inline Picture Perch() {
  Picture p(70, 60);
  Disc(p, 35, 45, 28, 0xFF7C7C84);
  p.Fill(15, 12, 40, 10, kDarkWood);
  Stroke(p, 12, 14, 58, 20, 3, kWood);
  return p;
}

// The eagle, wings up and down, facing left (mirrored when it flies to the
// right); carrying, a worker hangs below it.
inline Picture Eagle(bool carrying) {
  return Frames(120, 110, 2, [carrying](Picture& p, int f, int top) {
    const int wing = f == 0 ? -25 : 20;
    const auto y = [top](int dy) { return static_cast<float>(top + dy); };
    Disc(p, 60, top + 40, 14, 0xFF5A3A22);
    Disc(p, 42, top + 34, 8, 0xFFF0F0F0);
    p.Fill(28, top + 33, 8, 3, 0xFFE0B020);
    Stroke(p, 56, y(40), 6, y(40 + wing), 8, 0xFF6A4A2A);
    Stroke(p, 64, y(40), 114, y(40 + wing), 8, 0xFF6A4A2A);
    Stroke(p, 76, y(46), 90, y(52), 6, 0xFF5A3A22);
    if (carrying) {
      Disc(p, 60, top + 68, 6, 0xFFF2C9A0);
      p.Fill(54, top + 75, 12, 14, 0xFF2F6FB0);
      p.Fill(55, top + 89, 4, 12, 0xFF3A2A1A);
      p.Fill(61, top + 89, 4, 12, 0xFF3A2A1A);
    }
  });
}

inline Picture WindHole(bool open) {
  if (!open) {
    Picture p(60, 40);
    Disc(p, 30, 22, 18, 0xFF4A4A50);
    p.Fill(10, 18, 40, 8, kWood);
    return p;
  }
  return Frames(60, 40, 2, [](Picture& p, int f, int top) {
    Disc(p, 30, top + 22, 18, 0xFF2A2A30);
    for (int i = 0; i < 3; ++i) p.Fill(8 + i * 16, top + 6 + (f + i) % 2 * 4, 10, 2, 0xFFE8F0FF);
  });
}

// --- Text files -----------------------------------------------------------

inline std::string At(int x, int y) {
  return "x=" + std::to_string(x) + "\ny=" + std::to_string(y) + "\n";
}

inline std::string MapIni() {
  const std::string repair = "Person_Repair_Time=";
  return "; Catalogue level 24: the workers' ways. One section per object, named by its "
         "tag.\n"
         "[Ground]\ntype=simple\nsubType=back\nlayer=-10\n" +
         At(512, 384) + "anim0=ways_ground\n" + "[Barn1]\ntype=building\nsubType=barn\n" +
         At(kBarnX, kBarnY) +
         "boundXS=80\nboundYS=65\nsupportsAmount=1\nsupportX=0\nsupportY=80\nanim0=sample_barn\n"
         "[Farm1]\ntype=building\nsubType=FoodGenerator\nstate=1\n" +
         At(kFarmX, kFarmY) +
         "boundXS=70\nboundYS=60\nsupportX=0\nsupportY=70\nanim0=sample_farm\n"
         "anim7=sample_farm_site\nPerson_Build_Time=3000\nPerson_Build_Time_Food=5\n"
         "childScript=data/buildings/icons.ini\n"
         "[Mine1]\ntype=building\nsubType=OreGenerator\nstate=4\nisBreak=1\n" +
         At(kMine1X, kMine1Y) +
         "boundXS=60\nboundYS=50\nsupportX=-90\nsupportY=70\nanim0=sample_mine\n"
         "anim6=sample_mine_broken\nchildScript=data/buildings/icons.ini\n" +
         repair + "1000\nPerson_Repair_Time_Food=2\n" +
         "[Mine2]\ntype=building\nsubType=OreGenerator\nstate=4\nisBreak=1\n" +
         At(kMine2X, kMine2Y) +
         "boundXS=60\nboundYS=50\nsupportX=-80\nsupportY=30\nanim0=sample_mine\n"
         "anim6=sample_mine_broken\nchildScript=data/buildings/icons.ini\n" +
         repair + "1000\nPerson_Repair_Time_Food=2\n" +
         // The bridge: the river's cells under it are free in the path grid,
         // and its obstacle closes them while it is broken.
         "[Bridge1]\ntype=brokenPath\nsubType=bigbridge\n" + At(kBridgeX, kBridgeY) +
         "layer=1\nboundXS=70\nboundYS=30\nisObstacle=0\nobstacleXS=55\nobstacleYS=25\n"
         "supportX=-90\nsupportY=0\nisBroken=1\nisDrawAfterRepair=1\nheightMax=" +
         std::to_string(kBridgeHeight) +
         "\nisConvex=1\nbackside=Back1\nanim0=ways_bridge\nanim1=ways_bridge_broken\n" + repair +
         std::to_string(kBridgeRepairMs) + "\nPerson_Repair_Time_Food=3\n" +
         "[Crack1]\ntype=brokenPath\nsubType=roadcrack\n" + At(kCrackX, kCrackY) +
         "boundXS=35\nboundYS=20\nobstacleXS=25\nobstacleYS=15\nsupportX=0\nsupportY=35\n"
         "isBroken=1\nanim1=ways_crack\n" +
         repair + "1000\nPerson_Repair_Time_Food=1\n" +
         // It hangs over the crack and drops 1000 ms after the crack is gone.
         "[Stone1]\ntype=brokenPath\nsubType=fallingstalactite\n" + At(kCrackX, kCrackY) +
         "layer=2\nboundY=-10\nboundXS=30\nboundYS=25\nobstacleXS=25\nobstacleYS=15\nsupportX=0\n"
         "supportY=35\nisBroken=1\nDeletingBonus=Crack1\nanim0=ways_stalactite_fall\n"
         "anim1=ways_stalactite_lying\nanimDelta0y=-30\n" +
         repair + "1000\nPerson_Repair_Time_Food=1\n" +
         // The drums drop this one (event 96 with its tag); it falls aside.
         "[Lava1]\ntype=brokenPath\nsubType=fallingstalactite\n" + At(kLavaX, kLavaY) +
         "layer=2\nboundY=-10\nboundXS=30\nboundYS=25\nobstacleXS=20\nobstacleYS=10\nisBroken=1\n"
         "anim0=ways_stalactite_fall\nanim1=ways_stalactite_lying\nanimDelta0y=-30\n"
         "[Plank1]\ntype=brokenPath\nsubType=plank\n" +
         At(kPlankX, kPlankY) +
         "layer=1\nboundXS=70\nboundYS=34\nobstacleXS=50\nobstacleYS=20\nsupportX=-80\n"
         "supportY=0\nisBroken=1\nisDrawAfterRepair=1\nangle=0.35\nheightMax=20\nisConvex=1\n"
         "anim0=ways_plank\nanim1=ways_plank_broken\n" +
         repair + "2000\nPerson_Repair_Time_Food=2\n" +
         "[Tree1]\ntype=brokenPath\nsubType=dryTree\n" + At(kTreeX, kTreeY) +
         "layer=1\nboundX=1\nboundY=-53\nboundXS=29\nboundYS=63\nisObstacle=1\nobstacleXS=25\n"
         "obstacleYS=15\nsupportX=0\nsupportY=-45\nanim0=ways_tree\nanim1=ways_tree_cut\n"
         "anim2=ways_tree_fall\nanim3=ways_tree_lying\nanimDelta0y=-55\nanimDelta1y=-55\n"
         "animDelta2x=60\nanimDelta2y=0\nanimDelta3x=75\nanimDelta3y=60\n" +
         repair + std::to_string(kTreeCutMs) + "\nPerson_Repair_Time_Food=2\n" +
         // The portal's support point is its landing point; the way back has
         // its own portal on the far bank.
         "[PortalA]\ntype=portal\nsubType=eagleportal\n" + At(kPortalX, kPortalY) +
         "boundXS=30\nboundYS=50\nsupportX=" + std::to_string(kLandingX - kPortalX) +
         "\nsupportY=0\nanim0=ways_perch\n" + "[PortalB]\ntype=portal\nsubType=eagleportal\n" +
         At(kBackPortalX, kPortalY) + "isFlipX=1\nboundXS=25\nboundYS=50\nsupportX=" +
         std::to_string(kBackLandingX - kBackPortalX) + "\nsupportY=0\nanim0=ways_perch\n" +
         "[Hole1]\ntype=windhole\nsubType=windhole\n" + At(kHoleX, kHoleY) +
         "boundY=-3\nboundXS=22\nboundYS=18\nsupportX=0\nsupportY=35\naboundX=0\naboundY=-10\n"
         "aboundXS=45\naboundYS=30\neffectName=WindHoleGust\nanim0=ways_wind_open\n"
         "anim1=ways_wind_closed\n" +
         repair + std::to_string(kHoleRepairMs) + "\nPerson_Repair_Time_Food=1\n";
}

inline std::string TaskIni() {
  return "; Catalogue level 24's tasks, in the order of the task panel.\n"
         "[RepairBridge]\ntype=repair\norder=1\nobjectTag=Bridge1\nobjectsMax=1\n"
         "objectsName=#OBJ_C24_BRIDGE\n"
         "[CutTree]\ntype=remove\norder=2\nobjectTag=Tree1\nobjectsMax=1\n"
         "objectsName=#OBJ_C24_TREE\n"
         "[CloseHole]\ntype=repair\norder=3\nobjectTag=Hole1\nobjectsMax=1\n"
         "objectsName=#OBJ_C24_HOLE\n"
         "[RepairMine]\ntype=repair\norder=4\nobjectTag=Mine1\nobjectsMax=1\n"
         "objectsName=#OBJ_C24_MINE1\n"
         "[RepairMine2]\ntype=repair\norder=5\nobjectTag=Mine2\nobjectsMax=1\n"
         "objectsName=#OBJ_C24_MINE2\n"
         // The stalactite the crack's repair drops is cleared away: its row
         // shows once the crack is repaired, as the stalactite comes down
         // (last, as the panel shows its rows by position).
         "[ClearRoad]\ntype=remove\norder=6\nobjectTag=Stone1\nobjectsMax=1\n"
         "objectsName=#OBJ_C24_STONE\nisHidden=1\nappearTag=Crack1\n";
}

// The names in the task panel (keys before the first section of
// data/translation.ini).
inline std::vector<SampleBlock> MakeBlocks() {
  return {sample_files::IniBlock("data/translation.ini", "catalogue level 24: the workers' ways",
                                 "#OBJ_C24_BRIDGE=the broken bridge\n#OBJ_C24_TREE=the dry tree\n"
                                 "#OBJ_C24_HOLE=the wind hole\n"
                                 "#OBJ_C24_MINE1=the mine past the bridge\n"
                                 "#OBJ_C24_MINE2=the mine in the south\n"
                                 "#OBJ_C24_STONE=the stalactite\n",
                                 true)};
}

inline std::string BalanceIni() {
  return "[Main]\ntLevelTime=400000\ntGoldTime=250000\ntSilverTime=320000\n"
         "iEpisode=3\nbIsFog=0\niWorkersSkin=0\nMinuteTime=12000\n"
         "[Resources]\nWorker=3\nFood=40\nOre=0\nGold=0\n"
         "[ResourcesMax]\nWorker=10\nFood=60\nOre=30\nGold=30\n"
         "[ResourceHarvest]\nWorker=1\nFood=1\nOre=1\nGold=1\n";
}

// The catalogue's animations of the level, for data/animations.xml.
inline std::string AnimationEntries() {
  const auto entry = [](const std::string& id, const std::string& path,
                        const std::string& more = "") {
    return "  <Animation id=\"" + id + "\" path=\"" + path + "\" frames=\"1\"" + more + "/>\n";
  };
  return entry("ways_ground", "data/maps/24/ground.png") +
         entry("ways_bridge", "data/obstacles/bigbridge/bridge.png") +
         entry("ways_bridge_broken", "data/obstacles/bigbridge/bridge_broken.png") +
         entry("ways_bridge_back", "data/obstacles/bigbridge/back.png") +
         entry("ways_bridge_back_broken", "data/obstacles/bigbridge/back_broken.png") +
         entry("ways_crack", "data/obstacles/crack.png") +
         "  <Animation id=\"ways_stalactite_fall\" path=\"data/obstacles/stalactite_fall.png\" "
         "period=\"600\" frames=\"4\" isLoop=\"0\" StickOnEnd=\"1\"/>\n" +
         entry("ways_stalactite_lying", "data/obstacles/stalactite.png") +
         entry("ways_plank", "data/obstacles/plank.png") +
         entry("ways_plank_broken", "data/obstacles/plank_broken.png") +
         entry("ways_tree", "data/maps/tiles/drytree/tree.png") +
         "  <Animation id=\"ways_tree_cut\" path=\"data/maps/tiles/drytree/tree_cut.png\" "
         "period=\"300\" frames=\"2\" isLoop=\"1\"/>\n"
         "  <Animation id=\"ways_tree_fall\" path=\"data/maps/tiles/drytree/tree_fall.png\" "
         "period=\"800\" frames=\"4\" isLoop=\"0\" StickOnEnd=\"1\"/>\n" +
         entry("ways_tree_lying", "data/maps/tiles/drytree/tree_lying.png") +
         entry("ways_branches", "data/maps/tiles/drytree/branches.png") +
         entry("ways_perch", "data/creatures/eagle/perch.png") +
         "  <Animation id=\"ways_eagle_fly\" path=\"data/creatures/eagle/eagle.png\" "
         "period=\"400\" frames=\"2\" isLoop=\"1\"/>\n"
         "  <Animation id=\"ways_eagle_carry\" path=\"data/creatures/eagle/eagle_carry.png\" "
         "period=\"500\" frames=\"2\" isLoop=\"1\"/>\n"
         "  <Animation id=\"ways_wind_open\" path=\"data/obstacles/windhole.png\" "
         "period=\"300\" frames=\"2\" isLoop=\"1\"/>\n" +
         entry("ways_wind_closed", "data/obstacles/windhole_closed.png");
}

// The map stream: no objects of its own (they come from map.ini), the path
// grid (the river, the fence, its gaps) and a clear fog.
inline std::string MapBin() {
  testing_support::MapBinWriter writer;
  writer.FillFog(0.0f);
  constexpr int kColumns = 103, kRows = 77;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      // Workers keep to the ground level.
      writer.SetCell(x, y, 1, 1);
      writer.SetCell(x, y, 2, 1);
      const int px = x * 10, py = y * 10;
      const bool river = px >= kRiverLeft && px < kRiverRight;
      const bool bridgeGap = py >= kBridgeY - 20 && py < kBridgeY + 20;
      const bool strip = py >= kStripTop && py < kStripBottom;
      const bool plankGap = py >= kPlankY - 10 && py < kPlankY + 20;
      const bool fence = py >= kFenceTop && py < kFenceBottom && px < kRiverLeft &&
                         !(px >= kGapLeft && px < kGapRight);
      if ((river && !bridgeGap && !strip && !plankGap) || fence) writer.SetCell(x, y, 0, 1);
    }
  }
  const std::vector<uint8_t> bytes = writer.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files;
  const Picture none(0, 0);
  const auto text = [&](const std::string& path, const std::string& bytes) {
    files.push_back({path, none, bytes});
  };
  const auto picture = [&](const std::string& path, const Picture& p) {
    files.push_back({path, p, {}});
  };
  text("data/maps/24/map.ini", MapIni());
  text("data/maps/24/task.ini", TaskIni());
  text("data/maps/24/balance.ini", BalanceIni());
  text("data/maps/24/map.bin", MapBin());
  text("data/obstacles/bigbridge/backsides.ini",
       "; Back sides of the big bridges, by the name in a bridge's \"backside\": slot 0 "
       "under the repaired bridge, slot 1 under the broken one.\n"
       "[Back1]\nlayer=-1\nanim0=ways_bridge_back\nanim1=ways_bridge_back_broken\n");
  text("data/maps/tiles/drytree/branches.ini",
       "; What a fallen dry tree leaves beside its trunk.\n"
       "[branches]\nanim0=ways_branches\nanimDelta0x=90\nanimDelta0y=25\n");
  text("data/creatures/eagle/eagle.ini",
       "; The eagle of the portals: slot 0 flying empty, slot 3 carrying a worker.\n"
       "[eagle]\nlayer=30\nanim0=ways_eagle_fly\nanim3=ways_eagle_carry\n");
  picture("data/maps/24/ground.png", Ground());
  picture("data/obstacles/bigbridge/bridge.png", Bridge(false));
  picture("data/obstacles/bigbridge/bridge_broken.png", Bridge(true));
  picture("data/obstacles/bigbridge/back.png", BackSide(false));
  picture("data/obstacles/bigbridge/back_broken.png", BackSide(true));
  picture("data/obstacles/crack.png", Crack());
  picture("data/obstacles/stalactite_fall.png", StalactiteFall());
  picture("data/obstacles/stalactite.png", StalactiteLying());
  picture("data/obstacles/plank.png", Plank(false));
  picture("data/obstacles/plank_broken.png", Plank(true));
  picture("data/maps/tiles/drytree/tree.png", TreeStanding(0));
  picture("data/maps/tiles/drytree/tree_cut.png", TreeCut());
  picture("data/maps/tiles/drytree/tree_fall.png", TreeFall());
  picture("data/maps/tiles/drytree/tree_lying.png", TreeLying());
  picture("data/maps/tiles/drytree/branches.png", Branches());
  picture("data/creatures/eagle/perch.png", Perch());
  picture("data/creatures/eagle/eagle.png", Eagle(false));
  picture("data/creatures/eagle/eagle_carry.png", Eagle(true));
  picture("data/obstacles/windhole.png", WindHole(true));
  picture("data/obstacles/windhole_closed.png", WindHole(false));
  return files;
}

// A player's win: each way mended, in the task panel's order and in reverse.
// The crack under the stalactite is repaired first (the stalactite falls on
// the road and is then cleared).
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  const std::vector<Move> bridge = {ClickUntilTask("Bridge1", "RepairBridge")};
  const std::vector<Move> tree = {ClickUntilTask("Tree1", "CutTree")};
  const std::vector<Move> hole = {ClickUntilTask("Hole1", "CloseHole")};
  const std::vector<Move> mine1 = {ClickUntilTask("Mine1", "RepairMine")};
  const std::vector<Move> mine2 = {ClickUntilTask("Mine2", "RepairMine2")};
  const std::vector<Move> road = {ClickUntil("Crack1", kEventActionCompleted, "Crack1"), Wait(80),
                                  ClickUntilTask("Stone1", "ClearRoad")};
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder =
      Joined({bridge, tree, hole, mine1, mine2, road, {WaitEvent(kEventAllTasksDone)}});
  plan.reverseOrder =
      Joined({road, tree, mine2, mine1, hole, bridge, {WaitEvent(kEventAllTasksDone)}});
  return plan;
}

}  // namespace catalogue_ways
