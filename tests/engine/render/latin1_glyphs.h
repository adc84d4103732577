#pragma once
// The Latin-1 letters of the sample font (codes 192 to 255, the
// multiplication and division signs among them), drawn in the manner of the
// built-in glyphs: most are a built-in letter with its mark over it (or its
// cedilla under it, its stroke across it), the others a grid of their own
// in the built-in glyphs' 2 x 2 squares. Capitals carry their marks in the
// four pixels above their tops, small letters in the room above their
// x-height, each mark a pixel clear of its letter.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/image/builtin_font_sheet.h"

namespace font_fixtures {

inline constexpr int kLatin1FirstCode = 192;
inline constexpr int kLatin1LastCode = 255;

// One glyph cell: `width` columns of the built-in line height, row by row,
// true where there is ink.
struct GlyphCell {
  int code = 0;
  int width = 0;
  std::vector<bool> ink;
  bool At(int x, int y) const { return ink[static_cast<size_t>(y) * width + x]; }
};

namespace latin1 {

enum class Mark {
  kNone,
  kGrave,
  kAcute,
  kCircumflex,
  kTilde,
  kDiaeresis,
  kRing,
  kCedilla,
  kStroke
};

// The marks as pixels, '#' ink.
inline std::vector<std::string> MarkRows(Mark mark) {
  switch (mark) {
    case Mark::kGrave:
      return {"##..", ".##.", "..##"};
    case Mark::kAcute:
      return {"..##", ".##.", "##.."};
    case Mark::kCircumflex:
      return {"..##..", ".####.", "##..##"};
    case Mark::kTilde:
      return {".###...#", "##.##.##", "#...###."};
    case Mark::kDiaeresis:
      return {"##..##", "##..##"};
    case Mark::kRing:
      return {".##.", "#..#", ".##."};
    case Mark::kCedilla:
      return {".##.", "..##", "###."};
    default:
      return {};
  }
}

// The letters of their own, on the built-in glyphs' grid (seven rows above
// the baseline, two below, '#' ink, rows separated by '|').
inline const char* OwnGrid(int code) {
  switch (code) {
    case 198:
      return ".####|#.#..|#.#..|#####|#.#..|#.#..|#.###";  // AE
    case 208:
      return ".###..|.#..#.|.#...#|####.#|.#...#|.#..#.|.###..";  // ETH
    case 215:
      return ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#";  // multiplication sign
    case 222:
      return "#...|###.|#..#|#..#|###.|#...|#...";  // THORN
    case 223:
      return ".##.|#..#|#..#|#.#.|#..#|#..#|#.#.";  // sharp s
    case 230:
      return "......|......|.##.#.|...#.#|.#####|#..#..|.##.##";  // ae
    case 240:
      return "#.#.|.#..|#.#.|.###|#..#|#..#|.##.";  // eth
    case 247:
      return ".....|..#..|.....|#####|.....|..#..|.....";  // division sign
    case 254:
      return "#...|#...|###.|#..#|#..#|#..#|###.|#...|#...";  // thorn
    default:
      return nullptr;
  }
}

struct Composed {
  char base;
  Mark mark;
};

// The letter each other code is made of, and its mark.
inline Composed ComposedOf(int code) {
  static const Mark kVowelMarks[] = {Mark::kGrave, Mark::kAcute,     Mark::kCircumflex,
                                     Mark::kTilde, Mark::kDiaeresis, Mark::kRing};
  static const Mark kFourMarks[] = {Mark::kGrave, Mark::kAcute, Mark::kCircumflex,
                                    Mark::kDiaeresis};
  static const Mark kFiveMarks[] = {Mark::kGrave, Mark::kAcute, Mark::kCircumflex, Mark::kTilde,
                                    Mark::kDiaeresis};
  const int lower = code >= 224 ? 32 : 0;
  const int c = code - lower;  // the capital's code
  const auto letter = [&](char capital) { return static_cast<char>(capital + lower); };
  if (c >= 192 && c <= 197) return {letter('A'), kVowelMarks[c - 192]};
  if (c == 199) return {letter('C'), Mark::kCedilla};
  if (c >= 200 && c <= 203) return {letter('E'), kFourMarks[c - 200]};
  if (c >= 204 && c <= 207) return {letter('I'), kFourMarks[c - 204]};
  if (c == 209) return {letter('N'), Mark::kTilde};
  if (c >= 210 && c <= 214) return {letter('O'), kFiveMarks[c - 210]};
  if (c == 216) return {letter('O'), Mark::kStroke};
  if (c >= 217 && c <= 220) return {letter('U'), kFourMarks[c - 217]};
  if (c == 221) return {letter('Y'), Mark::kAcute};
  if (code == 255) return {'y', Mark::kDiaeresis};
  return {'?', Mark::kNone};
}

// The built-in glyph of `code` as a cell.
inline GlyphCell BuiltInCell(int code) {
  int count = 0;
  const char* const* lines = BuiltInFontSheetLines(&count);
  GlyphCell cell;
  cell.code = code;
  cell.width = kBuiltInFontWidths[code - kBuiltInFontFirstCode];
  cell.ink.assign(static_cast<size_t>(cell.width) * kBuiltInFontLineHeight, false);
  const int x0 = BuiltInFontCellX(code);
  const int y0 = code < kBuiltInFontSecondRowCode ? 0 : kBuiltInFontLineHeight;
  for (int y = 0; y < kBuiltInFontLineHeight; ++y)
    for (int x = 0; x < cell.width && 3 + y0 + y < count; ++x)
      cell.ink[static_cast<size_t>(y) * cell.width + x] = lines[3 + y0 + y][x0 + x] == ' ';
  return cell;
}

// A grid glyph as a cell: each square 2 x 2 pixels from the capitals' top,
// a pixel of room on each side.
inline GlyphCell GridCell(int code, const std::string& grid) {
  std::vector<std::string> rows;
  for (size_t start = 0; start <= grid.size();) {
    size_t end = grid.find('|', start);
    if (end == std::string::npos) end = grid.size();
    rows.push_back(grid.substr(start, end - start));
    start = end + 1;
  }
  GlyphCell cell;
  cell.code = code;
  cell.width = static_cast<int>(rows[0].size()) * 2 + 2;
  cell.ink.assign(static_cast<size_t>(cell.width) * kBuiltInFontLineHeight, false);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t col = 0; col < rows[r].size(); ++col) {
      if (rows[r][col] != '#') continue;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          cell.ink[static_cast<size_t>(4 + static_cast<int>(r) * 2 + dy) * cell.width + 1 +
                   static_cast<int>(col) * 2 + dx] = true;
    }
  return cell;
}

// The letter with its mark: the mark centred over the letter's ink (the
// cell widened when it reaches past it), a pixel clear of the letter; a
// small i without its dot.
inline GlyphCell MarkedCell(int code, char base, Mark mark) {
  GlyphCell letter = BuiltInCell(base);
  const int height = kBuiltInFontLineHeight;
  if (base == 'i') {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < letter.width; ++x)
        letter.ink[static_cast<size_t>(y) * letter.width + x] = false;
  }
  int inkLeft = letter.width, inkRight = 0, inkTop = height, inkBottom = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < letter.width; ++x)
      if (letter.At(x, y)) {
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x + 1);
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y + 1);
      }
  std::vector<std::pair<int, int>> markInk;  // in the letter's cell
  if (mark == Mark::kStroke) {
    // From below the letter's bottom left to above its top right.
    const int top = inkTop - 1, bottom = inkBottom;
    for (int y = top; y <= bottom; ++y) {
      const int x = inkLeft + (bottom - y) * (inkRight - inkLeft - 2) / (bottom - top);
      markInk.push_back({x, y});
      markInk.push_back({x + 1, y});
    }
  } else {
    const std::vector<std::string> rows = MarkRows(mark);
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    const int left = (inkLeft + inkRight - w) / 2;
    int top = 0;
    if (mark == Mark::kCedilla) {
      top = inkBottom;
    } else {
      top = std::max(inkTop - 1 - h, 0);
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#')
          markInk.push_back({left + x, top + y});
  }
  int extendLeft = 0, extendRight = 0;
  for (const auto& [x, y] : markInk) {
    extendLeft = std::max(extendLeft, 1 - x);
    extendRight = std::max(extendRight, x + 2 - letter.width);
  }
  GlyphCell cell;
  cell.code = code;
  cell.width = letter.width + extendLeft + extendRight;
  cell.ink.assign(static_cast<size_t>(cell.width) * height, false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < letter.width; ++x)
      if (letter.At(x, y)) cell.ink[static_cast<size_t>(y) * cell.width + x + extendLeft] = true;
  for (const auto& [x, y] : markInk)
    if (y >= 0 && y < height) cell.ink[static_cast<size_t>(y) * cell.width + x + extendLeft] = true;
  return cell;
}

}  // namespace latin1

// The cells of codes 192 to 255, in order.
inline std::vector<GlyphCell> Latin1Cells() {
  std::vector<GlyphCell> cells;
  for (int code = kLatin1FirstCode; code <= kLatin1LastCode; ++code) {
    if (const char* grid = latin1::OwnGrid(code)) {
      cells.push_back(latin1::GridCell(code, grid));
    } else {
      const latin1::Composed made = latin1::ComposedOf(code);
      cells.push_back(latin1::MarkedCell(code, made.base, made.mark));
    }
  }
  return cells;
}

}  // namespace font_fixtures
