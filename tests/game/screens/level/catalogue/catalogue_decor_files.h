#pragma once
// Catalogue level 32, "decor and weather" (sample/data/maps/32/, opened
// with Game_Test_Level=32). A level under fog in the east: dead grey trees
// stand in the mist around a broken mine; repaired, the mine lifts the fog,
// the trees come to life (one ghost tree fades away) and a swarm of bats
// bursts out of it. In the clear west a pond with reflections, flies and
// caustic light, gophers to hit in the meadow, living trees and a magic
// tree. The background has two states, each with its caustic light. Rain
// falls with short pauses drawn from the logged stream, then snow; frost
// creeps over the screen while the time for the gold mark runs out. A lost
// level brings the flying witch (data/flyingwitch/). The level's tasks: the
// mine, then the farm.
//
// Made with the shared sample helpers (support/sample_files.h); its
// animations are the block AnimationEntries() of the catalogue (joined in
// sample_level_files.h). The test SampleCatalogueDecor.FilesAreTheMakersOwn
// checks them; QV_UPDATE_SAMPLE=1 writes them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "animation_description.h"
#include "campaign_plan.h"
#include "catalogue_fire_files.h"
#include "catalogue_stones_files.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace catalogue_decor {

using catalogue_fire::Box;
using catalogue_fire::Frames;
using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 32;
inline constexpr const char* kBlockName = "catalogue level 32: decor and weather";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 330, kBarnY = 640;
inline constexpr int kFarmX = 140, kFarmY = 580;
inline constexpr int kMineX = 760, kMineY = 440;
inline constexpr int kMineFogRadius = 340;
inline constexpr int kPondX = 420, kPondY = 230;
inline constexpr int kMagicTreeX = 110, kMagicTreeY = 260;
inline constexpr int kFogFrom = 560;  // the fog thickens east of here
struct Point {
  int x, y;
};
inline constexpr Point kGophers[] = {{220, 400}, {290, 440}, {200, 470}};
// Trees in the fog around the mine (the last a ghost tree that goes when
// the fog lifts), and in the clear west, below the time bar's score.
inline constexpr Point kFogTrees[] = {{640, 200}, {720, 160}, {860, 180}, {950, 260},
                                      {930, 420}, {960, 600}, {640, 660}, {860, 300}};
inline constexpr Point kWestTrees[] = {{170, 150}, {270, 150}, {520, 400}};
inline constexpr int kMineRepairMs = 1500, kMineRepairFood = 3;
inline constexpr int kFarmBuildMs = 2000, kFarmBuildFood = 5;
inline constexpr int kStartFood = 20;
inline constexpr int kLevelTimeMs = 90000, kGoldTimeMs = 60000, kSilverTimeMs = 75000;
// Rain: 2.5 s falls after pauses of 1.5 to 2.5 s; snow: 6 s falls after 9
// to 11 s.
inline constexpr int kRainMs = 2500, kRainPauseMin = 1500, kRainPauseMax = 2500;
inline constexpr int kSnowMs = 6000, kSnowPauseMin = 9000, kSnowPauseMax = 11000;
inline constexpr int kBatsMs = 1600;
inline constexpr uint32_t kMeadow = 0xFF6FA04E;

// --- Pictures ---

// The meadow with the road from the barn to the mine and the farm, and the
// pond; `dusk` darkens it to the evening state.
inline Picture Ground(bool dusk) {
  Picture p(1024, 768);
  const auto tone = [dusk](uint32_t c) {
    if (!dusk) return c;
    const uint32_t r = ((c >> 16) & 0xFF) * 3 / 4, g = ((c >> 8) & 0xFF) * 3 / 4;
    const uint32_t b = std::min<uint32_t>((c & 0xFF) * 3 / 4 + 30, 255);
    return 0xFF000000u | r << 16 | g << 8 | b;
  };
  p.Fill(0, 0, 1024, 768, tone(kMeadow));
  for (int i = 0; i < 90; ++i) {
    const int x = (i * 211) % 1000 + 10, y = (i * 127) % 740 + 10;
    Box(p, x, y, 5, 3, tone(0xFF5F9040));
  }
  const uint32_t road = tone(0xFFCDB27E);
  Box(p, kFarmX, kBarnY + 40, kMineX - kFarmX, 24, road);
  Box(p, kMineX - 12, kMineY + 40, 24, kBarnY - kMineY, road);
  Box(p, kFarmX - 12, kFarmY + 50, 24, kBarnY - kFarmY + 14, road);
  // The pond.
  for (int r = 0; r < 4; ++r)
    Disc(p, kPondX + r * 30 - 45, kPondY + (r % 2) * 10, 70 - r * 6, tone(0xFF3C6E9A));
  Disc(p, kPondX - 20, kPondY - 10, 30, tone(0xFF4C82B0));
  return p;
}

// A tile of soft light blobs for the caustic (additive, so black adds
// nothing); `warm` tints it for the evening.
inline Picture CausticTile(bool warm) {
  Picture p(64, 64);
  const uint32_t light = warm ? 0x30E0B070 : 0x3090D0FF;
  Disc(p, 16, 20, 12, light);
  Disc(p, 48, 44, 14, light);
  Disc(p, 50, 10, 6, light);
  Disc(p, 12, 52, 7, light);
  return p;
}

// The crown: from bare twigs (frame 0) to full leaves (frame 3). The tree
// draws it tinted, so it is kept near white.
inline Picture Leaves(int frame) {
  Picture p(64, 48);
  const int r = 10 + frame * 5;
  Disc(p, 32, 30, r, 0xFFE8E8E8);
  Disc(p, 32 - r / 2, 34, r * 2 / 3, 0xFFD0D0D0);
  Disc(p, 32 + r / 2, 34, r * 2 / 3, 0xFFF4F4F4);
  for (int t = 0; t < 5; ++t) Box(p, 12 + t * 10, 40 - t % 2 * 8, 2, 8, 0xFF909090);
  return p;
}
inline Picture Trunk(int frame) {
  Picture p(64, 48);
  Box(p, 28, 0, 8, 48, 0xFFFFFFFF);
  Box(p, 20 - frame * 2, 6, 10, 3, 0xFFE0E0E0);
  Box(p, 34, 12, 10 + frame * 2, 3, 0xFFE0E0E0);
  return p;
}

// A gopher: `look` 0 the hole, 1 popping out (frame 0..3), 2 waiting
// (frame 0..1, looking about), 3 hit (frame 0..2, stars).
inline Picture Gopher(int look, int frame) {
  Picture p(40, 40);
  Disc(p, 20, 32, 12, 0xFF4A3420);
  const int rise = look == 1 ? frame * 5 : look == 2 ? 18 : look == 3 ? 18 - frame * 6 : -1;
  if (rise >= 0) {
    Disc(p, 20, 30 - rise, 9, 0xFF9A6A3A);
    const int eye = look == 2 ? frame * 2 : 1;
    Box(p, 15 + eye, 26 - rise, 2, 2, 0xFF000000);
    Box(p, 21 + eye, 26 - rise, 2, 2, 0xFF000000);
  }
  if (look == 3)
    for (int s = 0; s < 3; ++s) Disc(p, 8 + s * 12, 6 + (s + frame) % 2 * 4, 3, 0xFFFFE040);
  return p;
}

// The bats: a dark swarm rising and spreading from the mine (frame 0..3).
inline Picture Bats(int frame) {
  Picture p(200, 200);
  for (int b = 0; b < 9; ++b) {
    const int x = 100 + (b - 4) * (6 + frame * 10) + (b % 3) * 4;
    const int y = 170 - frame * 40 - (b % 4) * (4 + frame * 6);
    Box(p, x - 6, y, 12, 2, 0xFF201820);
    Box(p, x - 2, y - 2, 4, 5, 0xFF302030);
  }
  return p;
}

// The shimmer on the pond: light streaks moving along (frame 0..2).
inline Picture Shimmer(int frame) {
  Picture p(120, 40);
  for (int s = 0; s < 4; ++s)
    Box(p, (s * 30 + frame * 10) % 110, 8 + s % 2 * 16, 18, 2, 0xFFFFFFFF);
  return p;
}

// The magic tree: a twisted trunk and a violet crown.
inline Picture MagicTree() {
  Picture p(90, 120);
  Box(p, 40, 60, 10, 60, 0xFF5A3A2A);
  Box(p, 30, 80, 12, 4, 0xFF5A3A2A);
  Disc(p, 45, 45, 34, 0xFF7A3AAA);
  Disc(p, 30, 40, 16, 0xFF9A5ACA);
  Disc(p, 60, 36, 14, 0xFF8A4ABA);
  return p;
}

// The frost: ice grows in from the edges, the middle stays clear.
inline Picture Frost() {
  Picture p(1024, 768);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const int edge = std::min(std::min(x, 1023 - x), std::min(y, 767 - y));
      const int wave = static_cast<int>(18.0 * std::sin(x / 23.0) + 14.0 * std::cos(y / 17.0));
      const int depth = 110 + wave - edge;
      if (depth <= 0) continue;
      const uint32_t a = static_cast<uint32_t>(std::min(depth * 3, 220));
      p.argb[static_cast<size_t>(y) * 1024 + x] = a << 24 | 0xDCEEFF;
    }
  return p;
}

// The witch on her broom.
inline Picture Witch() {
  Picture p(120, 80);
  Box(p, 10, 50, 100, 4, 0xFF7A5A30);
  for (int t = 0; t < 6; ++t) Box(p, 100 + t * 3, 44 + t, 3, 16 - t * 2, 0xFFC8A040);
  Box(p, 44, 26, 26, 26, 0xFF302040);
  Disc(p, 58, 18, 9, 0xFF9AC890);
  Box(p, 44, 4, 28, 4, 0xFF201830);
  Box(p, 52, 0, 12, 6, 0xFF201830);
  return p;
}

// --- The witch's keyframed animation (its .anm2 and track list) ---

// Four seconds across the screen and back along the track "normal", from
// the left edge to the right (the animation is drawn at the screen's
// centre), bobbing up and down.
inline std::string WitchDescription() {
  return "<?xml version=\"1.0\"?>\n<animation name=\"flyingwitch\">\n"
         "  <track name=\"normal\" start=\"0\" end=\"4\"/>\n"
         "  <channel name=\"Alpha\"><key time=\"0\" value=\"1\"/></channel>\n"
         "  <channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>\n"
         "  <channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>\n"
         "  <channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"255 255 255\"/>"
         "</channel>\n"
         "  <node name=\"witch\" image=\"witch.png\">\n"
         "    <channel name=\"Width\"><key time=\"0\" value=\"120\"/></channel>\n"
         "    <channel name=\"Height\"><key time=\"0\" value=\"80\"/></channel>\n"
         "    <channel name=\"PosX\"><key time=\"0\" value=\"-460\"/><key time=\"4\" "
         "value=\"460\"/></channel>\n"
         "    <channel name=\"PosY\"><key time=\"0\" value=\"-220\"/><key time=\"1\" "
         "value=\"-260\"/><key time=\"2\" value=\"-200\"/><key time=\"3\" value=\"-250\"/>"
         "<key time=\"4\" value=\"-220\"/></channel>\n"
         "    <channel name=\"Alpha\"><key time=\"0\" value=\"1\"/></channel>\n"
         "    <channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>\n"
         "    <channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>\n"
         "    <channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"255 255 255\"/>"
         "</channel>\n"
         "  </node>\n</animation>\n";
}

// The .anm2 and .apl of a description; empty texts when it does not read.
inline std::pair<std::string, std::string> AnimationFiles(const std::string& description) {
  N_Animation root;
  std::string error;
  if (!ReadAnimationDescription(description, &root, &error)) return {};
  const std::vector<uint8_t> anm2 = WriteAnimation(root);
  const std::vector<uint8_t> apl = WriteTrackList(root.tracks);
  return {std::string(anm2.begin(), anm2.end()), std::string(apl.begin(), apl.end())};
}

// --- Particle files (the kit's text format) ---

inline std::string SnowPyro() {
  return "; Snow over the whole map: big flakes drifting down slowly.\n[effect]\nname = "
         "SnowOnMap\n\n[emitter Flakes]\nduration = infinite\nrate = 70\nlife = 3, 4\n"
         "speed = 90, 140\nangle = 100, 12\nshape = rect 1024 4\nsize = 0:6 1:4\n"
         "colour = 0:FFFFFFFF 1:80FFFFFF\nsprite = disc 8\nblend = normal\n";
}

inline std::string MagicPyro() {
  return "; Sparks rising from the magic tree's crown.\n[effect]\nname = MagicTree\n\n"
         "[emitter Sparks]\nduration = infinite\nrate = 14\nlife = 1, 1.6\nspeed = 20, 40\n"
         "angle = 270, 40\nshape = rect 60 30\nsize = 0:5 1:1\n"
         "colour = 0:FFF0C0FF 1:00A060FF\nsprite = disc 8\nblend = additive\n";
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Catalogue level 32: decor and weather. One section per object, named by its tag.");
  // The background: two states, each with its caustic light.
  ini.Object("Back", "simple", "back").Key("layer", -60).At(512, 384);
  ini.Key("anim0", "decor_ground_day").Key("anim1", "decor_ground_dusk");
  for (int state = 1; state <= 2; ++state) {
    ini.Object("BackCaustic" + std::to_string(state), "fx", "caustic").Key("layer", -45);
    ini.At(512, 384).Key("anim0", state == 1 ? "decor_caustic_day" : "decor_caustic_dusk");
    ini.Key("causticPeriod", state == 1 ? 9000 : 14000)
        .Key("causticDir", state == 1 ? "0.6" : "2.4");
    ini.Key("alpha", 150).Key("AlphaAmplitude", 90).Key("AlphaPeriod", 5000);
  }
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  ini.Object("Farm1", "building", "FoodGenerator").At(kFarmX, kFarmY);
  ini.Key("state", 1).Key("resource", "Food").Key("resourceValue", 2);
  ini.Key("boundXS", 70).Key("boundYS", 60).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 70);
  ini.Key("anim0", "sample_farm").Key("anim7", "sample_farm_site");
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Key("Person_Build_Time", kFarmBuildMs).Key("Person_Build_Time_Food", kFarmBuildFood);
  // The mine holds the fog around it until it is repaired.
  ini.Object("Mine1", "building", "OreGenerator").At(kMineX, kMineY);
  ini.Key("state", 4).Key("isBreak", 1);
  ini.Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", -70).Key("supportY", 30);
  ini.Key("anim0", "sample_mine").Key("anim6", "sample_mine_broken");
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Key("isFogArea", 1).Key("fogAreaRadius", kMineFogRadius);
  ini.Key("Person_Repair_Time", kMineRepairMs).Key("Person_Repair_Time_Food", kMineRepairFood);
  ini.Object("Bats1", "bats", "bats").At(kMineX, kMineY - 90).Key("layer", 30);
  ini.Key("anim0", "decor_bats").Key("target", "Mine1");
  // Trees: dead under the fog, alive in the clear.
  const auto tree = [&](const std::string& tag, Point at, int seed, bool ghost) {
    ini.Object(tag, "simple", "tree").At(at.x, at.y);
    ini.Key("anim0", "decor_leaves").Key("anim1", "decor_trunk");
    ini.Key("LeavesLiveR", 70).Key("LeavesLiveG", 170).Key("LeavesLiveB", 60);
    ini.Key("LeavesDeadR", 110).Key("LeavesDeadG", 100).Key("LeavesDeadB", 95);
    ini.Key("TrunkLiveR", 120).Key("TrunkLiveG", 80).Key("TrunkLiveB", 40);
    ini.Key("TrunkDeadR", 80).Key("TrunkDeadG", 75).Key("TrunkDeadB", 72);
    ini.Key("RandomSeed", seed).Key("RandomMax", 18);
    ini.Key("ScaleRandomSeed", seed * 7).Key("ScaleRandomMax", 1);
    ini.Key("ampl", 4).Key("period", seed % 2 == 0 ? 2400 : -2800).Key("phase", seed % 5);
    ini.Key("scale", "1.6");
    if (ghost) ini.Key("DeleteOutsideFog", 1);
  };
  int seed = 1;
  for (const Point& at : kFogTrees) {
    const bool ghost = &at == &kFogTrees[std::size(kFogTrees) - 1];
    tree(ghost ? "GhostTree" : "FogTree" + std::to_string(seed), at, seed, ghost);
    ++seed;
  }
  for (const Point& at : kWestTrees) tree("Tree" + std::to_string(seed), at, seed, false), ++seed;
  ini.Object("MagicTree1", "MagicTree", "").At(kMagicTreeX, kMagicTreeY);
  ini.Key("anim0", "decor_magic_tree");
  // The pond's shimmer, its flies.
  ini.Object("Reflection1", "simple", "reflection").At(kPondX - 30, kPondY - 10);
  ini.Key("layer", -40).Key("anim0", "decor_shimmer").Key("Alpha", 150);
  ini.Object("Reflection2", "simple", "reflection").At(kPondX + 40, kPondY + 20);
  ini.Key("layer", -40).Key("anim0", "decor_shimmer").Key("Alpha", 90);
  ini.Object("Flies1", "fx", "flies").At(kPondX + 90, kPondY - 40);
  ini.Key("boundXS", 30).Key("boundYS", 20).Key("amount", 14);
  ini.Key("r", 20).Key("g", 20).Key("b", 30).Key("a", 255);
  int gopher = 1;
  for (const Point& at : kGophers) {
    ini.Object("Gopher" + std::to_string(gopher), "gopher", "gopher").At(at.x, at.y);
    ini.Key("boundXS", 18).Key("boundYS", 18);
    ini.Key("anim0", "decor_gopher_hole").Key("anim1", "decor_gopher_pop");
    ini.Key("anim2", "decor_gopher_wait").Key("anim3", "decor_gopher_hit");
    if (gopher == 1) ini.Key("isActive", 1);
    if (gopher == 2) ini.Key("flipX", 1).Key("scale", "1.2");
    ++gopher;
  }
  ini.Object("Rain1", "fx", "rain").At(512, 384);
  ini.Key("period", kRainMs).Key("startPeriodMin", kRainPauseMin);
  ini.Key("startPeriodMax", kRainPauseMax).Key("fadePeriod", "0.25").Key("darkOpacity", 70);
  ini.Object("Snow1", "fx", "snow").At(512, 384);
  ini.Key("period", kSnowMs).Key("startPeriodMin", kSnowPauseMin);
  ini.Key("startPeriodMax", kSnowPauseMax).Key("darkOpacity", 60);
  ini.Object("Frost1", "coldeffect", "coldeffect").At(512, 384).Key("layer", 90);
  ini.Key("anim0", "decor_frost");
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.episode = 4;
  balance.levelTimeMs = kLevelTimeMs;
  balance.goldTimeMs = kGoldTimeMs;
  balance.silverTimeMs = kSilverTimeMs;
  balance.fog = true;
  balance.start = {3, kStartFood, 0, 0};
  return balance;
}

inline std::vector<sample_files::LevelTask> Tasks() {
  return {{"RepairMine", "repair", "Mine1", 1, "", "#OBJ_C32_MINE"},
          {"BuildFarm", "build", "Farm1", 1, "", "#OBJ_C32_FARM"}};
}

// The fog: clear in the west, thick east of kFogFrom (a ramp of 60 units).
inline float FogAt(int x) {
  return std::clamp(static_cast<float>(x - kFogFrom) / 60.0f, 0.0f, 1.0f);
}

inline std::string FlyingWitchIni() {
  IniText ini("The witch that crosses the screen when a level is lost.");
  ini.Section("FlyingWitch").Key("layer", 100);
  ini.Key("anim", "data/flyingwitch/flyingwitch.anm2");
  ini.Key("animationDirectory", "data/flyingwitch");
  return ini.Text();
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  const std::string art = "data/decor/";
  const auto witch = AnimationFiles(WitchDescription());
  return {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, sample_files::LevelTasks(Tasks())},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel([](int x, int) { return FogAt(x); })},
      {dir + "backgray.jpg", none, catalogue_stones::Jpeg(catalogue_stones::Mist())},
      {dir + "_backgray.png", catalogue_stones::MistAlpha(), {}},
      {art + "ground_day.png", Ground(false), {}},
      {art + "ground_dusk.png", Ground(true), {}},
      {art + "caustic_day.png", CausticTile(false), {}},
      {art + "caustic_dusk.png", CausticTile(true), {}},
      {art + "leaves.png", Frames({Leaves(0), Leaves(1), Leaves(2), Leaves(3)}), {}},
      {art + "trunk.png", Frames({Trunk(0), Trunk(1)}), {}},
      {art + "gopher_hole.png", Gopher(0, 0), {}},
      {art + "gopher_pop.png",
       Frames({Gopher(1, 0), Gopher(1, 1), Gopher(1, 2), Gopher(1, 3)}),
       {}},
      {art + "gopher_wait.png", Frames({Gopher(2, 0), Gopher(2, 1)}), {}},
      {art + "gopher_hit.png", Frames({Gopher(3, 0), Gopher(3, 1), Gopher(3, 2)}), {}},
      {art + "bats.png", Frames({Bats(0), Bats(1), Bats(2), Bats(3)}), {}},
      {art + "shimmer.png", Frames({Shimmer(0), Shimmer(1), Shimmer(2)}), {}},
      {art + "magic_tree.png", MagicTree(), {}},
      {art + "frost.png", Frost(), {}},
      {"data/flyingwitch/witch.png", Witch(), {}},
      {"data/flyingwitch/flyingwitch.anm2", none, witch.first},
      {"data/flyingwitch/flyingwitch.apl", none, witch.second},
      {"data/flyingwitch/flyingwitch.ini", none, FlyingWitchIni()},
      {"data/fx/snow_on_map.pyro", none, SnowPyro()},
      {"data/fx/magic_tree.pyro", none, MagicPyro()},
  };
}

// --- Its parts of the shared files ---

// The catalogue's animations of the level, for data/animations.xml.
inline std::string AnimationEntries() {
  std::string xml = "  <!-- catalogue level 32: decor and weather -->\n";
  const auto entry = [&](const std::string& id, const std::string& file, const char* more) {
    xml += "  <Animation id=\"" + id + "\" path=\"data/decor/" + file + "\" " + more + "/>\n";
  };
  entry("decor_ground_day", "ground_day.png", "frames=\"1\"");
  entry("decor_ground_dusk", "ground_dusk.png", "frames=\"1\"");
  entry("decor_caustic_day", "caustic_day.png", "frames=\"1\" isAdd=\"1\"");
  entry("decor_caustic_dusk", "caustic_dusk.png", "frames=\"1\" isAdd=\"1\"");
  entry("decor_leaves", "leaves.png", "period=\"1200\" frames=\"4\" isLoop=\"0\"");
  entry("decor_trunk", "trunk.png", "period=\"800\" frames=\"2\" isLoop=\"0\"");
  entry("decor_gopher_hole", "gopher_hole.png", "frames=\"1\"");
  entry("decor_gopher_pop", "gopher_pop.png", "period=\"400\" frames=\"4\" isLoop=\"0\"");
  entry("decor_gopher_wait", "gopher_wait.png", "period=\"800\" frames=\"2\" isLoop=\"1\"");
  entry("decor_gopher_hit", "gopher_hit.png", "period=\"450\" frames=\"3\" isLoop=\"0\"");
  entry("decor_bats", "bats.png",
        ("period=\"" + std::to_string(kBatsMs) + "\" frames=\"4\" isLoop=\"0\"").c_str());
  entry("decor_shimmer", "shimmer.png", "period=\"900\" frames=\"3\" isLoop=\"1\"");
  entry("decor_magic_tree", "magic_tree.png", "frames=\"1\"");
  entry("decor_frost", "frost.png", "frames=\"1\"");
  return xml;
}

// The effects the decor names ("Rain" comes with catalogue level 28).
inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[SnowOnMap]\nname = data/fx/snow_on_map.pyro\n\n"
                                "[MagicTree]\nname = data/fx/magic_tree.pyro\n");
}

// The names in the task panel (keys before the first section).
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#OBJ_C32_MINE=the mine\n#OBJ_C32_FARM=the farm\n", true);
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {EffectsBlock(), TranslationBlock()};
}

// A player's win: the mine repaired and the farm built, in either order.
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  const Move mine = ClickUntilTask("Mine1", "RepairMine");
  const Move farm = ClickUntilTask("Farm1", "BuildFarm");
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = {mine, farm, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {farm, mine, WaitEvent(kEventAllTasksDone)};
  return plan;
}

}  // namespace catalogue_decor
