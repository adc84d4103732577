/*
 * Builds texts, pictures and sounds in memory and returns them as lists; nothing here touches the
 * disk. Small helpers write one ini section or paint one picture, the functions above them join
 * these into whole files, and MakeSampleResultFiles and MakeSampleResultBlocks hand the results
 * out. SampleHudFiles.AreTheMakersOwn appends both lists to the HUD's own and either compares them
 * with the sample folder or writes them there. No state is kept between calls, so the same code
 * gives the same content again. A changed number, colour or text therefore fails that comparison
 * until the sample is written anew.
 */
#pragma once
// The files of the sample's level result windows and HUD messages
// (sample/data/interface/statistics.ini, losescreen.ini, message.ini, their
// pictures, the two sounds of the count) and their blocks of the shared
// files (texts, sound script), made here so that they can be made again.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sample_hud_files.h"
#include "support/sound_library_fixture.h"

namespace sample_result {

using sample_hud::Picture;
using sample_hud::SampleBlock;
using sample_hud::SampleFile;

// The statistics window and where its stars land.
inline constexpr int kStatsX = 262, kStatsY = 120, kStatsW = 500, kStatsH = 480;
// Screen points, unlike the children's places in the ini. The first star's x is 262 + 130 = 392,
// and one step of 120 to the right gives 512, the middle of the 500 wide window.
inline constexpr int kStarX = kStatsX + 130, kStarY = kStatsY + 160, kStarDX = 120;
// The StatisticsOK button's corner on the screen, 542 and 530. StatisticsIni writes the same
// offsets 280 and 410 as plain numbers, so both places must change together.
inline constexpr int kOkX = kStatsX + 280, kOkY = kStatsY + 410;
// 262 centres a 500 wide window on a screen 1024 wide: 262 + 500 + 262.
inline constexpr int kLoseX = 262, kLoseY = 200;
// The boards are dark and opaque: the light and yellow texts read on them,
// and nothing behind shows through.
inline constexpr uint32_t kBoard = 0xFF302418, kStarGold = 0xFFF5C518;

// The second fill paints over the first and leaves a 6 pixel rim: a 500 x 480 board gets an inner
// field of 488 x 468. The order of the fills matters, as the rim's colour would otherwise cover
// everything.
inline Picture Board(int w, int h) {
  Picture p(w, h);
  p.Fill(0, 0, w, h, 0xFF5A3B1E);
  p.Fill(6, 6, w - 12, h - 12, kBoard);
  return p;
}

// The three button pictures differ only in the face colour; size and the 3 pixel rim stay the
// same, so the button does not shift or resize when its picture changes.
inline Picture ButtonFace(uint32_t face) {
  Picture p(160, 44);
  p.Fill(0, 0, 160, 44, 0xFF3A2A1A);
  p.Fill(3, 3, 154, 38, face);
  return p;
}

// A short tone that falls away: mono 16-bit 22,050 Hz.
inline std::string Tone(double hz, double seconds, double decay) {
  constexpr uint32_t kRate = 22050;
  // The fraction is cut off: 0.08 s gives 1764 samples, 0.3 s gives 6615.
  const int frames = static_cast<int>(kRate * seconds);
  std::string data;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The sine starts at 0 and its swing begins at 0.3 of full scale. With a decay of 30 over 0.08
    // s the swing ends at exp(-2.4), about 9 percent of where it began.
    const double v = 0.3 * std::sin(2 * 3.14159265358979 * hz * t) * std::exp(-decay * t);
    // The largest possible value is about 0.3 * 32767 = 9830, well inside 16 bits. The step
    // through int16_t keeps the sign bits of negative samples when they are stored as unsigned.
    sound_library_fixture::PutU16(
        data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
  }
  return sound_library_fixture::MonoWav16(kRate, data);
}

// The text is joined on as it stands, so it must not be null, unlike in Text. The leading line
// break sets the section off from whatever was written before it.
inline std::string Button(const char* name, int x, int y, const char* text) {
  return std::string("\n[") + name + "]\ntype=sprite\nx=" + std::to_string(x) +
         "\ny=" + std::to_string(y) + "\nstage=1\nxalign=0\nyalign=0\nname=" + text +
         "\nnormal=data/interface/result/button_normal.png\n"
         "active=data/interface/result/button_active.png\n"
         "press=data/interface/result/button_press.png\n";
}

// A null text leaves the name line out. Either way the result ends with a line break inside the
// section, so a caller can append further keys to it, as MessageIni does.
inline std::string Text(const char* name, int x, int y, int w, int h, int xalign,
                        const char* text) {
  return std::string("\n[") + name + "]\ntype=text\nx=" + std::to_string(x) +
         "\ny=" + std::to_string(y) + "\nxs=" + std::to_string(w) + "\nys=" + std::to_string(h) +
         "\nstage=0\nselect=1\nxalign=" + std::to_string(xalign) + "\nyalign=0\n" +
         (text ? std::string("name=") + text + "\n" : "");
}

inline std::string StatisticsIni() {
  std::string text =
      "; The window of a won level: the four scores counted one after another,\n"
      "; the stars flying in, the two buttons. Children are placed from the\n"
      "; window's corner; the stars' points are on the screen.\n"
      "[Main]\nx=" +
      std::to_string(kStatsX) + "\ny=" + std::to_string(kStatsY) +
      "\nxs=" + std::to_string(kStatsW) + "\nys=" + std::to_string(kStatsH) + "\n";
  text += Button("StatisticsOK", 280, 410, "#STAT_OK");
  text += Button("StatisticsRestart", 60, 410, "#STAT_RESTART");
  const char* rows[][2] = {{"LevelScore", "#STAT_LEVEL"},
                           {"ResourcesScore", "#STAT_RESOURCES"},
                           {"TimeScore", "#STAT_TIME"},
                           {"TotalScore", "#STAT_TOTAL"}};
  for (int i = 0; i < 4; ++i) {
    // The rows stand at 230, 270, 310 and 364: the extra 14 sets the total apart, and its 30 high
    // row still ends at 394, above the buttons at 410.
    const int y = 230 + 40 * i + (i == 3 ? 14 : 0);
    text += Text(rows[i][0], 70, y, 220, 30, -1, rows[i][1]);
    text += Text((std::string(rows[i][0]) + "Num").c_str(), 290, y, 140, 30, 1, "0");
  }
  // The file gives this section no text of its own.
  text += Text("PlayerName", 0, 70, kStatsW, 30, 0, nullptr);
  text += Text("Title", 0, 24, kStatsW, 40, 0, "#STAT_TITLE");
  text += "\n[Back]\ntype=sprite\nstage=0\nignore=data/interface/result/board.png\n";
  text += "\n[Effect]\ntype=particleWnd\nx=250\ny=60\nstage=0\neffect=FireWork\n";
  // The flight starts at y -80, so a star picture 64 high is still wholly above the screen's top
  // edge.
  text += "\n[Stars]\nsprite=data/interface/result/star.png\nstartX=512\nstartY=-80\nx=" +
          std::to_string(kStarX) + "\ny=" + std::to_string(kStarY) +
          "\ndeltaX=" + std::to_string(kStarDX) + "\n";
  return text;
}

inline std::string LoseScreenIni() {
  std::string text =
      "; The window of a lost level: a lose phrase with the player's name and the\n"
      "; two buttons of the statistics window.\n"
      "[Main]\nx=" +
      std::to_string(kLoseX) + "\ny=" + std::to_string(kLoseY) + "\nxs=500\nys=300\n";
  // The section names are those of the statistics window; only y differs, since this window is 300
  // high instead of 480.
  text += Button("StatisticsOK", 280, 220, "#STAT_OK");
  text += Button("StatisticsRestart", 60, 220, "#STAT_RESTART");
  // Written out by hand because Text can only make sections of type text.
  text +=
      "\n[text]\ntype=colorText\nx=40\ny=60\nxs=420\nys=120\nstage=0\nselect=1\n"
      "xalign=0\nyalign=0\n";
  // The picture is made as Board(500, 300) and must keep the size given in [Main].
  text += "\n[Frame]\ntype=sprite\nstage=0\nignore=data/interface/result/lose.png\n";
  return text;
}

// The start prompt: above the bonus panel, on a board that hides what lies
// under it (rocks, rivers), so that it reads on any level's ground.
inline constexpr int kPromptX = 312, kPromptY = 640, kPromptW = 400, kPromptH = 44;
inline constexpr uint32_t kPromptBoard = 0xFF302418;

inline std::string MessageIni() {
  // The ignore line follows Text's output directly and so belongs to [Start]; a section added
  // between the two would take it over.
  return "; The start prompt, blinking until the player starts the level.\n"
         "[Main]\nx=" +
         std::to_string(kPromptX) + "\ny=" + std::to_string(kPromptY) +
         "\nxs=" + std::to_string(kPromptW) + "\nys=" + std::to_string(kPromptH) + "\n" +
         Text("Start", 0, 0, 400, 44, 0, "#INTERFACE_START") +
         "ignore=data/interface/result/prompt.png\n";
}

// The last value of a block tells where it goes in a file that lacks it: true at the head, false
// at the end. The texts are bare keys and must stand before the first section, or they would fall
// into the last one; the sounds bring their own sections and can follow.
inline std::vector<SampleBlock> MakeSampleResultBlocks() {
  return {
      {"data/translation.ini", "results",
       "#INTERFACE_LOSE_PHRASE1=Time is up, %s! Try again.\n"
       "#INTERFACE_LOSE_PHRASE2=So close, %s. The valley waits.\n"
       "#INTERFACE_LOSE_PHRASE3=Night fell too soon, %s.\n"
       "#INTERFACE_YOUWIN=Level complete!\n#INTERFACE_START=Click to start the day\n"
       "#STAT_TITLE=Well done!\n#STAT_LEVEL=Level score\n#STAT_RESOURCES=Resources\n"
       "#STAT_TIME=Time bonus\n#STAT_TOTAL=Total\n#STAT_OK=Continue\n#STAT_RESTART=Again\n",
       true},
      {"data/snd/sounds.ini", "results",
       "[StatisticsCount]\nsound=data/snd/statistics_count.wav\n\n"
       "[StatisticsSeal]\nsound=data/snd/statistics_seal.wav\n",
       false},
  };
}

// The points of the sample's actions, so that its levels score.
// Points per scored action, one for each of the 56 the level model scores
// by, in the order of their numbers: the big deeds (a dragon, the witch
// flown off, a heart home) weigh most, a picked berry least.
inline constexpr std::pair<const char*, int> kScorePoints[] = {
    {"collected_resource", 10},
    {"removed_resource_obstacles", 50},
    {"building_repaired", 200},
    {"mine_built", 300},
    {"building_upgraded", 150},
    {"roadcrack_repaired", 100},
    {"bridge_repaired", 150},
    {"stoneL_removed", 50},
    {"stoneXL_removed", 100},
    {"stoneXXL_removed", 150},
    {"evil_root_destroyed", 100},
    {"evil_stone_removed", 150},
    {"feather_picked", 50},
    {"berries_picked", 20},
    {"dry_tree_fallen", 100},
    {"wolf_driven_away", 150},
    {"evil_flower_driven_away", 100},
    {"spider_driven_away", 150},
    {"skeleton_driven_away", 150},
    {"ghost_driven_away", 200},
    {"necro_driven_away", 250},
    {"white_wolf_feeded", 200},
    {"resource_at_the_end", 5},
    {"three_stars_bonus", 500},
    {"two_stars_bonus", 300},
    {"one_star_bonus", 100},
    {"one_second_bonus", 10},
    {"lakebridge_repaired", 150},
    {"frozenpath_repaired", 100},
    {"resources_exchanged", 50},
    {"snowball_removed", 150},
    {"drummer_burns", 100},
    {"troll_feeded", 200},
    {"mushroom_picked", 50},
    {"cave_searched", 100},
    {"witch_flew_away", 500},
    {"heart_picked", 300},
    {"yeti_driven_away", 200},
    {"statue_repaired", 150},
    {"totem_repaired", 200},
    {"windelem_driven_away", 200},
    {"stoneelem_driven_away", 200},
    {"waterelem_driven_away", 200},
    {"fireelem_driven_away", 200},
    {"smalldragon_driven_away", 250},
    {"scorpion_driven_away", 150},
    {"grif_driven_away", 250},
    {"fire_complete", 100},
    {"arm_repaired", 100},
    {"stoneman_repaired", 150},
    {"well_repaired", 150},
    {"bonusrespawn_use", 50},
    {"defeat_dragon", 1000},
    {"brother_cast", 200},
    {"bigspider_away", 300},
    {"soul_free", 300},
};

inline std::string ScoresIni() {
  std::string ini = "; Points per scored action (the keys the level model scores by).\n[Main]\n";
  // Each pair becomes one line, such as collected_resource=10, in the table's order. The tests
  // hold that order and the number of entries against ScoreValueKey, so a new action needs its
  // entry at its own number.
  for (const auto& [action, points] : kScorePoints)
    ini += std::string(action) + "=" + std::to_string(points) + "\n";
  return ini;
}

// Empty bytes mark an entry as a picture for the test that saves and compares them, so texts and
// sounds carry the 0 x 0 picture and must never be empty. The picture and sound paths are repeated
// in the ini texts and the sound block, and a renamed file has to be renamed there too.
inline std::vector<SampleFile> MakeSampleResultFiles() {
  const Picture none(0, 0);
  return {
      {"data/scores.ini", none, ScoresIni()},
      {"data/interface/statistics.ini", none, StatisticsIni()},
      {"data/interface/losescreen.ini", none, LoseScreenIni()},
      {"data/interface/message.ini", none, MessageIni()},
      {"data/interface/result/board.png", Board(kStatsW, kStatsH), {}},
      {"data/interface/result/lose.png", Board(500, 300), {}},
      {"data/interface/result/prompt.png", sample_hud::Strip(kPromptW, kPromptH, kPromptBoard), {}},
      {"data/interface/result/star.png", sample_hud::Star(kStarGold, 64), {}},
      {"data/interface/result/button_normal.png", ButtonFace(0xFF8C6239), {}},
      {"data/interface/result/button_active.png", ButtonFace(0xFFB07A48), {}},
      {"data/interface/result/button_press.png", ButtonFace(0xFF6B4A2B), {}},
      {"data/snd/statistics_count.wav", none, Tone(1320.0, 0.08, 30.0)},
      {"data/snd/statistics_seal.wav", none, Tone(440.0, 0.3, 9.0)},
  };
}

}  // namespace sample_result
