#include "engine/ui/core/fade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"

namespace Core {

namespace {

// A frozen fade whose end alpha is this low leaves the screen alone.
constexpr int kFrozenAlphaVisible = 5;
// Steps after the end at which the listener hears of it.
constexpr int kNotifyAfterSteps = 1;

bool IsEmpty(const char* text) {
  return !text || !text[0];
}

// Halves to even, and pulled into the alpha range: the ends come from files.
int AlphaOf(float value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(value), 0.0f, 255.0f));
}

}  // namespace

UIFade::UIFade() {
  state = kWndStateIgnore;
}

void UIFade::Load(const char* file, const char* sectionName) {
  if (IsEmpty(file) || IsEmpty(sectionName) || !FileExists(file)) return;
  UIWnd::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  startAlpha = GetIniInt(F, S, "start", 0);
  finAlpha = GetIniInt(F, S, "fin", 0);
  freeze = GetIniInt(F, S, "isFreeze", 0) != 0;
  const int period = GetIniInt(F, S, "period", 0);
  ramp.Start(period, static_cast<float>(startAlpha), static_cast<float>(finAlpha));
  const bool fadeIn = GetIniInt(F, S, "isFadeIn", 0) != 0;
  if (GetIniInt(F, S, "isStart", 0) != 0) StartFade(period, fadeIn, freeze);
}

int UIFade::Start(int fadeIn, int freezeAtEnd, int) {
  StartFade(ramp.timer.period, fadeIn != 0, freezeAtEnd != 0);
  return 0;
}

void UIFade::StartFade(int period, bool fadeIn, bool freezeAtEnd) {
  const float from = static_cast<float>(fadeIn ? startAlpha : finAlpha);
  const float to = static_cast<float>(fadeIn ? finAlpha : startAlpha);
  ramp.Start(period, from, to);
  ramp.timer.SetFlags(cPeriodTimer::kHold, freezeAtEnd);
  freeze = freezeAtEnd;
  // A new run: the end of the last one, if not yet reported, never is.
  notifyCounter = -1;
  if (ramp.timer.period == 0) {
    // Nothing to run: the end stands now and is reported as any end is.
    ramp.timer.Stop();
    ramp.value = ramp.end;
    notifyCounter = 0;
    return;
  }
  ramp.Restart();
}

int UIFade::Update(int elapsedMs) {
  if (notifyCounter >= 0 && !IsHidden()) {
    // Without a listener the count stops past the report, which never comes.
    if (notifyCounter <= kNotifyAfterSteps) ++notifyCounter;
    if (notifyCounter == kNotifyAfterSteps && listener) {
      notifyCounter = -1;
      listener->OnClick(this);
      return 1;
    }
  }
  if (!ramp.UpdateOnce(elapsedMs)) return 0;
  notifyCounter = 0;
  return 1;
}

int UIFade::DrawAlpha() const {
  if (IsRunning()) return AlphaOf(ramp.value);
  if (!freeze) return -1;
  const int alpha = AlphaOf(ramp.end);
  return alpha > kFrozenAlphaVisible ? alpha : -1;
}

int UIFade::Draw() {
  if (IsHidden()) return 0;
  const int alpha = DrawAlpha();
  if (alpha >= 0) grFillRect(x, y, x + xs, y + ys, static_cast<uint32_t>(alpha) << 24);
  return 0;
}

}  // namespace Core
