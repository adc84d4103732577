#pragma once
// The glyph metrics of a sprite font: a text file with the extension "fh"
// beside the font image.
//
//   line 1      image width, line height [, line-height override]
//   line 2      number of glyph lines that follow
//   each glyph  code x y width   or   code x y left width right
//
// Glyphs that reach past the image width are dropped. The Cyrillic letters of
// Windows code page 1251 (192-255 and 168) also serve their Unicode codes
// (+848, and 1025).
#include <cstddef>
#include <cstdint>
#include <vector>

struct FontGlyphPosition {
  uint16_t x = 0, y = 0;
};
struct FontGlyphMetric {
  uint16_t width = 0;
  float left = 0, right = 0;
};

struct FontMetrics {
  int32_t imageWidth = 0;
  int32_t lineHeight = 0;
  int32_t lineHeightOverride = -1;  // -1 when the header has none
  int32_t glyphLineCount = 0;
  int32_t largestY = 0;
  // Both tables have the same size: the largest code seen + 1 (at least the
  // glyph count + 1), at most 65,536.
  std::vector<FontGlyphPosition> positions;
  std::vector<FontGlyphMetric> metrics;
};

// Reads the metrics text; never reads outside [bytes, bytes + size). Lines
// whose code lies outside 0 to 65,535 are skipped with a log line naming
// `path`. Empty input leaves empty tables and returns false.
bool ReadFontMetrics(const char* bytes, size_t size, const char* path, FontMetrics* out);

// The number of state pages stacked in an image of that frame height: frame
// height / (line height + largest glyph y), rounded half to even, at least 1
// (a zero or negative divisor gives 1).
int32_t FontStatePageCount(int32_t frameHeight, const FontMetrics& metrics);
