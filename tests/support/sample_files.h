#pragma once
// What the generators of the sample's levels share (sample/data/maps/<n>/
// and the game data they use), so that every level's files are made the
// same way and checked by one test each:
//
//   SampleFile    a whole file the generator owns: a picture (PNG) or bytes.
//   SampleBlock   the generator's own part of a file that several share
//                 (translation.ini, fx/pyroeffects.ini, buildings/icons.ini): lines between a begin
//                 and an end marker, at the top of the file or at its end.
//   CheckSample   compares both with the sample folder; with QV_UPDATE_SAMPLE
//                 set in the environment it writes them first (a block
//                 replaces its earlier version and leaves the rest alone; a
//                 whole file keeps the blocks other generators put in it,
//                 which its comparison leaves out).
//
// And the level files in their formats:
//   IniText       map.ini (one section per object, named by its tag) and
//                 other ini text, keys in the order given.
//   LevelBalance  balance.ini.   LevelTasks  task.ini.
//   LevelFlags    data/test.ini straight into a level.
//   MapBinOfIniLevel  map.bin of a level whose objects come from map.ini:
//                 no records, the ground level free, the upper (bridge)
//                 levels closed, the fog at one density or by place.
//
// A level generator is a header under tests/ with one function that lists
// its files and one that lists its blocks; its test calls CheckSample with
// both (see tests/game/screens/level/catalogue/catalogue_marks_files.h).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/font_fixtures.h"
#include "support/map_bin_writer.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace sample_files {

using font_fixtures::Picture;

struct SampleFile {
  std::string path;  // below the sample folder
  Picture picture = Picture(0, 0);
  std::string bytes;  // files that are no pictures
};

struct SampleBlock {
  std::string path;  // below the sample folder
  std::string name;  // unique among the blocks of the file
  std::string text;  // whole lines
  bool atTop = false;
  // How the file writes a comment line around its text ("; " for ini).
  std::string commentStart = "; ";
  std::string commentEnd;
};

// A block of an ini file.
inline SampleBlock IniBlock(std::string path, std::string name, std::string text,
                            bool atTop = false) {
  SampleBlock block;
  block.path = std::move(path);
  block.name = std::move(name);
  block.text = std::move(text);
  block.atTop = atTop;
  return block;
}

inline std::string BeginMarker(const SampleBlock& block) {
  return block.commentStart + "---- " + block.name + " (made by the sample generator) ----" +
         block.commentEnd + "\n";
}
inline std::string EndMarker(const SampleBlock& block) {
  return block.commentStart + "---- end of " + block.name + " ----" + block.commentEnd + "\n";
}
inline std::string BlockText(const SampleBlock& block) {
  return BeginMarker(block) + block.text + EndMarker(block);
}

// The file's text with the block in it: its earlier version replaced where
// it stands, or the block added at the top or the end.
inline std::string PutBlock(const std::string& file, const SampleBlock& block) {
  const std::string begin = BeginMarker(block), end = EndMarker(block);
  const size_t from = file.find(begin);
  const size_t to = from == std::string::npos ? from : file.find(end, from);
  if (from != std::string::npos && to != std::string::npos)
    return file.substr(0, from) + BlockText(block) + file.substr(to + end.size());
  if (block.atTop) return BlockText(block) + file;
  std::string text = file;
  if (!text.empty() && text.back() != '\n') text += "\n";
  return text + BlockText(block);
}

inline bool UpdatingSample() {
  return std::getenv("QV_UPDATE_SAMPLE") != nullptr;
}

// The marked blocks of a text, each whole with its two marker lines, and
// the text without them. A whole file one generator owns may carry the
// blocks of others (a level's dialog in the story window's file, its
// animations after the catalogue's): they are not the owner's to compare
// or to drop.
struct BlocksOfText {
  std::string rest;
  std::vector<std::string> blocks;
};
inline BlocksOfText SplitBlocks(const std::string& text) {
  static const std::string kOpen = "---- ", kMade = " (made by the sample generator) ----";
  BlocksOfText split;
  size_t at = 0;
  while (at < text.size()) {
    size_t lineEnd = text.find('\n', at);
    lineEnd = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    const std::string line = text.substr(at, lineEnd - at);
    const size_t made = line.find(kMade);
    const size_t open = made == std::string::npos ? made : line.rfind(kOpen, made);
    if (open != std::string::npos) {
      const std::string name = line.substr(open + kOpen.size(), made - open - kOpen.size());
      const size_t end = text.find("---- end of " + name + " ----", lineEnd);
      if (end != std::string::npos) {
        size_t blockEnd = text.find('\n', end);
        blockEnd = blockEnd == std::string::npos ? text.size() : blockEnd + 1;
        split.blocks.push_back(text.substr(at, blockEnd - at));
        at = blockEnd;
        continue;
      }
    }
    split.rest += line;
    at = lineEnd;
  }
  return split;
}

// A whole file's new text with the blocks of others the old one held, at
// its end.
inline std::string WithOthersBlocks(const std::string& bytes, const std::string& old) {
  std::string text = bytes;
  for (const std::string& block : SplitBlocks(old).blocks) {
    if (bytes.find(block) != std::string::npos) continue;
    if (!text.empty() && text.back() != '\n') text += "\n";
    text += block;
  }
  return text;
}

// The generator's files and blocks against the sample folder (written there
// first with QV_UPDATE_SAMPLE).
inline void CheckSample(const std::string& sampleDir, const std::vector<SampleFile>& files,
                        const std::vector<SampleBlock>& blocks = {}) {
  namespace fs = std::filesystem;
  const bool update = UpdatingSample();
  for (const SampleFile& file : files) {
    SCOPED_TRACE(file.path);
    const fs::path path = fs::path(sampleDir) / file.path;
    const bool picture = file.bytes.empty();
    if (update) {
      fs::create_directories(path.parent_path());
      const std::string old =
          picture || !fs::exists(path) ? "" : testing_support::ReadFile(path.string());
      ASSERT_TRUE(
          picture ? file.picture.Save(path.string())
                  : testing_support::WriteFile(path.string(), WithOthersBlocks(file.bytes, old)));
    }
    if (picture) {
      Picture committed(0, 0);
      ASSERT_TRUE(testing_support::ReadPng(path.string(), &committed.argb, &committed.width,
                                           &committed.height));
      EXPECT_EQ(committed.width, file.picture.width);
      EXPECT_TRUE(committed.argb == file.picture.argb);
    } else {
      const std::string committed = testing_support::ReadFile(path.string());
      EXPECT_TRUE(committed == file.bytes || SplitBlocks(committed).rest == file.bytes);
    }
  }
  for (const SampleBlock& block : blocks) {
    SCOPED_TRACE(block.path + " block " + block.name);
    const fs::path path = fs::path(sampleDir) / block.path;
    const std::string text = fs::exists(path) ? testing_support::ReadFile(path.string()) : "";
    if (update) {
      fs::create_directories(path.parent_path());
      ASSERT_TRUE(testing_support::WriteFile(path.string(), PutBlock(text, block)));
    }
    EXPECT_NE(testing_support::ReadFile(path.string()).find(BlockText(block)), std::string::npos);
  }
}

// Ini text, sections and keys in the order written.
class IniText {
 public:
  explicit IniText(const std::string& comment = "") {
    if (!comment.empty()) text_ += "; " + comment + "\n";
  }
  IniText& Section(const std::string& name) {
    text_ += "[" + name + "]\n";
    return *this;
  }
  IniText& Key(const std::string& key, const std::string& value) {
    text_ += key + "=" + value + "\n";
    return *this;
  }
  IniText& Key(const std::string& key, const char* value) { return Key(key, std::string(value)); }
  IniText& Key(const std::string& key, int value) { return Key(key, std::to_string(value)); }
  // "x" and "y".
  IniText& At(int x, int y) { return Key("x", x).Key("y", y); }
  // The map object's identity: "type" and "subType".
  IniText& Object(const std::string& tag, const std::string& type, const std::string& subType) {
    return Section(tag).Key("type", type).Key("subType", subType);
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Resources in the store's order: Worker, Food, Ore, Gold.
using Amounts = std::array<int, 4>;

struct LevelBalance {
  int levelTimeMs = 120000, goldTimeMs = 80000, silverTimeMs = 100000;
  int episode = 1;
  bool fog = false;
  int workersSkin = 0;
  int minuteMs = 12000;
  Amounts start{2, 10, 0, 0};
  Amounts max{10, 30, 30, 30};
  Amounts harvest{1, 1, 1, 1};

  std::string Text() const {
    const auto amounts = [](IniText& ini, const char* section, const Amounts& a) {
      ini.Section(section).Key("Worker", a[0]).Key("Food", a[1]).Key("Ore", a[2]).Key("Gold", a[3]);
    };
    IniText ini;
    ini.Section("Main")
        .Key("tLevelTime", levelTimeMs)
        .Key("tGoldTime", goldTimeMs)
        .Key("tSilverTime", silverTimeMs)
        .Key("iEpisode", episode)
        .Key("bIsFog", fog ? 1 : 0)
        .Key("iWorkersSkin", workersSkin)
        .Key("MinuteTime", minuteMs);
    amounts(ini, "Resources", start);
    amounts(ini, "ResourcesMax", max);
    amounts(ini, "ResourceHarvest", harvest);
    return ini.Text();
  }
};

// task.ini: one section per task, in the order of the task panel.
struct LevelTask {
  std::string name;
  std::string type;  // "build", "repair", "collectResource", ...
  std::string objectTag;
  int objectsMax = 1;
  // Written only when set: the objects' type or subType a task of several
  // counts, the text key of their name on the task panel, and the resource
  // and amount a collect task asks for.
  std::string objectType = {};
  std::string objectsName = {};
  std::string resource = {};
  int resourceValue = 0;
  // Further keys, in order ("isRemove", "isHidden", "appearTag", ...).
  std::vector<std::pair<std::string, std::string>> more = {};
};
inline std::string LevelTasks(const std::vector<LevelTask>& tasks) {
  IniText ini("The level's tasks, in the order of the task panel.");
  int order = 0;
  for (const LevelTask& task : tasks) {
    ini.Section(task.name).Key("type", task.type).Key("order", ++order);
    ini.Key("objectTag", task.objectTag).Key("objectsMax", task.objectsMax);
    if (!task.objectType.empty()) ini.Key("objectType", task.objectType);
    if (!task.objectsName.empty()) ini.Key("objectsName", task.objectsName);
    if (!task.resource.empty())
      ini.Key("resource", task.resource).Key("resourceValue", task.resourceValue);
    for (const auto& [key, value] : task.more) ini.Key(key, value);
  }
  return ini.Text();
}

// data/test.ini: the developer flags that start the game in the level.
inline std::string LevelFlags(int level) {
  return "; Developer flags: straight into level " + std::to_string(level) +
         " (no menus yet).\n[main]\nGame_No_Menu=1\nGame_Test_Level=" + std::to_string(level) +
         "\n";
}

// map.bin of a level whose objects come from map.ini. Extra cells: (x, y,
// level, bits).
struct GridCell {
  int32_t x, y, level, bits;
};
// The fog's density (0 clear .. 1 full) at a vertex of the fog grid, given
// its map point.
using FogDensity = std::function<float(int x, int y)>;
inline std::string MapBinOfIniLevel(const FogDensity& fog,
                                    const std::vector<GridCell>& cells = {}) {
  testing_support::MapBinWriter writer;
  for (int32_t y = 0; y < 77; ++y)
    for (int32_t x = 0; x < 103; ++x)
      for (int32_t level : {1, 2}) writer.SetCell(x, y, level, 1);
  for (const GridCell& c : cells) writer.SetCell(c.x, c.y, c.level, c.bits);
  // Each row of the grid has an upper and a lower vertex per column, the
  // lower one 10 units below.
  for (int32_t row = 0; row < 78; ++row)
    for (int32_t column = 0; column < 104; ++column)
      for (int32_t lower : {0, 1})
        writer.SetFog(row, column, lower, fog(column * 10, row * 10 + lower * 10));
  const std::vector<uint8_t> bytes = writer.Bytes();
  return std::string(bytes.begin(), bytes.end());
}
inline std::string MapBinOfIniLevel(float fog, const std::vector<GridCell>& cells = {}) {
  testing_support::MapBinWriter writer;
  for (int32_t y = 0; y < 77; ++y)
    for (int32_t x = 0; x < 103; ++x)
      for (int32_t level : {1, 2}) writer.SetCell(x, y, level, 1);
  for (const GridCell& c : cells) writer.SetCell(c.x, c.y, c.level, c.bits);
  writer.FillFog(fog);
  const std::vector<uint8_t> bytes = writer.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace sample_files
