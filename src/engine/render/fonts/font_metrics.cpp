#include "engine/render/fonts/font_metrics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/files/log.h"

namespace {

constexpr size_t kTableEntries = 65536;
constexpr size_t kMaxGlyphLine = 256;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsNumberChar(char c) {
  return IsDigit(c) || c == '.' || c == '-';
}
bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A cursor over a text with the number rules of the metrics format.
struct Cursor {
  std::string_view text;
  size_t pos = 0;

  bool AtEnd() const { return pos >= text.size(); }
  char Peek() const { return AtEnd() ? 0 : text[pos]; }
  void SkipToNumberStart() {
    while (!AtEnd() && !IsDigit(text[pos]) && text[pos] != '-') ++pos;
  }
  void SkipNumberChars() {
    while (!AtEnd() && IsNumberChar(text[pos])) ++pos;
  }

  // Skips to the first digit or '-', reads a decimal integer (saturated to
  // the int32 range) and then skips digits, '.' and '-'. False when no number
  // is left.
  bool ReadInt(int32_t* value) {
    SkipToNumberStart();
    if (AtEnd()) return false;
    bool negative = false;
    if (text[pos] == '-') {
      negative = true;
      ++pos;
    }
    int64_t v = 0;
    while (!AtEnd() && IsDigit(text[pos])) {
      v = std::min<int64_t>(v * 10 + (text[pos] - '0'), int64_t{1} << 32);
      ++pos;
    }
    if (negative) v = -v;
    *value = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    SkipNumberChars();
    return true;
  }

  // Skips the rest of the number just read, then to the first digit or '-',
  // reads a decimal number and stops one character into it. `start` receives
  // where the number began. False when no number is left.
  bool ReadDecimal(float* value, size_t* start) {
    SkipNumberChars();
    SkipToNumberStart();
    if (AtEnd()) return false;
    *start = pos;
    float v = 0;
    const auto result =
        std::from_chars(text.data() + pos, text.data() + text.size(), v, std::chars_format::fixed);
    // A lone '-' or '.' reads as 0; a value out of range as 0 too.
    *value = result.ec == std::errc() && std::isfinite(v) ? v : 0.0f;
    ++pos;
    return true;
  }
};

// Rounded half to even and kept in 16 bits; values far outside the range are
// clamped first so the conversion is always defined.
uint16_t RoundedWidth(float width) {
  const float clamped = std::clamp(width, -1.0e6f, 1.0e6f);
  return static_cast<uint16_t>(static_cast<int32_t>(std::nearbyint(clamped)));
}

}  // namespace

bool ReadFontMetrics(const char* bytes, size_t size, const char* path, FontMetrics* out) {
  *out = FontMetrics();
  if (!path) path = "";
  if (!bytes || size == 0) return false;
  Cursor file{std::string_view(bytes, size), 0};

  file.ReadInt(&out->imageWidth);
  file.ReadInt(&out->lineHeight);
  while (IsBlank(file.Peek())) ++file.pos;
  if (IsDigit(file.Peek())) file.ReadInt(&out->lineHeightOverride);
  file.ReadInt(&out->glyphLineCount);
  if (file.Peek() == '\n') ++file.pos;

  int64_t tableSize = std::clamp<int64_t>(out->glyphLineCount, 0, kTableEntries - 1);
  // The tables grow as codes need them (every code fits 65,536 entries), so a
  // small font does not pay for the whole code range.
  const auto store = [out](int32_t code, const FontGlyphPosition& position,
                           const FontGlyphMetric& metric) {
    const size_t index = static_cast<size_t>(code);
    if (index >= out->positions.size()) {
      out->positions.resize(index + 1);
      out->metrics.resize(index + 1);
    }
    out->positions[index] = position;
    out->metrics[index] = metric;
  };
  // The count comes from the file: the lines end with the bytes, whatever it
  // says.
  for (int32_t line = 0; line < out->glyphLineCount && !file.AtEnd(); ++line) {
    if (file.Peek() == '\r') {
      ++file.pos;
      if (file.Peek() == '\n') ++file.pos;
    } else if (file.Peek() == '\n') {
      ++file.pos;
    } else {
      while (IsBlank(file.Peek()) || IsLineBreak(file.Peek())) ++file.pos;
    }
    const size_t begin = file.pos;
    while (!file.AtEnd() && !IsLineBreak(file.Peek())) ++file.pos;
    Cursor glyph{file.text.substr(begin, std::min(file.pos - begin, kMaxGlyphLine)), 0};

    int32_t code = 0, x = 0, y = 0;
    if (!glyph.ReadInt(&code)) continue;
    glyph.ReadInt(&x);
    glyph.ReadInt(&y);
    if (code < 0 || code >= static_cast<int32_t>(kTableEntries)) {
      DebugOutPrintf("Font metrics %s: glyph code %d outside the table, skipped", path, code);
      continue;
    }
    tableSize = std::max<int64_t>(tableSize, code);
    out->largestY = std::max(out->largestY, y);

    float f1 = 0, f2 = 0, f3 = 0;
    size_t start1 = 0, start2 = 0, start3 = 0;
    glyph.ReadDecimal(&f1, &start1);
    const bool hasF2 = glyph.ReadDecimal(&f2, &start2);
    FontGlyphMetric metric;
    if (hasF2 && start2 + 1 < glyph.text.size()) {
      glyph.ReadDecimal(&f3, &start3);
      metric.left = f1;
      metric.width = RoundedWidth(f2);
      metric.right = f3;
    } else {
      metric.width = RoundedWidth(f1);
    }
    FontGlyphPosition position{static_cast<uint16_t>(x), static_cast<uint16_t>(y)};
    if (static_cast<int64_t>(position.x) + metric.width > out->imageWidth) {
      position = FontGlyphPosition();
      metric = FontGlyphMetric();
    }
    store(code, position, metric);
    // Code page 1251 letters at their Unicode places.
    int32_t unicode = -1;
    if (code >= 192 && code <= 255) unicode = code + 848;
    if (code == 168) unicode = 1025;
    if (unicode >= 0) {
      store(unicode, position, metric);
      tableSize = std::max<int64_t>(tableSize, unicode);
    }
  }

  const size_t entries = static_cast<size_t>(tableSize) + 1;
  out->positions.resize(entries);
  out->positions.shrink_to_fit();
  out->metrics.resize(entries);
  out->metrics.shrink_to_fit();
  return true;
}

int32_t FontStatePageCount(int32_t frameHeight, const FontMetrics& metrics) {
  const int64_t divisor = int64_t{metrics.lineHeight} + metrics.largestY;
  if (divisor <= 0) return 1;
  const float pages = std::nearbyint(static_cast<float>(frameHeight) / static_cast<float>(divisor));
  if (!(pages >= 1.0f)) return 1;
  return static_cast<int32_t>(std::min(pages, 65535.0f));
}
