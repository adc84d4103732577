/*
 * Builds the sample menus' data in memory: ini window descriptions, one binary button animation,
 * pictures painted from rectangles and discs, and a block of texts. Small writers such as Sprite,
 * Text and MenuButton return one ini section each, and the functions ending in Ini join those
 * sections in drawing order. MakeSampleMenuFiles then pairs every description and picture with its
 * path, while MakeSampleMenuBlocks hands over the texts. The functions share only constants, so
 * what holds the result together is agreement: a path, section name, # key or size written in one
 * place must match its partner elsewhere.
 */
#pragma once
// The files of the sample's main menu and its dialogs, made here so that
// they can be made again: the menu (player pad, Play, Mode, Exit, the title
// and the game logo) with buttons drawn by a keyframed animation (from an
// animation description), the dialog frame with every question and warning,
// the player list, the name entry (a name of at most 8 characters), the mode
// choice, the in-game menu, their pictures, and the menus' texts.
#include <cstdint>
#include <string>
#include <vector>

#include "animation_description.h"
#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "game/entry/sample_start_files.h"
#include "sample_promo_files.h"
#include "support/sample_files.h"

namespace sample_menu {

using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;
using sample_start::Picture;

// Written without an extension into the font= line of each [Main] section below.
inline constexpr char kFont[] = "data/menu/widgets_demo/sample";
// Ends in a slash because file names are appended directly. The ini texts and the file list both
// build their paths from it, so a picture is found where it is made.
inline constexpr char kDir[] = "data/menu/mainMenu/";

// Where the menu's buttons stand (their top left corners); the tests click
// their centres.
inline constexpr int kButtonW = 200, kButtonH = 56;
// Centred on the 1024 wide screen: 412 + 200 / 2 = 512. The three rows are 70 apart, which leaves
// 14 pixels between buttons 56 high.
inline constexpr int kPlayX = 412, kPlayY = 420;
inline constexpr int kModeX = 412, kModeY = 490;
inline constexpr int kExitX = 412, kExitY = 560;
// The size also sets name.png, so the pad's picture follows when these change.
inline constexpr int kNameX = 40, kNameY = 64, kNameW = 220, kNameH = 36;
// The dialogs' buttons.
inline constexpr int kYesX = 352, kNoX = 532, kDialogButtonY = 440;
// Yes covers x 352 to 492 and No 532 to 672, a pair centred on 512 inside the frame's 312 to 712.
// The size equals that of small_button.png, so SmallButton adds no scaling lines for them.
inline constexpr int kDialogButtonW = 140, kDialogButtonH = 44;
inline constexpr int kModeOkX = 372, kModeCancelX = 532, kModeButtonY = 520;
// The rows start at 250, 330 and 410. The last description ends at 410 + 28 + 24 = 462, clear of
// the buttons at 520; a fourth row would run into them.
inline constexpr int kModeSwitchX = 300, kModeSwitchY = 250, kModeRow = 80;
inline constexpr int kModeTextX = kModeSwitchX + 50, kModeTextW = 360;
// The in-game menu (its place in the HUD; its buttons relative to it).
inline constexpr int kGameMenuX = 312, kGameMenuY = 184;
// To get a point on the screen, add the menu's own place: Restart's centre is 312 + 50 + 150 = 512
// across and 184 + 150 + 22 = 356 down.
inline constexpr int kGameMenuButtonX = 50, kContinueY = 90, kRestartY = 150, kGameExitY = 270;
// The main menu's buttons that open the options, the scores and the book,
// and the in-game menu's options button (sample_options_files.h makes the
// dialogs).
inline constexpr int kMenuDialogX = 760, kOptionsY = 420, kScoresY = 490, kAchievementsY = 560;
// Fills the row between Restart at 150 and Exit at 270, keeping the step of 60.
inline constexpr int kGameOptionsY = 210;
// wide_button.png is made with the same 300 x 44 as plain numbers, and GameMenuIni writes no
// picture size, so change both together.
inline constexpr int kGameMenuButtonW = 300, kGameMenuButtonH = 44;

// Colours are 0xAARRGGBB: the top byte is the opacity, FF for opaque, followed by red, green and
// blue.
inline constexpr uint32_t kMenuSky = 0xFF5B8FC7, kButtonFace = 0xFF3F9F3F;
// Dialog boards are opaque: what lies behind a dialog never shows through
// its texts.
inline constexpr uint32_t kFrame = 0xFF302418, kFrameEdge = 0xFFC8A060;

// The colour's opacity is kept in the picture, which the logo's glows rely on to be translucent.
inline Picture Flat(int w, int h, uint32_t colour) {
  Picture p(w, h);
  p.Fill(0, 0, w, h, colour);
  return p;
}

// A board with a lighter edge.
inline Picture Board(int w, int h, uint32_t colour) {
  // The edge colour is laid over the whole board first and the face painted on top, leaving 4
  // pixels of edge on each side. A 36 x 36 board keeps a face of 28 x 28, so both sides must be
  // larger than 8.
  Picture p(w, h);
  p.Fill(0, 0, w, h, kFrameEdge);
  p.Fill(4, 4, w - 8, h - 8, colour);
  return p;
}

// Only the edge: what lies under it shows through (a frame loaded before
// the windows it surrounds is drawn over them).
inline Picture Outline(int w, int h) {
  // The four bars overlap at the corners, and the middle is never painted. Filling it, as Board
  // does, would hide the mode choice's windows.
  Picture p(w, h);
  p.Fill(0, 0, w, 6, kFrameEdge);
  p.Fill(0, h - 6, w, 6, kFrameEdge);
  p.Fill(0, 0, 6, h, kFrameEdge);
  p.Fill(w - 6, 0, 6, h, kFrameEdge);
  return p;
}

// Painted from back to front: sky, a paler band from 340 down to 768, two hills, then the ground
// from 700, which covers the hills' feet. Another order would hide one layer behind the next.
inline Picture MenuBack() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kMenuSky);
  p.Fill(0, 340, 1024, 428, 0xFF86B5E0);
  sample_start::Hill(p, 200, 470, 560, 0xFF4E8F3A);
  sample_start::Hill(p, 860, 520, 500, 0xFF3C7A2E);
  p.Fill(0, 700, 1024, 68, 0xFF2F5F24);
  return p;
}

// The logo's front: a wide golden plate with three worker heads.
inline Picture LogoFront() {
  // The heads stand at x 110, 200 and 290, centred on the plate. Each is a dark disc of radius 26
  // under a light one of 20, which leaves a rim of 6. The top and bottom 20 rows stay unpainted.
  Picture p(400, 140);
  p.Fill(0, 20, 400, 100, 0xFF8C6239);
  p.Fill(6, 26, 388, 88, 0xFFE0B040);
  for (int i = 0; i < 3; ++i) {
    Disc(p, 110 + i * 90, 70, 26, 0xFF8C6239);
    Disc(p, 110 + i * 90, 70, 20, 0xFFF2D9A0);
  }
  return p;
}

// A strip of `frames` frames of 160 x 80 stacked from the top: a worker
// whose arm moves from frame to frame.
inline Picture TitleStrip(int frames, uint32_t shirt) {
  // The strip's height is 80 times the frame count, so the count passed here must equal the frames
  // value of the same picture in kTitleAnimations.
  Picture p(160, 80 * frames);
  for (int f = 0; f < frames; ++f) {
    const int top = f * 80;
    Disc(p, 80, top + 22, 14, 0xFFF2D9A0);
    p.Fill(66, top + 38, 28, 34, shirt);
    // Goes from 40 in the first frame to 0 in the last. With 4 frames the integer division gives
    // 40, 27, 14 and 0, so the arm's top lies 40, 33, 27 and 20 pixels below the frame's top. A
    // single frame divides by 1 instead of 0.
    const int arm = 40 - f * 40 / (frames > 1 ? frames - 1 : 1);
    p.Fill(94, top + 20 + arm / 2, 30, 8, shirt);
  }
  return p;
}

// The menu buttons' animation: the face breathes in its idle loop (0 to
// 0.5 s), grows while the pointer comes (0.5 to 0.7 s), pulses in the hover
// loop (0.7 to 5.5 s); 0.6 s is the pressed size on the way.
inline std::string ButtonDescription() {
  // Both axes get the same keys, so the face keeps its proportions. Each loop ends on the value it
  // starts with (1 at 0 and 0.5 s, 1.08 at 0.7 and 5.5 s), otherwise the button would jump on
  // every round. At 0.6 s a face 200 wide is 188, at 0.7 s 216.
  auto scale = [](const char* name) {
    return std::string("    <channel name=\"") + name +
           "\">\n"
           "      <key time=\"0\" value=\"1\"/>\n"
           "      <key time=\"0.25\" value=\"1.02\"/>\n"
           "      <key time=\"0.5\" value=\"1\"/>\n"
           "      <key time=\"0.6\" value=\"0.94\"/>\n"
           "      <key time=\"0.7\" value=\"1.08\"/>\n"
           "      <key time=\"3.1\" value=\"1.12\"/>\n"
           "      <key time=\"5.5\" value=\"1.08\"/>\n"
           "    </channel>\n";
  };
  // The root and its face node both take their size from kButtonW and kButtonH, and only the face
  // has moving scales. The image is a bare file name; MenuButton supplies its directory through
  // animationDirectory.
  return std::string(
             "<?xml version=\"1.0\"?>\n"
             "<animation name=\"menuButton\">\n"
             "  <channel name=\"Width\"><key time=\"0\" value=\"") +
         std::to_string(kButtonW) +
         "\"/></channel>\n"
         "  <channel name=\"Height\"><key time=\"0\" value=\"" +
         std::to_string(kButtonH) +
         "\"/></channel>\n"
         "  <channel name=\"Alpha\"><key time=\"0\" value=\"1\"/></channel>\n"
         "  <channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>\n"
         "  <channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>\n"
         "  <channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"255 255 255\"/>"
         "</channel>\n"
         "  <node name=\"face\" image=\"button.png\">\n"
         "    <channel name=\"Width\"><key time=\"0\" value=\"" +
         std::to_string(kButtonW) +
         "\"/></channel>\n"
         "    <channel name=\"Height\"><key time=\"0\" value=\"" +
         std::to_string(kButtonH) +
         "\"/></channel>\n"
         "    <channel name=\"PosX\"><key time=\"0\" value=\"0\"/></channel>\n"
         "    <channel name=\"PosY\"><key time=\"0\" value=\"0\"/></channel>\n"
         "    <channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"255 255 255\"/>"
         "</channel>\n"
         "    <channel name=\"Alpha\"><key time=\"0\" value=\"1\"/></channel>\n" +
         scale("ScaleX") + scale("ScaleY") +
         "  </node>\n"
         "</animation>\n";
}

// Parses the description into a node tree and writes that tree out as bytes. The string is only a
// container for binary data: it is built from a range, so zero bytes inside are kept.
inline std::string ButtonAnimation() {
  N_Animation root;
  std::string error;
  // A description that cannot be read gives an empty string, which becomes the content of
  // button.anm2. Check this first when an edit to ButtonDescription leaves the animation empty.
  if (!ReadAnimationDescription(ButtonDescription(), &root, &error)) return {};
  const std::vector<uint8_t> bytes = WriteAnimation(root);
  return std::string(bytes.begin(), bytes.end());
}

// Ends with a line break, so callers append their next key directly.
inline std::string At(int x, int y, int w, int h) {
  return "x=" + std::to_string(x) + "\ny=" + std::to_string(y) + "\nxs=" + std::to_string(w) +
         "\nys=" + std::to_string(h) + "\n";
}

// Ends with a blank line, so sections can be joined as they are. Pass stage 1 for what the pointer
// should pick, such as buttons and slots, and 0 for backgrounds and frames.
inline std::string Sprite(const std::string& name, int x, int y, int w, int h,
                          const std::string& picture, int stage, const std::string& text = "") {
  // One picture serves all four looks. The alignment and name lines are written only when there is
  // a text; an empty one leaves them out entirely.
  return "[" + name + "]\ntype=sprite\n" + At(x, y, w, h) + "stage=" + std::to_string(stage) +
         "\nnormal=" + picture + "\nignore=" + picture + "\nactive=" + picture +
         "\npress=" + picture + (text.empty() ? "" : "\nxalign=0\nyalign=0\nname=" + text) + "\n\n";
}

// A small button: its one picture drawn at the button's own size, so that
// what shows of it is what takes its presses and it stays inside its
// panel, whatever the size.
inline constexpr int kSmallButtonW = 140, kSmallButtonH = 44;
inline std::string SmallButton(const std::string& name, int x, int y, int w, int h,
                               const std::string& text) {
  // Starts as a plain sprite section with stage 1; only the picture's drawing size may have to be
  // added.
  std::string section = Sprite(name, x, y, w, h, std::string(kDir) + "small_button.png", 1, text);
  // The section ends in two line breaks, and inserting before the last keeps the new keys inside
  // the section with the blank line after them. A 120 x 40 button gets xsSpr=120 and ysSpr=40,
  // while one of 140 x 44 already matches its picture and gets neither.
  if (w != kSmallButtonW || h != kSmallButtonH)
    section.insert(section.size() - 1,
                   "xsSpr=" + std::to_string(w) + "\nysSpr=" + std::to_string(h) + "\n");
  return section;
}

// A caption: state 0, so the pointer never picks it, and select 1, so that
// it is drawn in the font's normal page (state + select); state 0 alone
// would draw it in the font's disabled look.
inline std::string Text(const std::string& name, int x, int y, int w, int h,
                        const std::string& text, int xalign = 0) {
  // Unlike Sprite, this writes the name line even for an empty text, as the main menu's PlayerMode
  // and Version captions need.
  return "[" + name + "]\ntype=text\n" + At(x, y, w, h) + "xalign=" + std::to_string(xalign) +
         "\nyalign=0\nstage=0\nselect=1\nname=" + text + "\n\n";
}

// No xs or ys is written: the button's size is stated in button.anm2, not in the ini. Each menu
// button shares that one animation and differs only in name, place and text.
inline std::string MenuButton(const std::string& name, int x, int y, const std::string& text) {
  return "[" + name + "]\ntype=menuButton\nx=" + std::to_string(x) + "\ny=" + std::to_string(y) +
         "\nstage=1\nxalign=0\nyalign=0\nname=" + text + "\nanimationDirectory=" + kDir +
         "\nanim=" + kDir + "button.anm2\n\n";
}

// These stand in a second column, x 760 to 960, on the same rows as Play, Mode and Exit.
inline std::string MainMenuDialogButtons() {
  return MenuButton("Options", kMenuDialogX, kOptionsY, "#MENU_OPTIONS") +
         MenuButton("Scores", kMenuDialogX, kScoresY, "#MENU_SCORES") +
         MenuButton("Achievements", kMenuDialogX, kAchievementsY, "#MENU_ACHIEVEMENTS");
}

// Back has to stay the last section, or it would be drawn over whatever follows it; the promo's
// water comes just before it and so lies directly on the background. The title's place is a
// centre, so its 160 x 80 frame at 512, 330 covers x 432 to 592 and y 290 to 370, between the logo
// and Play.
inline std::string MainMenuIni() {
  const std::string dir = kDir;
  return "; The main menu. The player pad (Hello, PlayerName, ChangePlayerText)\n"
         "; is made by the menu; clicking the name opens the player list. The\n"
         "; title plays anim0 once, then anim2 (its action) every actperiodMin to\n"
         "; actperiodMax ms, anim1 (idle) in between; x and y are its centre.\n"
         "; Windows draw their children from the last to the first, so the\n"
         "; background is the last section.\n\n"
         "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
         std::string(kFont) + "\n\n" + Text("Hello", kNameX, 30, kNameW, 30, "#MENU_HELLO") +
         Sprite("PlayerName", kNameX, kNameY, kNameW, kNameH, dir + "name.png", 1) +
         Text("ChangePlayerText", kNameX, 104, kNameW, 44, "#MENU_CHANGE_PLAYER") +
         Text("PlayerMode", kNameX, 152, kNameW, 24, "") +
         MenuButton("Play", kPlayX, kPlayY, "#MENU_PLAY") +
         MenuButton("Mode", kModeX, kModeY, "#MENU_MODE") +
         MenuButton("Exit", kExitX, kExitY, "#MENU_EXIT") + MainMenuDialogButtons() +
         Text("Version", 824, 736, 190, 24, "") + sample_promo::MainMenuPromoSections() +
         "[Title]\nanim0=menu_title_first\nanim1=menu_title_idle\nanim2=menu_title_action\n"
         "actperiodMin=3000\nactperiodMax=6000\nx=512\ny=330\n\n"
         "[MW]\ntype=gameLogo\nx=312\ny=40\n\n" +
         sample_promo::MainMenuWaterSection() +
         Sprite("Back", 0, 0, 1024, 768, dir + "back.png", 0);
}

inline std::string GameLogoIni() {
  // Places are relative to the logo window. Glow1 reaches 20 pixels past the front at the sides
  // and 10 above and below (x -20 to 420, y -10 to 150), and Glow2 lies as far inside it. Front
  // comes first so that it is drawn last.
  const std::string dir = kDir;
  return "; The game logo: its front over two glows, placed on the logo window.\n\n" +
         Sprite("Front", 0, 0, 400, 140, dir + "logo.png", 0) +
         Sprite("Glow1", -20, -10, 440, 160, dir + "glow_wide.png", 0) +
         Sprite("Glow2", 20, 10, 360, 120, dir + "glow_narrow.png", 0);
}

// The dialog frame and every question and warning: the question's section
// is its text.
inline std::string DialogIni() {
  const std::string dir = kDir;
  std::string ini =
      "; The menus' dialog: [Main] is the dimmed rectangle (the whole screen),\n"
      "; the question or warning section the text, then the buttons and the\n"
      "; frame. A dialog without \"DialogCancel\" answers Escape with \"DialogNo\".\n\n"
      "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
      std::string(kFont) + "\n\n";
  // One word makes both the section and its text key: Exit gives [Exit] with name=#DIALOG_Exit. A
  // new question therefore needs its word here and the same spelling in TranslationBlock. All of
  // them share one place in the frame.
  for (const char* question :
       {"Exit", "Restart", "Abort", "Url", "DeletePlayer", "YouCantDelete", "YouCantCreate"}) {
    ini += Text(question, 332, 290, 360, 90, std::string("#DIALOG_") + question);
  }
  ini += SmallButton("DialogYes", kYesX, kDialogButtonY, kDialogButtonW, kDialogButtonH,
                     "#DIALOG_YES");
  ini +=
      SmallButton("DialogNo", kNoX, kDialogButtonY, kDialogButtonW, kDialogButtonH, "#DIALOG_NO");
  // Stands centred at x 442 to 582, so it overlaps both Yes and No; it is meant to be shown in
  // their place, not beside them.
  ini +=
      SmallButton("WarningOk", 442, kDialogButtonY, kDialogButtonW, kDialogButtonH, "#DIALOG_OK");
  // Last, so the board is drawn first and the texts and buttons land on it.
  ini += Sprite("Back", 312, 259, 400, 250, dir + "frame.png", 0);
  return ini;
}

// Indexes count from 0 and names from 1: slot 0 is Player1 and slot 7 is Player8.
inline std::string SlotName(int i) {
  return "Player" + std::to_string(i + 1);
}

// Slots are 34 high in steps of 40. Slot 7 starts at 470 and ends at 504, just above the buttons
// at 520, so a ninth would cover them.
inline int SlotY(int i) {
  return 190 + i * 40;
}

inline std::string PlayersIni() {
  const std::string dir = kDir;
  std::string ini =
      "; The player list: eight slots (Player1 .. Player8), the buttons and the\n"
      "; frame, drawn over the whole dimmed screen.\n\n"
      "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
      std::string(kFont) + "\n\n";
  // The slots carry no text of their own, so Sprite writes no name line for them.
  for (int i = 0; i < 8; ++i)
    ini += Sprite(SlotName(i), 362, SlotY(i), 300, 34, dir + "slot.png", 1, "");
  // The three buttons of 120 run from 322 to 702 with gaps of 10, inside the frame's 312 to 712.
  // Cancel goes on a row of its own, ending at 614 above the frame's lower edge at 630.
  ini += SmallButton("Create", 322, 520, 120, 40, "#PLAYERS_CREATE");
  ini += SmallButton("Delete", 452, 520, 120, 40, "#PLAYERS_DELETE");
  ini += SmallButton("SelectPlayer", 582, 520, 120, 40, "#PLAYERS_SELECT");
  ini += SmallButton("Cancel", 452, 574, 120, 40, "#PLAYERS_CANCEL");
  ini += Text("Players", 332, 146, 360, 30, "#PLAYERS_TITLE");
  ini += Sprite("Frame", 312, 130, 400, 500, dir + "frame_tall.png", 0);
  return ini;
}

inline std::string PlayerNameIni() {
  const std::string dir = kDir;
  const std::string edit = dir + "edit.png";
  // strsize is one more than the longest name. The warning fits between the edit box, which ends
  // at 370, and the buttons at 420. Lowered by 25, OK ends at 485, still inside the frame, which
  // ends at 509.
  return "; The name entry: the edit box takes at most 8 characters (strsize 9).\n"
         "; Without a cancel button (the first start) OK stands 25 pixels lower.\n\n"
         "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
         std::string(kFont) + "\n\n" + SmallButton("EditPlayerOK", 372, 420, 130, 40, "#NAME_OK") +
         SmallButton("EditPlayerCancel", 522, 420, 130, 40, "#NAME_CANCEL") +
         Text("Warning", 332, 386, 360, 26, "#NAME_TAKEN") +
         Text("Str", 332, 290, 360, 30, "#NAME_ENTER") + "[EditPlayer]\ntype=ieEdit\n" +
         At(362, 334, 300, 36) + "stage=1\nstrsize=9\nname=\nignore=" + edit + "\nnormal=" + edit +
         "\nactive=" + edit + "\npress=" + edit + "\n\n" +
         Sprite("Back", 312, 259, 400, 250, dir + "frame.png", 0);
}

inline std::string GameModeIni() {
  const std::string dir = kDir;
  std::string ini =
      "; The mode choice: per mode a switch (position 1 = chosen), its name and\n"
      "; its description; the switches act as one radio group. The frame is\n"
      "; an outline: it is drawn over the windows loaded after it.\n\n"
      "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
      std::string(kFont) + "\n\n" + Text("Title", 312, 190, 400, 30, "#GAMEMODE_TITLE") +
      SmallButton("ModeOk", kModeOkX, kModeButtonY, 120, 40, "#GAMEMODE_OK") +
      SmallButton("ModeCancel", kModeCancelX, kModeButtonY, 120, 40, "#GAMEMODE_CANCEL");
  // These words build section names and text keys alike: NoTime gives [NoTime], [NoTimeStr],
  // [NoTimeDescription], #GAMEMODE_NoTime and #GAMEMODE_NoTime_TEXT. Renaming one means renaming
  // its texts too.
  const char* modes[] = {"Normal", "Multiclick", "NoTime"};
  for (int i = 0; i < 3; ++i) {
    const std::string mode = modes[i];
    const int y = kModeSwitchY + i * kModeRow;
    // The mode's name and its line start at one edge beside its switch.
    ini += Text(mode + "Str", kModeTextX, y, kModeTextW, 26, "#GAMEMODE_" + mode, -1);
    ini += Text(mode + "Description", kModeTextX, y + 28, kModeTextW, 24,
                "#GAMEMODE_" + mode + "_TEXT", -1);
    // The values of 0 and 1 are section names, not pictures: each position points to one of the
    // two sprites written next. Normal gets 0=Normal.off and 1=Normal.on.
    ini += "[" + mode + "]\ntype=switch\n" + At(kModeSwitchX, y, 36, 36) + "stage=1\n0=" + mode +
           ".off\n1=" + mode + ".on\n\n";
    // The sprites stand at 0, 0 because the switch section holds the place on the screen. Their 36
    // x 36 equals the switch's size.
    ini += Sprite(mode + ".off", 0, 0, 36, 36, dir + "switch_off.png", 1);
    ini += Sprite(mode + ".on", 0, 0, 36, 36, dir + "switch_on.png", 1);
  }
  // Frame and Board share one rectangle. Frame comes first so that its edge is drawn over the
  // board; swapped, the board would cover it.
  ini += Sprite("Frame", 262, 170, 500, 410, dir + "frame_wide.png", 0);
  // Under everything: the board the outline surrounds.
  ini += Sprite("Board", 262, 170, 500, 410, dir + "frame_wide_board.png", 0);
  return ini;
}

inline std::string GameMenuIni() {
  const std::string dir = kDir;
  // Uses Sprite directly instead of SmallButton, since these buttons have a wider picture made at
  // their own size.
  auto button = [&](const char* name, int y, const char* text) {
    return Sprite(name, kGameMenuButtonX, y, kGameMenuButtonW, kGameMenuButtonH,
                  dir + "wide_button.png", 1, text);
  };
  // [Main] is the 400 x 360 panel itself, not the whole screen as in the dialogs. Buttons 300 wide
  // at x 50 leave equal margins, and Exit, the lowest, ends at 314.
  return "; The in-game menu: its place in the HUD, its buttons relative to it.\n"
         "; The level pauses while it is open.\n\n"
         "[Main]\nx=" +
         std::to_string(kGameMenuX) + "\ny=" + std::to_string(kGameMenuY) +
         "\nxs=400\nys=360\nfont=" + std::string(kFont) + "\n\n" +
         button("Continue", kContinueY, "#GAMEMENU_CONTINUE") +
         button("Restart", kRestartY, "#GAMEMENU_RESTART") +
         button("Options", kGameOptionsY, "#GAMEMENU_OPTIONS") +
         button("Exit", kGameExitY, "#GAMEMENU_EXIT") +
         Text("lblPause", 50, 30, 300, 36, "#GAMEMENU_PAUSE") +
         Sprite("Back", 0, 0, 400, 360, dir + "frame_menu.png", 0);
}

// Keys must be spelled exactly as the name lines spell them, including the mixed case that comes
// from joining a prefix to a section name, as in #DIALOG_YouCantDelete.
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock(
      "data/translation.ini", "menus",
      "#MENU_HELLO=Welcome,\n#MENU_CHANGE_PLAYER=Click the name to change the player\n"
      "#MENU_MODE=Mode\n#MENU_EXIT=Exit\n#MODE=mode\n"
      "#GAMEMODE_TITLE=Choose how to play\n#GAMEMODE_OK=OK\n#GAMEMODE_CANCEL=Cancel\n"
      "#GAMEMODE_Normal=Normal\n#GAMEMODE_Normal_TEXT=The levels as they come\n"
      "#GAMEMODE_Multiclick=Multiclick\n#GAMEMODE_Multiclick_TEXT=Orders queue up\n"
      "#GAMEMODE_NoTime=Relaxed\n#GAMEMODE_NoTime_TEXT=No clock to beat\n"
      "#DIALOG_YES=Yes\n#DIALOG_NO=No\n#DIALOG_OK=OK\n"
      "#DIALOG_Exit=Do you really want to leave the game?\n"
      "#DIALOG_Restart=Start this level again?\n"
      "#DIALOG_Abort=Leave this level?\n"
      "#DIALOG_Url=Open the game's web page?\n"
      "#DIALOG_DeletePlayer=Delete this player and the progress?\n"
      "#DIALOG_YouCantDelete=The current player cannot be deleted.\n"
      "#DIALOG_YouCantCreate=There are eight players already.\n"
      "#PLAYERS_TITLE=Players\n#PLAYERS_CREATE=New\n#PLAYERS_DELETE=Delete\n"
      "#PLAYERS_SELECT=Choose\n#PLAYERS_CANCEL=Cancel\n"
      "#NAME_ENTER=Type your name\n#NAME_OK=OK\n#NAME_CANCEL=Cancel\n"
      "#NAME_TAKEN=This name is taken\n"
      "#GAMEMENU_PAUSE=Pause\n#GAMEMENU_CONTINUE=Continue\n#GAMEMENU_RESTART=Restart\n"
      "#GAMEMENU_EXIT=Exit to the map\n",
      true);
}

// The texts are a block for data/translation.ini, so that path does not appear among the files of
// MakeSampleMenuFiles; a caller needs both results for complete menus.
inline std::vector<SampleBlock> MakeSampleMenuBlocks() {
  return {TranslationBlock()};
}

inline std::vector<SampleFile> MakeSampleMenuFiles() {
  std::vector<SampleFile> files;
  // Each entry holds a path, a picture and a text, of which one is filled. This empty picture goes
  // with the ini files and the animation; the png entries leave the text empty instead.
  const Picture none(0, 0);
  const std::string dir = kDir;
  files.push_back({"data/menu/UIMainMenu.ini", none, MainMenuIni()});
  files.push_back({"data/menu/gameLogo.ini", none, GameLogoIni()});
  files.push_back({"data/menu/dialog.ini", none, DialogIni()});
  files.push_back({"data/menu/players.ini", none, PlayersIni()});
  files.push_back({"data/menu/playerName.ini", none, PlayerNameIni()});
  files.push_back({"data/menu/UIGameModeMenu.ini", none, GameModeIni()});
  files.push_back({"data/menu/gameMenu.ini", none, GameMenuIni()});
  files.push_back({dir + "button.anm2", none, ButtonAnimation()});
  // The same constants size this picture and the animation's face, so both change together.
  files.push_back({dir + "button.png", Board(kButtonW, kButtonH, kButtonFace), {}});
  files.push_back({dir + "back.png", MenuBack(), {}});
  files.push_back({dir + "logo.png", LogoFront(), {}});
  // An opacity of 0x30 is 48 out of 255, so the background shows through, and the glow is stronger
  // where both pictures overlap.
  files.push_back({dir + "glow_wide.png", Flat(440, 160, 0x30FFF0A0), {}});
  files.push_back({dir + "glow_narrow.png", Flat(360, 120, 0x30FFF0A0), {}});
  files.push_back({dir + "name.png", Board(kNameW, kNameH, 0xFF5A4030), {}});
  // Frame counts of 4, 2 and 4 match first, idle and action in kTitleAnimations. The action has a
  // red shirt, which tells it apart from the other two.
  files.push_back({dir + "title_first.png", TitleStrip(4, 0xFF3060C0), {}});
  files.push_back({dir + "title_idle.png", TitleStrip(2, 0xFF3060C0), {}});
  files.push_back({dir + "title_action.png", TitleStrip(4, 0xFFC04030), {}});
  files.push_back({dir + "frame.png", Board(400, 250, kFrame), {}});
  files.push_back({dir + "frame_tall.png", Board(400, 500, kFrame), {}});
  // Both pictures must keep the same 500 x 410, the size GameModeIni gives to Frame and Board.
  files.push_back({dir + "frame_wide.png", Outline(500, 410), {}});
  files.push_back({dir + "frame_wide_board.png", Flat(500, 410, kFrame), {}});
  files.push_back({dir + "frame_menu.png", Board(400, 360, kFrame), {}});
  // Made once at 140 x 44; smaller buttons reuse it through the size lines that SmallButton adds.
  files.push_back({dir + "small_button.png", Board(kSmallButtonW, kSmallButtonH, 0xFF8C6239), {}});
  files.push_back({dir + "wide_button.png", Board(300, 44, 0xFF8C6239), {}});
  files.push_back({dir + "slot.png", Board(300, 34, 0xFF4A3520), {}});
  // Dark under the typed name, which the font's pages draw white or yellow.
  files.push_back({dir + "edit.png", Board(300, 36, 0xFF4A3520), {}});
  files.push_back({dir + "switch_off.png", Board(36, 36, 0xFF4A3520), {}});
  // The chosen switch is the same board as the other one plus a green disc, so it needs a variable
  // to paint on. The disc reaches from 8 to 28, inside the face's 4 to 32.
  Picture on = Board(36, 36, 0xFF4A3520);
  Disc(on, 18, 18, 10, 0xFF8CCF27);
  files.push_back({dir + "switch_on.png", on, {}});
  return files;
}

}  // namespace sample_menu
