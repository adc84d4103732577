#pragma once
// Font files made for the font tests, written into the current working
// folder below data/fonts/:
//   blocks       texture font, states; 'A' a 10 x 20 block (red; yellow when
//                selected, grey disabled, blue pressed), 'B' a green block;
//                left 1, right 1, spacing 2, line spacing 21, no space glyph
//   plainblocks  the same page without states
//   broken       an fxml file without a font element
//   sblocks      sprite font, two stacked pages of line height 20: 'A' a
//                10-wide block (red, green on the second page), code 200
//                (also 1048) an 8-wide block with bearings 1 (blue, yellow)
//   sample       texture font of the built-in glyphs and the Latin-1 letters
//                (latin1_glyphs.h), with tinted state pages
//   ssample      sprite font of the built-in glyphs in one row, four stacked
//                pages tinted per state
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/fonts/graph_font.h"
#include "engine/render/image/builtin_font_sheet.h"
#include "latin1_glyphs.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace font_fixtures {

// A font for layout tests: every character is 10 pixels wide (the soft
// hyphen 0) and lines are 20 pixels high. It draws nothing.
class FixedWidthFont : public CGraphFont {
 public:
  int16_t GetHeight() override { return 20; }
  int16_t GetSpacing() override { return 0; }
  float GetTextWidthUtf8(const char*) override { return 0; }
  float GetTextWidthW(const char16_t* text, int32_t n) override {
    float w = 0;
    for (int32_t i = 0; i < n && text[i]; ++i) {
      if (text[i] != kSoftHyphen) w += 10;
    }
    return w;
  }
  bool IsTextureFont() override { return true; }
};

inline constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
inline constexpr uint32_t kYellow = 0xFFFFFF00, kGrey = 0xFF808080;

struct Picture {
  int width, height;
  std::vector<uint32_t> argb;
  Picture(int w, int h) : width(w), height(h), argb(static_cast<size_t>(w) * h, 0) {}
  void Fill(int x, int y, int w, int h, uint32_t colour) {
    for (int py = y; py < y + h; ++py) {
      for (int px = x; px < x + w; ++px) argb[static_cast<size_t>(py) * width + px] = colour;
    }
  }
  bool Save(const std::string& path) const {
    return testing_support::WritePng(path, argb, width, height);
  }
};

inline bool WriteBlockFonts() {
  const std::string symbols =
      R"(<symbols><s code="65" tex="0" x="0" y="0" left="1" width="10" right="1" height="20"/>)"
      R"(<s code="66" tex="0" x="10" y="0" left="1" width="10" right="1" height="20"/></symbols>)";
  const std::string pages = R"(<textures><t name="blocks.png" width="32" height="32"/></textures>)";
  bool ok = testing_support::WriteFile(
      "data/fonts/blocks.fxml",
      R"(<?xml version="1.0"?><font name="Blocks" number="2" biggest="66" states="true")"
      R"( lineSpacing="21" spacing="2">)" +
          pages + symbols + "</font>");
  ok &= testing_support::WriteFile(
      "data/fonts/plainblocks.fxml",
      R"(<font name="Plain" number="2" biggest="66" lineSpacing="21" spacing="2">)" + pages +
          symbols + "</font>");
  ok &= testing_support::WriteFile("data/fonts/broken.fxml", "<notfont/>");
  const struct {
    const char* file;
    uint32_t a;
  } looks[] = {{"data/fonts/blocks.png", kRed},
               {"data/fonts/blocks_selected.png", kYellow},
               {"data/fonts/blocks_disabled.png", kGrey},
               {"data/fonts/blocks_pressed.png", kBlue}};
  for (const auto& look : looks) {
    Picture page(32, 32);
    page.Fill(0, 0, 10, 20, look.a);
    page.Fill(10, 0, 10, 20, kGreen);
    ok &= page.Save(look.file);
  }
  Picture sprite(20, 40);
  sprite.Fill(0, 0, 10, 20, kRed);
  sprite.Fill(10, 0, 8, 20, kBlue);
  sprite.Fill(0, 20, 10, 20, kGreen);
  sprite.Fill(10, 20, 8, 20, kYellow);
  ok &= sprite.Save("data/fonts/sblocks.png");
  ok &=
      testing_support::WriteFile("data/fonts/sblocks.fh", "20 20\n2\n65 0 0 10\n200 10 0 1 8 1\n");
  return ok;
}

// The built-in sheet's ink (its white pixels) as `colour`, the rest clear.
inline Picture SheetPicture(uint32_t colour) {
  int count = 0;
  const char* const* lines = BuiltInFontSheetLines(&count);
  Picture sheet(kBuiltInSheetWidth, kBuiltInSheetHeight);
  for (int y = 0; y < kBuiltInSheetHeight && 3 + y < count; ++y) {
    for (int x = 0; x < kBuiltInSheetWidth; ++x) {
      if (lines[3 + y][x] == ' ')
        sheet.argb[static_cast<size_t>(y) * kBuiltInSheetWidth + x] = colour;
    }
  }
  return sheet;
}

inline constexpr uint32_t kSampleLooks[4] = {0xFF909090, 0xFFFFFFFF, 0xFFFFD040, 0xFF40D0FF};

// The sample texture font's page: the built-in glyphs' sheet on top, the
// Latin-1 cells in the rows under it.
inline constexpr int kSamplePageHeight = 128;
struct PlacedCell {
  GlyphCell cell;
  int x = 0, y = 0;
};
inline std::vector<PlacedCell> SampleLatin1Cells() {
  std::vector<PlacedCell> placed;
  int x = 0, y = 2 * kBuiltInFontLineHeight;
  for (GlyphCell& cell : Latin1Cells()) {
    if (x + cell.width > kBuiltInSheetWidth) {
      x = 0;
      y += kBuiltInFontLineHeight;
    }
    const int width = cell.width;
    placed.push_back({std::move(cell), x, y});
    x += width;
  }
  return placed;
}
inline Picture SamplePagePicture(uint32_t colour) {
  const Picture sheet = SheetPicture(colour);
  Picture page(kBuiltInSheetWidth, kSamplePageHeight);
  std::copy(sheet.argb.begin(), sheet.argb.end(), page.argb.begin());
  for (const PlacedCell& placed : SampleLatin1Cells())
    for (int y = 0; y < kBuiltInFontLineHeight; ++y)
      for (int x = 0; x < placed.cell.width; ++x)
        if (placed.cell.At(x, y))
          page.argb[static_cast<size_t>(placed.y + y) * page.width + placed.x + x] = colour;
  return page;
}

inline bool WriteSampleFonts() {
  const std::vector<PlacedCell> latin1 = SampleLatin1Cells();
  std::string xml = R"(<font name="Sample" number=")" +
                    std::to_string(kBuiltInFontLastCode - kBuiltInFontFirstCode + 1 +
                                   static_cast<int>(latin1.size())) +
                    R"(" biggest=")" + std::to_string(kLatin1LastCode) +
                    R"(" states="true" lineSpacing="25" spacing="0"><textures>)"
                    R"(<t name="sample.png" width="512" height=")" +
                    std::to_string(kSamplePageHeight) + R"("/></textures><symbols>)";
  std::string fh = "1024 25\n95\n";
  int rowX = 0;
  for (int code = kBuiltInFontFirstCode; code <= kBuiltInFontLastCode; ++code) {
    const int width = kBuiltInFontWidths[code - kBuiltInFontFirstCode];
    const int y = code < kBuiltInFontSecondRowCode ? 0 : kBuiltInFontLineHeight;
    // 'J' and 'j' reach under their neighbours, as in the built-in font.
    const std::string bearing = code == 'J' || code == 'j' ? "-2" : "0";
    xml += "<s code=\"" + std::to_string(code) + "\" x=\"" +
           std::to_string(BuiltInFontCellX(code)) + "\" y=\"" + std::to_string(y) + "\" left=\"" +
           bearing + "\" width=\"" + std::to_string(width) + "\" right=\"" + bearing +
           "\" height=\"25\"/>";
    fh += std::to_string(code) + " " + std::to_string(rowX) + " 0 " + bearing + " " +
          std::to_string(width) + " " + bearing + "\n";
    rowX += width;
  }
  for (const PlacedCell& placed : latin1) {
    xml += "<s code=\"" + std::to_string(placed.cell.code) + "\" x=\"" + std::to_string(placed.x) +
           "\" y=\"" + std::to_string(placed.y) + "\" left=\"0\" width=\"" +
           std::to_string(placed.cell.width) + "\" right=\"0\" height=\"25\"/>";
  }
  xml += "</symbols></font>";
  bool ok = testing_support::WriteFile("data/fonts/sample.fxml", xml);
  ok &= testing_support::WriteFile("data/fonts/ssample.fh", fh);
  // Page files by state: disabled 0, normal 1, selected 2, pressed 3.
  const char* files[4] = {"data/fonts/sample_disabled.png", "data/fonts/sample.png",
                          "data/fonts/sample_selected.png", "data/fonts/sample_pressed.png"};
  Picture stacked(1024, 4 * kBuiltInFontLineHeight);
  for (int state = 0; state < 4; ++state) {
    ok &= SamplePagePicture(kSampleLooks[state]).Save(files[state]);
    const Picture sheet = SheetPicture(kSampleLooks[state]);
    // The sprite font keeps every glyph in one row; state s is page s.
    int x = 0;
    for (int code = kBuiltInFontFirstCode; code <= kBuiltInFontLastCode; ++code) {
      const int width = kBuiltInFontWidths[code - kBuiltInFontFirstCode];
      const int sx = BuiltInFontCellX(code);
      const int sy = code < kBuiltInFontSecondRowCode ? 0 : kBuiltInFontLineHeight;
      for (int py = 0; py < kBuiltInFontLineHeight; ++py) {
        for (int px = 0; px < width; ++px) {
          stacked.argb[static_cast<size_t>(state * kBuiltInFontLineHeight + py) * 1024 + x + px] =
              sheet.argb[static_cast<size_t>(sy + py) * kBuiltInSheetWidth + sx + px];
        }
      }
      x += width;
    }
  }
  ok &= stacked.Save("data/fonts/ssample.png");
  return ok;
}

}  // namespace font_fixtures
