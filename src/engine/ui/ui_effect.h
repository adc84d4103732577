#pragma once
// A window's appear or disappear effect: over `period` milliseconds of the
// window's clock the window is scaled, turned and moved between its own place
// and a full effect centred on a point. An appear effect (bit 0 of the type
// clear) starts at full effect and returns the window to its place, after
// which it is no longer applied; a disappear effect (bit 0 set) starts at the
// window's place, reaches full effect and stays there. Types 4 and above move
// the window along a quadratic curve.
#include <cstdint>

#include "platform/graphics/graphics_device.h"

class UIWndEffect {
 public:
  // Reads "type", "period", "x", "y", "scale" and "rotate" (degrees) of the
  // section; missing keys give 0, a negative or non-finite scale 0.
  void Load(const char* iniFile, const char* section);
  // Applied when the type is not 0 and the effect still runs at `clock`, or
  // for ever once bit 0 of the type is set.
  bool IsApplied(int32_t clock) const;
  // Progress 0 (the window's own place) to 1 (full effect) at `clock`. A
  // period of 0 or less is over at once.
  float Progress(int32_t clock) const;
  // The transform (row vectors) of a window at (wx, wy) of size (wxs, wys)
  // at `clock`.
  platform::Matrix4 Transform(int32_t clock, int wx, int wy, int wxs, int wys) const;

  uint8_t type = 0;
  int32_t period = 1000;
  int32_t start = 0;     // the window clock at which the effect starts
  int16_t x = 0, y = 0;  // where the window's centre stands at full effect
  float rotate = 0.0f;   // radians at full effect
  float scale = 1.0f;    // scale at full effect, never negative
};
