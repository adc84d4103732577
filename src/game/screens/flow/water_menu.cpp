/*
 * Tiles light pictures over a menu and lets them slide and pulse. Each load fills a layer with a
 * sprite, a drift and a pulse, taken from the section's keys for the single-layer widget and from
 * a constant table for the water. Updates advance two drift ramps and one angle per layer. Drawing
 * then turns the ramps' current values into the tile grid's origin and the angle into an alpha, so
 * the look depends on the time passed to Update and not on how often the layer is drawn.
 */
#include "game/screens/flow/water_menu.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/draw_state.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/sprites/sprite_registry.h"

namespace Menu {

namespace {

constexpr float kTurn = 6.28318f;

// Light added to what lies under it: the texture's colour, its alpha
// weighed by the layer's, blended one-to-one.
DrawState LightState() {
  return DrawState::Init(7, 4, 1, kBlendAdditive);
}

// A key that names no sprite gives null, which the drawing code takes as nothing to draw.
// Otherwise the caller holds one reference and must release it.
CSprite* SpriteOfKey(const char* file, const char* section, const char* key) {
  const std::string name = GetIniString(file, section, key, "");
  return name.empty() ? nullptr : GetSprite(name.c_str());
}

// One axis of the drift: its share of the direction (cos or sin) gives a
// ramp over period / share ms, rising for a positive share and falling for
// a negative one.
void SetDriftAxis(cRampTimer& ramp, float share, int period) {
  // A fresh timer drops the ramp of an earlier load, so an axis that returns early below doesn't
  // keep its old drift.
  ramp = cRampTimer();
  if (share == 0.0f) return;
  // The share's sign carries into the period: 60000 ms at a share of -0.7071 gives about -84853, a
  // falling ramp. A negative layer period therefore reverses both axes.
  const double ms = std::round(static_cast<double>(period) / static_cast<double>(share));
  // A share of nearly 0 asks for a period beyond the int range: that axis
  // stays still (as at a share of exactly 0) instead of converting it.
  if (!(ms >= static_cast<double>(INT_MIN) && ms <= static_cast<double>(INT_MAX))) return;
  ramp.Start(static_cast<int32_t>(ms), 0.0f, 1.0f);
  ramp.Restart();
}

// Converting a double outside the int64 range is undefined, so the value is clamped first. The
// caller has already refused an origin that is not finite.
int64_t ToTileIndex(double value) {
  constexpr double kLimit = 1e15;
  return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

// With size 256, from 0 and to 3000, the request is tiles 0 to 13: 11 whole ones, 1 for the rest,
// 2 spare. An origin of -64 and a clip of 0 to 1024 cut that to tiles 0 to 4. When nothing meets
// the clip, last may end up below first, which Count reads as 0.
TileSpan CausticTileSpan(float origin, int size, int from, int to, int clipLow, int clipHigh) {
  if (size <= 0 || clipHigh <= clipLow || !std::isfinite(origin)) return {};
  const int64_t s = size;
  TileSpan span;
  span.first = from / s;
  span.last = to / s + (to % s > 0 ? 1 : 0) + 2;
  // Tile i covers [origin + i * size, origin + (i + 1) * size).
  const double o = origin;
  span.first = std::max(span.first, ToTileIndex(std::floor((clipLow - o) / s)));
  span.last = std::min(span.last, ToTileIndex(std::ceil((clipHigh - o) / s)));
  return span;
}

CausticLayer::CausticLayer() = default;

CausticLayer::~CausticLayer() {
  ReleaseSprite(sprite);
}

void CausticLayer::SetDrift(int ms, float towards) {
  period = ms;
  direction = towards;
  const auto cx = static_cast<float>(std::cos(static_cast<double>(towards)));
  const auto sy = static_cast<float>(std::sin(static_cast<double>(towards)));
  SetDriftAxis(driftX, cx, ms);
  SetDriftAxis(driftY, sy, ms);
}

// The angle covers about one full turn, so the sine has nearly the same value at both ends and the
// brightness doesn't jump when the ramp starts again.
void CausticLayer::SetPhase(float angle, int ms) {
  startAngle = angle;
  phase.Start(ms, angle, angle + kTurn);
  phase.Restart();
}

void CausticLayer::Update(int dt) {
  driftX.Update(dt);
  driftY.Update(dt);
  phase.Update(dt);
}

int CausticLayer::Alpha() const {
  const double alpha = std::sin(static_cast<double>(phase.value)) * amplitude + baseAlpha;
  // Written as a negated test so that NaN, which fails every comparison, also gives 0 and never
  // reaches the cast.
  if (!(alpha > 0.0)) return 0;
  if (alpha >= 255.0) return 255;
  return static_cast<int>(alpha);
}

int64_t CausticLayer::Draw(int x, int y, int left, int top, int right, int bottom) const {
  if (!sprite) return 0;
  const int w = sprite->GetWidth(), h = sprite->GetHeight();
  // The ramp moves the grid back by a part of one tile, so its jump between 1 and 0 shifts the
  // grid by exactly one tile and shows no seam. A rising ramp slides the picture left or up, a
  // falling one right or down.
  const float originX = static_cast<float>(x) - static_cast<float>(w) * driftX.value;
  const float originY = static_cast<float>(y) - static_cast<float>(h) * driftY.value;
  int32_t clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
  grGetClipRect(&clipX1, &clipY1, &clipX2, &clipY2);
  const TileSpan columns = CausticTileSpan(originX, w, left, right, clipX1, clipX2);
  const TileSpan rows = CausticTileSpan(originY, h, top, bottom, clipY1, clipY2);
  if (columns.Count() == 0 || rows.Count() == 0) return 0;
  const uint32_t colour = static_cast<uint32_t>(Alpha()) << 24;
  const DrawState state = LightState();
  for (int64_t r = rows.first; r < rows.last; ++r) {
    const float tileY = originY + static_cast<float>(r * h);
    for (int64_t c = columns.first; c < columns.last; ++c) {
      grDrawSpriteEx(state, originX + static_cast<float>(c * w), tileY, static_cast<float>(w),
                     static_cast<float>(h), sprite, 0, 0, w, h, colour, colour, colour, colour,
                     colour, colour, colour, colour, 0);
    }
  }
  return columns.Count() * rows.Count();
}

// The single layer.

void UICaustic::Load(const char* file, const char* sectionName) {
  LoadFromIni(file, sectionName, false);
  // The old reference goes back before the pointer is overwritten, so loading again doesn't leak a
  // sprite.
  ReleaseSprite(layer.sprite);
  layer.sprite = SpriteOfKey(file, sectionName, "sprite");
  int period = GetIniInt(file, sectionName, "causticPeriod", 0);
  // Only 0 is replaced; a negative period is kept and drifts the opposite way.
  if (period == 0) period = kCausticDefaultPeriod;
  layer.SetDrift(period, GetIniFloat(file, sectionName, "causticDir", 0.0f));
  layer.baseAlpha = GetIniInt(file, sectionName, "alpha", 0);
  layer.amplitude = GetIniFloat(file, sectionName, "AlphaAmplitude", 0.0f);
  layer.SetPhase(GetIniFloat(file, sectionName, "AlphaPhase", 0.0f),
                 GetIniInt(file, sectionName, "AlphaPeriod", 0));
  left = GetIniInt(file, sectionName, "left", 0);
  right = GetIniInt(file, sectionName, "right", 0);
  top = GetIniInt(file, sectionName, "top", 0);
  bottom = GetIniInt(file, sectionName, "bottom", 0);
  SetIniFile(kWaterFile);
}

int UICaustic::Update(int dt) {
  layer.Update(dt);
  return UIWnd::Update(dt);
}

int UICaustic::Draw() {
  lastTiles = 0;
  if (IsHidden()) return 0;
  // A nonzero result from the base ends the drawing here, with lastTiles still 0. Otherwise the
  // light goes on after the base, over whatever that drew.
  if (UIWnd::Draw()) return 1;
  lastTiles = layer.Draw(x, y, left, top, right, bottom);
  return 0;
}

// The water with its three layers.

namespace {

struct WaterLayerSetting {
  const char* key;
  float direction;
  int period;
  int baseAlpha;
  float amplitude;
  float phaseStart;
  int phasePeriod;
};

// Rows match the layers array by index. At 4.712389 the cosine is so close to 0 that its period
// exceeds the int range, so the first layer moves only vertically. The other two have shares of
// about 0.7071 in size on both axes, one sliding left and down, the other right and down.
constexpr WaterLayerSetting kWaterLayers[3] = {
    {"Caustic1", 4.712389f, 60000, 70, 0.0f, 0.0f, 0},
    {"Caustic2", 5.497787f, 60000, 35, 15.0f, 1.570795f, 3000},
    {"Caustic3", 3.926991f, 60000, 35, 15.0f, 4.712385f, 3000},
};

}  // namespace

UIWaterMenu::UIWaterMenu() = default;

// Only the water picture is released here; each layer's own destructor releases its sprite.
UIWaterMenu::~UIWaterMenu() {
  ReleaseSprite(water);
}

void UIWaterMenu::Load(const char* file, const char* sectionName) {
  LoadFromIni(file, sectionName, false);
  ReleaseSprite(water);
  water = SpriteOfKey(file, sectionName, "Water");
  for (size_t i = 0; i < layers.size(); ++i) {
    const WaterLayerSetting& setting = kWaterLayers[i];
    CausticLayer& layer = layers[i];
    ReleaseSprite(layer.sprite);
    layer.sprite = SpriteOfKey(file, sectionName, setting.key);
    layer.SetDrift(setting.period, setting.direction);
    layer.baseAlpha = setting.baseAlpha;
    layer.amplitude = setting.amplitude;
    layer.SetPhase(setting.phaseStart, setting.phasePeriod);
  }
  SetIniFile(kWaterFile);
}

int UIWaterMenu::Update(int dt) {
  for (CausticLayer& layer : layers) layer.Update(dt);
  return UIWnd::Update(dt);
}

int UIWaterMenu::Draw() {
  lastTiles = 0;
  if (IsHidden()) return 0;
  if (UIWnd::Draw()) return 1;
  if (water) {
    grDrawSpriteRegion(LightState(), x, y, water->GetWidth(), water->GetHeight(), water, 0, 0,
                       0xFF000000u, 0);
  }
  // A layer without a sprite adds 0, so the sum counts just the tiles drawn and leaves out the
  // water picture.
  for (const CausticLayer& layer : layers)
    lastTiles += layer.Draw(x, y, 0, 0, kWaterCoverWidth, kWaterCoverHeight);
  return 0;
}

}  // namespace Menu
