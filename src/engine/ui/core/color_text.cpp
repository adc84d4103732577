/*
 * Takes a text from waiting through fading in to shown. Load and Reset pick the first phase from
 * the delay, Update moves to the next one when the timer runs out, and Draw and DrawnColour read
 * the phase to decide whether and how strongly the text appears.
 */
#include "engine/ui/core/color_text.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "engine/render/fonts/font_text.h"
#include "engine/ui/core/colour_keys.h"

namespace Core {

namespace {

// Characters a laid-out line holds at most; the rest of a longer line is cut.
constexpr size_t kLineLength = 1023;

}  // namespace

void UIColorText::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  colour = ReadColourKeys(F, S, true);
  isMul = static_cast<uint8_t>(GetIniInt(F, S, "isMul", 0));
  appearDelay = GetIniInt(F, S, "beforeAppearPeriod", 0);
  if (appearDelay > 0) {
    timer.StartPeriod(appearDelay);
    phase = kWaiting;
  } else {
    phase = kShown;
  }
}

int UIColorText::Start(int delay, int, int) {
  appearDelay = delay;
  Reset();
  return 0;
}

void UIColorText::Reset() {
  if (appearDelay > 0) {
    timer.StartPeriod(appearDelay);
    phase = kWaiting;
  } else {
    phase = kShown;
  }
  // Load leaves the hidden flag to the base keys; a reset also clears it.
  SetHidden(false);
}

int UIColorText::Update(int elapsedMs) {
  // One timer serves both the delay and the fade, so it is started anew between them. Once the
  // text is shown, neither branch applies.
  if (timer.Update(elapsedMs)) {
    if (phase == kWaiting) {
      phase = kFadingIn;
      timer.StartPeriod(kFadeInPeriod);
    } else if (phase == kFadingIn) {
      phase = kShown;
    }
  }
  return UIWnd::Update(elapsedMs);
}

int UIColorText::Draw() {
  if (IsHidden() || phase == kWaiting) return 0;
  // Wrapped afresh at each draw, so a changed text, font or width needs no other call.
  std::vector<std::u16string> lines = WrapTextToWidth(font, Text().c_str(), xs, xFont);
  for (std::u16string& line : lines) {
    if (line.size() > kLineLength) line.resize(kLineLength);
  }
  DrawLinesAligned(lines, RoundToInt(static_cast<float>(GetFontHeight(font)) * spacing));
  for (int i = 0; i < GetChildCount(); ++i) {
    if (UIWnd* child = PeekChild(i)) child->Draw();
  }
  return 0;
}

uint32_t UIColorText::DrawnColour() const {
  if (phase != kFadingIn) return colour;
  const float progress = std::clamp(timer.GetProgress(), 0.0f, 1.0f);
  // Halfway through the fade an alpha of 255 gives 127.5, cut to 127.
  const auto alpha = static_cast<uint32_t>(static_cast<float>(colour >> 24) * progress);
  return (colour & 0x00FFFFFFu) | alpha << 24;
}

void UIColorText::DrawTextLine(const std::u16string& line, int lineX, int lineY) {
  if (!font) return;
  const uint32_t drawn = DrawnColour();
  DrawFontText(WidgetDrawState(drawn), font, lineX, lineY, xFont, yFont, line.c_str(), drawn,
               GlyphPage(), xalign, -1);
}

}  // namespace Core
