#pragma once
// The files of the sample's in-level HUD (sample/data/interface/), made here
// so that they can be made again: the HUD's layout files, its pictures, the
// task panel's keyframed pad (from an animation description), and the HUD's
// blocks of the shared files (the cursor's animation, the time bar's
// effects, the HUD's texts). The HUD: the time bar and the score on the
// left, the resources at the top, the tasks at the top right, the menu
// button at the bottom right.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "animation_description.h"
#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "game/entry/sample_start_files.h"
#include "game/screens/hud/sample_hud_catalogue.h"

namespace sample_hud {

using sample_start::Disc;
using sample_start::Picture;
using sample_start::SampleFile;

// Where the panels stand; the tests probe here.
inline constexpr int kBarX = 20, kBarY = 20, kBarW = 28, kBarH = 226;
inline constexpr int kResourceX = 330, kResourceY = 4;
inline constexpr int kTaskX = 700, kTaskY = 8;
// The task rows: as many as the sample's levels have tasks (level 24 has
// six), one under the other. A row takes the pointer in a band from 10
// pixels above its place to 6 below it; the row is drawn on its slot of the
// pad, that band and the 2 pixels under it where the tails of its letters
// (p, g, y) reach, so what a person sees of a row is what takes the click,
// and the map between and below the rows stays the map's.
inline constexpr int kTaskRows = 6;
inline constexpr int kTaskRowX = kTaskX + 10, kTaskRowW = 296;
inline constexpr int kTaskRowY = kTaskY + 20, kTaskRowStep = 20;
inline constexpr int kTaskBandAbove = 10, kTaskBandH = 16, kTaskSlotH = kTaskBandH + 2;
inline constexpr int kMenuX = 930, kMenuY = 724;
inline constexpr uint32_t kGreenBar = 0xFF3FBF3F, kBarBack = 0xFF2A2218;
inline constexpr uint32_t kSlot = 0xD84A3520, kRedDot = 0xFFD83020, kGreenDot = 0xFF30C040;

// A block of a file several screens share, kept between two marker lines
// so that each screen's part can be made again on its own.
struct SampleBlock {
  std::string path;
  std::string name;
  std::string text;
  bool atTop = false;  // before every section (the texts without one)
};

inline std::string BlockBegin(const std::string& name) {
  return "; --- " + name + " begin (made by the tests; do not edit) ---\n";
}
inline std::string BlockEnd(const std::string& name) {
  return "; --- " + name + " end ---\n";
}
// The file with the block in place: replaced where its markers are, else
// put at the top or appended.
inline std::string WithBlock(const std::string& file, const SampleBlock& block,
                             const char* beginMark = nullptr, const char* endMark = nullptr) {
  const std::string begin = beginMark ? beginMark : BlockBegin(block.name);
  const std::string end = endMark ? endMark : BlockEnd(block.name);
  const std::string whole = begin + block.text + end;
  const size_t from = file.find(begin);
  const size_t to = from == std::string::npos ? from : file.find(end, from);
  if (to != std::string::npos) return file.substr(0, from) + whole + file.substr(to + end.size());
  if (!block.atTop) return file + (file.empty() || file.back() == '\n' ? "" : "\n") + whole;
  // After a byte-order mark, which must stay first.
  const size_t bom = file.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  return file.substr(0, bom) + whole + file.substr(bom);
}

// --- pictures ---

inline Picture Board() {
  Picture p(52, 250);
  p.Fill(0, 0, 52, 250, 0xFF6B4A2B);
  p.Fill(4, 4, 44, 242, 0xFF8C6239);
  p.Fill(10, 10, 32, 230, 0xFF4A321C);
  return p;
}

inline Picture Bar(uint32_t colour) {
  Picture p(kBarW, kBarH);
  p.Fill(0, 0, kBarW, kBarH, colour);
  p.Fill(4, 0, 5, kBarH, 0x40FFFFFF | (colour & 0x00FFFFFF));
  return p;
}

inline Picture Claw(uint32_t colour) {
  Picture p(24, 14);
  for (int row = 0; row < 14; ++row) {
    const int half = row < 7 ? row : 13 - row;
    p.Fill(0, row, 4 + 3 * half, 1, colour);
  }
  return p;
}

inline Picture ScoreBack() {
  Picture p(180, 80);
  // Dark and opaque: the score's light digits read on it.
  p.Fill(0, 0, 180, 80, 0xFF5A3B1E);
  p.Fill(3, 3, 174, 74, 0xFF302418);
  return p;
}

inline Picture Star(uint32_t colour, int size) {
  Picture p(size, size);
  const double c = size / 2.0, outer = size / 2.0 - 1, inner = outer * 0.45;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      const double a = std::atan2(dy, dx) + 3.14159265358979 / 2;
      const double t = std::fmod(a * 5 / (2 * 3.14159265358979) + 10.0, 1.0);
      const double edge = inner + (outer - inner) * std::fabs(1 - 2 * t);
      if (std::sqrt(dx * dx + dy * dy) <= edge) p.argb[static_cast<size_t>(y) * size + x] = colour;
    }
  }
  return p;
}

inline Picture Strip(int w, int h, uint32_t colour) {
  Picture p(w, h);
  p.Fill(0, 0, w, h, colour);
  return p;
}

inline Picture ResourceIcon(int kind) {
  Picture p(32, 32);
  switch (kind) {
    case 0:  // a worker
      Disc(p, 16, 8, 6, 0xFFF2C9A0);
      p.Fill(9, 15, 14, 12, 0xFF2F6FB0);
      break;
    case 1:  // a loaf
      Disc(p, 16, 18, 12, 0xFFC98A3A);
      p.Fill(6, 18, 21, 9, 0xFFB0742A);
      break;
    case 2:  // a lump of ore
      Disc(p, 14, 18, 11, 0xFF7A7A86);
      Disc(p, 20, 14, 7, 0xFF9A9AA6);
      break;
    default:  // a coin
      Disc(p, 16, 16, 13, 0xFFE0B020);
      Disc(p, 16, 16, 9, 0xFFF5D050);
      break;
  }
  return p;
}

// The kind's picture at half size, for a collect row's band.
inline Picture TaskResourceIcon(int kind) {
  Picture p(16, 16);
  switch (kind) {
    case 0:  // a worker
      Disc(p, 8, 4, 3, 0xFFF2C9A0);
      p.Fill(4, 8, 8, 7, 0xFF2F6FB0);
      break;
    case 1:  // a loaf
      Disc(p, 8, 9, 6, 0xFFC98A3A);
      p.Fill(3, 9, 11, 5, 0xFFB0742A);
      break;
    case 2:  // a lump of ore
      Disc(p, 7, 9, 6, 0xFF7A7A86);
      Disc(p, 10, 7, 4, 0xFF9A9AA6);
      break;
    default:  // a coin
      Disc(p, 8, 8, 7, 0xFFE0B020);
      Disc(p, 8, 8, 5, 0xFFF5D050);
      break;
  }
  return p;
}

// The board under the resource values (the panel's whole width) and the
// level's caption (narrower, below them): dark and mostly opaque.
inline constexpr int kTopBoardW = 360, kTopBoardH = 76, kTopBoardValuesH = 48;
inline constexpr int kCaptionBoardW = 170;
inline Picture TopBoard() {
  Picture p(kTopBoardW, kTopBoardH);
  const int captionLeft = (kTopBoardW - kCaptionBoardW) / 2;
  p.Fill(0, 0, kTopBoardW, kTopBoardValuesH, 0xE05A3B1E);
  p.Fill(2, 2, kTopBoardW - 4, kTopBoardValuesH - 4, 0xE0302418);
  p.Fill(captionLeft, kTopBoardValuesH - 2, kCaptionBoardW, kTopBoardH - kTopBoardValuesH + 2,
         0xE05A3B1E);
  p.Fill(captionLeft + 2, kTopBoardValuesH - 4, kCaptionBoardW - 4,
         kTopBoardH - kTopBoardValuesH + 2, 0xE0302418);
  return p;
}

inline Picture Dot(uint32_t colour) {
  Picture p(16, 16);
  Disc(p, 8, 8, 7, colour);
  return p;
}

inline Picture Button(uint32_t face) {
  Picture p(84, 34);
  p.Fill(0, 0, 84, 34, 0xFF3A2A1A);
  p.Fill(2, 2, 80, 30, face);
  return p;
}

// The pointer: an arrow with its tip at (6, 6), where the pointer is.
inline Picture Cursor() {
  Picture p(24, 28);
  for (int row = 0; row < 18; ++row) {
    p.Fill(6, 6 + row, row * 2 / 3 + 1, 1, 0xFF101010);
    if (row > 1 && row < 17)
      p.Fill(7, 6 + row, row * 2 / 3 - 1 > 0 ? row * 2 / 3 - 1 : 0, 1, 0xFFF8F8F8);
  }
  p.Fill(10, 22, 4, 6, 0xFF101010);
  return p;
}

// --- layout files ---

inline std::string MainIni() {
  return R"(; The in-level HUD: the root (section "Interface") and the place of each
; panel by its name; the panels' contents are in their own files.
[Interface]
x=0
y=0
xs=1024
ys=768
font=data/menu/widgets_demo/sample

; Darkens the level while the HUD blocks it (the game menu, a result).
[Fade]
type=fade
x=0
y=0
xs=1024
ys=768
start=0
fin=140
period=300

[ResourceInterface]
x=330
y=4
xs=360
ys=46

[TaskInterface]
x=700
y=8
xs=316
ys=140

[TimeInterface]
x=0
y=0
xs=240
ys=262

[BonusInterface]
x=300
y=700
xs=420
ys=64

[Menu]
type=sprite
x=930
y=724
stage=1
xalign=0
yalign=0
name=#HUD_MENU
normal=data/interface/menu_normal.png
active=data/interface/menu_active.png
press=data/interface/menu_press.png

; The level's caption, at the foot of the board it draws: the board lies
; under the resource values too, so that the light texts read on every
; level's ground, snow included.
[Level]
type=text
x=330
y=2
xs=360
ys=76
stage=0
select=1
xalign=0
yalign=1
ignore=data/interface/top_board.png

[YouWin]
Font=data/menu/widgets_demo/sample
)";
}

inline std::string GameTimeIni() {
  return R"(; The time bar and the score. Bars and pictures are in state 0 (they take
; no pointer); texts are in state 0 with select 1, which draws them in the
; font's plain look.
[TimeInterface]

[ScoresNum]
type=text
x=104
y=12
xs=120
ys=28
stage=0
select=1
xalign=-1
yalign=0
name=0

[ScoresImg]
type=sprite
x=70
y=12
stage=0
ignore=data/interface/time/score.png

[MinClaw90]
type=sprite
y=50
stage=0
ignore=data/interface/time/minute_claw.png

[MinClaw80]
type=sprite
y=50
stage=0
ignore=data/interface/time/minute_claw.png

[MinuteBar]
type=progress
x=70
y=56
xs=140
ys=12
stage=0
0=MinuteBack
1=MinuteStrip

[MinuteBack]
ignore=data/interface/time/minute_back.png

[MinuteStrip]
ignore=data/interface/time/minute_strip.png

[TimeBarFrozen]
type=progress
x=20
y=20
xs=28
ys=226
stage=0
vertical=1
0=Empty
1=IceFill

[ClawGold]
type=sprite
x=44
y=20
stage=0
ignore=data/interface/time/claw_gold.png

[ClawSilver]
type=sprite
x=44
y=20
stage=0
ignore=data/interface/time/claw_silver.png

[TimeBarRed]
type=progress
x=20
y=20
xs=28
ys=226
stage=0
vertical=1
0=BarBack
1=RedFill

[TimeBarYellow]
type=progress
x=20
y=20
xs=28
ys=226
stage=0
vertical=1
0=BarBack
1=YellowFill

[TimeBarGreen]
type=progress
x=20
y=20
xs=28
ys=226
stage=0
vertical=1
0=BarBack
1=GreenFill

[BarBack]
ignore=data/interface/time/bar_back.png
[GreenFill]
ignore=data/interface/time/bar_green.png
[YellowFill]
ignore=data/interface/time/bar_yellow.png
[RedFill]
ignore=data/interface/time/bar_red.png
[IceFill]
ignore=data/interface/time/bar_ice.png
[Empty]

[LeftUpBack]
type=sprite
x=56
y=2
stage=0
ignore=data/interface/time/score_back.png

[TimeBoard]
type=sprite
x=8
y=8
stage=0
ignore=data/interface/time/board.png
)";
}

inline std::string ResourceIni() {
  std::string text = R"(; The resource panel: a centred row of the food, ore and gold values (the
; workers' value stays hidden), each with its picture, its amount and its
; income, and one hint window they all show.
[ResourceInterface]

[ResourcesBox]
type=box
x=330
y=6
xs=360
ys=40
orient=0
layout=0
step=12

[Hint]
type=hint
x=-10
y=42
xs=140
ys=26
stage=0
select=1
xalign=0
yalign=0
period=200
timeout=300
ignore=data/interface/resources/hint.png
)";
  const char* kinds[] = {"Worker", "Food", "Ore", "Gold"};
  const char* files[] = {"worker", "food", "ore", "gold"};
  for (int i = 0; i < 4; ++i) {
    text += std::string("\n[") + kinds[i] +
            "]\ntype=resourceValue\nxs=104\nys=40\nstage=0\nselect=1\n" +
            "numberX=50\nnumberY=0\nimageX=2\nimageY=4\nignore=data/interface/resources/" +
            files[i] + ".png\n";
  }
  return text;
}

inline std::string TaskInterfaceIni() {
  return R"(; The task panel: the pad animation behind the rows (one track per row),
; the table that lines the rows up, and the colour of a finished task's text.
[TaskInterface]

[Pad]
anim=data/interface/task/taskPad.anm2
animationDirectory=data/interface/task

[Table]
type=table
x=10
y=20
stepY=20
rows=1

[TaskCompletedColor]
r=150
g=230
b=150
a=255
)";
}

inline std::string TaskRowIni() {
  return R"(; One row of the task panel: its own window, its children and the title of
; each row kind ("name" is a text key). A row's place is the line its text
; stands on: the row takes the pointer from 10 pixels above it to 6 below,
; and its dot, text and pictures are drawn on its slot of the pad, that band
; and the 2 pixels under it where the tails of letters reach.
[Task]
xs=296
ys=16

[TaskText]
type=colorText
x=26
y=-15
xs=270
ys=28
stage=0
select=1
xalign=-1
yalign=0

[DotRed]
type=sprite
x=4
y=-10
stage=0
ignore=data/interface/task/dot_red.png

[DotGreen]
type=sprite
x=4
y=-10
stage=0
ignore=data/interface/task/dot_green.png

[Parts]
type=colorText
x=240
y=-15
xs=50
ys=28
stage=0
select=1
xalign=1
yalign=0

[CollectResource]
type=colorText
x=26
y=-15
xs=90
ys=28
stage=0
select=1
xalign=-1
yalign=0
name=#TASK_COLLECT

[ResourceValue]
type=colorText
x=116
y=-15
xs=84
ys=28
stage=0
select=1
xalign=1
yalign=0

[Worker]
type=sprite
x=206
y=-10
stage=0
ignore=data/interface/task/worker.png
[Food]
type=sprite
x=206
y=-10
stage=0
ignore=data/interface/task/food.png
[Ore]
type=sprite
x=206
y=-10
stage=0
ignore=data/interface/task/ore.png
[Gold]
type=sprite
x=206
y=-10
stage=0
ignore=data/interface/task/gold.png

[Build]
name=#TASK_BUILD
[RepairObject]
name=#TASK_REPAIR
[DestroyObject]
name=#TASK_DESTROY
[RemoveObject]
name=#TASK_REMOVE
[RescueObject]
name=#TASK_RESCUE
[PutOutFire]
name=#TASK_PUT_OUT
[Pick]
name=#TASK_PICK
[RemoveObstacle]
name=#TASK_DRIVE_OFF
[SummerDaughter]
name=#TASK_TITLE_SummerDaughter
[AutumnDaughter]
name=#TASK_TITLE_AutumnDaughter
[WinterDaughter]
name=#TASK_TITLE_WinterDaughter
[PickaQuill]
name=#TASK_TITLE_PickaQuill
[PickaHeart]
name=#TASK_TITLE_PickaHeart
[PickaMask]
name=#TASK_TITLE_PickaMask
[PickaHydra]
name=#TASK_TITLE_PickaHydra
[SaveWolf]
name=#TASK_TITLE_SaveWolf
[FeedWolf]
name=#TASK_TITLE_FeedWolf
[FindForester]
name=#TASK_TITLE_FindForester
[FindWinterDaughter]
name=#TASK_TITLE_FindWinterDaughter
[OpenADoor]
name=#TASK_TITLE_OpenADoor
[DefeatMerman]
name=#TASK_TITLE_DefeatMerman
[PutOutFireDrums]
name=#TASK_TITLE_PutOutFireDrums
[DefeatFireUnfaced]
name=#TASK_TITLE_DefeatFireUnfaced
[DefeatDragon]
name=#TASK_TITLE_DefeatDragon
[ActivateTotems]
name=#TASK_TITLE_ActivateTotems
)";
}

// The pad behind the task rows: one slot per row, each fading in during its
// track ("1_Task" .. "6_Task", 0.4 s each). The panel draws it with its
// origin at (384, 512); each slot covers its row's band and the tails of
// its letters under it.
inline std::string TaskPadDescription() {
  const auto seconds = [](int tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  };
  std::string xml = "<?xml version=\"1.0\"?>\n<animation name=\"taskPad\">\n";
  for (int i = 0; i < kTaskRows; ++i)
    xml += "  <track name=\"" + std::to_string(i + 1) + "_Task\" start=\"" + seconds(4 * i) +
           "\" end=\"" + seconds(4 * i + 4) + "\"/>\n";
  xml += R"(  <channel name="Alpha"><key time="0" value="1"/></channel>
  <channel name="ScaleX"><key time="0" value="1"/></channel>
  <channel name="ScaleY"><key time="0" value="1"/></channel>
  <channel name="Colour"><key time="0" value="0" colour="255 255 255"/></channel>
)";
  for (int i = 0; i < kTaskRows; ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string x = std::to_string(kTaskRowX + kTaskRowW / 2 - 384);
    const int top = kTaskRowY + kTaskRowStep * i - kTaskBandAbove;
    const std::string y = std::to_string(top + kTaskSlotH / 2 - 512);
    // Each slot fades in over its track.
    xml += "  <node name=\"slot" + n +
           "\" image=\"slot.png\">\n"
           "    <channel name=\"Width\"><key time=\"0\" value=\"" +
           std::to_string(kTaskRowW) +
           "\"/></channel>\n"
           "    <channel name=\"Height\"><key time=\"0\" value=\"" +
           std::to_string(kTaskSlotH) +
           "\"/></channel>\n"
           "    <channel name=\"PosX\"><key time=\"0\" value=\"" +
           x +
           "\"/></channel>\n"
           "    <channel name=\"PosY\"><key time=\"0\" value=\"" +
           y +
           "\"/></channel>\n"
           "    <channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>\n"
           "    <channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>\n"
           "    <channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"255 255 "
           "255\"/></channel>\n"
           "    <channel name=\"Alpha\"><key time=\"" +
           seconds(4 * i) + "\" value=\"0\"/><key time=\"" + seconds(4 * i + 4) +
           "\" value=\"1\" kind=\"curve\"/></channel>\n"
           "  </node>\n";
  }
  return xml + "</animation>\n";
}

inline std::string Bytes(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The pad's .anm2 and .apl from its description; empty texts when the
// description does not read.
inline std::pair<std::string, std::string> TaskPadFiles() {
  N_Animation root;
  std::string error;
  if (!ReadAnimationDescription(TaskPadDescription(), &root, &error)) return {};
  return {Bytes(WriteAnimation(root)), Bytes(WriteTrackList(root.tracks))};
}

// --- blocks of shared files ---

inline std::vector<SampleBlock> MakeSampleHudBlocks() {
  return {
      {"data/translation.ini", "hud",
       "#LEVEL=Level\n#BONUS_LEVEL=Bonus level\n#HUD_MENU=Menu\n"
       "#BONUS_NAME_Worker=Workers\n#BONUS_NAME_Food=Food\n#BONUS_NAME_Ore=Ore\n"
       "#BONUS_NAME_Gold=Gold\n#TASK_BUILD=Build\n#TASK_REPAIR=Repair\n#TASK_DESTROY=Destroy\n"
       "#TASK_REMOVE=Remove\n#TASK_RESCUE=Rescue\n#TASK_PUT_OUT=Put out\n#TASK_PICK=Pick "
       "up\n#TASK_DRIVE_OFF=Drive off\n"
       "#TASK_COLLECT=Collect\n#OBJ_FARM=the farm\n#OBJ_MINE=the mine\n#OBJ_MINE4=mines\n"
       "#OBJ_MINES=mine\n#OBJ_MINES4=mines\n#OBJ_MINES5=mines\n"
       // The rows of the story tasks, titled by their type word.
       "#TASK_TITLE_SummerDaughter=Free the summer daughter\n"
       "#TASK_TITLE_AutumnDaughter=Free the autumn daughter\n"
       "#TASK_TITLE_WinterDaughter=Free the winter daughter\n"
       "#TASK_TITLE_PickaQuill=Bring a quill home\n"
       "#TASK_TITLE_PickaHeart=Bring a heart home\n"
       "#TASK_TITLE_PickaMask=Open the enchanted mask\n"
       "#TASK_TITLE_PickaHydra=Drive off the hydras\n"
       "#TASK_TITLE_SaveWolf=Feed the white wolf\n"
       "#TASK_TITLE_FeedWolf=Feed the wolf\n"
       "#TASK_TITLE_FindForester=Find the forester\n"
       "#TASK_TITLE_FindWinterDaughter=Find the surprise in the statues\n"
       "#TASK_TITLE_OpenADoor=Open the doors\n"
       "#TASK_TITLE_DefeatMerman=Let Rollo take the merman\n"
       "#TASK_TITLE_PutOutFireDrums=Rain on the fires\n"
       "#TASK_TITLE_DefeatFireUnfaced=Put out the torches\n"
       "#TASK_TITLE_DefeatDragon=Drive the dragon away\n"
       "#TASK_TITLE_ActivateTotems=Raise the totems\n",
       true},
      {"data/fx/pyroeffects.ini", "hud",
       "[TimeBarFill]\nname = data/fx/sparkle.pyro\n\n[TimeIceFillUp]\nname = "
       "data/fx/ice_sparkles.pyro\n\n[TimeIce]\nname = data/fx/ice_sparkles.pyro\n\n"
       "[TimeIceBreak]\nname = data/fx/sparkle.pyro\n\n[MinuteBarClawAppear]\nname = "
       "data/fx/halo.pyro\n",
       false},
  };
}

inline std::vector<SampleFile> MakeSampleHudFiles() {
  std::vector<SampleFile> files;
  const Picture none(0, 0);
  files.push_back({"data/interface/main.ini", none, MainIni()});
  files.push_back({"data/interface/gameTime.ini", none, GameTimeIni()});
  files.push_back({"data/interface/resource.ini", none, ResourceIni()});
  files.push_back({"data/interface/taskInterface.ini", none, TaskInterfaceIni()});
  files.push_back({"data/interface/task.ini", none, TaskRowIni()});
  const auto [pad, tracks] = TaskPadFiles();
  files.push_back({"data/interface/task/taskPad.anm2", none, pad});
  files.push_back({"data/interface/task/taskPad.apl", none, tracks});
  files.push_back({"data/interface/task/slot.png", Strip(kTaskRowW, kTaskSlotH, kSlot), {}});
  files.push_back({"data/interface/task/dot_red.png", Dot(kRedDot), {}});
  files.push_back({"data/interface/task/dot_green.png", Dot(kGreenDot), {}});
  files.push_back({"data/interface/time/board.png", Board(), {}});
  files.push_back({"data/interface/time/bar_back.png", Bar(kBarBack), {}});
  files.push_back({"data/interface/time/bar_green.png", Bar(kGreenBar), {}});
  files.push_back({"data/interface/time/bar_yellow.png", Bar(0xFFE0C030), {}});
  files.push_back({"data/interface/time/bar_red.png", Bar(0xFFD83A2A), {}});
  files.push_back({"data/interface/time/bar_ice.png", Bar(0xA0B8E8FF), {}});
  files.push_back({"data/interface/time/claw_gold.png", Claw(0xFFF0C020), {}});
  files.push_back({"data/interface/time/claw_silver.png", Claw(0xFFC8C8D0), {}});
  files.push_back({"data/interface/time/score_back.png", ScoreBack(), {}});
  files.push_back({"data/interface/time/score.png", Star(0xFFF0C020, 28), {}});
  files.push_back({"data/interface/time/minute_back.png", Strip(140, 12, 0xFF4A321C), {}});
  files.push_back({"data/interface/time/minute_strip.png", Strip(140, 12, 0xFF6FA8DC), {}});
  files.push_back({"data/interface/time/minute_claw.png", Strip(6, 24, 0xFFF0C020), {}});
  const char* kinds[] = {"worker", "food", "ore", "gold"};
  for (int i = 0; i < 4; ++i) {
    files.push_back(
        {std::string("data/interface/resources/") + kinds[i] + ".png", ResourceIcon(i), {}});
    files.push_back(
        {std::string("data/interface/task/") + kinds[i] + ".png", TaskResourceIcon(i), {}});
  }
  files.push_back({"data/interface/resources/hint.png", Strip(140, 26, 0xE0302418), {}});
  files.push_back({"data/interface/menu_normal.png", Button(0xFF8C6239), {}});
  files.push_back({"data/interface/menu_active.png", Button(0xFFB07A48), {}});
  files.push_back({"data/interface/menu_press.png", Button(0xFF6B4A2B), {}});
  files.push_back({"data/interface/cursor.png", Cursor(), {}});
  files.push_back({"data/interface/top_board.png", TopBoard(), {}});
  return files;
}

}  // namespace sample_hud
