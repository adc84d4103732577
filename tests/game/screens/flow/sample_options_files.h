/*
 * Builds the layout and data texts of three screens as strings, draws the plain pictures those
 * texts name, and hands both over as lists for a caller to store. Small helpers each return one or
 * more ini sections, and the three layout builders join them with the constants below.
 * MakeSampleOptionsFiles pairs each path with either a text or a picture, while
 * MakeSampleOptionsBlocks supplies the captions. Nothing checks the links between them: section
 * names, picture file names, sizes and caption keys are repeated by hand on both sides, so a
 * change to one needs the same change in the other.
 */
#pragma once
// The files of the sample's options dialog, high-score table and
// achievements book, made here so that they can be made again: options.ini
// (two sliders, four switches), menu_scores.ini with default_scores.ini
// (eight names and scores), the book's achievements.ini (pads "AchPad" and
// "AchPadGray" in a scroll window, a scroll bar), the 64 achievements of
// data/interface/achievements.ini with their texts, their pictures and the
// dialogs' texts.
#include <string>
#include <vector>

#include "sample_menu_files.h"

namespace sample_options {

using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_menu::At;
using sample_menu::Board;
using sample_menu::SmallButton;
using sample_menu::Sprite;
using sample_menu::Text;
using sample_start::Picture;

inline constexpr char kDir[] = "data/menu/options/";

// The options dialog: the sliders (track and thumb), the switches, the buttons.
inline constexpr int kSliderX = 472, kSliderW = 220, kSliderH = 24;
inline constexpr int kMusicY = 232, kSoundY = 282;
inline constexpr int kSwitchX = 312, kSwitchSize = 36;
// The rows are 50 apart and a switch is 36 high, which leaves a gap of 14 between switches.
inline constexpr int kTipsY = 330, kFullScreenY = 380, kCursorY = 430, kVoicesY = 480;
// The pair is centred on the 1024 wide screen: the buttons span 372 to 492 and 532 to 652, and the
// middle of 372 and 652 is 512.
inline constexpr int kOptionsOkX = 372, kOptionsCancelX = 532, kOptionsButtonY = 540;
inline constexpr int kOptionsButtonW = 120, kOptionsButtonH = 40;
// The score table: rows of names and scores, the OK button.
inline constexpr int kScoreNameX = 362, kScoreValueX = 552, kScoreRowY = 220, kScoreRowStep = 40;
// The eighth score row starts at 220 + 7 * 40 = 500 and is 32 high, so the table ends at 532,
// above this button.
inline constexpr int kScoresOkX = 442, kScoresOkY = 580;
// The book: the scroll window of pads, the scroll bar, the close button.
inline constexpr int kPadsX = 272, kPadsY = 190, kPadsW = 480, kPadsH = 380;
// Two pads fill the width of the scroll window exactly (2 * 240 = 480). The 64 pads make 32 rows,
// 1920 high in a window of 380, hence the scrolling.
inline constexpr int kPadW = 240, kPadH = 60;
// The bar repeats the top and height of the scroll window (190 and 380) by value, so move or
// resize the two together.
inline constexpr int kBarX = 768, kBarY = 190, kBarW = 24, kBarH = 380;
inline constexpr int kBarThumbH = 20;
inline constexpr int kAchCloseX = 442, kAchCloseY = 640;

// Returns three sections: the switch and its two state sprites. The sprites' names are built from
// the switch's own, so several switches can share one ini without clashing.
inline std::string Switch(const std::string& name, int y) {
  // The switch pictures lie in the menu's folder. An unqualified kDir would mean this namespace's
  // folder, where MakeSampleOptionsFiles puts no switch pictures.
  const std::string dir = sample_menu::kDir;
  return "[" + name + "]\ntype=switch\n" + At(kSwitchX, y, kSwitchSize, kSwitchSize) +
         "stage=1\n0=" + name + ".off\n1=" + name + ".on\n\n" +
         Sprite(name + ".off", 0, 0, kSwitchSize, kSwitchSize, dir + "switch_off.png", 1) +
         Sprite(name + ".on", 0, 0, kSwitchSize, kSwitchSize, dir + "switch_on.png", 1);
}

// Returns only the slider's own section. The parts it names (slider.back, slider.fill,
// slider.thumb) are shared by both sliders and written once at the end of OptionsIni, so a renamed
// part must change in both places.
inline std::string Slider(const std::string& name, int y) {
  return "[" + name + "]\ntype=progress2\n" + At(kSliderX, y, kSliderW, kSliderH) +
         "stage=1\n0=slider.back\n1=slider.fill\n2=slider.thumb\n\n";
}

// Writes a section without type or stage lines, for the pieces that a slider or bar lists by
// number. One picture serves all four button states, so a part looks the same in each.
inline std::string Part(const std::string& name, int x, int y, int w, int h,
                        const std::string& picture) {
  const std::string path = std::string(kDir) + picture;
  return "[" + name + "]\n" + At(x, y, w, h) + "normal=" + path + "\nignore=" + path +
         "\nactive=" + path + "\npress=" + path + "\n\n";
}

// Captions sit 6 below their switch's top, which roughly centres 26 high text on a 36 high switch.
// The track is 12 high at offset 6, so it is centred in the slider's 24, and the thumb, 12 wide at
// -6, is centred on its own position.
inline std::string OptionsIni() {
  const std::string dir = kDir;
  return "; The options: two sliders (0..1) and four switches (position 1 on).\n"
         "; The dialog draws its children once more in their order, so the frame\n"
         "; (the first) ends up under the rest.\n\n"
         "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
         std::string(sample_menu::kFont) + "\n\n" +
         Sprite("Frame", 272, 150, 480, 450, dir + "frame.png", 0) +
         Text("Options", 292, 170, 440, 36, "#OPTIONS_TITLE") +
         SmallButton("OptionsOk", kOptionsOkX, kOptionsButtonY, kOptionsButtonW, kOptionsButtonH,
                     "#OPTIONS_OK") +
         SmallButton("OptionsCancel", kOptionsCancelX, kOptionsButtonY, kOptionsButtonW,
                     kOptionsButtonH, "#OPTIONS_CANCEL") +
         Text("MusicStr", 312, kMusicY, 150, 26, "#OPTIONS_MUSIC") + Slider("Music", kMusicY) +
         Text("SoundStr", 312, kSoundY, 150, 26, "#OPTIONS_SOUND") + Slider("Sound", kSoundY) +
         Switch("Tips", kTipsY) + Text("TipsStr", 362, kTipsY + 6, 300, 26, "#OPTIONS_TIPS") +
         Switch("Fullscreen", kFullScreenY) +
         Text("FullscreenStr", 362, kFullScreenY + 6, 300, 26, "#OPTIONS_FULLSCREEN") +
         Switch("Cursor", kCursorY) +
         Text("CursorStr", 362, kCursorY + 6, 300, 26, "#OPTIONS_CURSOR") +
         Switch("Voices", kVoicesY) +
         Text("VoicesStr", 362, kVoicesY + 6, 300, 26, "#OPTIONS_VOICES") +
         Part("slider.back", 0, 6, kSliderW, 12, "track.png") +
         Part("slider.fill", 0, 6, kSliderW, 12, "track_fill.png") +
         Part("slider.thumb", -6, 0, 12, kSliderH, "thumb.png");
}

// A line of the table: a colour text that waits for its delay, in the font's
// normal page (select 1), tinted.
inline std::string RowText(const std::string& name, int w, int xalign) {
  // The position is 0, 0 and the name empty because this is a template: ScoresIni gives the real
  // places in [Main]. The height of 32 leaves 8 free between rows 40 apart.
  return "[" + name + "]\ntype=colorText\n" + At(0, 0, w, 32) + "xalign=" + std::to_string(xalign) +
         "\nyalign=0\nstage=0\nselect=1\nr=255\ng=240\nb=200\nname=\n\n";
}

// Mind the crossed names: the section PlayerScores is the name line, 180 wide, yet the names'
// column is given by playerStrX; PlayerStr is the score line and its column is playerScoresX. A
// name ends at 362 + 180 = 542, just short of the scores at 552.
inline std::string ScoresIni() {
  return "; The high scores: a name line (\"PlayerScores\") and a score line\n"
         "; (\"PlayerStr\") per row, made from the templates at playerStrX/Y and\n"
         "; playerScoresX/Y, deltaY apart.\n\n"
         "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
         std::string(sample_menu::kFont) + "\ndeltaY=" + std::to_string(kScoreRowStep) +
         "\nplayerStrX=" + std::to_string(kScoreNameX) +
         "\nplayerStrY=" + std::to_string(kScoreRowY) +
         "\nplayerScoresX=" + std::to_string(kScoreValueX) +
         "\nplayerScoresY=" + std::to_string(kScoreRowY) + "\n\n" +
         RowText("PlayerScores", 180, 0) + RowText("PlayerStr", 110, 2) +
         Text("Scores", 332, 160, 360, 36, "#SCORES_TITLE") +
         SmallButton("ScoresOk", kScoresOkX, kScoresOkY, 140, 44, "#SCORES_OK") +
         Sprite("Frame", 312, 140, 400, 500, std::string(kDir) + "scores_frame.png", 0);
}

// The table a first start shows: names and scores of the sample's own.
inline std::string DefaultScoresIni() {
  const char* names[] = {"Hildur", "Osk", "Brandur", "Yrsa", "Tumi", "Solveig", "Kari", "Edda"};
  // Runs parallel to the names and must stay in falling order, since the rows are written as
  // listed and nothing here sorts them.
  const int scores[] = {48000, 41500, 36200, 30000, 24750, 18000, 12500, 6000};
  std::string ini = "; The table scores.ini starts from, rows 0 (best) to 7.\n\n";
  // The bound is a literal: both arrays need at least eight entries, or the loop reads past their
  // end.
  for (int i = 0; i < 8; ++i) {
    ini += "[Score" + std::to_string(i) + "]\nname=" + names[i] +
           "\nvalue=" + std::to_string(scores[i]) + "\n\n";
  }
  return ini;
}

// The thumb is placed at minus half its height (-10), so its middle marks the position, and it
// stands out 4 on each side of the bar. The Front sprite reaches 6 beyond the scroll window on
// every side; its picture is an outline, so the pads show through.
inline std::string BookIni() {
  const std::string dir = kDir;
  return "; The achievements book: a pad per achievement in two columns inside\n"
         "; the scroll window (\"AchPad\" earned, \"AchPadGray\" not, each with its\n"
         "; \"AchText\"), the scroll bar beside it (1 at the top).\n\n"
         "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
         std::string(sample_menu::kFont) + "\n\n" +
         SmallButton("AchClose", kAchCloseX, kAchCloseY, 140, 44, "#BOOK_CLOSE") +
         "[ScrollBar]\ntype=progress2\nvertical=1\n" + At(kBarX, kBarY, kBarW, kBarH) +
         "stage=1\n0=bar.back\n1=bar.fill\n2=bar.thumb\n\n" +
         Part("bar.back", 0, 0, kBarW, kBarH, "bar_track.png") +
         Part("bar.fill", 0, 0, kBarW, kBarH, "bar_track.png") +
         Part("bar.thumb", -4, -kBarThumbH / 2, kBarW + 8, kBarThumbH, "bar_thumb.png") +
         Text("Count", 272, 590, 100, 30, "") + "[ProgressBar]\ntype=progress\n" +
         At(382, 596, 370, 16) + "stage=0\n0=progress.back\n1=progress.fill\n\n" +
         Part("progress.back", 0, 0, 370, 16, "progress_back.png") +
         Part("progress.fill", 0, 0, 370, 16, "progress_fill.png") +
         Text("Title", 292, 140, 440, 36, "#BOOK_TITLE") +
         Sprite("Front", kPadsX - 6, kPadsY - 6, kPadsW + 12, kPadsH + 12, dir + "pads_edge.png",
                0) +
         "[ScrollFrame]\ntype=scrollWnd\n" + At(kPadsX, kPadsY, kPadsW, kPadsH) +
         "stage=1\nisHorisontal=0\nDontMoveOutOfBounds=1\n\n" +
         Sprite("AchPad", 0, 0, kPadW, kPadH, dir + "pad.png", 1) +
         Sprite("AchPadGray", 0, 0, kPadW, kPadH, dir + "pad_gray.png", 1) +
         Text("AchText", 10, 8, kPadW - 20, kPadH - 16, "") +
         Sprite("Frame", 232, 120, 600, 590, dir + "book_frame.png", 0);
}

// The 64 achievements: four ranks of sixteen crafts; every sixteenth is
// hidden until earned.
inline std::string AchievementText(int n) {
  const char* ranks[] = {"Apprentice", "Journeyman", "Master", "Grand master"};
  const char* crafts[] = {"builder",     "farmer",       "miner",        "woodcutter",
                          "road mender", "bridge maker", "gold keeper",  "stone mason",
                          "quick hand",  "planner",      "star catcher", "bonus hunter",
                          "explorer",    "night owl",    "early bird",   "totem keeper"};
  // The quotient picks the rank and the remainder the craft: 37 gives 37 / 16 = 2 and 37 % 16 = 5,
  // "Master bridge maker". n must be 0 to 63, because 64 would index past the four ranks.
  return std::string(ranks[n / 16]) + " " + crafts[n % 16];
}

inline int AchievementTarget(int n) {
  // Achievement 56 counts the workers' walking: each step adds the walker's
  // speed x 1000, 200 a step (8,000 a second) at the base speed. Its
  // threshold is about an hour and a half of walking, met late in the game
  // as its grand master tier is; every other one counts single deeds.
  if (n == 56) return 40000000;
  // Runs from 50 for achievement 0 to 365 for 63. By this formula achievement 56 would need 330,
  // which two steps of 200 would already pass.
  return 50 + 5 * n;
}

inline std::string AchievementsDataIni() {
  std::string ini =
      "; The 64 achievements: text (a key of data/translation.ini), the amount\n"
      "; that earns it, whether its text shows before it is earned.\n\n"
      "[Main]\nHiddenAchText=#ACH_HIDDEN\n\n";
  for (int n = 0; n < 64; ++n) {
    // A remainder of 15 hides achievements 15, 31, 47 and 63, the four "totem keeper" ones. The
    // text key must match the one TranslationBlock writes for the same number.
    ini += "[ach" + std::to_string(n) + "]\ntext=#ACH_" + std::to_string(n) +
           "\nvalueToAchieve=" + std::to_string(AchievementTarget(n)) +
           "\nvisible=" + (n % 16 == 15 ? "0" : "1") + "\n\n";
  }
  return ini;
}

inline SampleBlock TranslationBlock() {
  // Each # caption used by the ini builders above needs its line here; the numbered achievement
  // texts are added by the loop below.
  std::string text =
      "#MENU_OPTIONS=Options\n#MENU_SCORES=Scores\n#MENU_ACHIEVEMENTS=Achievements\n"
      "#GAMEMENU_OPTIONS=Options\n"
      "#OPTIONS_TITLE=Options\n#OPTIONS_OK=OK\n#OPTIONS_CANCEL=Cancel\n"
      "#OPTIONS_MUSIC=Music\n#OPTIONS_SOUND=Sounds\n#OPTIONS_TIPS=Show tips\n"
      "#OPTIONS_FULLSCREEN=Full screen\n#OPTIONS_CURSOR=Game cursor\n#OPTIONS_VOICES=Voices\n"
      "#SCORES_TITLE=Best workers\n#SCORES_OK=OK\n"
      "#BOOK_TITLE=Achievements\n#BOOK_CLOSE=Close\n#ACH_HIDDEN=Keep playing to find out\n";
  for (int n = 0; n < 64; ++n)
    text += "#ACH_" + std::to_string(n) + "=" + AchievementText(n) + "\n";
  return sample_files::IniBlock("data/translation.ini", "options", text, true);
}

inline std::vector<SampleBlock> MakeSampleOptionsBlocks() {
  return {TranslationBlock()};
}

// A board whose middle lets what lies under it show through.
inline Picture Edge(int w, int h) {
  return sample_menu::Outline(w, h);
}

// Each entry is a path, a picture and a text, with only one of the last two filled: ini files
// carry the 0 by 0 picture, and pictures an empty text.
inline std::vector<SampleFile> MakeSampleOptionsFiles() {
  std::vector<SampleFile> files;
  const Picture none(0, 0);
  const std::string dir = kDir;
  files.push_back({"data/menu/options.ini", none, OptionsIni()});
  files.push_back({"data/menu/menu_scores.ini", none, ScoresIni()});
  files.push_back({"data/menu/default_scores.ini", none, DefaultScoresIni()});
  files.push_back({"data/menu/achievements.ini", none, BookIni()});
  // Shares its file name with the entry before it but not its folder: that one is the book's
  // layout, this one the list of achievements.
  files.push_back({"data/interface/achievements.ini", none, AchievementsDataIni()});
  files.push_back({dir + "frame.png", Board(480, 450, sample_menu::kFrame), {}});
  files.push_back({dir + "track.png", Board(kSliderW, 12, 0xFF4A3520), {}});
  files.push_back({dir + "track_fill.png", Board(kSliderW, 12, 0xFF8CCF27), {}});
  files.push_back({dir + "thumb.png", Board(12, kSliderH, 0xFFE0B040), {}});
  files.push_back({dir + "scores_frame.png", Board(400, 500, sample_menu::kFrame), {}});
  // Drawn once for two parts, bar.back and bar.fill, so the filled stretch of the scroll bar looks
  // no different from the rest.
  files.push_back({dir + "bar_track.png", Board(kBarW, kBarH, 0xFF4A3520), {}});
  files.push_back({dir + "bar_thumb.png", Board(kBarW + 8, kBarThumbH, 0xFFE0B040), {}});
  files.push_back({dir + "progress_back.png", Board(370, 16, 0xFF4A3520), {}});
  files.push_back({dir + "progress_fill.png", Board(370, 16, 0xFF8CCF27), {}});
  files.push_back({dir + "pads_edge.png", Edge(kPadsW + 12, kPadsH + 12), {}});
  files.push_back({dir + "pad.png", Board(kPadW, kPadH, 0xFFB07A30), {}});
  files.push_back({dir + "pad_gray.png", Board(kPadW, kPadH, 0xFF5A5A5A), {}});
  // The size is repeated from the Frame section in BookIni; the two other frame pictures copy
  // theirs from OptionsIni and ScoresIni in the same way.
  files.push_back({dir + "book_frame.png", Board(600, 590, sample_menu::kFrame), {}});
  return files;
}

}  // namespace sample_options
