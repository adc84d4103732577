#pragma once
// Water for menu layouts: light patterns (caustics) drifting slowly over the
// screen and pulsing in brightness, added to what lies under them.
// UIWaterMenu ("caustic") draws a water picture and three fixed layers;
// UICaustic ("fxcaustic") one layer whose picture, drift, pulse and covered
// rectangle come from its section. Both take no input and report nothing;
// their stored layout file is data/menu/menu_water.ini, whatever file they
// came from, so reloads and the layout editor use that one.
// Main thread only.
#include <array>
#include <cstdint>

#include "engine/anim/interpolators.h"
#include "engine/ui/ui_wnd.h"

class CSprite;

namespace Menu {

inline constexpr char kWaterFile[] = "data/menu/menu_water.ini";
// A UICaustic without "causticPeriod" (or with 0) drifts one tile per this
// many ms.
inline constexpr int kCausticDefaultPeriod = 10000;
// The area the water's layers cover from the widget's corner.
inline constexpr int kWaterCoverWidth = 3000, kWaterCoverHeight = 768;

// Tiles [first, last) along one axis.
struct TileSpan {
  int64_t first = 0, last = 0;
  int64_t Count() const { return last > first ? last - first : 0; }
};

// The tiles a layer asks for along one axis, tile i standing at
// origin + i * size: from from / size up to to / size (one more when to
// leaves a part of a tile) plus 2, cut to the tiles that meet
// [clipLow, clipHigh). Nothing for a size of 0 or less.
TileSpan CausticTileSpan(float origin, int size, int from, int to, int clipLow, int clipHigh);

// One drifting, pulsing layer of light.
struct CausticLayer {
  CausticLayer();
  CausticLayer(const CausticLayer&) = delete;
  CausticLayer& operator=(const CausticLayer&) = delete;
  // Releases the sprite.
  ~CausticLayer();

  // The drift: one tile per `period` ms along `direction` (radians), each
  // axis on its own ramp between 0 and 1 (falling for a negative share). An
  // axis whose share is 0, or so small that its period would not fit an
  // int, stays still.
  void SetDrift(int period, float direction);
  // The pulse: the angle walks one turn from `startAngle` over |period| ms
  // (backwards for a negative period); 0 keeps it at the start.
  void SetPhase(float startAngle, int period);
  // The ramps and the pulse move on; each starts again at its end.
  void Update(int dt);
  // sin(angle) x amplitude + base alpha, truncated and clamped to 0..255.
  int Alpha() const;
  // The tiles from the widget's corner (x, y) over the columns and rows the
  // spans give, added to the screen. Returns the tiles drawn.
  int64_t Draw(int x, int y, int left, int top, int right, int bottom) const;

  CSprite* sprite = nullptr;  // one reference
  float direction = 0.0f;
  int32_t period = 100;
  cRampTimer driftX, driftY;
  cRampTimer phase;
  float amplitude = 0.0f;
  float startAngle = 0.0f;
  int32_t baseAlpha = 0;
};

// "fxcaustic": one layer from its section's keys "sprite", "causticPeriod",
// "causticDir", "alpha", "AlphaPhase", "AlphaPeriod", "AlphaAmplitude" and
// the covered rectangle "left", "right", "top", "bottom" (relative to the
// widget).
class UICaustic : public UIWnd {
 public:
  void Load(const char* iniFile, const char* section) override;
  int Update(int dt) override;
  // The children, then the layer's tiles that meet the screen.
  int Draw() override;
  const char* GetTypeName() const override { return "fxcaustic"; }

  CausticLayer layer;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // Tiles drawn by the last Draw.
  int64_t lastTiles = 0;
};

// "caustic": the picture of the key "Water" and three layers ("Caustic1",
// "Caustic2", "Caustic3", each optional) with fixed drifts and pulses: the
// first straight down the screen at a steady alpha 70, the other two along
// the diagonals, pulsing between 20 and 50 in opposite phase.
class UIWaterMenu : public UIWnd {
 public:
  UIWaterMenu();
  ~UIWaterMenu() override;
  void Load(const char* iniFile, const char* section) override;
  int Update(int dt) override;
  // The children, the water, then each layer with a picture.
  int Draw() override;
  const char* GetTypeName() const override { return "caustic"; }

  CSprite* water = nullptr;  // one reference
  std::array<CausticLayer, 3> layers;
  int64_t lastTiles = 0;
};

}  // namespace Menu
