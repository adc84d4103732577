/*
 * Draws one arrow sprite four times, turned to suit each corner of the window, with all four
 * pulsing in step. Load reads the distance and starts a phase that runs from 0 to a full turn,
 * Update moves the phase on, and Draw takes its sine as one offset shared by the four diagonals.
 * Draw leaves the phase alone, so the motion depends on Update being called.
 */
#include "engine/ui/animated/arrows_marker.h"

#include <cmath>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/sprite.h"
#include "engine/ui/animated/rotated_quad.h"

namespace Core {

namespace {

// The turn of the arrow at corner i: the arrows sit at the bottom-right,
// bottom-left, top-left and top-right corner in this order.
constexpr float kArrowAngles[4] = {1.57f, 0.0f, 4.71f, 3.14f};

}  // namespace

void UIArrowsMarker::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  amplitude = static_cast<float>(GetIniInt(F, S, "ampl", 0));
  phase.Start(GetIniInt(F, S, "period", 0), 0.0f, kFullTurn);
  phase.Restart();
}

int UIArrowsMarker::Update(int elapsedMs) {
  phase.Update(elapsedMs);
  return UIWnd::Update(elapsedMs);
}

int UIArrowsMarker::Draw() {
  if (IsHidden()) return 0;
  CSprite* arrow = sprites[0];
  if (!arrow) return 0;
  const int w = arrow->GetWidth(), h = arrow->GetHeight();
  // The offsets are measured from the arrow's middle. The halves are whole pixels: a width of 15
  // gives 7.
  const float hw = static_cast<float>(w / 2), hh = static_cast<float>(h / 2);
  const FPoint offsets[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  const FPoint source[4] = {{0.0f, 0.0f},
                            {static_cast<float>(w), 0.0f},
                            {static_cast<float>(w), static_cast<float>(h)},
                            {0.0f, static_cast<float>(h)}};
  const float mx = static_cast<float>(x + xs / 2), my = static_cast<float>(y + ys / 2);
  const float corners[4][2] = {{static_cast<float>(x), static_cast<float>(y)},
                               {static_cast<float>(x + xs), static_cast<float>(y)},
                               {static_cast<float>(x + xs), static_cast<float>(y + ys)},
                               {static_cast<float>(x), static_cast<float>(y + ys)}};
  // With amplitude 5 this swings between 5 (outwards) and -5 (inwards).
  const float m = amplitude * std::sin(phase.value);
  const DrawState state = DrawState::Init(2, 2, 1, kBlendAlpha);
  for (int i = 0; i < 4; ++i) {
    // The corner opposite corner i, pushed outwards along the diagonal.
    const float dx = mx - corners[i][0], dy = my - corners[i][1];
    const float length = std::sqrt(dx * dx + dy * dy);
    // A window without size gives length 0; the direction then stays 0 instead of dividing by
    // zero.
    const float nx = length != 0.0f ? dx / length : 0.0f;
    const float ny = length != 0.0f ? dy / length : 0.0f;
    // For x = 100 and xs = 200, corner 0 has mx = 200 and dx = 100, so arrow 0 sits at 300, the
    // right edge, plus the pulse.
    DrawRotatedSprite(state, arrow, mx + dx + m * nx, my + dy + m * ny, offsets, kArrowAngles[i],
                      source, 0xFFFFFFFFu, clock);
  }
  return 0;
}

}  // namespace Core
