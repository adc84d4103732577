#pragma once
// Catalogue level 26, "stones" (sample/data/maps/26/, opened with
// Game_Test_Level=26): the worked-on stones, on a meadow whose east lies
// under fog. West of the road a fallen arch (a prop) to build up and a
// stone man to smash; between them a brother totem whose parts are those
// two: once both are done it can be built, and it activates. North a seid
// to awaken. In the fogged east a totem holds the fog around it (knocked
// down, it lifts; a witch's fireball, event 188, raises it again), and an
// evil stone sits over a spring.
//
// Made here with the shared sample helpers (support/sample_files.h): the
// level's own files (the fog picture and the map stream with its fog
// too), and its blocks in the files the levels share (translation.ini,
// fx/pyroeffects.ini); its animations join the catalogue's
// data/animations.xml through AnimationEntries() (sample_level_files.h).
// The seid's three keyframed animations are built by anm2tool from
// tools/anm2tool/samples/seid_*.xml (their images are made here). The test
// SampleCatalogueStones.FilesAreTheMakersOwn checks them; QV_UPDATE_SAMPLE=1
// writes them.
#include <jpeglib.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace catalogue_stones {

using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 26;
inline constexpr const char* kBlockName = "catalogue level 26: stones";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 140, kBarnY = 380;
inline constexpr int kPropX = 330, kPropY = 200;
inline constexpr int kManX = 330, kManY = 590;
inline constexpr int kBrotherX = 500, kBrotherY = 400;
inline constexpr int kSeidX = 560, kSeidY = 225;
inline constexpr int kTotemX = 820, kTotemY = 330, kTotemFogRadius = 170;
inline constexpr int kStoneX = 860, kStoneY = 610;
inline constexpr int kFogFrom = 640;  // the fog thickens east of here
inline constexpr int kWorkMs = 1500;
inline constexpr int kStartFood = 30;
inline constexpr uint32_t kMeadow = 0xFF7AA65C;
inline constexpr uint32_t kRoad = 0xFFC9B482;
inline constexpr uint32_t kStone = 0xFF8E8C86;
inline constexpr uint32_t kDarkStone = 0xFF5E5C58;
inline constexpr uint32_t kWood = 0xFF8A5A2B;
inline constexpr uint32_t kMoss = 0xFF4FA34A;

// --- Pictures ---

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

// A filled rectangle, clipped to the picture.
inline void Box(Picture& p, int x, int y, int w, int h, uint32_t colour) {
  for (int py = std::max(y, 0); py < std::min(y + h, p.height); ++py)
    for (int px = std::max(x, 0); px < std::min(x + w, p.width); ++px)
      p.argb[static_cast<size_t>(py) * p.width + px] = colour;
}

// A soft disc: the colour's alpha falls off to the edge.
inline void Halo(Picture& p, int cx, int cy, int r, uint32_t rgb) {
  for (int y = cy - r; y <= cy + r; ++y) {
    for (int x = cx - r; x <= cx + r; ++x) {
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      const double d = std::sqrt(double((x - cx) * (x - cx) + (y - cy) * (y - cy))) / r;
      if (d > 1.0) continue;
      const auto a = static_cast<uint32_t>(255.0 * (1.0 - d) * (1.0 - d));
      p.argb[static_cast<size_t>(y) * p.width + x] = (a << 24) | (rgb & 0xFFFFFF);
    }
  }
}

// Frames stacked from the top, each drawn by `draw(picture, frame, top)`.
template <class Draw>
Picture Frames(int width, int height, int count, Draw draw) {
  Picture p(width, height * count);
  for (int f = 0; f < count; ++f) draw(p, f, f * height);
  return p;
}

inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kMeadow);
  for (int i = 0; i < 90; ++i) {
    const int x = (i * 193) % 1000 + 10, y = (i * 113) % 740 + 10;
    p.Fill(x, y, 5, 3, 0xFF689250);
  }
  // The road from the barn's door east, with ways north and south.
  Box(p, kBarnX - 12, kBarnY + 70, 1000 - kBarnX, 26, kRoad);
  Box(p, 240, kPropY + 50, 24, kManY - kPropY - 40, kRoad);
  Box(p, 240, kPropY + 50, kSeidX - 240, 24, kRoad);
  Box(p, kTotemX - 110, kTotemY + 60, 24, kStoneY - kTotemY, kRoad);
  // Standing stones scattered on the eastern heath.
  for (int i = 0; i < 12; ++i)
    Disc(p, 700 + (i * 71) % 300, 80 + (i * 149) % 620, 6 + i % 4, 0xFF9C9A92);
  return p;
}

// The fog's picture: a cold grey mist with lighter wisps, one texture of
// 1024 x 1024 (the fog maps map units one to one onto it).
inline Picture Mist() {
  Picture p(1024, 1024);
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x) {
      const int wave = static_cast<int>(14.0 * std::sin(x / 53.0 + y / 37.0));
      const auto v = static_cast<uint32_t>(150 + wave);
      p.argb[static_cast<size_t>(y) * 1024 + x] = 0xFF000000 | (v << 16) | (v << 8) | (v + 12);
    }
  return p;
}

// The picture as a JPEG at the best quality (libjpeg).
// The mist's alpha picture, which the fog reads beside it: all opaque.
inline Picture MistAlpha() {
  Picture p(1024, 1024);
  p.Fill(0, 0, 1024, 1024, 0xFFFFFFFF);
  return p;
}

inline std::string Jpeg(const Picture& p) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(p.width);
  info.image_height = static_cast<JDIMENSION>(p.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(p.width) * 3);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < p.width; ++x) {
      const uint32_t c = p.argb[static_cast<size_t>(info.next_scanline) * p.width + x];
      row[x * 3] = static_cast<unsigned char>(c >> 16);
      row[x * 3 + 1] = static_cast<unsigned char>(c >> 8);
      row[x * 3 + 2] = static_cast<unsigned char>(c);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

// The prop: a stone arch, fallen (its stones lying about) or standing.
inline Picture Arch(bool built) {
  Picture p(100, 80);
  if (!built) {
    Box(p, 8, 58, 26, 16, kStone);
    Box(p, 40, 62, 30, 12, kDarkStone);
    Box(p, 72, 54, 22, 20, kStone);
    Stroke(p, 20, 50, 48, 40, 8, kStone);
    return p;
  }
  Box(p, 10, 20, 18, 60, kStone);
  Box(p, 72, 20, 18, 60, kStone);
  Box(p, 4, 8, 92, 16, kDarkStone);
  Box(p, 44, 2, 12, 10, 0xFFE0C050);  // the keystone that glows
  return p;
}

inline Picture ArchGlow() {
  Picture p(60, 60);
  Halo(p, 30, 30, 29, 0xFFE890);
  return p;
}

// The evil stone: a dark boulder with red runes; under it the spring.
inline Picture EvilStone() {
  Picture p(80, 70);
  Disc(p, 40, 40, 30, 0xFF4A3A4E);
  Disc(p, 32, 32, 12, 0xFF5E4A62);
  Stroke(p, 28, 30, 36, 50, 3, 0xFFD83030);
  Stroke(p, 46, 28, 52, 48, 3, 0xFFD83030);
  return p;
}

inline Picture Spring() {
  Picture p(80, 70);
  Disc(p, 40, 42, 26, 0xFF3F77B8);
  Disc(p, 40, 42, 14, 0xFF6AA0E0);
  Disc(p, 40, 42, 5, 0xFFE0F0FF);
  return p;
}

// The stone man: standing, then cracking apart over three more frames.
inline Picture StoneMan() {
  return Frames(70, 110, 4, [](Picture& p, int f, int top) {
    const int spread = f * 6;
    Disc(p, 35, top + 18, 13, kStone);                  // head
    Box(p, 18 - spread / 2, top + 32, 34, 44, kStone);  // body
    Box(p, 18 - spread, top + 76, 14, 32, kDarkStone);  // legs
    Box(p, 38 + spread, top + 76, 14, 32, kDarkStone);
    Box(p, 6 - spread, top + 36, 10, 34, kStone);  // arms
    Box(p, 54 + spread, top + 36, 10, 34, kStone);
    Disc(p, 30, top + 16, 2, 0xFF202020);
    Disc(p, 40, top + 16, 2, 0xFF202020);
    if (f > 0) Stroke(p, 30, top + 30, 42, top + 80, 2 + f, 0xFF3A3A3A);
  });
}

inline Picture StoneManBroken() {
  Picture p(90, 50);
  Disc(p, 20, 34, 13, kStone);
  Box(p, 36, 28, 30, 18, kDarkStone);
  Box(p, 68, 34, 18, 12, kStone);
  Disc(p, 50, 20, 8, kStone);
  return p;
}

// The totem: a carved pole with glaring eyes; its two frames blink.
inline Picture Totem() {
  return Frames(60, 140, 2, [](Picture& p, int f, int top) {
    Box(p, 12, top + 10, 36, 130, 0xFF6B4A2E);
    Box(p, 4, top + 40, 52, 10, 0xFF5A3A20);
    for (int face = 0; face < 3; ++face) {
      const int y = top + 22 + face * 40;
      const uint32_t eye = f == 0 ? 0xFFFF3020 : 0xFF802010;
      Disc(p, 23, y, 4, eye);
      Disc(p, 37, y, 4, eye);
      Box(p, 20, y + 10, 20, 4, 0xFF2A1A10);
    }
  });
}

// Its crumble: the pole breaks and sinks into a heap over four frames.
inline Picture TotemCrumble() {
  return Frames(90, 140, 4, [](Picture& p, int f, int top) {
    const int standing = 130 - f * 32;
    Box(p, 27, top + 140 - standing, 36, standing, 0xFF6B4A2E);
    for (int i = 0; i <= f; ++i) Disc(p, 20 + i * 16, top + 128, 8 + i, 0xFF5A3A20);
  });
}

// The green that grows over the ruin.
inline Picture TotemGreen() {
  Picture p(100, 60);
  for (int i = 0; i < 9; ++i) Disc(p, 12 + i * 10, 40 - (i % 3) * 6, 10, kMoss);
  for (int i = 0; i < 5; ++i) Disc(p, 20 + i * 15, 26, 3, 0xFFF0E060);
  return p;
}

// The brother totem: a scaffold of poles, the carved totem, its activation
// (three frames of a rising glow) and the active totem.
inline Picture Brother(int look) {
  const auto draw = [](Picture& p, int top, int look) {
    if (look == 0) {
      Stroke(p, 20, top + 118, 35, top + 20, 5, kWood);
      Stroke(p, 50, top + 118, 35, top + 20, 5, kWood);
      Box(p, 18, top + 70, 34, 5, kWood);
      return;
    }
    if (look >= 2) Halo(p, 35, top + 60, 34 + (look - 2) * 2, 0x70E0FF);
    Box(p, 20, top + 20, 30, 100, 0xFF8B6A3E);
    Box(p, 8, top + 50, 54, 8, 0xFF6B4A2E);
    Disc(p, 35, top + 34, 7, look >= 2 ? 0xFF80F0FF : 0xFF3A2A1A);
    Disc(p, 35, top + 86, 7, look >= 2 ? 0xFF80F0FF : 0xFF3A2A1A);
  };
  if (look == 2)
    return Frames(70, 120, 3, [&](Picture& p, int f, int top) { draw(p, top, 2 + f); });
  Picture p(70, 120);
  draw(p, 0, look == 3 ? 4 : look);
  return p;
}

// The seid's images: the stone, the highlight ring and the glow.
inline Picture SeidStone() {
  Picture p(70, 100);
  for (int row = 0; row < 100; ++row) {
    const int half = 18 + static_cast<int>(12.0 * std::sin(row / 100.0 * 3.14159));
    Box(p, 35 - half, row, 2 * half, 1, row < 20 ? 0xFF9A9890 : kStone);
  }
  Stroke(p, 25, 30, 45, 60, 3, 0xFF6E6C66);
  return p;
}

inline Picture SeidRing() {
  Picture p(110, 130);
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 110; ++x) {
      const double dx = (x - 55) / 54.0, dy = (y - 65) / 64.0;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > 0.86 && d <= 1.0) p.argb[static_cast<size_t>(y) * 110 + x] = 0xFFFFFFE0;
    }
  return p;
}

inline Picture SeidGlow() {
  Picture p(140, 160);
  Halo(p, 70, 80, 69, 0x90FF90);
  return p;
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Catalogue level 26: stones. One section per object, named by its tag.");
  // The ground lies under the fog's layer (-50), so that the fog covers it.
  ini.Object("Ground", "simple", "back").Key("layer", -60).At(512, 384);
  ini.Key("anim0", "stones_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  const auto work = [&](int food) {
    ini.Key("Person_Repair_Time", kWorkMs).Key("Person_Repair_Time_Food", food);
  };
  const auto obstacle = [&](int halfX, int halfY, int supportY) {
    ini.Key("boundXS", halfX).Key("boundYS", halfY).Key("isObstacle", 1);
    ini.Key("obstacleXS", halfX - 10).Key("obstacleYS", halfY / 2);
    ini.Key("supportsAmount", 1).Key("supportX", 0).Key("supportY", supportY);
  };
  ini.Object("Prop1", "prop", "arch").At(kPropX, kPropY);
  obstacle(45, 35, 60);
  ini.Key("anim0", "stones_arch_fallen").Key("anim1", "stones_arch").Key("anim2", "stones_glow");
  ini.Key("animDelta2x", 0).Key("animDelta2y", -32);
  work(2);
  ini.Object("Man1", "stoneman", "stoneman").At(kManX, kManY);
  obstacle(30, 50, 70);
  ini.Key("anim0", "stones_man").Key("anim1", "stones_man_broken");
  work(2);
  ini.Object("Brother1", "brothertotem", "brothertotem").At(kBrotherX, kBrotherY);
  obstacle(35, 60, 75);
  ini.Key("anim0", "stones_brother_scaffold").Key("anim1", "stones_brother");
  ini.Key("anim2", "stones_brother_activation").Key("anim3", "stones_brother_active");
  ini.Key("blockname1", "Man1").Key("blockname2", "Prop1");
  work(3);
  ini.Object("Seid1", "seid", "seid").At(kSeidX, kSeidY);
  ini.Key("boundXS", 35).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", -60).Key("supportY", 35);
  ini.Key("animationDirectory", "data/anim").Key("newAnim0", "data/anim/seid_idle.anm2");
  ini.Key("newAnim1", "data/anim/seid_activate.anm2").Key("newAnim2", "data/anim/seid_active.anm2");
  work(2);
  // The totem holds the fog around it; its green overlay is the
  // catalogue's "Totem_green".
  ini.Object("Totem1", "totem", "totem").At(kTotemX, kTotemY);
  obstacle(30, 70, 90);
  ini.Key("isFogArea", 1).Key("fogAreaRadius", kTotemFogRadius);
  ini.Key("anim0", "stones_totem").Key("anim1", "stones_totem_crumble");
  ini.Key("animDelta2x", 0).Key("animDelta2y", 50);  // the green lies on the heap
  ini.Key("effectName", "EvilStone").Key("effectName2", "");
  work(2);
  ini.Object("Stone1", "evilstone", "evilstone").At(kStoneX, kStoneY);
  obstacle(40, 35, 60);
  ini.Key("isFogArea", 1).Key("fogAreaRadius", 110);
  ini.Key("anim0", "stones_spring").Key("anim1", "stones_evilstone");
  ini.Key("isBroken", 1).Key("effname", "Spring");
  work(2);
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.episode = 3;
  balance.levelTimeMs = 400000;
  balance.goldTimeMs = 250000;
  balance.silverTimeMs = 320000;
  balance.fog = true;
  balance.start = {3, kStartFood, 0, 0};
  balance.max = {10, 60, 30, 30};
  return balance;
}

inline std::vector<sample_files::LevelTask> Tasks() {
  return {{"KnockDownTotem", "remove", "Totem1", 1, "", "#OBJ_C26_TOTEM"},
          {"RaiseBrother", "repair", "Brother1", 1, "", "#OBJ_C26_BROTHER"},
          {"AwakenSeid", "repair", "Seid1", 1, "", "#OBJ_C26_SEID"},
          {"FreeSpring", "remove", "Stone1", 1, "", "#OBJ_C26_STONE"}};
}

// The fog: clear in the west, thick east of kFogFrom (a ramp of 60 units).
inline float FogAt(int x) {
  return std::clamp(static_cast<float>(x - kFogFrom) / 60.0f, 0.0f, 1.0f);
}

// The level's own files.
// An evil stone's and a totem's breath: dark wisps that rise from its
// middle, a thin veil over it that thickens only over its top and above, so
// that the stone itself stays in sight under them; the sign that answers a
// click on it shows over that veil.
inline std::string EvilBreathPyro() {
  return "; An evil stone's breath: dark wisps rising from it, thin over it and\n"
         "; thicker over its top.\n"
         "[effect]\nname = EvilStone\n\n"
         "[emitter Wisps]\nduration = infinite\nrate = 6\nlife = 1.8, 2.4\nspeed = 28, 36\n"
         "angle = -90, 24\nshape = circle 8\nsize = 0:6 0.5:14 1:34\n"
         "colour = 0:00301830 0.1:48301830 0.45:48301830 0.6:A0402848 1:00181020\n"
         "rotation = 0, 360\nspin = -40, 40\nsprite = disc 64\nblend = normal\n";
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  const std::string obstacles = "data/obstacles/stones/";
  return {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, sample_files::LevelTasks(Tasks())},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel([](int x, int) { return FogAt(x); })},
      {dir + "backgray.jpg", none, Jpeg(Mist())},
      {dir + "_backgray.png", MistAlpha(), {}},
      {dir + "ground.png", Ground(), {}},
      {"data/fx/evil_breath.pyro", none, EvilBreathPyro()},
      {obstacles + "arch_fallen.png", Arch(false), {}},
      {obstacles + "arch.png", Arch(true), {}},
      {obstacles + "arch_glow.png", ArchGlow(), {}},
      {obstacles + "evilstone.png", EvilStone(), {}},
      {obstacles + "spring.png", Spring(), {}},
      {obstacles + "stoneman.png", StoneMan(), {}},
      {obstacles + "stoneman_broken.png", StoneManBroken(), {}},
      {obstacles + "totem.png", Totem(), {}},
      {obstacles + "totem_crumble.png", TotemCrumble(), {}},
      {obstacles + "totem_green.png", TotemGreen(), {}},
      {obstacles + "brother_scaffold.png", Brother(0), {}},
      {obstacles + "brother.png", Brother(1), {}},
      {obstacles + "brother_activation.png", Brother(2), {}},
      {obstacles + "brother_active.png", Brother(3), {}},
      {"data/anim/seid_stone.png", SeidStone(), {}},
      {"data/anim/seid_ring.png", SeidRing(), {}},
      {"data/anim/seid_glow.png", SeidGlow(), {}},
  };
}

// --- Its parts of the shared files ---

// The catalogue's animations of the level, for data/animations.xml.
inline std::string AnimationEntries() {
  const auto entry = [](const std::string& id, const std::string& file,
                        const std::string& more = " frames=\"1\"") {
    return "  <Animation id=\"" + id + "\" path=\"data/obstacles/stones/" + file + "\"" + more +
           "/>\n";
  };
  return "  <!-- catalogue level 26: stones -->\n"
         "  <Animation id=\"stones_ground\" path=\"data/maps/26/ground.png\" frames=\"1\"/>\n" +
         entry("stones_arch_fallen", "arch_fallen.png") + entry("stones_arch", "arch.png") +
         entry("stones_glow", "arch_glow.png", " frames=\"1\" isAdd=\"1\"") +
         entry("stones_evilstone", "evilstone.png") + entry("stones_spring", "spring.png") +
         entry("stones_man", "stoneman.png", " period=\"600\" frames=\"4\" StickOnEnd=\"1\"") +
         entry("stones_man_broken", "stoneman_broken.png") +
         entry("stones_totem", "totem.png", " period=\"1600\" frames=\"2\" isLoop=\"1\"") +
         entry("stones_totem_crumble", "totem_crumble.png",
               " period=\"800\" frames=\"4\" StickOnEnd=\"1\"") +
         entry("Totem_green", "totem_green.png") +
         entry("stones_brother_scaffold", "brother_scaffold.png") +
         entry("stones_brother", "brother.png") +
         entry("stones_brother_activation", "brother_activation.png",
               " period=\"900\" frames=\"3\" StickOnEnd=\"1\"") +
         entry("stones_brother_active", "brother_active.png");
}

// The activation hint (keys before the first section).
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock(
      "data/translation.ini", kBlockName,
      "#HINT_BROTHERTOTEM_ACTIVATE=Bring its parts, then raise the brother totem\n"
      "#OBJ_C26_TOTEM=the totem of the fog\n#OBJ_C26_BROTHER=the brother totem\n"
      "#OBJ_C26_SEID=the seid\n#OBJ_C26_STONE=the evil stone\n",
      true);
}

// The effects the stones name.
inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[EvilStone]\nname = data/fx/evil_breath.pyro\n\n"
                                "[Spring]\nname = data/fx/fountain.pyro\n\n"
                                "[SeidActivation]\nname = data/fx/sparkle.pyro\n\n"
                                "[BrotherTotemPreBuild]\nname = data/fx/halo.pyro\n\n"
                                "[StoneBlow]\nname = data/fx/dust.pyro\n\n"
                                "[SunShine]\nname = data/fx/sparkle.pyro\n");
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {TranslationBlock(), EffectsBlock()};
}

// A player's win: the totem knocked down, the brother totem's parts (the
// stone man and the arch) and then the totem raised, the seid awoken, the
// spring freed; and last to first.
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  const std::vector<Move> totem = {ClickUntilTask("Totem1", "KnockDownTotem")};
  const std::vector<Move> brother = {ClickUntil("Man1", kEventActionCompleted, "Man1"),
                                     ClickUntil("Prop1", kEventActionCompleted, "Prop1"),
                                     ClickUntilTask("Brother1", "RaiseBrother")};
  const std::vector<Move> seid = {ClickUntilTask("Seid1", "AwakenSeid")};
  const std::vector<Move> spring = {ClickUntilTask("Stone1", "FreeSpring")};
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = Joined({totem, brother, seid, spring, {WaitEvent(kEventAllTasksDone)}});
  plan.reverseOrder = Joined({spring, seid, brother, totem, {WaitEvent(kEventAllTasksDone)}});
  return plan;
}

}  // namespace catalogue_stones
