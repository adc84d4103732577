#include "engine/ui/widgets/text_static.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/files/ini_cache.h"
#include "engine/render/fonts/font_text.h"
#include "engine/render/fonts/graph_font.h"

namespace {

// White space among the codes 1 to 255, as the C locale has it: tab, line
// breaks and the space. The no-break space joins words.
bool IsBlank(char16_t c) {
  return c == u' ' || (c >= 9 && c <= 13);
}

bool IsBreakMarker(const std::u16string& text, size_t at) {
  return at + 1 < text.size() && text[at] == u'<' && text[at + 1] == u'>';
}

size_t SkipBlanks(const std::u16string& text, size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

// Missing, zero, negative or unreadable factors mean 1.
float PositiveOrOne(float value) {
  return value > 0.0f && std::isfinite(value) ? value : 1.0f;
}

}  // namespace

std::vector<std::u16string> WrapTextToWidth(CGraphFont* font, const char16_t* text, int width,
                                            float xScale) {
  std::vector<std::u16string> lines;
  if (!text) return lines;
  const std::u16string all = text;
  auto measure = [&](const std::u16string& s) {
    const float w = font ? font->GetTextWidthW(s.c_str(), static_cast<int32_t>(s.size())) : 0.0f;
    return RoundToInt(w * xScale);
  };
  std::u16string pending, fitting;  // the line being read, and its last prefix that fits
  size_t at = 0, resume = 0;
  while (true) {
    // Read one word on into the pending line.
    bool forced = false;
    while (at < all.size()) {
      if (IsBreakMarker(all, at)) {
        at += 2;
        forced = true;
        break;
      }
      if (IsBlank(all[at]) || all[at] == kSoftHyphen) break;
      pending += all[at++];
    }
    if (forced) {
      lines.push_back(pending);
      at = SkipBlanks(all, at);
      pending.clear();
      fitting.clear();
      continue;
    }
    if (width > 0 && measure(pending) > width) {
      if (fitting.empty()) {
        // A word wider than the box stands on its own line.
        lines.push_back(pending);
        at = SkipBlanks(all, at);
      } else {
        lines.push_back(fitting);
        at = resume;
      }
      pending.clear();
      fitting.clear();
      if (at >= all.size()) break;
      continue;
    }
    fitting = pending;
    resume = SkipBlanks(all, at);
    if (at >= all.size()) break;
    // The blank or soft hyphen joins the line; the next word may follow it.
    pending += all[at++];
  }
  if (!pending.empty()) lines.push_back(pending);
  return lines;
}

void UITextStatic::LoadFromIni(const char* file, const char* sectionName, bool reload) {
  UIWndSprite::LoadFromIni(file, sectionName, reload);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  xFont = PositiveOrOne(GetIniFloat(F, S, "xFont", 1.0f));
  yFont = PositiveOrOne(GetIniFloat(F, S, "yFont", 1.0f));
  spacing = PositiveOrOne(GetIniFloat(F, S, "spacing", 1.0f));
}

int UITextStatic::LineStep() const {
  const float height = font ? static_cast<float>(font->GetHeight()) : 0.0f;
  if (std::fabs(spacing - 1.0f) > 0.02f) return RoundToInt(height * spacing);
  const float step = height * yFont;
  return std::isfinite(step) ? static_cast<int>(std::fmax(std::fmin(step, 1e9f), -1e9f)) : 0;
}

int UITextStatic::Draw() {
  if (IsHidden()) return 0;
  DrawStateSpriteOwnSize();
  if (font) DrawLinesAligned(WrapTextToWidth(font, GetText(), xs, xFont), LineStep());
  for (int i = 0; i < GetChildCount(); ++i) {
    if (UIWnd* child = PeekChild(i)) child->Draw();
  }
  return 0;
}

void UITextStatic::DrawLinesAligned(const std::vector<std::u16string>& lines, int step) {
  const int width = std::abs(static_cast<int>(xs)), height = std::abs(static_cast<int>(ys));
  const int64_t n = static_cast<int64_t>(lines.size());
  const int x0 = xalign > 0 ? width : xalign == 0 ? width / 2 : 0;
  // 64 bits: a huge step times many lines must not overflow.
  int64_t y0 = yalign > 0 ? height - n * step : yalign == 0 ? (height - n * step) / 2 : 0;
  for (const std::u16string& line : lines) {
    DrawTextLine(line, x + x0, static_cast<int>(y + y0));
    y0 += step;
  }
}

void UITextStatic::DrawTextLine(const std::u16string& line, int lineX, int lineY) {
  if (!font) return;
  DrawFontText(WidgetDrawState(colour), font, lineX, lineY, xFont, yFont, line.c_str(), colour,
               GlyphPage(), xalign, -1);
}
