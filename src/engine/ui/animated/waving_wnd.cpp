/*
 * Swings an image about a pivot in a cycle of pause, fade-in and fade-out. One timer measures all
 * three stages, and Update tells them apart by whether the wave is finished and whether the timer
 * counts down. Draw multiplies the wave by the timer's progress to get the angle.
 */
#include "engine/ui/animated/waving_wnd.h"

#include <cmath>

#include "engine/anim/game_services.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/sprite.h"
#include "engine/ui/animated/rotated_quad.h"

namespace Core {

void UIWavingWnd::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  fileAmplitude = GetIniFloat(F, S, "AngleAmplitude", 0.0f) / 180.0f * 3.14159f;
  period = GetIniInt(F, S, "Period", 0);
  pivotX = GetIniFloat(F, S, "CenterX", 0.0f);
  pivotY = GetIniFloat(F, S, "CenterY", 0.0f);
  fadePeriod = GetIniInt(F, S, "FadePeriod", 0);
  pausePeriod = GetIniInt(F, S, "PausePeriod", 0);
  // Comes last because it draws the pause from pausePeriod, read just above.
  StartPause();
}

void UIWavingWnd::StartPause() {
  fadeTimer.SetFlags(cPeriodTimer::kCountDown, false);
  fadeTimer.SetPeriod(GameLogicRandomPeriod(0, pausePeriod));
  fadeTimer.Restart();
}

int UIWavingWnd::Update(int elapsedMs) {
  if (fadeTimer.Update(elapsedMs)) {
    // Must be tested first: a pause and a fade-in both run with the count-down flag off, and only
    // the finished wave marks the pause.
    if (wave.timer.IsFinished()) {
      // The amplitude is 0 until the first pause ends, so the image stands straight until then.
      amplitude = fileAmplitude;
      wave.Start(period, 0.0f, kFullTurn);
      wave.Restart();
      fadeTimer.SetPeriod(fadePeriod);
      fadeTimer.Restart();
    } else if (fadeTimer.IsCountDown()) {
      // Marks the coming stage as a pause for the next time the timer completes.
      wave.timer.SetFlags(cPeriodTimer::kFinished, true);
      StartPause();
    } else {
      fadeTimer.SetFlags(cPeriodTimer::kCountDown, true);
      fadeTimer.SetPeriod(fadePeriod);
      fadeTimer.Restart();
    }
  }
  wave.Update(elapsedMs);
  return UIWnd::Update(elapsedMs);
}

float UIWavingWnd::CurrentAngle() const {
  // With amplitude 0.5, the wave at its peak and the fade half way, the turn is 0.25 radians.
  return amplitude * std::sin(wave.value) * fadeTimer.GetProgress();
}

int UIWavingWnd::Draw() {
  if (IsHidden()) return 0;
  CSprite* image = StateSprite();
  if (!image) return 0;
  const float w = static_cast<float>(image->GetWidth()), h = static_cast<float>(image->GetHeight());
  // Corners are measured from the pivot, which therefore lands on the window's position: pivotX 20
  // in an image 100 wide gives -20 and 80.
  const FPoint offsets[4] = {
      {-pivotX, -pivotY}, {w - pivotX, -pivotY}, {w - pivotX, h - pivotY}, {-pivotX, h - pivotY}};
  const FPoint source[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
  DrawRotatedSprite(DrawState::Init(2, 4, 1, kBlendAlpha), image, static_cast<float>(x),
                    static_cast<float>(y), offsets, CurrentAngle(), source, colour, clock);
  return 0;
}

}  // namespace Core
