/*
 * Draws a text that a divider object has split into lines, and keeps those lines between draws.
 * Layout fills the line list and the text offsets, which DrawLine adds to the label's position.
 * CheckLayout runs after loading and at each draw, and lays out again when the box has changed or
 * the dirty flag is set.
 */
#include "engine/ui/widgets/wnd_label.h"

#include <cmath>
#include <utility>

#include "engine/core/files/ini_cache.h"
#include "engine/render/fonts/font_text.h"
#include "engine/render/fonts/graph_font.h"

UIWndLabel::UIWndLabel() : divider(std::make_unique<cTextDivider>()) {}

UIWndLabel::~UIWndLabel() = default;

void UIWndLabel::LoadFromIni(const char* file, const char* sectionName, bool reload) {
  UIWndSprite::LoadFromIni(file, sectionName, reload);
  wrap = GetIniInt(iniFile.c_str(), section.c_str(), "wrap", 1) != 0;
  CheckLayout();
}

int UIWndLabel::Draw() {
  if (IsHidden()) return 0;
  // A child's result does not keep the label from drawing its own parts.
  UIWnd::Draw();
  DrawSprite();
  // Position and size can change between draws without a call to the label, so the box is compared
  // again here.
  CheckLayout();
  for (size_t i = 0; i < lines.size(); ++i) DrawLine(static_cast<int>(i), lines[i]);
  return 0;
}

void UIWndLabel::SetText(const char16_t* newText) {
  UIWndSprite::SetText(newText);
  // Laid out at once, so the lines match the new text on return.
  Layout();
}

void UIWndLabel::CheckLayout() {
  if (x != lastX || y != lastY || xs != lastXs || ys != lastYs) {
    lastX = x;
    lastY = y;
    lastXs = xs;
    lastYs = ys;
    dirty = true;
  }
  // Forces one layout the first time both a font and a width are there; an earlier attempt would
  // have ended with no lines.
  if (!laidOut && font && xs > 0) {
    laidOut = true;
    dirty = true;
  }
  if (dirty) Layout();
}

void UIWndLabel::SetDivider(std::unique_ptr<cTextDivider> newDivider) {
  divider = std::move(newDivider);
  // The new divider takes effect at the next CheckLayout. With a null one, Layout leaves the label
  // without lines.
  dirty = true;
}

void UIWndLabel::DrawLine(int index, const std::u16string& line) {
  if (!font) return;
  const float lineX = static_cast<float>(x) + textX;
  // The sum stays in floating point until the draw call, so fractions do not add up as rounding
  // errors: at y 100 with textY 0 and height 16.5, lines start at 100, 116 and 133.
  const float lineY = static_cast<float>(y) + static_cast<float>(index) * lineHeight + textY;
  DrawFontText(WidgetDrawState(colour), font, static_cast<int32_t>(lineX),
               static_cast<int32_t>(lineY), labelScale, labelScale, line.c_str(), colour,
               GlyphPage(), xalign, -1);
}

int UIWndLabel::Layout() {
  dirty = false;
  const char16_t* shown = GetText();
  if (!font || !shown || !shown[0] || xs <= 0 || ys <= 0) {
    // No stale lines: a label whose text was emptied or whose size was taken
    // away shows nothing.
    lines.clear();
    return 1;
  }
  textX = static_cast<float>(xs / 2);
  textY = static_cast<float>(ys / 2);
  // Reset before the divider runs, while lineHeight is computed after it, so a scale the divider
  // sets counts in the height.
  labelScale = 1.0f;
  lines.clear();
  if (divider) divider->Divide(this);
  if (lines.empty()) return 0;
  lineHeight = static_cast<float>(font->GetHeight()) * labelScale;
  if (xalign < 0) textX = margin;
  if (xalign > 0) textX = static_cast<float>(xs) - margin;
  const float total = static_cast<float>(lines.size()) * lineHeight;
  if (yalign < 0) textY = 0.0f;
  // With ys 100 and three lines of 16, total is 48: centred text starts at 50 - 24 = 26,
  // bottom-aligned text at 52.
  if (yalign == 0) textY = static_cast<float>(ys / 2) - total / 2;
  if (yalign > 0) textY = static_cast<float>(ys) - total;
  return 0;
}

const char16_t* UIWndLabel::GetText() {
  return UIWndSprite::GetText();
}

int32_t UIWndLabel::GetMargin() {
  // The fraction is cut off, so 2.7 gives 2, while Layout uses the full value.
  return static_cast<int32_t>(margin);
}
