#pragma once
// The glyph sheet of the built-in debug font: a 512 x 64 two-colour image
// kept in the program as the text lines of an XPM picture ("qvengine0.xpm"),
// so that debug text needs no data file. Codes 32 to 82 lie in the row at
// y = 0, codes 83 to 126 in the row at y = 25, each glyph cell starting where
// the previous one of its row ends.
#include <cstdint>

inline constexpr int kBuiltInFontFirstCode = 32;
inline constexpr int kBuiltInFontLastCode = 126;
inline constexpr int kBuiltInFontSecondRowCode = 83;
inline constexpr int kBuiltInFontLineHeight = 25;
inline constexpr int kBuiltInSheetWidth = 512;
inline constexpr int kBuiltInSheetHeight = 64;

// Cell widths of codes 32 to 126, the built-in font's glyph widths.
extern const uint8_t kBuiltInFontWidths[kBuiltInFontLastCode - kBuiltInFontFirstCode + 1];

// The x of a code's cell in its row (0 for codes outside the font).
int BuiltInFontCellX(int code);

// The XPM lines: the header "512 64 2 1", two colour lines (space white,
// "." transparent) and 64 rows of 512 characters. Made once, on first use.
const char* const* BuiltInFontSheetLines(int* count);
