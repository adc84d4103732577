#pragma once
// What the generators of the campaign's levels 11 to 20 and 23 share, so
// that each level's header holds only what makes the level itself: the
// ground (the level's background object), the barn, farm and mine of level
// 1's pictures, the level's own files, and its blocks in the files the
// levels share — its animations in data/animations.xml, its texts in
// data/translation.ini (the "#" keys at the top, the story's text layers at
// the end, in the section [Comics]), its story dialogs in
// data/menu/ingameDialogs.ini with their keyframed animations, and the
// titles of its story tasks in data/interface/task.ini. Every block is named
// after its level, so that generators written side by side never touch each
// other's lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "game/entry/sample_start_files.h"
#include "game/screens/flow/sample_story_files.h"
#include "game/screens/hud/sample_hud_catalogue.h"
#include "support/sample_files.h"

namespace campaign_kit {

using sample_files::IniText;
using sample_files::LevelBalance;
using sample_files::LevelTask;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline std::string LevelDir(int level) {
  return "data/maps/" + std::to_string(level) + "/";
}

// "campaign level 11: the giant's trail": the name of every block of the
// level.
inline std::string BlockName(int level, const std::string& title) {
  return "campaign level " + std::to_string(level) + ": " + title;
}

// --- Objects every level has ---

// The level's ground: its background object, under the fog's layer.
inline void Ground(IniText& ini, const std::string& look) {
  ini.Object("Ground", "simple", "back").Key("layer", -60).At(512, 384).Key("anim0", look);
}

// The barn of level 1, the workers' home.
inline void Barn(IniText& ini, int x, int y) {
  ini.Object("Barn1", "building", "barn").At(x, y);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
}

// A farm site of level 1's pictures, built for food; the farm then yields
// `yield` food a game minute.
inline void Farm(IniText& ini, const std::string& tag, int x, int y, int buildMs, int food,
                 int yield = 2) {
  ini.Object(tag, "building", "FoodGenerator").Key("state", 1).At(x, y);
  ini.Key("boundXS", 70).Key("boundYS", 60).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 70);
  ini.Key("anim0", "sample_farm").Key("anim7", "sample_farm_site");
  ini.Key("Person_Build_Time", buildMs).Key("Person_Build_Time_Food", food);
  ini.Key("resource", "Food").Key("resourceValue", yield);
  ini.Key("childScript", "data/buildings/icons.ini");
}

// A broken mine of level 1's pictures, repaired for food; it then yields
// `yield` of `resource` a game minute.
inline void Mine(IniText& ini, const std::string& tag, int x, int y, int repairMs, int food,
                 const char* resource = "Ore", int yield = 2) {
  ini.Object(tag, "building", "OreGenerator").Key("state", 4).Key("isBreak", 1).At(x, y);
  ini.Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", -70).Key("supportY", 30);
  ini.Key("anim0", "sample_mine").Key("anim6", "sample_mine_broken");
  ini.Key("Person_Repair_Time", repairMs).Key("Person_Repair_Time_Food", food);
  ini.Key("resource", resource).Key("resourceValue", yield);
  ini.Key("childScript", "data/buildings/icons.ini");
}

// --- Pictures ---

// A ground of one colour with a scatter of flecks of another, so that each
// level shows its own on the contact sheet.
inline Picture Meadow(uint32_t ground, uint32_t flecks, int seed) {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, ground);
  for (int i = 0; i < 90; ++i) {
    const int x = (i * 211 + seed * 37) % 1000 + 10, y = (i * 127 + seed * 53) % 740 + 10;
    p.Fill(x, y, 6, 3, flecks);
  }
  return p;
}

// A road of the width from (x0, y0) to (x1, y1): along x, then along y.
inline void Road(Picture& p, int x0, int y0, int x1, int y1, uint32_t colour, int width = 24) {
  const int half = width / 2;
  p.Fill(std::min(x0, x1) - half, y0 - half, std::abs(x1 - x0) + width, width, colour);
  p.Fill(x1 - half, std::min(y0, y1) - half, width, std::abs(y1 - y0) + width, colour);
}

// Frames of one size stacked from the top, each drawn by `draw(picture,
// frame, top)`.
template <class Draw>
Picture Frames(int width, int height, int count, Draw draw) {
  Picture p(width, height * count);
  for (int f = 0; f < count; ++f) draw(p, f, f * height);
  return p;
}

// --- Files ---

struct Level {
  int number = 0;
  std::string mapIni;
  std::vector<LevelTask> tasks;
  LevelBalance balance;
  // balance.ini's sections after those of LevelBalance: the bonus bar's
  // charge and periods, as on levels 1 and 2.
  std::string balanceMore = sample_hud::kBonusBalance;
  Picture ground = Picture(0, 0);
  // map.bin; a free path grid and a clear fog when empty.
  std::string mapBin;
};

// map.ini, task.ini, balance.ini, map.bin and ground.png of the level.
inline std::vector<SampleFile> LevelFiles(const Level& level) {
  const Picture none(0, 0);
  const std::string dir = LevelDir(level.number);
  return {{dir + "map.ini", none, level.mapIni},
          {dir + "task.ini", none, sample_files::LevelTasks(level.tasks)},
          {dir + "balance.ini", none, level.balance.Text() + level.balanceMore},
          {dir + "map.bin", none,
           level.mapBin.empty() ? sample_files::MapBinOfIniLevel(0.0f) : level.mapBin},
          {dir + "ground.png", level.ground, {}}};
}

// --- Blocks of the shared files ---

// One entry of the animation catalogue: a picture of `frames` frames
// stacked from the top; `more` holds further attributes (period, isLoop).
inline std::string Animation(const std::string& id, const std::string& path, int frames = 1,
                             const std::string& more = "") {
  return "  <Animation id=\"" + id + "\" path=\"" + path + "\" frames=\"" + std::to_string(frames) +
         "\"" + (more.empty() ? "" : " " + more) + "/>\n";
}

// The level's animations: a catalogue element of their own after the
// others in data/animations.xml (the catalogue reads every element).
inline SampleBlock AnimationsBlock(const std::string& name, const std::string& entries) {
  SampleBlock block = sample_files::IniBlock("data/animations.xml", name,
                                             "<Animations>\n" + entries + "</Animations>\n");
  block.commentStart = "<!-- ";
  block.commentEnd = " -->";
  return block;
}

// "#" texts (the task panel's names, flying messages): at the top of
// data/translation.ini, before its first section.
inline SampleBlock TextsBlock(const std::string& name, const std::string& lines) {
  return sample_files::IniBlock("data/translation.ini", name, lines, true);
}

// The text layers of the level's story dialogs: at the end of
// data/translation.ini, in its last section [Comics].
inline SampleBlock StoryTextsBlock(const std::string& name, const std::string& lines) {
  return sample_files::IniBlock("data/translation.ini", name + " (story)", lines);
}

// The titles of story tasks on the task panel (data/interface/task.ini: a
// section per task type, its text key in "name").
inline SampleBlock TaskTitlesBlock(const std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& titles) {
  IniText ini;
  for (const auto& [type, key] : titles) ini.Section(type).Key("name", key);
  return sample_files::IniBlock("data/interface/task.ini", name, ini.Text());
}

// A story dialog: the story window's board with one line of text a track,
// each track `seconds` long, and a short closing track with nothing on it;
// the window waits for a key after every line, the last too, and closes
// the moment the closing track has played: a person who has read the last
// line and clicks on is not left clicking a board that takes no key. The
// line texts are STORY<n>_LINE<i> of the level's story texts.
struct Dialog {
  int number = 0;
  std::vector<std::string> lines;  // the texts, in order
  float seconds = 2.5f;
};

inline std::string LineId(const Dialog& dialog, size_t line) {
  return "STORY" + std::to_string(dialog.number) + "_LINE" + std::to_string(line + 1);
}

inline std::string DialogDescription(const Dialog& dialog) {
  using namespace sample_story;
  const float length = dialog.seconds * static_cast<float>(dialog.lines.size());
  std::string tracks, nodes;
  nodes += "  <node name=\"board\" image=\"story_board.png\">\n" + Size(640, 200) +
           Channel("PosY", Key(0, 200)) + ShownBetween(0, length) + Plain() + "  </node>\n";
  for (size_t i = 0; i < dialog.lines.size(); ++i) {
    const float from = dialog.seconds * static_cast<float>(i), to = from + dialog.seconds;
    tracks += "  <track name=\"" + std::to_string(i + 1) + "\" start=\"" + Num(from) + "\" end=\"" +
              Num(to) + "\"/>\n";
    const std::string id = LineId(dialog, i);
    nodes += "  <node name=\"" + id + "\" textId=\"" + id + "\" font=\"caption_font.fxml\">\n" +
             Size(560, 60) + Channel("PosY", Key(0, 190)) + Channel("Phase", Key(0, 1)) +
             ShownBetween(from, to) + Plain() + "  </node>\n";
  }
  tracks += ClosingTrack(dialog.lines.size(), length);
  return Root("story" + std::to_string(dialog.number), tracks, nodes);
}

// The dialog's animation files (data/anim/story<n>.anm2 and .apl).
inline std::vector<SampleFile> DialogFiles(const Dialog& dialog) {
  const Picture none(0, 0);
  const auto [bytes, tracks] = sample_story::AnimationFiles(DialogDescription(dialog));
  const std::string base =
      std::string(sample_story::kAnimDir) + "story" + std::to_string(dialog.number);
  return {{base + ".anm2", none, bytes}, {base + ".apl", none, tracks}};
}

// The dialogs' entries in the story window's file, and their lines.
inline std::vector<SampleBlock> DialogBlocks(const std::string& name,
                                             const std::vector<Dialog>& dialogs) {
  std::string entries, lines;
  for (const Dialog& dialog : dialogs) {
    const std::string n = std::to_string(dialog.number);
    entries += "[dialog" + n + "]\nanimationDirectory=" + sample_story::kAnimDir +
               "\nanim=" + sample_story::kAnimDir + "story" + n + ".anm2\n";
    for (size_t i = 0; i < dialog.lines.size(); ++i)
      lines += LineId(dialog, i) + "=" + dialog.lines[i] + "\n";
  }
  return {sample_files::IniBlock("data/menu/ingameDialogs.ini", name, entries),
          StoryTextsBlock(name, lines)};
}

}  // namespace campaign_kit
