#include "engine/anim/keyframe/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/fonts/font_text.h"
#include "engine/render/fonts/graph_font.h"

namespace {

constexpr float kTiny = 0.00001f;
constexpr char16_t kLineBreakMark[] = u"<>";

float WordWidth(CGraphFont* font, const std::u16string& word) {
  return static_cast<float>(GetTextWidth(font, word.c_str(), kWholeText));
}

// Lines 1 to n - 1 are filled towards the target width t: a word that would
// pass it still goes on the line when more than half of it fits. A line
// without words is left out; the last line takes every word left.
void FillLines(const std::vector<std::u16string>& words, CGraphFont* font, int32_t n, float t,
               float s, std::vector<std::u16string>* lines) {
  size_t next = 0;
  for (int32_t line = 1; line < n && next < words.size(); ++line) {
    std::u16string text;
    float running = 0;
    while (next < words.size()) {
      const float w = WordWidth(font, words[next]) * s;
      if (running + w <= t) {
        running += w;
        text += words[next++];
        continue;
      }
      if (t - running > w * 0.5f) text += words[next++];
      break;
    }
    if (!text.empty()) lines->push_back(std::move(text));
  }
  std::u16string last;
  for (; next < words.size(); ++next) last += words[next];
  if (!last.empty()) lines->push_back(std::move(last));
}

// A line wider than the box at scale s lowers s until it fits.
float ShrinkToWidth(const std::vector<std::u16string>& lines, CGraphFont* font, float bw, float s) {
  for (const std::u16string& line : lines) {
    const float w = WordWidth(font, line) * s;
    if (w > bw) s = bw / w * s;
  }
  return s;
}

}  // namespace

int32_t TruncToInt32(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(value, kLow, kHigh));
}

float FontLineHeight(CGraphFont* font) {
  return static_cast<float>(GetFontHeight(font));
}

float FontTextWidth(CGraphFont* font, const char16_t* text) {
  return font && text ? static_cast<float>(GetTextWidth(font, text, kWholeText)) : 0.0f;
}

const char16_t* FindWideSubstring(const char16_t* text, const char16_t* pattern) {
  if (!text || !pattern || !pattern[0]) return nullptr;
  const std::u16string_view haystack(text), needle(pattern);
  const size_t at = haystack.find(needle);
  return at == std::u16string_view::npos ? nullptr : text + at;
}

std::vector<std::u16string> SplitTextWords(const char16_t* text) {
  std::vector<std::u16string> words;
  if (!text) return words;
  const std::u16string_view all(text);
  size_t start = 0;
  while (start < all.size()) {
    const size_t space = all.find(u' ', start);
    const size_t end = space == std::u16string_view::npos ? all.size() : space;
    if (end > start) words.emplace_back(all.substr(start, end - start));
    start = end + 1;
  }
  for (size_t i = 0; i + 1 < words.size(); ++i) words[i] += u' ';
  return words;
}

bool FitTextLines(const char16_t* text, std::vector<std::u16string>* lines, float* scale,
                  CGraphFont* font, float bw, float bh, float startScale) {
  if (!text || !lines || !scale || !font) return false;
  lines->clear();
  if (!text[0] || !(bw > kTiny) || !(bh > kTiny)) {
    *scale = startScale;
    return false;
  }
  const std::vector<std::u16string> words = SplitTextWords(text);
  const float w = FontTextWidth(font, text);
  const float h = FontLineHeight(font);
  const int32_t maxLines = TruncToInt32(std::floor(bh / h));

  // Lines filled to 80 % of the box leave room for uneven breaks; when that
  // takes too many lines, full lines are tried.
  bool fits = true;
  int32_t n = TruncToInt32(std::ceil(w / (bw * 0.8f)));
  if (n > maxLines - 1) {
    n = TruncToInt32(std::ceil(w / bw));
    if (n > maxLines) fits = false;
  }
  n = std::max(n, 1);
  const float fn = static_cast<float>(n);
  float s = std::min({startScale, fn * bw / w, bh / (fn * h)});
  FillLines(words, font, n, std::min(w, w / fn) * s, s, lines);
  s = ShrinkToWidth(*lines, font, bw, s);
  *scale = s;
  return fits && s >= 1.0f;
}

void LayoutText(const char16_t* text, std::vector<std::u16string>* lines, float* scale,
                CGraphFont* font, float bw, float bh, float startScale, float lineCountFactor) {
  if (!lines || !scale) return;
  lines->clear();
  *scale = startScale;
  if (!text || !text[0] || !font || !(bw > kTiny) || !(bh > kTiny)) return;

  if (FindWideSubstring(text, kLineBreakMark)) {
    const std::u16string_view all(text);
    size_t start = 0;
    while (start <= all.size()) {
      size_t end = all.find(kLineBreakMark, start);
      if (end == std::u16string_view::npos) end = all.size();
      if (end > start) {
        const std::u16string paragraph(all.substr(start, end - start));
        std::vector<std::u16string> paragraphLines;
        float paragraphScale = startScale;
        FitTextLines(paragraph.c_str(), &paragraphLines, &paragraphScale, font, bw, bh, startScale);
        lines->insert(lines->end(), paragraphLines.begin(), paragraphLines.end());
      }
      start = end + 2;
    }
    // Paragraphs are drawn at the starting scale whatever their fits gave.
    *scale = startScale;
    return;
  }

  if (FitTextLines(text, lines, scale, font, bw, bh, startScale)) return;

  // The text does not fit at scale 1: about as many lines as keep it in the
  // box's proportions, shrunk to fit.
  lines->clear();
  const std::vector<std::u16string> words = SplitTextWords(text);
  const float w = FontTextWidth(font, text);
  const float h = FontLineHeight(font);
  int32_t n = TruncToInt32(std::sqrt(w * lineCountFactor * bh / (h * bw)));
  n = std::max(std::min(n, static_cast<int32_t>(words.size())), 1);
  const float fn = static_cast<float>(n);
  float s = std::min({startScale, fn * bw / w, bh / (fn * h)});
  FillLines(words, font, n, std::min(w, w / fn) * s, s, lines);
  *scale = ShrinkToWidth(*lines, font, bw, s);
}
