/*
 * Reads an effect from an ini section and turns a window clock into a matrix: Progress gives the
 * share of the effect reached, and Transform blends scale, angle and position by it.
 */
#include "engine/ui/ui_effect.h"

#include <cmath>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/ui/ui_ini.h"

void UIWndEffect::Load(const char* iniFile, const char* section) {
  type = static_cast<uint8_t>(ReadIniIntInRange(iniFile, section, "type", 0, 0, 255));
  period = GetIniInt(iniFile, section, "period", 0);
  x = static_cast<int16_t>(ReadIniIntInRange(iniFile, section, "x", 0, INT16_MIN, INT16_MAX));
  y = static_cast<int16_t>(ReadIniIntInRange(iniFile, section, "y", 0, INT16_MIN, INT16_MAX));
  scale = GetIniFloat(iniFile, section, "scale", 0.0f);
  // The negated comparison also catches NaN, which fails every comparison; isfinite is left to
  // catch infinity.
  if (!(scale >= 0.0f) || !std::isfinite(scale)) scale = 0.0f;
  rotate = GetIniFloat(iniFile, section, "rotate", 0.0f) * 3.14159f / 180.0f;
  if (!std::isfinite(rotate)) rotate = 0.0f;
}

bool UIWndEffect::IsApplied(int32_t clock) const {
  if (type == 0) return false;
  // The subtraction is done in 64 bits so that distant clock values cannot overflow.
  return static_cast<int64_t>(clock) - start <= period || (type & 1) != 0;
}

float UIWndEffect::Progress(int32_t clock) const {
  float t = 1.0f;
  if (period > 0) {
    t = static_cast<float>(static_cast<double>(static_cast<int64_t>(clock) - start) / period);
    if (t > 1.0f) t = 1.0f;
  }
  // With 250 of 1000 ms elapsed, a disappear effect is at 0.25 and an appear effect at 0.75.
  return (type & 1) != 0 ? t : 1.0f - t;
}

platform::Matrix4 UIWndEffect::Transform(int32_t clock, int wx, int wy, int wxs, int wys) const {
  const float t = Progress(clock);
  const float s = (scale - 1.0f) * t + 1.0f;
  const float a = rotate * t;
  const float c = std::cos(a) * s;
  const float n = std::sin(a) * s;
  // Only the position follows the curve: at t 0.5 the centre has covered 0.25 of its way, while
  // scale and angle are halfway.
  const float l = type >= 4 ? t * t : t;
  const int cx = wx + wxs / 2, cy = wy + wys / 2;
  const float tx = static_cast<float>(x - cx) * l + static_cast<float>(cx);
  const float ty = static_cast<float>(y - cy) * l + static_cast<float>(cy);
  // Translate the centre to the origin, turn and scale, then translate to the
  // target: for row vectors the product of the three collapses to this.
  platform::Matrix4 m = platform::Matrix4::Identity();
  m.m[0][0] = c;
  m.m[0][1] = -n;
  m.m[1][0] = n;
  m.m[1][1] = c;
  // The last row is chosen so that (cx, cy) lands exactly on (tx, ty), whatever the angle and
  // scale.
  m.m[3][0] = -static_cast<float>(cx) * c - static_cast<float>(cy) * n + tx;
  m.m[3][1] = static_cast<float>(cx) * n - static_cast<float>(cy) * c + ty;
  return m;
}
