/*
 * Scrolls a sprite through the window by running an offset from 0 to the sprite's width and
 * drawing the band found there, in two pieces where it crosses the sprite's edge. The pieces fill
 * the window as long as the sprite is at least as wide.
 */
#include "engine/ui/animated/rolling_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"

namespace Core {

void UIRollingSprite::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  const int period = GetIniInt(F, S, "period", 0);
  moveRight = GetIniInt(F, S, "isMoveRight", 0) != 0 ? 1 : 0;
  if (CSprite* strip = sprites[0]) {
    offset.Start(period, 0.0f, static_cast<float>(strip->GetWidth()));
    offset.Restart();
  }
}

int UIRollingSprite::Update(int elapsedMs) {
  offset.Update(elapsedMs);
  return UIWnd::Update(elapsedMs);
}

int UIRollingSprite::Draw() {
  if (IsHidden()) return 0;
  CSprite* strip = sprites[0];
  if (!strip) return 0;
  const int o = static_cast<int>(std::ceil(offset.value));
  const int W = strip->GetWidth();
  auto piece = [&](int left, int width, int sourceX) {
    DrawSpriteScaled(left, y, width, ys, strip, sourceX, 0, width, ys, clock);
  };
  if (moveRight) {
    // With W 200, xs 150 and o 80, e is 120: source columns 0 to 120 land at x + 30, and the last
    // 30 columns fill the gap on the left.
    const int e = W - o, f = x + xs - e;
    piece(std::max(f, static_cast<int>(x)), std::min(static_cast<int>(xs), e), std::max(x - f, 0));
    if (xs - e > 0) piece(x, xs - e, W - (xs - e));
  } else {
    const int r = W - o;
    // The same numbers give 120 columns from source 80, then 30 from source 0.
    piece(x, std::min(static_cast<int>(xs), r), o);
    if (r < xs) piece(x + r, xs - r, 0);
  }
  return 0;
}

}  // namespace Core
