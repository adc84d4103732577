#pragma once
// The files of the sample's promo page and the menu's water, made here so
// that they can be made again: the page with three entries (pictures with
// links under https://www.example.org/) and a second content file of two,
// the hint, their texts; the water with three layers of light and a single
// layer ("fxcaustic") in data/menu/menu_water.ini; and the main menu's
// promo button, web page button and water background.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/entry/sample_start_files.h"
#include "support/sample_files.h"

namespace sample_promo {

using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;
using sample_start::Picture;

inline constexpr char kFont[] = "data/menu/widgets_demo/sample";
inline constexpr char kDir[] = "data/menu/promo/";
inline constexpr char kWaterDir[] = "data/menu/water/";

// The main menu's buttons (top left corners).
inline constexpr int kPromoX = 40, kPromoY = 560, kPromoW = 220, kPromoH = 56;
inline constexpr int kUrlX = 40, kUrlY = 630, kUrlW = 220, kUrlH = 44;
// The page: the entries in a row, the close button below them.
inline constexpr int kEntryW = 240, kEntryH = 180, kEntryY = 220;
inline constexpr int kEntryX[3] = {112, 392, 672};
inline constexpr int kExitX = 442, kExitY = 640, kExitW = 140, kExitH = 44;
inline constexpr int kHintW = 300, kHintH = 90;
// Where the water starts on the main menu, and its tile size.
inline constexpr int kWaterY = 340, kTile = 128;

inline std::string Link(int set, int i) {
  return "https://www.example.org/" + std::string(set == 2 ? "special" : "game") +
         std::to_string(i);
}

inline std::string At(int x, int y, int w, int h) {
  return "x=" + std::to_string(x) + "\ny=" + std::to_string(y) + "\nxs=" + std::to_string(w) +
         "\nys=" + std::to_string(h) + "\n";
}

inline std::string Sprite(const std::string& name, int x, int y, int w, int h,
                          const std::string& picture, int stage, const std::string& text = "") {
  return "[" + name + "]\ntype=sprite\n" + At(x, y, w, h) + "stage=" + std::to_string(stage) +
         "\nnormal=" + picture + "\nignore=" + picture + "\nactive=" + picture +
         "\npress=" + picture + (text.empty() ? "" : "\nxalign=0\nyalign=0\nname=" + text) + "\n\n";
}

// A caption in the font's normal page (select 1; see sample_menu::Text).
inline std::string Text(const std::string& name, int x, int y, int w, int h,
                        const std::string& text) {
  return "[" + name + "]\ntype=text\n" + At(x, y, w, h) +
         "xalign=0\nyalign=0\nstage=0\nselect=1\nname=" + text + "\n\n";
}

inline Picture Board(int w, int h, uint32_t edge, uint32_t face) {
  Picture p(w, h);
  p.Fill(0, 0, w, h, edge);
  p.Fill(4, 4, w - 8, h - 8, face);
  return p;
}

// A game's picture: a sky, a hill and a sun, in the game's colours.
inline Picture EntryPicture(uint32_t sky, uint32_t hill, uint32_t sun) {
  Picture p = Board(kEntryW, kEntryH, 0xFFC8A060, sky);
  sample_start::Hill(p, kEntryW / 2, 110, 150, hill);
  p.Fill(0, 0, kEntryW, 4, 0xFFC8A060);
  p.Fill(0, kEntryH - 4, kEntryW, 4, 0xFFC8A060);
  p.Fill(0, 0, 4, kEntryH, 0xFFC8A060);
  p.Fill(kEntryW - 4, 0, 4, kEntryH, 0xFFC8A060);
  Disc(p, 180, 50, 22, sun);
  return p;
}

inline Picture PageBack() {
  Picture p(1024, 768);
  for (int y = 0; y < 768; ++y) {
    const auto shade = static_cast<uint32_t>(40 + y * 50 / 768);
    p.Fill(0, y, 1024, 1, 0xFF000000u | (shade / 2) << 16 | shade << 8 | (shade + 40));
  }
  return p;
}

// A tile of light veins that joins its neighbours on every side: two
// families of wavy lines, periodic across the tile.
inline Picture CausticTile(int waves, double bend, double shift, uint32_t tint) {
  Picture p(kTile, kTile);
  constexpr double kTwoPi = 6.283185307179586;
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      const double u = kTwoPi * x / kTile, v = kTwoPi * y / kTile;
      const double a = std::sin(waves * u + bend * std::sin(v + shift));
      const double b = std::sin(waves * v + bend * std::sin(u - shift));
      const double light = std::max(0.0, 1.0 - std::min(std::fabs(a), std::fabs(b)) * 5.0);
      const auto alpha = static_cast<uint32_t>(light * 255.0);
      p.argb[static_cast<size_t>(y) * kTile + x] = alpha << 24 | (tint & 0x00FFFFFFu);
    }
  }
  return p;
}

// The water: deeper down, a little transparent, added to the lake under it.
inline Picture WaterPicture() {
  Picture p(1024, 428);
  for (int y = 0; y < 428; ++y) {
    const auto depth = static_cast<uint32_t>(y * 60 / 428);
    p.Fill(0, y, 1024, 1, 0x60000000u | (10 + depth / 3) << 16 | (50 + depth / 2) << 8 | 60);
  }
  return p;
}

inline std::string WaterSection(const std::string& name, int x, int y) {
  const std::string dir = kWaterDir;
  return "[" + name + "]\ntype=caustic\nx=" + std::to_string(x) + "\ny=" + std::to_string(y) +
         "\nxs=1024\nys=428\nstage=0\nWater=" + dir + "water.png\nCaustic1=" + dir +
         "caustic1.png\nCaustic2=" + dir + "caustic2.png\nCaustic3=" + dir + "caustic3.png\n\n";
}

// The main menu's part: the promo button with its caption, the web page
// button, and the water over the background.
inline std::string MainMenuPromoSections() {
  return Text("PromoText", kPromoX, kPromoY + 16, kPromoW, 24, "#MENU_PROMO") +
         Sprite("Promo", kPromoX, kPromoY, kPromoW, kPromoH, std::string(kDir) + "button.png", 1) +
         Sprite("URL", kUrlX, kUrlY, kUrlW, kUrlH, std::string(kDir) + "url_button.png", 1,
                "#MENU_URL");
}
inline std::string MainMenuWaterSection() {
  return WaterSection("Water", 0, kWaterY);
}

inline std::string PromoIni() {
  const std::string dir = kDir;
  return "; The promo page. Its entries come from UIPromoMenu_content.ini (or\n"
         "; UIPromoMenu_content2.ini with game.ini [main] promo=2); the hint\n"
         "; (Hint, HintTextTitle, HintText) is placed under the entry hovered.\n\n"
         "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
         std::string(kFont) + "\n\n" + Text("Text", 312, 80, 400, 40, "#PROMO_TITLE") +
         Sprite("PromoExit", kExitX, kExitY, kExitW, kExitH, dir + "close.png", 1, "#PROMO_CLOSE") +
         Sprite("Back", 0, 0, 1024, 768, dir + "back.png", 0) +
         Sprite("Hint", 0, 0, kHintW, kHintH, dir + "hint.png", 0) +
         "[HintTextTitle]\ntype=text\n" + At(0, 0, kHintW, 30) +
         "xalign=0\nyalign=0\nstage=0\nselect=1\nname=\n\n" + "[HintText]\ntype=text\n" +
         At(0, 0, kHintW - 30, 40) + "xalign=-1\nyalign=0\nstage=0\nselect=1\nname=\n\n";
}

// A content file: each entry is a window section with its link and texts;
// "ignore" (the picture of state 0) must not be empty.
inline std::string ContentIni(int set, int count) {
  const std::string dir = kDir;
  std::string ini =
      "; The promo page's entries (Content1 .. Content30); the first section\n"
      "; without a picture in \"ignore\" ends the list.\n\n";
  for (int i = 1; i <= count; ++i) {
    const std::string key =
        "#PROMO_" + std::string(set == 2 ? "SPECIAL" : "GAME") + std::to_string(i);
    std::string section =
        Sprite("Content" + std::to_string(i), kEntryX[i - 1], kEntryY, kEntryW, kEntryH,
               dir + "entry" + std::to_string(set) + "_" + std::to_string(i) + ".png", 1);
    section.insert(section.size() - 1,
                   "url=" + Link(set, i) + "\ntitle=" + key + "\ninfo=" + key + "_TEXT\n");
    ini += section;
  }
  return ini;
}

inline std::string WaterIni() {
  const std::string dir = kWaterDir;
  return "; The water backgrounds. [Water] (\"caustic\") is the main menu's: the\n"
         "; water and three layers of light with fixed drifts and pulses.\n"
         "; [Ripples] (\"fxcaustic\") is one layer: causticPeriod ms per tile along\n"
         "; causticDir (radians), alpha + sin(phase) x AlphaAmplitude, the phase\n"
         "; turning from AlphaPhase once per AlphaPeriod ms, over the tiles that\n"
         "; cover left..right, top..bottom from the widget.\n\n" +
         WaterSection("Water", 0, kWaterY) +
         "[Ripples]\ntype=fxcaustic\nx=0\ny=" + std::to_string(kWaterY) +
         "\nxs=1024\nys=428\nstage=0\nsprite=" + dir +
         "caustic2.png\ncausticPeriod=8000\ncausticDir=0.785398\nalpha=40\nAlphaPhase=0\n"
         "AlphaPeriod=2000\nAlphaAmplitude=20\nleft=0\ntop=0\nright=1024\nbottom=428\n";
}

inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock(
      "data/translation.ini", "promo",
      "#MENU_PROMO=More games\n#MENU_URL=Web page\n#PROMO_TITLE=More games to play\n"
      "#PROMO_CLOSE=Back\n"
      "#PROMO_GAME1=Valley Builders\n#PROMO_GAME1_TEXT=Roads, farms and bridges\n"
      "#PROMO_GAME2=Island Keepers\n#PROMO_GAME2_TEXT=Lighthouses on stormy coasts\n"
      "#PROMO_GAME3=Desert Caravans\n#PROMO_GAME3_TEXT=Wells, camels and markets\n"
      "#PROMO_SPECIAL1=Winter Edition\n#PROMO_SPECIAL1_TEXT=Snow on every level\n"
      "#PROMO_SPECIAL2=Collector's Edition\n#PROMO_SPECIAL2_TEXT=With the making-of\n",
      true);
}

// The game's web page for the main menu's "URL" button.
inline SampleBlock GameIniBlock() {
  return sample_files::IniBlock("game.ini", "web page", "[URL]\nurl=https://www.example.org/\n");
}

inline std::vector<SampleBlock> MakeSamplePromoBlocks() {
  return {TranslationBlock(), GameIniBlock()};
}

inline std::vector<SampleFile> MakeSamplePromoFiles() {
  std::vector<SampleFile> files;
  const Picture none(0, 0);
  const std::string dir = kDir, water = kWaterDir;
  files.push_back({"data/menu/UIPromoMenu.ini", none, PromoIni()});
  files.push_back({"data/menu/UIPromoMenu_content.ini", none, ContentIni(1, 3)});
  files.push_back({"data/menu/UIPromoMenu_content2.ini", none, ContentIni(2, 2)});
  files.push_back({"data/menu/menu_water.ini", none, WaterIni()});
  files.push_back({dir + "entry1_1.png", EntryPicture(0xFF6FA8DC, 0xFF4E8F3A, 0xFFFFD966), {}});
  files.push_back({dir + "entry1_2.png", EntryPicture(0xFF3D85C6, 0xFFE6D7A8, 0xFFFFF2CC), {}});
  files.push_back({dir + "entry1_3.png", EntryPicture(0xFFF6B26B, 0xFFD9A441, 0xFFFFFFFF), {}});
  files.push_back({dir + "entry2_1.png", EntryPicture(0xFFCFE2F3, 0xFFFFFFFF, 0xFFFFE599), {}});
  files.push_back({dir + "entry2_2.png", EntryPicture(0xFF674EA7, 0xFF8E7CC3, 0xFFFFD966), {}});
  files.push_back({dir + "back.png", PageBack(), {}});
  files.push_back({dir + "hint.png", Board(kHintW, kHintH, 0xFFC8A060, 0xF0302418), {}});
  files.push_back({dir + "close.png", Board(kExitW, kExitH, 0xFFC8A060, 0xFF8C6239), {}});
  files.push_back({dir + "button.png", Board(kPromoW, kPromoH, 0xFFC8A060, 0xFF3F7F9F), {}});
  files.push_back({dir + "url_button.png", Board(kUrlW, kUrlH, 0xFFC8A060, 0xFF8C6239), {}});
  files.push_back({water + "water.png", WaterPicture(), {}});
  files.push_back({water + "caustic1.png", CausticTile(2, 1.2, 0.0, 0xFFE8FFFF), {}});
  files.push_back({water + "caustic2.png", CausticTile(3, 0.9, 1.1, 0xFFD8F4FF), {}});
  files.push_back({water + "caustic3.png", CausticTile(2, 1.6, 2.3, 0xFFF0FFF8), {}});
  return files;
}

}  // namespace sample_promo
