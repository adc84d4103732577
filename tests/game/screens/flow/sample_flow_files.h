#pragma once
// The files of the sample's screen flow, made here so that they can be made
// again: the application loading screen (its bar and "PressAnyKey"), the
// level loading screen with its keyframed animation (from an animation
// description) and three hints, the text font, the global map with its 52
// level sections over a wide generated picture, the two button layouts and
// the information panel, the flow's texts, and a second level (two broken
// mines and a farm site; a counting repair task and a food task: its 14
// food pay both repairs and the farm in any order, and only the farm makes
// the food the second task asks for).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "animation_description.h"
#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "game/screens/hud/sample_hud_files.h"
#include "game/screens/level/sample/sample_level_files.h"

namespace sample_flow {

using sample_hud::SampleBlock;
using sample_start::Disc;
using sample_start::Picture;
using sample_start::SampleFile;

inline constexpr char kFont[] = "data/menu/widgets_demo/sample";
// The global map: 2048 pixels wide; level i's button centre.
inline constexpr int kMapWidth = 2048;
inline constexpr uint32_t kMapGrass = 0xFF5E9A48, kMapWater = 0xFF3F78B8;
// The level buttons' faces are dark under a coloured rim, so that the
// level's number (drawn in the font's light looks: white, grey when locked,
// yellow when hovered, blue when pressed) reads on every one of them.
inline constexpr uint32_t kButtonOpen = 0xFF5A3B1E, kButtonOpenRim = 0xFFE0B040;
inline constexpr uint32_t kButtonLocked = 0xFF303030, kButtonLockedRim = 0xFF707070;
inline constexpr uint32_t kLoadingSky = 0xFF23364A;
inline constexpr int kButtonSize = 64;
// The map's arrows' top, beside the star counter's pad (8 to 72).
inline constexpr int kArrowY = 8;

// The level each button of the global map starts, in map order (button i at
// index i - 1). The story runs on the 45 story buttons, opened one after
// another: its chapters close with levels 9, 20, 30, 41 and 50, whose comics
// follow them, and its finale, level 51 (the ending's comics and the win
// screen follow it), stands on the last one. The seven showcases of the
// map objects are bonus levels: buttons 46 to 50 behind their star gates,
// 51 and 52 open from the first start.
inline constexpr int kButtonLevels[52] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,           // the first chapter
    10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,  // the giant and the fog
    22, 23, 25, 26, 27, 29, 30,                  // the winter
    33, 34, 35, 36, 37, 39, 40, 41,              // the ice witch's captives
    42, 44, 45, 46, 47, 48, 49, 50,              // the Unfaced
    52, 51,                                      // Rollo's return, the witch's end
    21, 24, 31, 43, 28,                          // bonus levels behind the gates
    38, 32};                                     // free bonus levels

inline int LevelX(int i) {
  if (i > 45) return 1800 + ((i - 46) % 4) * 60;
  // Story levels wind across the map in rows of nine. The columns keep
  // clear of the map's middle, where the screen's edge falls when the map
  // rests at either end (the left end shows the map's x 0 to 1024, the
  // right end 1024 to 2048), so that no button is cut there.
  const int row = (i - 1) / 9, col = (i - 1) % 9;
  const int column = row % 2 == 0 ? col : 8 - col;
  return 120 + column * 190 + (column >= 5 ? 60 : 0);
}
inline int LevelY(int i) {
  if (i > 45) return 180 + ((i - 46) / 4) * 90;
  return 160 + ((i - 1) / 9) * 110;
}

inline Picture MapPicture() {
  Picture p(kMapWidth, 768);
  p.Fill(0, 0, kMapWidth, 768, kMapGrass);
  // A river and a lake, so the scroll shows.
  for (int x = 0; x < kMapWidth; ++x) {
    const int y = 700 + static_cast<int>(20 * std::sin(x / 90.0));
    p.Fill(x, y, 1, 768 - y, kMapWater);
  }
  Disc(p, 1850, 300, 160, 0xFF4A7A3A);
  // The path between the levels.
  for (int i = 1; i < 45; ++i) {
    const int x0 = LevelX(i), y0 = LevelY(i), x1 = LevelX(i + 1), y1 = LevelY(i + 1);
    // Dots close enough to make one line, however long the way.
    const int dots = std::max(40, (std::abs(x1 - x0) + std::abs(y1 - y0)) / 3);
    for (int t = 0; t <= dots; ++t)
      Disc(p, x0 + (x1 - x0) * t / dots, y0 + (y1 - y0) * t / dots, 3, 0xFFC8A060);
  }
  return p;
}

inline Picture Round(uint32_t colour, int size) {
  Picture p(size, size);
  Disc(p, size / 2, size / 2, size / 2 - 2, 0xFF302010);
  Disc(p, size / 2, size / 2, size / 2 - 6, colour);
  return p;
}

// A level button's face: a dark disc inside a rim of the button's colour.
inline Picture ButtonFace(uint32_t face, uint32_t rim, int size) {
  Picture p(size, size);
  Disc(p, size / 2, size / 2, size / 2 - 2, 0xFF302010);
  Disc(p, size / 2, size / 2, size / 2 - 4, rim);
  Disc(p, size / 2, size / 2, size / 2 - 8, face);
  return p;
}

// A locked bonus button's face: the locked face with a padlock on it (a
// bonus button shows no number), so that a person sees it is shut.
inline constexpr uint32_t kLockColour = 0xFFD8C070;
inline Picture LockedBonusFace(int size) {
  Picture p = ButtonFace(kButtonLocked, kButtonLockedRim, size);
  const int c = size / 2;
  // The shackle: the upper half of a ring over the body.
  for (int y = c - 14; y <= c - 2; ++y)
    for (int x = c - 9; x <= c + 9; ++x) {
      const int dx = x - c, dy = y - (c - 2), d = dx * dx + dy * dy;
      if (d <= 81 && d >= 36) p.argb[static_cast<size_t>(y) * size + x] = kLockColour;
    }
  p.Fill(c - 12, c - 2, 24, 18, kLockColour);
  p.Fill(c - 1, c + 3, 3, 8, kButtonLocked);
  return p;
}

// The glow around a button: a soft halo outside its rim.
inline Picture GlowRing(int size) {
  Picture p(size, size);
  const double c = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double d = std::sqrt((x + 0.5 - c) * (x + 0.5 - c) + (y + 0.5 - c) * (y + 0.5 - c));
      if (d <= c - 1 && d >= c - 11) p.argb[static_cast<size_t>(y) * size + x] = 0x80FFF0C0;
    }
  }
  return p;
}

// The selected button, drawn in the place of its face: the dark face in a
// bright, broad ring.
inline Picture SelectedFace(int size) {
  Picture p(size, size);
  Disc(p, size / 2, size / 2, size / 2 - 2, 0xFF302010);
  Disc(p, size / 2, size / 2, size / 2 - 3, 0xFFFFF0A0);
  Disc(p, size / 2, size / 2, size / 2 - 10, kButtonOpen);
  return p;
}

inline Picture Flat(int w, int h, uint32_t colour) {
  Picture p(w, h);
  p.Fill(0, 0, w, h, colour);
  return p;
}

inline Picture Arrow(bool left) {
  Picture p(48, 64);
  for (int y = 0; y < 64; ++y) {
    const int half = 32 - std::abs(y - 32);
    const int w = half * 48 / 32;
    if (left) {
      p.Fill(48 - w, y, w, 1, 0xFFF0E0A0);
    } else {
      p.Fill(0, y, w, 1, 0xFFF0E0A0);
    }
  }
  return p;
}

inline std::string Sprite(const std::string& name, int x, int y, const std::string& picture,
                          int stage = 1, const std::string& text = "") {
  return "[" + name + "]\ntype=sprite\nx=" + std::to_string(x) + "\ny=" + std::to_string(y) +
         "\nstage=" + std::to_string(stage) + "\nnormal=" + picture + "\nignore=" + picture +
         "\nactive=" + picture + "\npress=" + picture +
         (text.empty() ? std::string() : "\nxalign=0\nyalign=0\nname=" + text) + "\n\n";
}

inline std::string Text(const std::string& name, int x, int y, int w, int h,
                        const std::string& text) {
  return "[" + name + "]\ntype=text\nx=" + std::to_string(x) + "\ny=" + std::to_string(y) +
         "\nxs=" + std::to_string(w) + "\nys=" + std::to_string(h) +
         "\nxalign=0\nyalign=0\nstage=1\nname=" + text + "\n\n";
}

inline std::string Bar(const std::string& name, int x, int y, int w, const std::string& back,
                       const std::string& fill) {
  return "[" + name + "]\ntype=progress\nx=" + std::to_string(x) + "\ny=" + std::to_string(y) +
         "\nxs=" + std::to_string(w) + "\nys=16\nstage=1\n0=" + name + ".back\n1=" + name +
         ".fill\n\n[" + name + ".back]\nignore=" + back + "\nnormal=" + back + "\nactive=" + back +
         "\npress=" + back + "\n\n[" + name + ".fill]\nignore=" + fill + "\nnormal=" + fill +
         "\nactive=" + fill + "\npress=" + fill + "\n\n";
}

// The application loading screen: "Loading..." and the bar under it inside
// the frame of its background, "Press any key" below the frame.
inline constexpr int kLoadingBarW = 400, kLoadingBarH = 16;
inline constexpr int kLoadingInsideY =
    sample_start::kLoadingFrameY + sample_start::kLoadingFrameBorder;
inline constexpr int kLoadingTextY = kLoadingInsideY + 4, kLoadingTextH = 26;
inline constexpr int kLoadingBarY = kLoadingTextY + kLoadingTextH + 8;
inline constexpr int kPressAnyKeyY =
    sample_start::kLoadingFrameY + sample_start::kLoadingFrameH + 10;

inline std::string ApplicationLoadingIni() {
  const int textX = sample_start::kLoadingFrameX + sample_start::kLoadingFrameBorder;
  const int textW = sample_start::kLoadingFrameW - 2 * sample_start::kLoadingFrameBorder;
  return "; The application loading screen, shown after the logos while the game\n"
         "; starts up: the bar fills with the start-up stages, then it waits for a\n"
         "; key. Windows draw their children from the last to the first, so the\n"
         "; background is the last section.\n\n"
         "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
         std::string(kFont) + "\nwaitPeriod=2000\n\n" +
         Text("PressAnyKey", textX, kPressAnyKeyY, textW, 30, "#PRESS_ANY_KEY") +
         Bar("Bar", 512 - kLoadingBarW / 2, kLoadingBarY, kLoadingBarW,
             "data/menu/applicationLoading/bar_back.png",
             "data/menu/applicationLoading/bar_fill.png") +
         Text("board", textX, kLoadingTextY, textW, kLoadingTextH, "Loading...") +
         Sprite("Back", 0, 0, "data/menu/applicationLoading/back.png");
}

inline std::string LevelLoadingIni() {
  return "; The level loading screen: its animation (the background and a bar\n"
         "; that grows with the loading) under the level's name and a hint.\n\n"
         "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
         std::string(kFont) + "\n\n" + Text("Level", 262, 120, 500, 40, "#LOADING_LEVEL") +
         "[Anim]\nanimationDirectory=data/menu/levelLoading\n"
         "anim=data/menu/levelLoading/loading.anm2\n";
}

inline std::string HintsIni() {
  return "; The hints under the level loading; hintsMax of them (#HINT1 ...).\n"
         "[Main]\nx=162\ny=600\nxs=700\nys=60\nhintsMax=3\nfont=" +
         std::string(kFont) + "\n\n" + Text("text", 0, 0, 700, 60, "");
}

// The loading animation: the sky over the whole screen and a bar that grows
// from nothing to its full width over its two seconds. Drawn with its
// origin at the screen's centre.
inline std::string LoadingDescription() {
  return R"(<?xml version="1.0"?>
<animation name="loading">
  <channel name="Alpha"><key time="0" value="1"/></channel>
  <channel name="ScaleX"><key time="0" value="1"/></channel>
  <channel name="ScaleY"><key time="0" value="1"/></channel>
  <channel name="Colour"><key time="0" value="0" colour="255 255 255"/></channel>
  <node name="sky" image="sky.png">
    <channel name="Width"><key time="0" value="1024"/></channel>
    <channel name="Height"><key time="0" value="768"/></channel>
    <channel name="PosX"><key time="0" value="0"/></channel>
    <channel name="PosY"><key time="0" value="0"/></channel>
    <channel name="ScaleX"><key time="0" value="1"/></channel>
    <channel name="ScaleY"><key time="0" value="1"/></channel>
    <channel name="Colour"><key time="0" value="0" colour="255 255 255"/></channel>
    <channel name="Alpha"><key time="0" value="1"/></channel>
  </node>
  <node name="bar" image="bar.png">
    <channel name="Width"><key time="0" value="400"/></channel>
    <channel name="Height"><key time="0" value="20"/></channel>
    <channel name="PosX"><key time="0" value="0"/></channel>
    <channel name="PosY"><key time="0" value="120"/></channel>
    <channel name="ScaleX"><key time="0" value="0"/><key time="2" value="1"/></channel>
    <channel name="ScaleY"><key time="0" value="1"/></channel>
    <channel name="Colour"><key time="0" value="0" colour="255 255 255"/></channel>
    <channel name="Alpha"><key time="0" value="1"/></channel>
  </node>
</animation>
)";
}

inline std::string Bytes(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

inline std::string LoadingAnimation() {
  N_Animation root;
  std::string error;
  if (!ReadAnimationDescription(LoadingDescription(), &root, &error)) return {};
  return Bytes(WriteAnimation(root));
}

inline std::string LevelMenuIni() {
  std::string ini =
      "; The global map: the scrolling frame holds a button per level over the\n"
      "; wide picture; lvl<i> places button i (its centre) and names the level\n"
      "; it starts (l): the story on buttons 1-45, its finale on 45, the bonus\n"
      "; levels on 46-52.\n\n"
      "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
      std::string(kFont) + "\n\n";
  ini += Sprite("Menu", 20, 700, "data/menu/levelMenu/menu.png", 1, "#MENU_MAIN");
  ini += Sprite("Play", 864, 700, "data/menu/levelMenu/play.png", 1, "#MENU_PLAY");
  ini += Text("StarNum", 440, 14, 144, 30, "");
  ini += Bar("StarBar", 412, 48, 200, "data/menu/levelMenu/bar_back.png",
             "data/menu/levelMenu/bar_fill.png");
  ini += Sprite("StarBarPad", 400, 8, "data/menu/levelMenu/pad.png");
  // The arrows slide 106 pixels in from where they are placed: slid out they
  // wait beyond the screen's edges, slid in they stand at the edges, at the
  // height of the star counter's pad, above the buttons' rows: the map
  // scrolls every button past the edges, none under an arrow.
  ini += Sprite("LeftArrow", -106, kArrowY, "data/menu/levelMenu/arrow_left.png");
  ini += Sprite("LeftArrowGlow", 0, 0, "data/menu/levelMenu/arrow_left.png", 0);
  ini += Sprite("RightArrow", 1024 - 48 + 106, kArrowY, "data/menu/levelMenu/arrow_right.png");
  ini += Sprite("RightArrowGlow", 0, 0, "data/menu/levelMenu/arrow_right.png", 0);
  ini +=
      "[ScrollFrame]\ntype=scrollWnd\nx=0\ny=0\nxs=1024\nys=768\nstage=1\nisHorisontal=1\n"
      "DontMoveOutOfBounds=1\npadXS=" +
      std::to_string(kMapWidth) + "\npadYS=768\n\n";
  ini += Sprite("Back", 0, 0, "data/menu/levelMenu/map.png");
  for (int i = 1; i <= 52; ++i) {
    ini += "[lvl" + std::to_string(i) + "]\nx=" + std::to_string(LevelX(i)) +
           "\ny=" + std::to_string(LevelY(i)) + "\nl=" + std::to_string(kButtonLevels[i - 1]) +
           "\n\n";
  }
  return ini;
}

// A level button: 64 x 64 placed so that its centre is the lvl point (the
// menu moves it by x - 80, y - 80 from here).
inline std::string ButtonIni(bool bonus) {
  const std::string dir = "data/interface/levelButton/";
  const std::string face = dir + (bonus ? "bonus" : "open") + ".png";
  return std::string("; A level button of the global map (") + (bonus ? "bonus" : "story") +
         " levels).\n[Main]\nx=48\ny=48\nxs=64\nys=64\nradius=30\n\n" +
         Text("Level", 0, 20, 64, 24, "") + Sprite("Star11", 2, -14, dir + "star.png") +
         Sprite("Star12", 22, -18, dir + "star.png") + Sprite("Star13", 42, -14, dir + "star.png") +
         Sprite("Star21", 12, -16, dir + "star.png") + Sprite("Star22", 32, -16, dir + "star.png") +
         Sprite("Glow1", -8, -8, dir + "glow.png") + Sprite("Glow2", -8, -8, dir + "glow.png") +
         Sprite("Highlight", 0, 0, dir + "selected.png") +
         "[Button]\ntype=sprite\nx=0\ny=0\nstage=1\nignore=" + dir +
         (bonus ? "locked_bonus.png" : "locked.png") + "\nnormal=" + face + "\nactive=" + dir +
         "hover.png\npress=" + dir + "hover.png\n\n";
}

inline std::string TotemInfoIni() {
  return "; The panel that follows the pointer over the level buttons.\n"
         "[Main]\nx=0\ny=0\nxs=240\nys=120\nfont=" +
         std::string(kFont) + "\n\n" + Text("LevelName", 10, 8, 220, 24, "") +
         Text("Stars", 10, 36, 100, 24, "#INFO_STARS") + Text("StarsNum", 120, 36, 100, 24, "") +
         Text("Time", 10, 60, 100, 24, "#INFO_TIME") + Text("TimeNum", 120, 60, 100, 24, "") +
         Text("Scores", 10, 84, 100, 24, "#INFO_SCORE") + Text("ScoresNum", 120, 84, 100, 24, "") +
         Sprite("Frame", 0, 0, "data/menu/levelMenu/info.png");
}

// Level 2's start: its food pays the two repairs (3 + 3) and the farm (5)
// whatever comes first. The food to collect is more than the start's, so
// that its row is something to do, not done before the first click; the
// farm, 3 food a time, makes it up within the gold time.
inline constexpr int kLevel2Food = 11;
// The farm's site stands above the tips that open in the middle of the map.
inline constexpr int kLevel2FarmX = 520, kLevel2FarmY = 195;
inline constexpr int kLevel2Mines[2][2] = {{780, 520}, {820, 300}};
inline constexpr int kLevel2CollectFood = 15;
inline constexpr int kLevel2FarmFood = 3;

// The second level: two broken mines to repair and a farm site; a task
// counting the mines and one for food.
inline std::string Level2MapIni() {
  auto at = [](int x, int y) {
    return "x=" + std::to_string(x) + "\ny=" + std::to_string(y) + "\n";
  };
  auto mine = [&](const char* tag, int x, int y) {
    return std::string("[") + tag + "]\ntype=building\nsubType=OreGenerator\nstate=4\nisBreak=1\n" +
           at(x, y) +
           "boundXS=60\nboundYS=50\nsupportsAmount=1\nsupportX=-70\nsupportY=30\n"
           "anim0=sample_mine\nanim6=sample_mine_broken\nPerson_Repair_Time=2000\n"
           "Person_Repair_Time_Food=3\nchildScript=data/buildings/icons.ini\n";
  };
  return "; The sample's second level.\n"
         "[Ground]\ntype=simple\nsubType=back\nlayer=-10\n" +
         at(512, 384) +
         "anim0=sample_ground\n"
         "[Barn1]\ntype=building\nsubType=barn\n" +
         at(200, 420) +
         "boundXS=80\nboundYS=65\nsupportsAmount=1\nsupportX=0\nsupportY=80\nanim0=sample_barn\n"
         "[Farm1]\ntype=building\nsubType=FoodGenerator\nstate=1\nresource=Food\nresourceValue=" +
         std::to_string(kLevel2FarmFood) + "\n" + at(kLevel2FarmX, kLevel2FarmY) +
         "boundXS=70\nboundYS=60\nsupportsAmount=1\nsupportX=0\nsupportY=70\n"
         "anim0=sample_farm\nanim7=sample_farm_site\nPerson_Build_Time=3000\n"
         "Person_Build_Time_Food=5\nchildScript=data/buildings/icons.ini\n" +
         mine("Mine1", kLevel2Mines[0][0], kLevel2Mines[0][1]) +
         mine("Mine2", kLevel2Mines[1][0], kLevel2Mines[1][1]);
}

// A player's win of level 2: the mines, then the farm and its food; or the
// farm and its food first, the mines after (the repairs take food from the
// store, the farm makes it again).
inline campaign::LevelPlan Level2Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = 2;
  const campaign::Move mine1 = ClickUntil("Mine1", kEventActionCompleted, "Mine1");
  const campaign::Move mine2 = ClickUntil("Mine2", kEventActionCompleted, "Mine2");
  const campaign::Move farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  plan.taskOrder = {mine1, mine2, farm, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {farm, campaign::WaitResource(1, kLevel2CollectFood), mine1, mine2,
                       WaitEvent(kEventAllTasksDone)};
  return plan;
}

inline std::string Level2TaskIni() {
  return "; The second level's tasks: both mines, then food in the store.\n"
         "[RepairMines]\ntype=repair\norder=1\nobjectType=OreGenerator\nobjectsMax=2\n"
         "objectsName=#OBJ_MINES\n"
         "[CollectFood]\ntype=collectResource\norder=2\nresource=Food\nresourceValue=" +
         std::to_string(kLevel2CollectFood) + "\n";
}

inline std::vector<SampleBlock> MakeSampleFlowBlocks() {
  return {
      {"data/translation.ini", "flow",
       "#PRESS_ANY_KEY=Press any key\n#LOADING_LEVEL=Loading\n"
       "#HINT1=Click a building site to send a worker there.\n"
       "#HINT2=Repaired mines bring ore.\n"
       "#HINT3=Finish before the gold claw for three stars.\n"
       "#MENU_MAIN=Menu\n#MENU_PLAY=Play\n#INFO_STARS=Stars\n#INFO_TIME=Time\n#INFO_SCORE=Score\n",
       true}};
}

inline std::vector<SampleFile> MakeSampleFlowFiles() {
  std::vector<SampleFile> files;
  const Picture none(0, 0);
  files.push_back({"data/menu/applicationLoading.ini", none, ApplicationLoadingIni()});
  files.push_back({"data/menu/applicationLoading/bar_back.png",
                   Flat(kLoadingBarW, kLoadingBarH, 0xFF2A2218),
                   {}});
  files.push_back({"data/menu/applicationLoading/bar_fill.png",
                   Flat(kLoadingBarW, kLoadingBarH, 0xFFE0B040),
                   {}});
  files.push_back({"data/menu/levelLoading.ini", none, LevelLoadingIni()});
  files.push_back({"data/menu/levelLoading/loading.anm2", none, LoadingAnimation()});
  files.push_back({"data/menu/levelLoading/sky.png", Flat(64, 48, kLoadingSky), {}});
  files.push_back({"data/menu/levelLoading/bar.png", Flat(40, 20, 0xFFE0B040), {}});
  files.push_back({"data/menu/LoadingHints/hints.ini", none, HintsIni()});
  files.push_back(
      {"data/fonts/fonts.ini", none,
       "; The game's text font.\n[TextFont]\nfont=1\nname=" + std::string(kFont) + "\n"});
  files.push_back({"data/menu/UILevelMenu.ini", none, LevelMenuIni()});
  files.push_back({"data/menu/levelMenu/map.png", MapPicture(), {}});
  files.push_back({"data/menu/levelMenu/menu.png", Flat(140, 48, 0xFF8C6239), {}});
  files.push_back({"data/menu/levelMenu/play.png", Flat(140, 48, 0xFF3F9F3F), {}});
  files.push_back({"data/menu/levelMenu/pad.png", Flat(224, 64, 0xC0302418), {}});
  files.push_back({"data/menu/levelMenu/bar_back.png", Flat(200, 16, 0xFF2A2218), {}});
  files.push_back({"data/menu/levelMenu/bar_fill.png", Flat(200, 16, 0xFFF5C518), {}});
  files.push_back({"data/menu/levelMenu/arrow_left.png", Arrow(true), {}});
  files.push_back({"data/menu/levelMenu/arrow_right.png", Arrow(false), {}});
  files.push_back({"data/menu/levelMenu/info.png", Flat(240, 120, 0xE0302418), {}});
  files.push_back({"data/menu/globalTotemInfo.ini", none, TotemInfoIni()});
  files.push_back({"data/interface/UILevelMenuButton.ini", none, ButtonIni(false)});
  files.push_back({"data/interface/UILevelMenuBonusButton.ini", none, ButtonIni(true)});
  const std::string dir = "data/interface/levelButton/";
  files.push_back({dir + "open.png", ButtonFace(kButtonOpen, kButtonOpenRim, kButtonSize), {}});
  files.push_back({dir + "bonus.png", ButtonFace(0xFF4A2060, 0xFFB060E0, kButtonSize), {}});
  files.push_back(
      {dir + "locked.png", ButtonFace(kButtonLocked, kButtonLockedRim, kButtonSize), {}});
  files.push_back({dir + "locked_bonus.png", LockedBonusFace(kButtonSize), {}});
  files.push_back({dir + "hover.png", ButtonFace(0xFF7A5230, 0xFFF8D870, kButtonSize), {}});
  files.push_back({dir + "selected.png", SelectedFace(kButtonSize), {}});
  files.push_back({dir + "glow.png", GlowRing(kButtonSize + 16), {}});
  files.push_back({dir + "star.png", sample_hud::Star(0xFFF5C518, 20), {}});
  files.push_back({"data/maps/2/map.ini", none, Level2MapIni()});
  files.push_back({"data/maps/2/task.ini", none, Level2TaskIni()});
  files.push_back({"data/maps/2/balance.ini", none, sample_level::BalanceIni(kLevel2Food)});
  files.push_back({"data/maps/2/map.bin", none, sample_level::MapBin()});
  return files;
}

}  // namespace sample_flow
