/*
 * Draws a sprite that spins about its centre and adds its light to the screen. Load starts a ramp
 * for the angle and, given a fade period, another for the pulse; Update advances them and Draw
 * turns their values into a quad and a strength.
 */
#include "engine/ui/animated/rotating_glow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/sprite.h"
#include "engine/ui/animated/rotated_quad.h"

namespace Core {

void UIRotatingGlow::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  const bool clockWise = GetIniInt(F, S, "isClockWise", 0) != 0;
  const int glowPeriod = GetIniInt(F, S, "glowPeriod", 0);
  // The angle rises when flag and sign agree: isClockWise 1 with glowPeriod -2000 gives false, so
  // it falls from kFullTurn to 0 in 2000 ms.
  const bool up = clockWise == (glowPeriod >= 0);
  // The magnitude is taken in 64 bits because that of the smallest int does not fit in an int.
  const int32_t turn = static_cast<int32_t>(std::min<int64_t>(std::llabs(glowPeriod), INT32_MAX));
  angle.Start(turn, up ? 0.0f : kFullTurn, up ? kFullTurn : 0.0f);
  angle.Restart();
  const int fadePeriod = GetIniInt(F, S, "fadePeriod", 0);
  if (fadePeriod != 0) {
    fade.Start(fadePeriod, 0.0f, kHalfTurn);
    fade.Restart();
  }
  fadeAmplitude = GetIniFloat(F, S, "fadeAmpl", 0.0f);
  if (fadePeriod == 0) {
    const uint32_t alpha = static_cast<uint32_t>(GetIniInt(F, S, "a", 0)) & 0xFF;
    colour = (colour & 0x00FFFFFFu) | alpha << 24;
  }
  scale = GetIniFloat(F, S, "scale", 0.0f);
  if (scale == 0.0f) scale = 1.0f;
}

int UIRotatingGlow::Update(int elapsedMs) {
  angle.Update(elapsedMs);
  fade.Update(elapsedMs);
  return UIWnd::Update(elapsedMs);
}

int UIRotatingGlow::GlowAlpha() const {
  const int own = static_cast<int>(colour >> 24);
  if (fade.timer.IsFinished()) return own;
  // Half a sine wave rises from 0 and sinks back: an amplitude of 200 would peak at 200, but a
  // window alpha of 128 caps it there.
  const int pulse = RoundToInt(std::sin(fade.value) * fadeAmplitude);
  return std::clamp(std::min(pulse, own), 0, 255);
}

int UIRotatingGlow::Draw() {
  if (IsHidden()) return 0;
  CSprite* glow = sprites[0];
  if (!glow) return 0;
  const float w = static_cast<float>(glow->GetWidth()), h = static_cast<float>(glow->GetHeight());
  const float hw = w * scale / 2.0f, hh = h * scale / 2.0f;
  const FPoint offsets[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  // Inset by a pixel, so that the filtered edge does not pick up the
  // neighbouring texels.
  const FPoint source[4] = {{1.0f, 1.0f}, {w - 1.0f, 1.0f}, {w - 1.0f, h - 1.0f}, {1.0f, h - 1.0f}};
  const uint32_t alpha = static_cast<uint32_t>(GlowAlpha());
  // The multiplication copies the alpha into all four bytes, 0x80 becoming 0x80808080, so the
  // strength reaches the colour channels too.
  DrawRotatedSprite(DrawState::Init(4, 4, 1, kBlendAdditive), glow, static_cast<float>(x) + hw,
                    static_cast<float>(y) + hh, offsets, angle.value, source, alpha * 0x01010101u,
                    clock);
  return 0;
}

}  // namespace Core
