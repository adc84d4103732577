#pragma once
// Catalogue level 34, "captives" (sample/data/maps/34/, opened with
// Game_Test_Level=34): three captives to set free and a quest for the
// Redhood. In the north-west the summer daughter sits in a cage of roots
// between two totems: each totem knocked down drops the roots on its side,
// and with both sides down a worker hacks the cage open. In the north-east
// the winter daughter is frozen in a block of ice: two blows of the axe
// break it, then a worker brings a heart that flies into the ice. In the
// south the autumn deer is chained to two rocks: each rock smashed drops
// its chain, and the freed deer is fed berries. In the east four mushrooms
// stand for the Redhood, who wants them all; each picker carries his
// mushroom on to her, and she thanks the player after the fourth. The
// level's tasks are the three daughters ("SummerDaughter",
// "WinterDaughter", "AutumnDaughter").
//
// Made with the shared sample helpers (support/sample_files.h): the level's
// own files, and its blocks in the files the sample's levels share
// (translation.ini, fx/pyroeffects.ini); its animations are the block
// AnimationsXmlBlock() of the catalogue (joined in sample_level_files.h).
// The totems' looks are the stones level's (catalogue level 26). The test
// SampleCatalogueCaptives.FilesAreTheMakersOwn checks them;
// QV_UPDATE_SAMPLE=1 writes them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "campaign_plan.h"
#include "catalogue_fire_files.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace catalogue_captives {

using catalogue_fire::Box;
using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 34;
inline constexpr const char* kBlockName = "catalogue level 34: captives";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 130, kBarnY = 610;
// Clear of the HUD's panels: the time bar (top left, to y 262), the
// resources (top middle), the tasks (top right, to y 144) and the bonuses
// (bottom middle, from y 700).
inline constexpr int kTotemLX = 120, kTotemRX = 420, kTotemY = 340;
inline constexpr int kCageX = 270, kCageY = 340;
inline constexpr int kIceX = 610, kIceY = 250;
inline constexpr int kDeerX = 560, kDeerY = 560;
inline constexpr int kRockLX = 410, kRockRX = 710, kRockY = 590;
inline constexpr int kRedhoodX = 900, kRedhoodY = 600;
struct Point {
  int x, y;
};
inline constexpr Point kMushrooms[] = {{830, 220}, {950, 260}, {840, 350}, {950, 430}};
inline constexpr int kTotemMs = 1200, kTotemFood = 1;
inline constexpr int kCageMs = 1500, kCageOre = 1;
inline constexpr int kBlowMs = 1200, kBlowOre = 1;
inline constexpr int kHeartMs = 1500, kHeartGold = 1;
inline constexpr int kRockMs = 1200, kRockOre = 1;
inline constexpr int kFeedMs = 1500, kFeedFood = 2;
inline constexpr int kPickMs = 800, kPickFood = 1;
inline constexpr int kReceiveMs = 800;
inline constexpr int kWorkers = 8, kStartFood = 20, kStartOre = 20, kStartGold = 5;
inline constexpr uint32_t kMeadow = 0xFF79A54C;
inline constexpr uint32_t kRoad = 0xFFCDB27E;

// --- Pictures ---

// Pictures of one size stacked from the top, each drawn by `draw` (the
// picture, the frame, the frame's top row).
inline Picture Frames(int w, int h, int count,
                      const std::function<void(Picture&, int, int)>& draw) {
  Picture p(w, h * count);
  for (int f = 0; f < count; ++f) draw(p, f, f * h);
  return p;
}

// A thick line of discs from one point to another.
inline void Line(Picture& p, int x0, int y0, int x1, int y1, int r, uint32_t colour) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 2 + 1;
  for (int i = 0; i <= steps; ++i)
    Disc(p, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, r, colour);
}

// A girl standing at (cx, feet) in a dress of her season; `arm` 0 down,
// 1 raised, 2 both raised.
inline void Girl(Picture& p, int cx, int feet, uint32_t dress, int arm,
                 uint32_t hair = 0xFF8A5A2A) {
  Box(p, cx - 9, feet - 36, 18, 30, dress);
  Box(p, cx - 12, feet - 14, 24, 8, dress);
  Box(p, cx - 6, feet - 6, 4, 6, 0xFF3A2A1A);
  Box(p, cx + 2, feet - 6, 4, 6, 0xFF3A2A1A);
  Disc(p, cx, feet - 44, 9, 0xFFF2C9A0);
  Box(p, cx - 9, feet - 54, 18, 6, hair);
  const uint32_t skin = 0xFFF2C9A0;
  Box(p, cx - 14, feet - (arm >= 2 ? 54 : 34), 4, 20, skin);
  Box(p, cx + 10, feet - (arm >= 1 ? 54 : 34), 4, 20, skin);
}

// The ground around the level's places: a meadow with roads from the barn.
inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kMeadow);
  for (int i = 0; i < 90; ++i) {
    const int x = (i * 197) % 1000 + 10, y = (i * 131) % 740 + 10;
    Box(p, x, y, 5, 3, 0xFF6C9A44);
  }
  Box(p, kBarnX, kBarnY + 60, 870 - kBarnX, 22, kRoad);
  Box(p, 260, 440, 22, kBarnY + 60 - 440, kRoad);
  Box(p, 100, 430, 360, 22, kRoad);
  Box(p, 590, 340, 22, kBarnY + 60 - 340, kRoad);
  Box(p, 860, 200, 22, kBarnY + 80 - 200, kRoad);
  // Autumn leaves under the deer, snow under the ice.
  for (int i = 0; i < 30; ++i)
    Disc(p, kDeerX - 160 + (i * 37) % 320, kDeerY + 20 + (i * 23) % 50, 4, 0xFFD07A2A);
  for (int i = 0; i < 30; ++i)
    Disc(p, kIceX - 90 + (i * 29) % 180, kIceY + 40 + (i * 17) % 40, 6, 0xFFF0F4FA);
  return p;
}

// The summer cage, 130 x 140, its looks by slot.
inline constexpr int kCageW = 130, kCageH = 140;
inline constexpr uint32_t kSummerDress = 0xFFF0C030;
inline void CageBars(Picture& p, int top, int spread) {
  const uint32_t wood = 0xFF5A3A1E;
  for (int i = 0; i < 8; ++i) {
    const int x = 8 + i * 16 + (i < 4 ? -spread : spread);
    const int shorten = spread * 2;
    Box(p, x, top + 12 + shorten, 6, 112 - shorten, wood);
  }
  if (spread == 0) {
    Box(p, 4, top + 8, 122, 8, wood);
    Box(p, 4, top + 120, 122, 8, wood);
  }
}
inline Picture CageLook(int slot) {
  switch (slot) {
    case 0:
      return Frames(kCageW, kCageH, 1, [](Picture& p, int, int top) {
        for (int x = 0; x < kCageW; x += 4) Box(p, x, top + 124, 3, 16, 0xFF8A6A3A);
      });
    case 1:
      return Frames(kCageW, kCageH, 1, [](Picture& p, int, int top) { CageBars(p, top, 0); });
    case 2:
      return Frames(kCageW, kCageH, 2, [](Picture& p, int f, int top) {
        Girl(p, 65, top + 120, kSummerDress, 0);
        if (f == 1) Disc(p, 65, top + 70, 2, 0xFF3A2A1A);
      });
    case 3:
      return Frames(kCageW, kCageH, 2, [](Picture& p, int f, int top) {
        Girl(p, 65, top + 120, kSummerDress, f == 0 ? 1 : 2);
      });
    case 4:
      return Frames(kCageW, kCageH, 4, [](Picture& p, int f, int top) {
        for (int r = 20 + f * 12; r > 0; r -= 10) Disc(p, 65, top + 70, r, 0x40FFE080);
      });
    case 5:
    case 6:
      return Frames(kCageW, kCageH, 1, [slot](Picture& p, int, int top) {
        const int from = slot == 5 ? 0 : 65;
        const uint32_t root = 0xFF4A5A22;
        for (int i = 0; i < 4; ++i) {
          Line(p, from + 4, top + 20 + i * 28, from + 60, top + 40 + i * 26, 3, root);
          Line(p, from + 60, top + 16 + i * 30, from + 6, top + 44 + i * 22, 2, 0xFF3A4A1A);
        }
        for (int i = 0; i < 6; ++i) Disc(p, from + 10 + i * 9, top + 18 + (i % 2) * 90, 4, root);
      });
    case 7:
      return Frames(kCageW, kCageH, 4, [](Picture& p, int f, int top) {
        CageBars(p, top, f * 6);
        Girl(p, 65, top + 120, kSummerDress, f >= 2 ? 2 : 0);
      });
    default:
      return Frames(kCageW, kCageH, 1, [](Picture& p, int, int top) {
        CageBars(p, top, 24);
        Girl(p, 65, top + 120, kSummerDress, 2);
        for (int i = 0; i < 5; ++i) Disc(p, 16 + i * 24, top + 128, 4, 0xFFE05A8A);
      });
  }
}

// The winter ice, 110 x 130: looks 0 to 6 by ice state.
inline constexpr int kIceW = 110, kIceH = 130;
inline constexpr uint32_t kWinterDress = 0xFF4A7AD0;
// The ice block's place in its picture: [5, 105) x [10, 128).
inline constexpr int kIceBlockLeft = 5, kIceBlockTop = 10, kIceBlockW = 100, kIceBlockH = 118;
// The winter daughter frozen in her ice, in the picture of the frame whose
// top row is `top`: a dark frozen dress and hair that show through the
// clear ice glazed over her.
inline constexpr uint32_t kFrozenDress = 0xFF2A4A7A, kFrozenHair = 0xFF3A4660;
inline void FrozenGirl(Picture& p, int top) {
  Girl(p, 55, top + 118, kFrozenDress, 0, kFrozenHair);
}
// A rectangle of `colour` laid over what the picture holds there, as ice
// over a figure: each pixel takes the colour over it by the colour's alpha
// (a box drawn plain would put the ice in the figure's place).
inline void Glaze(Picture& p, int x, int y, int w, int h, uint32_t colour) {
  const float a = static_cast<float>(colour >> 24) / 255.0f;
  for (int py = std::max(y, 0); py < std::min(y + h, p.height); ++py)
    for (int px = std::max(x, 0); px < std::min(x + w, p.width); ++px) {
      uint32_t& pixel = p.argb[static_cast<size_t>(py) * p.width + px];
      const float under = static_cast<float>(pixel >> 24) / 255.0f * (1.0f - a);
      const float alpha = a + under;
      uint32_t out = static_cast<uint32_t>(std::lround(alpha * 255.0f)) << 24;
      for (int shift : {16, 8, 0}) {
        const float c = static_cast<float>(colour >> shift & 0xFF) * a +
                        static_cast<float>(pixel >> shift & 0xFF) * under;
        out |= static_cast<uint32_t>(std::lround(c / alpha)) << shift;
      }
      pixel = out;
    }
}
inline void IceBlock(Picture& p, int top, int cracks, bool glint) {
  Glaze(p, kIceBlockLeft, top + kIceBlockTop, kIceBlockW, kIceBlockH, 0x80B8E0F4);
  Box(p, 5, top + 10, 100, 4, 0xD0E8F6FF);
  if (glint) Line(p, 20, top + 110, 80, top + 20, 2, 0xE0FFFFFF);
  for (int c = 0; c < cracks; ++c)
    Line(p, 20 + c * 22, top + 14, 40 + c * 18, top + 120, 1, 0xFF5A7A9A);
}
inline Picture IceLook(int state) {
  switch (state) {
    case 0:
      // A glint between two plain frames: held, the ice rests plain.
      return Frames(kIceW, kIceH, 3, [](Picture& p, int f, int top) {
        FrozenGirl(p, top);
        IceBlock(p, top, 0, f == 1);
      });
    case 1:
    case 3:
      return Frames(kIceW, kIceH, 3, [state](Picture& p, int f, int top) {
        FrozenGirl(p, top);
        IceBlock(p, top, (state == 1 ? 0 : 2) + f, false);
      });
    case 2:
      return Frames(kIceW, kIceH, 1, [](Picture& p, int, int top) {
        FrozenGirl(p, top);
        IceBlock(p, top, 2, false);
      });
    case 4:
      return Frames(kIceW, kIceH, 1, [](Picture& p, int, int top) {
        FrozenGirl(p, top);
        for (int i = 0; i < 5; ++i)
          Box(p, 4 + i * 22, top + 100 - (i % 2) * 12, 18, 26, 0xB0B8E0F4);
      });
    case 5:
      return Frames(kIceW, kIceH, 4, [](Picture& p, int f, int top) {
        for (int r = 50; r > 0; r -= 12) Disc(p, 55, top + 80, r * (f + 1) / 4, 0x40FFD0E0);
        Girl(p, 55, top + 118, f < 2 ? kFrozenDress : kWinterDress, f / 2,
             f < 2 ? kFrozenHair : 0xFFE0E0F0);
        for (int i = 0; i < 5; ++i)
          Box(p, 4 + i * 22, top + 100 - (i % 2) * 12, 18, 26, 0xB0B8E0F4);
      });
    default:
      return Frames(kIceW, kIceH, 1, [](Picture& p, int, int top) {
        for (int i = 0; i < 5; ++i) Box(p, 4 + i * 22, top + 112, 18, 14, 0xB0B8E0F4);
        Girl(p, 55, top + 118, kWinterDress, 2, 0xFFE0E0F0);
      });
  }
}

// The autumn deer, 300 x 140 (wide enough for its chains): looks by slot.
inline constexpr int kDeerW = 300, kDeerH = 140;
inline constexpr uint32_t kAutumnDress = 0xFFD8641E;
inline void Deer(Picture& p, int top, int head) {
  const uint32_t fur = 0xFFA0642A;
  Box(p, 120, top + 70, 70, 30, fur);
  for (int i = 0; i < 4; ++i) Box(p, 124 + i * 18, top + 98, 6, 32, 0xFF7A4A1E);
  Box(p, 176, top + 44 + head * 12, 12, 34, fur);
  Disc(p, 186, top + 42 + head * 22, 10, fur);
  Line(p, 184, top + 32 + head * 22, 176, top + 14 + head * 22, 1, 0xFF5A3A1A);
  Line(p, 190, top + 32 + head * 22, 200, top + 14 + head * 22, 1, 0xFF5A3A1A);
  Disc(p, 126, top + 72, 5, 0xFFF0E0C0);
}
// A chain from the deer's neck to a rock at the side; `sag` bends it,
// `drop` lowers its far end to the ground.
inline void Chain(Picture& p, int top, bool left, int sag, int drop) {
  const int x0 = 180, y0 = top + 62;
  const int x1 = left ? 12 : 288, y1 = top + 100 + drop;
  for (int i = 0; i <= 12; ++i) {
    const int x = x0 + (x1 - x0) * i / 12;
    const int y = y0 + (y1 - y0) * i / 12 + sag * (i * (12 - i)) / 36 + drop * (12 - i) / 12;
    Disc(p, x, y, 3, 0xFF6A6A72);
    Disc(p, x, y, 1, 0xFF3A3A42);
  }
}
inline void Collar(Picture& p, int top, bool left) {
  Box(p, left ? 170 : 180, top + 56, 10, 12, 0xFF4A4A52);
}
inline Picture DeerLook(int slot) {
  switch (slot) {
    case 0:
      return Frames(kDeerW, kDeerH, 2,
                    [](Picture& p, int f, int top) { Deer(p, top, f == 1 ? 0 : 0); });
    case 1:
      return Frames(kDeerW, kDeerH, 2, [](Picture& p, int f, int top) { Deer(p, top, f + 1); });
    case 2:
      return Frames(kDeerW, kDeerH, 2, [](Picture& p, int f, int top) { Deer(p, top, f + 1); });
    case 3:
      return Frames(kDeerW, kDeerH, 2, [](Picture& p, int f, int top) {
        Deer(p, top, 2);
        for (int i = 0; i < 4; ++i) Disc(p, 182 + i * 6, top + 96 + f * 2, 3, 0xFF3A2AB0);
      });
    case 4:
      return Frames(kDeerW, kDeerH, 2, [](Picture& p, int f, int top) {
        Deer(p, top, 0);
        Disc(p, 200, top + 20 - f * 6, 5, 0xFFE0304A);
      });
    case 5:
      return Frames(kDeerW, kDeerH, 4, [](Picture& p, int f, int top) {
        Deer(p, top, 0);
        for (int r = 40; r > 0; r -= 10) Disc(p, 90, top + 80, r * (f + 1) / 4, 0x30FFE0A0);
        if (f >= 2) Girl(p, 90, top + 130, kAutumnDress, f - 2);
      });
    case 6:
      return Frames(kDeerW, kDeerH, 1, [](Picture& p, int, int top) {
        Deer(p, top, 0);
        Girl(p, 90, top + 130, kAutumnDress, 1);
      });
    case 7:
      return Frames(kDeerW, kDeerH, 2,
                    [](Picture& p, int f, int top) { Chain(p, top, false, 6 + f * 8, 0); });
    case 8:
      return Frames(kDeerW, kDeerH, 1,
                    [](Picture& p, int, int top) { Chain(p, top, false, 6, 0); });
    case 9:
      return Frames(kDeerW, kDeerH, 4,
                    [](Picture& p, int f, int top) { Chain(p, top, false, 6, 10 + f * 10); });
    case 10:
      return Frames(kDeerW, kDeerH, 1, [](Picture& p, int, int top) { Chain(p, top, true, 6, 0); });
    case 11:
      return Frames(kDeerW, kDeerH, 4,
                    [](Picture& p, int f, int top) { Chain(p, top, true, 6, 10 + f * 10); });
    case 12:
    case 13:
      return Frames(kDeerW, kDeerH, 1, [](Picture& p, int, int top) { Collar(p, top, false); });
    default:
      return Frames(kDeerW, kDeerH, 1, [](Picture& p, int, int top) { Collar(p, top, true); });
  }
}

// The rock a chain is anchored in: whole, crumbling, rubble.
inline Picture Rock(int look) {
  return Frames(80, 70, look == 1 ? 4 : 1, [look](Picture& p, int f, int top) {
    const uint32_t stone = 0xFF8A8680;
    const int stage = look == 0 ? 0 : look == 2 ? 4 : f + 1;
    if (stage == 0) {
      Disc(p, 40, top + 42, 26, stone);
      Disc(p, 28, top + 32, 14, 0xFF9A968E);
      Disc(p, 40, top + 20, 6, 0xFF4A4A52);
      Disc(p, 40, top + 20, 3, stone);
      return;
    }
    for (int i = 0; i < 3 + stage; ++i)
      Disc(p, 12 + (i * 23) % 60, top + 58 - (i % 2) * (12 - stage * 2), 10 - stage, stone);
  });
}

inline Picture Mushroom() {
  Picture p(40, 40);
  Box(p, 15, 18, 10, 20, 0xFFF0E8D8);
  Disc(p, 20, 18, 16, 0xFFD02A2A);
  Box(p, 2, 20, 36, 20, 0);
  Box(p, 15, 18, 10, 20, 0xFFF0E8D8);
  for (const auto& [x, y] : {std::pair{12, 10}, std::pair{24, 7}, std::pair{29, 14}})
    Disc(p, x, y, 2, 0xFFFFFFFF);
  return p;
}

// The Redhood, 60 x 90: idle, idle variant, thanks, receiving.
inline void Redhood(Picture& p, int top, int arm, int basket) {
  const uint32_t red = 0xFFC8202A;
  Box(p, 20, top + 40, 20, 40, red);
  Box(p, 16, top + 60, 28, 20, red);
  Disc(p, 30, top + 30, 12, red);
  Disc(p, 30, top + 32, 8, 0xFFF2C9A0);
  Box(p, 22, top + 80, 5, 10, 0xFF3A2A1A);
  Box(p, 33, top + 80, 5, 10, 0xFF3A2A1A);
  Box(p, 40, top + (arm ? 30 : 46), 4, 18, 0xFFF2C9A0);
  Box(p, 40, top + 56 - basket * 14, 16, 10, 0xFF9A6A2A);
}
inline Picture RedhoodLook(int slot) {
  const int count = slot == 2 ? 4 : 2;
  return Frames(60, 90, count, [slot](Picture& p, int f, int top) {
    Redhood(p, top, slot == 2 ? f % 2 : slot == 1 ? f : 0, slot == 3 ? 1 : 0);
    if (slot == 2)
      for (int i = 0; i <= f; ++i) Disc(p, 10 + i * 12, top + 10 - i * 2, 4, 0xFFE0304A);
  });
}

// --- Particle files (the kit's text format) ---

// A short burst of light that rises and fades where a captive comes free.
inline std::string GirlAppearPyro() {
  return "; A captive appears: a column of soft light rising from the ground.\n[effect]\n"
         "name = GirlAppear\n\n[emitter Light]\nduration = 1.2\nrate = 80\nlife = 0.6, 1.0\n"
         "speed = 30, 60\nangle = 270, 20\nshape = rect 40 6\nsize = 0:10 1:4\n"
         "colour = 0:FFFFF0C0 1:00FFE0A0\nsprite = disc 16\nblend = additive\n";
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Catalogue level 34: captives. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back").Key("layer", -10).At(512, 384);
  ini.Key("anim0", "captives_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  const auto place = [&](int halfX, int halfY, int supportX, int supportY) {
    ini.Key("boundXS", halfX).Key("boundYS", halfY).Key("supportsAmount", 1);
    ini.Key("supportX", supportX).Key("supportY", supportY);
  };
  const auto slots = [&](const char* prefix, int count) {
    for (int i = 0; i < count; ++i)
      ini.Key("anim" + std::to_string(i), std::string(prefix) + std::to_string(i));
  };
  // The summer daughter's cage between its two totems.
  for (const auto& [tag, x] :
       {std::pair{"TotemLeft", kTotemLX}, std::pair{"TotemRight", kTotemRX}}) {
    ini.Object(tag, "totem", "totem").At(x, kTotemY);
    place(30, 70, 0, 95);
    ini.Key("anim0", "stones_totem").Key("anim1", "stones_totem_crumble");
    ini.Key("animDelta2x", 0).Key("animDelta2y", 50);
    ini.Key("effectName", "EvilStone").Key("effectName2", "");
    ini.Key("Person_Repair_Time", kTotemMs).Key("Person_Repair_Time_Food", kTotemFood);
  }
  ini.Object("SummerCage", "SummerCage", "SummerCage").At(kCageX, kCageY);
  place(60, 70, 0, 95);
  slots("captives_cage", 9);
  ini.Key("Person_Repair_Time", kCageMs).Key("Person_Repair_Time_Ore", kCageOre);
  // The winter daughter in her ice.
  ini.Object("WinterIce", "WinterIce", "WinterIce").At(kIceX, kIceY);
  place(50, 65, -20, 100);
  slots("captives_ice", 7);
  ini.Key("Person_Repair_Time", kBlowMs).Key("Person_Repair_Time_Ore", kBlowOre);
  ini.Key("Person_Get_Resource_Time", kHeartMs).Key("Person_Get_Resource_Time_Gold", kHeartGold);
  // The autumn deer and the rocks its chains hang on.
  ini.Object("AutumnDeer", "AutumnChains", "AutumnChains").At(kDeerX, kDeerY);
  place(50, 50, 40, 80);
  slots("captives_deer", 15);
  ini.Key("Person_Repair_Time", kFeedMs).Key("Person_Repair_Time_Food", kFeedFood);
  for (const auto& [tag, x] : {std::pair{"RockLeft", kRockLX}, std::pair{"RockRight", kRockRX}}) {
    ini.Object(tag, "AutumnRock", "AutumnRock").At(x, kRockY);
    place(40, 35, 0, 50);
    slots("captives_rock", 3);
    ini.Key("Person_Repair_Time", kRockMs).Key("Person_Repair_Time_Ore", kRockOre);
  }
  // The mushrooms and the Redhood who wants them.
  int n = 0;
  for (const Point& m : kMushrooms) {
    ini.Object("Mushroom" + std::to_string(++n), "berry", "mushroom").At(m.x, m.y);
    place(20, 20, -30, 20);
    ini.Key("isObstacle", 1).Key("obstacleXS", 10).Key("obstacleYS", 6);
    ini.Key("anim0", "captives_mushroom");
    ini.Key("Person_Get_Resource_Time", kPickMs).Key("Person_Get_Resource_Time_Food", kPickFood);
  }
  ini.Object("Redhood", "berry", "redhood").At(kRedhoodX, kRedhoodY);
  place(30, 45, -45, 30);
  slots("captives_redhood", 4);
  ini.Key("Person_Get_Resource_Time", kReceiveMs);
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.episode = 4;
  balance.levelTimeMs = 600000;
  balance.goldTimeMs = 300000;
  balance.silverTimeMs = 450000;
  balance.start = {kWorkers, kStartFood, kStartOre, kStartGold};
  return balance;
}

// The three daughters, each counted by the event of her captor.
inline std::string TaskIni() {
  IniText ini("The level's tasks, in the order of the task panel.");
  ini.Section("FreeSummer").Key("type", "SummerDaughter").Key("order", 1);
  ini.Key("objectsMax", 1).Key("objectsName", "#OBJ_SUMMER_DAUGHTER");
  ini.Section("FreeWinter").Key("type", "WinterDaughter").Key("order", 2);
  ini.Key("objectsMax", 1).Key("objectsName", "#OBJ_WINTER_DAUGHTER");
  ini.Section("FreeAutumn").Key("type", "AutumnDaughter").Key("order", 3);
  ini.Key("objectsMax", 1).Key("objectsName", "#OBJ_AUTUMN_DAUGHTER");
  return ini.Text();
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  const std::string art = "data/captives/";
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, TaskIni()},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f)},
      {dir + "ground.png", Ground(), {}},
      {art + "mushroom.png", Mushroom(), {}},
      {"data/fx/girl_appear.pyro", none, GirlAppearPyro()},
  };
  for (int i = 0; i < 9; ++i)
    files.push_back({art + "cage" + std::to_string(i) + ".png", CageLook(i), {}});
  for (int i = 0; i < 7; ++i)
    files.push_back({art + "ice" + std::to_string(i) + ".png", IceLook(i), {}});
  for (int i = 0; i < 15; ++i)
    files.push_back({art + "deer" + std::to_string(i) + ".png", DeerLook(i), {}});
  for (int i = 0; i < 3; ++i)
    files.push_back({art + "rock" + std::to_string(i) + ".png", Rock(i), {}});
  for (int i = 0; i < 4; ++i)
    files.push_back({art + "redhood" + std::to_string(i) + ".png", RedhoodLook(i), {}});
  return files;
}

// --- Its parts of the shared files ---

// The animations of the catalogue's block in data/animations.xml: each look
// with its frames, period and how it ends.
inline std::string AnimationsXmlBlock() {
  std::string xml = "  <!-- catalogue level 34: captives -->\n";
  const auto entry = [&](const std::string& id, const std::string& path, int frames, int period,
                         const char* end) {
    xml += "  <Animation id=\"" + id + "\" path=\"" + path + "\" frames=\"" +
           std::to_string(frames) + "\"";
    if (period > 0) xml += " period=\"" + std::to_string(period) + "\"";
    xml += std::string(end) + "/>\n";
  };
  const char* loop = " isLoop=\"1\"";
  const char* stick = " StickOnEnd=\"1\"";
  entry("captives_ground", "data/maps/34/ground.png", 1, 0, "");
  entry("captives_mushroom", "data/captives/mushroom.png", 1, 0, "");
  struct Look {
    const char* name;
    int frames, period;
    const char* end;
  };
  const Look cage[] = {{"cage0", 1, 0, ""},     {"cage1", 1, 0, ""},      {"cage2", 2, 900, loop},
                       {"cage3", 2, 700, loop}, {"cage4", 4, 1000, loop}, {"cage5", 1, 0, ""},
                       {"cage6", 1, 0, ""},     {"cage7", 4, 800, stick}, {"cage8", 1, 0, ""}};
  const Look ice[] = {{"ice0", 3, 600, stick}, {"ice1", 3, 600, stick}, {"ice2", 1, 600, stick},
                      {"ice3", 3, 600, stick}, {"ice4", 1, 600, stick}, {"ice5", 4, 1200, stick},
                      {"ice6", 1, 0, ""}};
  const Look deer[] = {
      {"deer0", 2, 900, loop},  {"deer1", 2, 700, loop},  {"deer2", 2, 600, stick},
      {"deer3", 2, 600, loop},  {"deer4", 2, 800, stick}, {"deer5", 4, 1200, stick},
      {"deer6", 1, 0, ""},      {"deer7", 2, 700, loop},  {"deer8", 1, 0, ""},
      {"deer9", 4, 700, stick}, {"deer10", 1, 0, ""},     {"deer11", 4, 700, stick},
      {"deer12", 1, 0, ""},     {"deer13", 1, 0, ""},     {"deer14", 1, 0, ""}};
  const Look rock[] = {{"rock0", 1, 0, ""}, {"rock1", 4, 600, stick}, {"rock2", 1, 0, ""}};
  const Look redhood[] = {{"redhood0", 2, 800, loop},
                          {"redhood1", 2, 600, loop},
                          {"redhood2", 4, 1600, stick},
                          {"redhood3", 2, 600, loop}};
  for (const std::vector<Look>& looks : {std::vector<Look>(std::begin(cage), std::end(cage)),
                                         std::vector<Look>(std::begin(ice), std::end(ice)),
                                         std::vector<Look>(std::begin(deer), std::end(deer)),
                                         std::vector<Look>(std::begin(rock), std::end(rock)),
                                         std::vector<Look>(std::begin(redhood), std::end(redhood))})
    for (const Look& look : looks)
      entry(std::string("captives_") + look.name,
            std::string("data/captives/") + look.name + ".png", look.frames, look.period, look.end);
  return xml;
}

// Redhood's hint and the names in the task panel (keys before the first
// section).
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#REDHOOD_NEEDS_MUSHROOMS=Bring me %d more mushroom, please!\n"
                                "#REDHOOD_NEEDS_MUSHROOMS4=Bring me %d more mushrooms, please!\n"
                                "#REDHOOD_NEEDS_MUSHROOMS5=Bring me %d more mushrooms, please!\n"
                                "#REDHOOD_THANKS=Thank you for the mushrooms!\n"
                                "#OBJ_SUMMER_DAUGHTER=the summer daughter freed\n"
                                "#OBJ_WINTER_DAUGHTER=the winter daughter freed\n"
                                "#OBJ_AUTUMN_DAUGHTER=the autumn daughter freed\n",
                                true);
}

// The effects the captives name (SunShine, IceSparkles and
// ResourceCollecting are the catalogue's already; HeartInBag, the heart's
// flight from the ice, is the heart holders').
inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[CageHit]\nname = data/fx/dust.pyro\n\n"
                                "[CageExplosion]\nname = data/fx/sparkle.pyro\n\n"
                                "[IceExplode1]\nname = data/fx/snow_puff.pyro\n\n"
                                "[IceExplode2]\nname = data/fx/snow_puff.pyro\n\n"
                                "[IceGirlAppear]\nname = data/fx/girl_appear.pyro\n\n"
                                "[ChainsDeerEffect]\nname = data/fx/halo.pyro\n\n"
                                "[ChainsGirlAppear]\nname = data/fx/girl_appear.pyro\n");
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {TranslationBlock(), EffectsBlock()};
}

// A player's win: the summer daughter (both totems, then the cage), the
// winter daughter (two blows, then the heart), the autumn deer (both rocks
// and the four mushrooms to the Redhood, then the deer fed); and last to
// first.
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  const std::vector<Move> summer = {ClickUntil("TotemLeft", kEventActionCompleted, "TotemLeft"),
                                    ClickUntil("TotemRight", kEventActionCompleted, "TotemRight"),
                                    Wait(40), ClickUntilTask("SummerCage", "FreeSummer")};
  const std::vector<Move> winter = {Click("WinterIce"), Wait(240), Click("WinterIce"), Wait(240),
                                    ClickUntilTask("WinterIce", "FreeWinter")};
  std::vector<Move> autumn = {ClickUntil("RockLeft", kEventAutumnRockMoved),
                              ClickUntil("RockRight", kEventAutumnRockMoved)};
  for (size_t i = 1; i <= std::size(kMushrooms); ++i)
    autumn.push_back(Click("Mushroom" + std::to_string(i), 20));
  autumn.push_back(Wait(400));
  autumn.push_back(ClickUntilTask("AutumnDeer", "FreeAutumn"));
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = Joined({summer, winter, autumn, {WaitEvent(kEventAllTasksDone)}});
  plan.reverseOrder = Joined({autumn, winter, summer, {WaitEvent(kEventAllTasksDone)}});
  return plan;
}

}  // namespace catalogue_captives
