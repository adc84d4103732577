#pragma once
// Catalogue level 31, "creatures" (sample/data/maps/31/, opened with
// Game_Test_Level=31): the animals of the map. A cat idles and stretches on
// the meadow and a hammer lies beside it (its first click counts for the
// achievements); a wolf stands on the north road and is driven away like a
// bonus, leaving food; a spider waits hidden until the food sack by the pond
// is picked up; a ghost waits for a witch's fireball (event 188, which the
// tests send); a fox wanders in its corner and two butterflies flutter over
// the flowers. The white wolf lies across the east road: fed, it runs to the
// bend and howls ("SaveWolf" is done), fed again it runs on to the hill and
// lies down for good.
//
// Made here with the shared sample helpers (support/sample_files.h): the
// level's own files (the wolf's look file among them), and its blocks in the
// files the sample's levels share (fx/pyroeffects.ini, obstacles/icons.ini);
// its animations are the block AnimationsXmlBlock() of the catalogue
// (sample_level_files.h). The test SampleCatalogueCreatures.FilesAreTheMakersOwn
// checks them; QV_UPDATE_SAMPLE=1 writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace catalogue_creatures {

using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 31;
inline constexpr const char* kBlockName = "catalogue level 31: creatures";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 150, kBarnY = 400;
inline constexpr int kWolfX = 420, kWolfY = 500;      // the white wolf
inline constexpr int kBendX = 640, kBendY = 500;      // its first target
inline constexpr int kHillX = 840, kHillY = 330;      // its second
inline constexpr int kBeastX = 330, kBeastY = 250;    // the wolf driven away
inline constexpr int kSackX = 560, kSackY = 600;      // the food sack, above the start board
inline constexpr int kSpiderX = 700, kSpiderY = 650;  // shows after the sack
inline constexpr int kGhostX = 900, kGhostY = 620;    // waits for a fireball
inline constexpr int kCatX = 240, kCatY = 640;
inline constexpr int kHammerX = 320, kHammerY = 690;
inline constexpr int kFoxX = 700, kFoxY = 170;
inline constexpr int kFeedMs = 1500, kFeedFood = 3, kSecondFeedFood = 4;
inline constexpr int kPickMs = 1200;
inline constexpr int kBeastFood = 2, kSackFood = 3;
inline constexpr int kStartFood = 20;
inline constexpr uint32_t kMeadow = 0xFF79A65A;
inline constexpr uint32_t kRoad = 0xFFCDB683;

// --- Pictures ---

// Frames stacked from the top, each drawn by `draw(picture, frame, top)`.
template <class Draw>
Picture Frames(int width, int height, int count, Draw draw) {
  Picture p(width, height * count);
  for (int f = 0; f < count; ++f) draw(p, f, f * height);
  return p;
}

// Filled inside the picture only.
inline void Box(Picture& p, int x, int y, int w, int h, uint32_t colour) {
  for (int py = y; py < y + h; ++py)
    for (int px = x; px < x + w; ++px)
      if (px >= 0 && py >= 0 && px < p.width && py < p.height)
        p.argb[static_cast<size_t>(py) * p.width + px] = colour;
}

inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kMeadow);
  for (int i = 0; i < 90; ++i) {
    const int x = (i * 193) % 1000 + 10, y = (i * 113) % 740 + 10;
    p.Fill(x, y, 4, 3, 0xFF5F8C44);
  }
  // The east road from the barn past the wolf to the bend, up the hill.
  Box(p, kBarnX - 12, kBarnY + 80, kBendX - kBarnX + 24, 40, kRoad);
  Box(p, kBendX - 20, kHillY, 40, kBendY - kHillY + 40, kRoad);
  Box(p, kBendX - 20, kHillY - 20, kHillX - kBendX + 40, 40, kRoad);
  // The north road to the wolf, and the way down to the pond.
  Box(p, kBarnX + 60, kBeastY + 20, 24, kBarnY + 80 - kBeastY - 20, kRoad);
  Box(p, kBarnX + 60, kBeastY + 20, kBeastX - kBarnX - 60, 24, kRoad);
  Box(p, kSackX - 12, kBarnY + 120, 24, kSackY - kBarnY - 120, kRoad);
  // The hill, the pond and the flowers.
  Disc(p, kHillX + 40, kHillY - 60, 90, 0xFF8DB866);
  Disc(p, 640, 700, 70, 0xFF4F86C6);
  Disc(p, 610, 690, 30, 0xFF6FA6E0);
  for (int i = 0; i < 24; ++i) {
    const int x = 440 + (i * 37) % 200, y = 120 + (i * 53) % 160;
    Disc(p, x, y, 3, i % 2 ? 0xFFF2E04A : 0xFFE86AA0);
  }
  return p;
}

// The cat: sitting (frame 0 and 1 breathe), stretching.
inline Picture Cat(bool stretching) {
  return Frames(40, 32, 2, [&](Picture& p, int f, int top) {
    const uint32_t fur = 0xFFE08A3A, dark = 0xFF9A5420;
    if (!stretching) {
      Disc(p, 18, top + 20, 10 + f, fur);
      Disc(p, 28, top + 10, 7, fur);
      Box(p, 24, top + 1, 3, 5, dark);
      Box(p, 31, top + 1, 3, 5, dark);
      Box(p, 4, top + 22, 8, 3, dark);
    } else {
      Box(p, 4 + f * 2, top + 16, 26, 9, fur);
      Disc(p, 32, top + 14 - f * 2, 7, fur);
      Box(p, 2, top + 10 + f * 3, 4, 8, dark);
      Box(p, 6, top + 24, 3, 6, dark);
      Box(p, 24, top + 24, 3, 6, dark);
    }
  });
}

inline Picture Hammer() {
  Picture p(36, 24);
  Box(p, 4, 10, 24, 4, 0xFF8A5A2B);
  Box(p, 24, 4, 8, 16, 0xFF7A7A86);
  return p;
}

// A grey wolf standing, and baring its teeth.
inline Picture Beast(int frames, bool snarling) {
  return Frames(56, 40, frames, [&](Picture& p, int f, int top) {
    const uint32_t fur = 0xFF6E6E78;
    Box(p, 10, top + 14, 32, 14, fur);
    Disc(p, 44, top + 14 - (snarling ? f : 0), 8, fur);
    Box(p, 46, top + 2, 4, 6, 0xFF4E4E58);
    for (int leg = 0; leg < 4; ++leg) Box(p, 12 + leg * 8, top + 28, 4, 10, 0xFF4E4E58);
    Box(p, 2, top + 12 + (f % 2) * 2, 10, 4, fur);
    if (snarling) Box(p, 48, top + 18, 6, 2, 0xFFFFFFFF);
  });
}

inline Picture Spider() {
  return Frames(40, 32, 2, [](Picture& p, int f, int top) {
    Disc(p, 20, top + 16, 9, 0xFF2A2030);
    Disc(p, 20, top + 8, 5, 0xFF3A3040);
    for (int leg = 0; leg < 4; ++leg) {
      Box(p, 2, top + 10 + leg * 5 + f, 10, 2, 0xFF2A2030);
      Box(p, 28, top + 10 + leg * 5 - f, 10, 2, 0xFF2A2030);
    }
  });
}

inline Picture Ghost() {
  return Frames(36, 48, 2, [](Picture& p, int f, int top) {
    Disc(p, 18, top + 16 + f * 2, 14, 0xC0E8F0FF);
    Box(p, 4, top + 16 + f * 2, 28, 24, 0xC0E8F0FF);
    Disc(p, 12, top + 14 + f * 2, 3, 0xFF203040);
    Disc(p, 24, top + 14 + f * 2, 3, 0xFF203040);
  });
}

inline Picture Sack() {
  Picture p(36, 32);
  Disc(p, 18, 20, 12, 0xFF9A6B36);
  Box(p, 12, 4, 12, 8, 0xFF9A6B36);
  Box(p, 11, 9, 14, 3, 0xFF5A3A1A);
  return p;
}

// The fox: sitting, digging, and running rightwards (mirrored for the left)
// in five directions.
inline Picture Fox(int pose) {
  return Frames(44, 32, 2, [&](Picture& p, int f, int top) {
    const uint32_t fur = 0xFFD0622A, white = 0xFFF4EEE4;
    switch (pose) {
      case 0:  // sitting
        Disc(p, 20, top + 20, 9, fur);
        Disc(p, 28, top + 10, 6, fur);
        Box(p, 4, top + 22 - f, 10, 4, fur);
        Box(p, 2, top + 22 - f, 3, 4, white);
        break;
      case 1:  // digging
        Box(p, 8, top + 16, 26, 8, fur);
        Disc(p, 34, top + 22, 6, fur);
        Box(p, 36 + f * 2, top + 28, 6, 3, 0xFF6A4A2A);
        break;
      default: {  // running: 2 up, 3 up-right, 4 right, 5 down-right, 6 down
        const int lean = (pose - 4) * 3;
        Box(p, 8, top + 14 + lean / 2, 26, 8, fur);
        Disc(p, 36, top + 14 + lean, 6, fur);
        Box(p, 2, top + 12 - lean / 2, 8, 4, fur);
        Box(p, 12 + f * 4, top + 22, 3, 8, fur);
        Box(p, 26 - f * 4, top + 22, 3, 8, fur);
        break;
      }
    }
  });
}

inline Picture Butterfly(bool down) {
  return Frames(24, 20, 2, [&](Picture& p, int f, int top) {
    const uint32_t wing = down ? 0xFF5A8CE8 : 0xFFF2A03A;
    const int spread = f ? 6 : 9;
    Disc(p, 12 - spread / 2, top + 8, spread / 2 + 2, wing);
    Disc(p, 12 + spread / 2, top + 8, spread / 2 + 2, wing);
    Box(p, 11, top + 4, 2, 12, 0xFF302020);
  });
}

// The white wolf in one of its states, facing right (the left facings are
// the same pictures mirrored).
inline Picture WhiteWolf(int state, int frames) {
  return Frames(64, 44, frames, [&](Picture& p, int f, int top) {
    const uint32_t fur = 0xFFF4F6FA, shade = 0xFFB8C0CC;
    switch (state) {
      case 0:  // stay: lying across the road, breathing
      case 4:  // lie down
      case 5:  // rest
        Box(p, 6, top + 26 - (state == 4 ? f : 0), 44, 12 + (f % 2), fur);
        Disc(p, 50, top + 28, 8, fur);
        Box(p, 52, top + 18, 4, 6, shade);
        if (state == 5) Box(p, 48, top + 28, 6, 1, shade);
        break;
      case 1:  // getting up
        Box(p, 8, top + 20 - f * 4, 40, 12, fur);
        Disc(p, 50, top + 18 - f * 4, 8, fur);
        break;
      case 2:  // running
        Box(p, 8, top + 14, 40, 12, fur);
        Disc(p, 52, top + 12, 8, fur);
        Box(p, 12 + f * 5, top + 26, 4, 14, shade);
        Box(p, 40 - f * 5, top + 26, 4, 14, shade);
        Box(p, 0, top + 12 + f * 2, 10, 4, fur);
        break;
      default:  // howling
        Box(p, 8, top + 18, 36, 12, fur);
        Disc(p, 46, top + 10 - f * 2, 8, fur);
        Box(p, 52, top + 0, 4, 6 + f * 2, shade);
        for (int leg = 0; leg < 2; ++leg) Box(p, 12 + leg * 24, top + 30, 4, 12, shade);
        break;
    }
  });
}

// The stand-in of the focus marker over the wolf: a small arrow down.
inline Picture Marker() {
  Picture p(16, 16);
  for (int row = 0; row < 8; ++row) Box(p, row, 6 + row, 16 - 2 * row, 1, 0xFFF0D040);
  Box(p, 6, 0, 4, 6, 0xFFF0D040);
  return p;
}

// --- Particle files ---

inline std::string WolfRunPyro() {
  return "; Snow thrown up by the running white wolf.\n"
         "[effect]\nname = WhiteWolfRun\n\n"
         "[emitter Snow]\nduration = infinite\nrate = 24\nlife = 0.4, 0.8\nspeed = 20, 50\n"
         "angle = -90, 120\ngravity = 0, 60\nshape = rect 30 6\nsize = 0:6 1:14\n"
         "colour = 0:E0F0F8FF 1:00F0F8FF\nsprite = disc 16\nblend = normal\n";
}

inline std::string WolvesAppearPyro() {
  return "; A creature comes: a puff of dark mist.\n"
         "[effect]\nname = WolvesAppear\n\n"
         "[emitter Mist]\nduration = 0.6\nburst = 12\nrate = 20\nlife = 0.6, 1.0\n"
         "speed = 20, 60\nangle = -90, 360\nshape = circle 20\nsize = 0:12 1:40\n"
         "colour = 0:C0303040 1:00202030\nsprite = disc 32\nblend = normal\n";
}

// --- The level's files ---

inline std::string At(int v) {
  return std::to_string(v);
}

inline std::string MapIni() {
  IniText ini("Catalogue level 31: creatures. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back").Key("layer", -10).At(512, 384);
  ini.Key("anim0", "creatures_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");

  // Simple creatures: the cat, and the hammer the achievements count.
  ini.Object("Cat1", "creature", "simple").At(kCatX, kCatY).Key("layer", 2);
  ini.Key("boundXS", 20).Key("boundYS", 16);
  ini.Key("anim0", "creatures_cat").Key("anim1", "creatures_cat_stretch");
  ini.Key("idlePeriodMin", 2000).Key("idlePeriodMax", 5000).Key("sound", "CatPurr");
  ini.Object("Hammer1", "creature", "simple").At(kHammerX, kHammerY).Key("layer", 2);
  ini.Key("boundXS", 18).Key("boundYS", 12).Key("anim0", "Hammer0");
  ini.Key("idlePeriodMin", 4000).Key("idlePeriodMax", 8000);

  // Creature obstacles.
  ini.Object("WolfBeast", "bonus", "wolf").At(kBeastX, kBeastY).Key("layer", 3);
  ini.Key("boundXS", 28).Key("boundYS", 20).Key("supportsAmount", 1);
  ini.Key("supportX", -40).Key("supportY", 10);
  ini.Key("isObstacle", 1).Key("obstacleXS", 20).Key("obstacleYS", 10);
  ini.Key("anim0", "creatures_beast").Key("anim1", "creatures_beast_snarl");
  ini.Key("idlePeriodMin", 1500).Key("idlePeriodMax", 3000);
  ini.Key("resource", "Food").Key("resourceValue", kBeastFood);
  ini.Key("Person_Get_Resource_Time", kPickMs);
  ini.Object("Sack1", "bonus", "food").At(kSackX, kSackY).Key("layer", 2);
  ini.Key("boundXS", 18).Key("boundYS", 16).Key("supportY", 24);
  ini.Key("anim0", "creatures_sack").Key("resource", "Food").Key("resourceValue", kSackFood);
  ini.Key("Person_Get_Resource_Time", kPickMs);
  ini.Object("Spider1", "bonus", "spider").At(kSpiderX, kSpiderY).Key("layer", 3);
  ini.Key("boundXS", 20).Key("boundYS", 16).Key("supportY", 24);
  ini.Key("anim0", "creatures_spider").Key("idlePeriodMin", 2000).Key("idlePeriodMax", 4000);
  ini.Key("startOnEffect", 1).Key("DeletingBonus", "Sack1");
  ini.Key("Person_Get_Resource_Time", kPickMs);
  ini.Object("Ghost1", "bonus", "ghost").At(kGhostX, kGhostY).Key("layer", 3);
  ini.Key("boundXS", 18).Key("boundYS", 24).Key("supportY", 30);
  ini.Key("anim0", "creatures_ghost").Key("idlePeriodMin", 2000).Key("idlePeriodMax", 4000);
  ini.Key("startOnEffect", 1).Key("Person_Get_Resource_Time", kPickMs);

  // Moving creatures.
  ini.Object("Fox1", "creature", "moving").At(kFoxX, kFoxY).Key("layer", 2);
  ini.Key("anim0", "creatures_fox").Key("anim1", "creatures_fox_dig");
  for (int slot = 2; slot <= 6; ++slot)
    ini.Key("anim" + std::to_string(slot), "creatures_fox_run" + std::to_string(slot));
  ini.Key("arealXS", 110).Key("arealYS", 50).Key("activityFactor", 4);
  ini.Key("idlePeriodMin", 1500).Key("idlePeriodMax", 3000);
  ini.Key("actionPeriodMin", 1000).Key("actionPeriodMax", 2000).Key("speed", 40);
  for (int i = 0; i < 2; ++i) {
    ini.Object("Butterfly" + std::to_string(i + 1), "creature", "butterfly")
        .At(500 + i * 90, 170 + i * 60)
        .Key("layer", 6);
    ini.Key("anim0", "creatures_butterfly_up").Key("anim1", "creatures_butterfly_down");
    ini.Key("arealXS", 70).Key("arealYS", 50).Key("speed", 45);
  }

  // The white wolf across the east road.
  ini.Object("Wolf1", "WhiteWolf", "whitewolf").At(kWolfX, kWolfY).Key("layer", 4);
  ini.Key("boundXS", 32).Key("boundYS", 22).Key("supportsAmount", 1);
  ini.Key("supportX", -50).Key("supportY", 10);
  ini.Key("isObstacle", 1).Key("obstacleXS", 24).Key("obstacleYS", 12);
  ini.Key("Person_Repair_Time", kFeedMs).Key("Person_Repair_Time_Food", kFeedFood);
  ini.Key("targetX0", kBendX).Key("targetY0", kBendY);
  ini.Key("wolfSupportX0", -50).Key("wolfSupportY0", 10);
  ini.Key("obstacleSizeX0", 24).Key("obstacleSizeY0", 12);
  ini.Key("Person_Repair_Time_Food0", kSecondFeedFood);
  ini.Key("targetX1", kHillX).Key("targetY1", kHillY).Key("flipX1", 1);
  ini.Key("wolfSupportX1", 50).Key("wolfSupportY1", 10);
  ini.Key("obstacleSizeX1", 24).Key("obstacleSizeY1", 12);
  ini.Key("childScript", "data/obstacles/icons.ini");
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.episode = 4;
  balance.levelTimeMs = 600000;
  balance.goldTimeMs = 300000;
  balance.silverTimeMs = 450000;
  balance.start = {2, kStartFood, 0, 0};
  return balance;
}

inline std::vector<sample_files::LevelTask> Tasks() {
  return {{"SaveWolf", "SaveWolf", "Wolf1"},
          {"DriveTheWolf", "pick", "WolfBeast", 1, "", "#OBJ_C31_WOLF", "", 0, {{"isRemove", "1"}}},
          // Shown when the sack whose pick-up calls the spider is picked up (as
          // level 16's); last, as the panel shows its rows by position.
          {"DriveTheSpider",
           "pick",
           "Spider1",
           1,
           "",
           "#OBJ_C31_SPIDER",
           "",
           0,
           {{"isRemove", "1"}, {"isHidden", "1"}, {"appearTag", "Sack1"}}}};
}

// The white wolf's look: the state word, "_anim" and the facing; the left
// facings (5, 6, 7) mirrored.
inline std::string WolfLookIni() {
  IniText ini("The white wolf's look by state and facing, and its howl.");
  ini.Section("animations");
  const char* rows[][2] = {{"stay", "stay"}, {"start_move", "start"}, {"move", "run"},
                           {"howl", "howl"}, {"lie_down", "lie"},     {"rest", "rest"}};
  for (const auto& row : rows) {
    for (int f = 0; f < 8; ++f) {
      const bool left = f >= 5;
      ini.Key(std::string(row[0]) + "_anim" + std::to_string(f),
              std::string("whitewolf_") + row[1] + (left ? "_left" : ""));
    }
  }
  ini.Section("sounds").Key("sound0", "WolfHowl");
  return ini.Text();
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, sample_files::LevelTasks(Tasks())},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f)},
      {dir + "ground.png", Ground(), {}},
      {"data/creatures/whitewolf/whitewolf.ini", none, WolfLookIni()},
      {"data/creatures/cat.png", Cat(false), {}},
      {"data/creatures/cat_stretch.png", Cat(true), {}},
      {"data/creatures/hammer.png", Hammer(), {}},
      {"data/creatures/beast.png", Beast(2, false), {}},
      {"data/creatures/beast_snarl.png", Beast(2, true), {}},
      {"data/creatures/spider.png", Spider(), {}},
      {"data/creatures/ghost.png", Ghost(), {}},
      {"data/creatures/sack.png", Sack(), {}},
      {"data/creatures/butterfly_up.png", Butterfly(false), {}},
      {"data/creatures/butterfly_down.png", Butterfly(true), {}},
      {"data/creatures/marker.png", Marker(), {}},
      {"data/fx/wolf_run.pyro", none, WolfRunPyro()},
      {"data/fx/wolves_appear.pyro", none, WolvesAppearPyro()},
  };
  for (int pose = 0; pose <= 6; ++pose)
    files.push_back({"data/creatures/fox" + std::to_string(pose) + ".png", Fox(pose), {}});
  const int frames[6] = {2, 2, 4, 2, 2, 2};
  const char* words[6] = {"stay", "start", "run", "howl", "lie", "rest"};
  for (int state = 0; state < 6; ++state) {
    files.push_back({std::string("data/creatures/whitewolf/") + words[state] + ".png",
                     WhiteWolf(state, frames[state]),
                     {}});
  }
  return files;
}

// --- Its parts of the shared files ---

// The animations of the catalogue's block in data/animations.xml.
inline std::string AnimationsXmlBlock() {
  const auto entry = [](const std::string& id, const std::string& path, int period, int frames,
                        const std::string& more = "") {
    return "  <Animation id=\"" + id + "\" path=\"" + path + "\" period=\"" +
           std::to_string(period) + "\" frames=\"" + std::to_string(frames) + "\"" + more + "/>\n";
  };
  const std::string loop = " isLoop=\"1\"";
  std::string xml = "  <!-- catalogue level 31: creatures -->\n";
  xml += entry("creatures_ground", "data/maps/31/ground.png", 1000, 1);
  xml += entry("creatures_cat", "data/creatures/cat.png", 1600, 2, loop);
  xml += entry("creatures_cat_stretch", "data/creatures/cat_stretch.png", 1200, 2, loop);
  xml += entry("Hammer0", "data/creatures/hammer.png", 1000, 1);
  xml += entry("creatures_beast", "data/creatures/beast.png", 1000, 2, loop);
  xml += entry("creatures_beast_snarl", "data/creatures/beast_snarl.png", 800, 2, loop);
  xml += entry("creatures_spider", "data/creatures/spider.png", 600, 2, loop);
  xml += entry("creatures_ghost", "data/creatures/ghost.png", 1400, 2, loop);
  xml += entry("creatures_sack", "data/creatures/sack.png", 1000, 1);
  xml += entry("creatures_fox", "data/creatures/fox0.png", 1200, 2, loop);
  xml += entry("creatures_fox_dig", "data/creatures/fox1.png", 500, 2, loop);
  for (int slot = 2; slot <= 6; ++slot) {
    xml += entry("creatures_fox_run" + std::to_string(slot),
                 "data/creatures/fox" + std::to_string(slot) + ".png", 400, 2, loop);
  }
  xml += entry("creatures_butterfly_up", "data/creatures/butterfly_up.png", 300, 2, loop);
  xml += entry("creatures_butterfly_down", "data/creatures/butterfly_down.png", 300, 2, loop);
  xml += entry("creatures_marker", "data/creatures/marker.png", 1000, 1);
  const int frames[6] = {2, 2, 4, 2, 2, 2};
  const int periods[6] = {2000, 600, 480, 1400, 800, 2400};
  const char* words[6] = {"stay", "start", "run", "howl", "lie", "rest"};
  for (int state = 0; state < 6; ++state) {
    const std::string path = std::string("data/creatures/whitewolf/") + words[state] + ".png";
    const std::string play = state == 1 || state == 4 ? " StickOnEnd=\"1\"" : loop;
    for (const bool left : {false, true}) {
      xml += entry(std::string("whitewolf_") + words[state] + (left ? "_left" : ""), path,
                   periods[state], frames[state], play + (left ? " isFlipX=\"1\"" : ""));
    }
  }
  return xml;
}

inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[WhiteWolfRun]\nname = data/fx/wolf_run.pyro\n\n"
                                "[WolvesAppear]\nname = data/fx/wolves_appear.pyro\n");
}

// The stand-in of the focus marker over the white wolf.
inline SampleBlock ObstacleIconsBlock() {
  IniText ini;
  ini.Section("whitewolf").Key("isList", 1).Key("1", "WhiteWolfMarker");
  ini.Object("WhiteWolfMarker", "icon", "focusMarker").At(0, -50);
  ini.Key("layer", 50).Key("anim0", "creatures_marker");
  return sample_files::IniBlock("data/obstacles/icons.ini", kBlockName, ini.Text());
}

// The names in the task panel (keys before the first section).
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#OBJ_C31_WOLF=the wolf\n#OBJ_C31_SPIDER=the spider\n", true);
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {EffectsBlock(), ObstacleIconsBlock(), TranslationBlock()};
}

// A player's win: the white wolf fed (it runs to the bend), the wolf on the
// north road driven away, the food sack picked up and the spider it calls
// driven away; and last to first.
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  const std::vector<Move> wolf = {ClickUntilTask("Wolf1", "SaveWolf")};
  const std::vector<Move> beast = {ClickUntilTask("WolfBeast", "DriveTheWolf")};
  // The spider shows 2 s after the sack is picked up.
  const std::vector<Move> spider = {ClickUntil("Sack1", kEventWolvesAppear), Wait(84),
                                    ClickUntilTask("Spider1", "DriveTheSpider")};
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = Joined({wolf, beast, spider, {WaitEvent(kEventAllTasksDone)}});
  plan.reverseOrder = Joined({spider, beast, wolf, {WaitEvent(kEventAllTasksDone)}});
  return plan;
}

}  // namespace catalogue_creatures
