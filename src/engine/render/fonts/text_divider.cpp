#include "engine/render/fonts/text_divider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/fonts/graph_font.h"

namespace {

constexpr size_t kMaxLineUnits = 65535;

size_t TextLength(const char16_t* text) {
  size_t n = 0;
  if (text) {
    while (text[n]) ++n;
  }
  return n;
}

float WidthOf(CGraphFont* font, const std::u16string& text) {
  return font->GetTextWidthW(text.c_str(), static_cast<int32_t>(text.size()));
}

// One step lower, never below the smallest factor.
float LowerScale(float k) {
  return std::max(k - kTextScaleStep, kSmallestTextScale);
}

// Measured widths of the words, so each round of the fit costs no font calls.
struct MeasuredWords {
  std::vector<std::u16string> words;
  std::vector<float> widths;
  std::vector<bool> breaks;
};

// Lines needed at factor (scale x k): the first word opens a line; a break
// token, or a word that would leave fewer than kLineSlack pixels, opens the
// next one (counted with the space before it).
int32_t CountLines(const MeasuredWords& m, float space, float scaleK, float available) {
  int32_t n = 1;
  float c = 0;
  if (m.breaks[0]) {
    n = 2;
  } else {
    c = m.widths[0] * scaleK;
  }
  for (size_t i = 1; i < m.words.size(); ++i) {
    const float x = (space + m.widths[i]) * scaleK;
    if (available - (c + x) < kLineSlack || m.breaks[i]) {
      ++n;
      c = m.breaks[i] ? 0 : x;
    } else {
      c += x;
    }
  }
  return n;
}

}  // namespace

bool IsBreakToken(const std::u16string& word) {
  return word == kBreakToken;
}

void SplitWords(const char16_t* text, std::vector<std::u16string>& words, int32_t* breaks) {
  const size_t length = TextLength(text);
  int32_t made = 0;
  size_t s = 0;
  for (size_t i = 0; i <= length; ++i) {
    const char16_t c = i < length ? text[i] : 0;
    const bool pair = c == u'<' && i + 1 < length && text[i + 1] == u'>';
    if (c == kSoftHyphen || pair) {
      // A soft hyphen right after a space stays at the front of the next word,
      // where it is invisible.
      if (i > s) {
        words.emplace_back(text + s, i - s);
        s = i + 1;
      }
      words.emplace_back(kBreakToken);
      ++made;
      if (pair) {
        s = i + 2;
        ++i;
      }
      continue;
    }
    if (c == u' ' || i == length) {
      if (i < s + 1) {
        ++s;
      } else {
        words.emplace_back(text + s, i - s);
        s = i + 1;
      }
    }
  }
  if (breaks) *breaks = made;
}

void cTextDivider::Divide(cTextContainerInterface* container) {
  std::vector<std::u16string>& lines = container->GetLines();
  lines.clear();
  const char16_t* text = container->GetText();
  CGraphFont* font = container->GetFont();
  // Nothing can be measured without a font: no lines, as for an empty text.
  if (!text || !text[0] || !font) return;

  const float available =
      static_cast<float>(int64_t{container->GetWidth()} - 2 * int64_t{container->GetMargin()});
  const float scale = container->GetScale();

  if (!container->GetWrap()) {
    const size_t units = std::min(TextLength(text), kMaxLineUnits);
    lines.emplace_back(text, units);
    const float t = std::trunc(WidthOf(font, lines.back()) * scale);
    if (t > available) container->SetScale(std::max(available / t, 0.0f));
    return;
  }

  MeasuredWords m;
  SplitWords(text, m.words);
  if (m.words.empty()) return;  // only spaces: nothing to show
  const float space = WidthOf(font, u" ");
  float total = 0, widest = 0;
  for (const std::u16string& word : m.words) {
    const float w = WidthOf(font, word);
    const bool isBreak = IsBreakToken(word);
    m.widths.push_back(w);
    m.breaks.push_back(isBreak);
    if (!isBreak) total += (w + space) * scale;
    widest = std::max(widest, w);
  }

  // No word is ever split: a word wider than the box shrinks the whole text.
  float k = 1;
  if (widest > available) {
    k = std::max(available / widest, kSmallestTextScale);
    total = k * total;
  }
  const float boxHeight = static_cast<float>(container->GetHeight());
  const float lineHeight = static_cast<float>(font->GetHeight());
  const float a = scale * lineHeight * k;

  // A first estimate from the total width saves rounds of the exact fit.
  if (total > std::trunc(boxHeight / a) * available) {
    while (k > kSmallestTextScale && std::trunc(boxHeight / (a * k)) * available <= k * total) {
      k = LowerScale(k);
    }
  }

  // The exact fit. A limit that no factor meets (NaN for a zero height and
  // line height) ends at the smallest factor.
  for (;;) {
    const float limit = std::trunc(boxHeight / (scale * lineHeight * k));
    const int32_t n = CountLines(m, space, scale * k, available);
    if (static_cast<float>(n) <= limit || k <= kSmallestTextScale) break;
    k = LowerScale(k);
  }

  container->SetScale(scale * k);
  const float s2 = container->GetScale();

  std::u16string line;
  float c = 0;
  bool justBroken = false;
  if (m.breaks[0]) {
    // A leading break token follows an empty first line.
    lines.emplace_back();
    justBroken = true;
  } else {
    line = m.words[0];
    c = m.widths[0] * s2;
  }
  for (size_t i = 1; i < m.words.size(); ++i) {
    const float x = (space + m.widths[i]) * s2;
    if (available - (x + c) < kLineSlack || m.breaks[i]) {
      lines.push_back(std::move(line));
      line.clear();
      c = 0;
      justBroken = true;
      if (!m.breaks[i]) {
        line = m.words[i];
        c = x;
        justBroken = false;
      }
    } else {
      if (!justBroken) line += u' ';
      line += m.words[i];
      c += x;
      justBroken = false;
    }
  }
  lines.push_back(std::move(line));
}
