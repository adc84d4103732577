/*
 * Animates two light effects: a caustic that tiles one sprite over a 1024 by 768 screen while it
 * drifts and pulses, and a swarm of flies wandering around their object's position. The caustic's
 * loaders turn the stored period, direction and wave settings into three looping ramps; Animate
 * advances them and Draw only reads their values. The flies are offsets from the object, placed by
 * Scatter, jittered and held in bounds by Animate, and moved by a fading push in Update after a
 * click.
 */
#include "game/objects/decor/light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files/ini_cache.h"
#include "engine/core/settings/ini_keys.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"
#include "game/rules/random.h"

namespace Fx {

using Map::ClampedSum;
using Map::RoundToInt;
using Map::TruncToInt;

namespace {

// Only 0, which a missing key also gives, is replaced. A negative period is kept and makes the
// drift run backwards.
int32_t PeriodOrDefault(int32_t period) {
  return period == 0 ? cCaustic::kDefaultPeriod : period;
}

// A loop over |period| ms from `from` to `to` (backwards for a negative
// period), running.
void StartLoop(cRampTimer& ramp, int32_t period, float from, float to) {
  ramp.Start(period, from, to);
  ramp.Restart();
}

// Tiles needed along an axis of `screen` pixels for tiles of `size` drawn
// at scale k (k x size pixels each), two more for the drift, one more for a
// screen that is no whole number of tiles; held to 0..limit.
int32_t TileCount(int32_t screen, float k, int32_t size, int32_t limit) {
  // For a screen of 1024 and tiles of 300 at scale 1, 3.41 truncates to 3, two more make 5, and
  // the remainder adds one for 6. The sum is made in 64 bits so that a huge quotient from a tiny
  // scale cannot overflow before the clamp.
  int64_t count =
      int64_t{TruncToInt(static_cast<float>(screen) / (k * static_cast<float>(size)))} + 2;
  if (screen % size != 0) ++count;
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, limit));
}

}  // namespace

// ---------------------------------------------------------------------------
// Caustic

cCaustic::cCaustic() {
  SetFlag(Map::kFlagClickable, false);
}

bool cCaustic::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  causticPeriod = PeriodOrDefault(GetIniInt(file, section, "causticPeriod", 0));
  causticDir = GetIniFloat(file, section, "causticDir", 0.0f);
  // SetDrift reads causticDir and SetUpWave reads the three wave fields, so each call has to
  // follow the reads it depends on.
  SetDrift(causticPeriod);
  alpha = static_cast<uint8_t>(GetIniInt(file, section, "alpha", 0));
  alphaPhase = GetIniFloat(file, section, "AlphaPhase", 0.0f);
  alphaPeriod = GetIniInt(file, section, "AlphaPeriod", 0);
  alphaAmplitude = GetIniFloat(file, section, "AlphaAmplitude", 0.0f);
  SetUpWave();
  return true;
}

bool cCaustic::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  causticPeriod = PeriodOrDefault(reader.ReadInt());
  causticDir = reader.ReadFloat();
  SetDrift(causticPeriod);
  alpha = reader.ReadByte();
  alphaPhase = reader.ReadFloat();
  alphaPeriod = reader.ReadInt();
  alphaAmplitude = reader.ReadFloat();
  SetUpWave();
  return reader.Ok();
}

void cCaustic::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  writer.WriteInt(causticPeriod);
  writer.WriteFloat(causticDir);
  writer.WriteByte(alpha);
  writer.WriteFloat(alphaPhase);
  // The period comes from the running ramp, so a change to alphaPeriod is saved only after
  // SetUpWave has run. The phase saved above is the wave's starting point, not its present angle,
  // so a loaded caustic begins its pulse afresh.
  writer.WriteInt(alphaWave.timer.period);
  writer.WriteFloat(alphaAmplitude);
}

void cCaustic::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniInt(file, section, "causticPeriod", causticPeriod, false);
  SetIniFloat(file, section, "causticDir", causticDir, false);
  SetIniInt(file, section, "alpha", alpha, false);
  SetIniFloat(file, section, "AlphaPhase", alphaPhase, false);
  SetIniInt(file, section, "AlphaPeriod", alphaWave.timer.period, false);
  SetIniFloat(file, section, "AlphaAmplitude", alphaAmplitude, false);
}

// Dividing the period by each component of the direction gives the time to cross one tile on that
// axis. With a period of 1000 and a cosine of 0.5, x takes 2000 ms per tile; a negative cosine
// gives a negative period and so the opposite way. An axis with a component of exactly 0 is left
// untouched, which also avoids the division.
void cCaustic::SetDrift(int32_t period) {
  const float c = std::cos(causticDir);
  const float s = std::sin(causticDir);
  if (c != 0.0f) StartLoop(driftX, RoundToInt(static_cast<float>(period) / c), 0.0f, 1.0f);
  if (s != 0.0f) StartLoop(driftY, RoundToInt(static_cast<float>(period) / s), 0.0f, 1.0f);
}

// Both ends of the ramp are shifted by the phase, so it sets where the sine begins without
// changing the ramp's span.
void cCaustic::SetUpWave() {
  StartLoop(alphaWave, alphaPeriod, alphaPhase, alphaPhase + kTurn);
}

bool cCaustic::Animate(int32_t dt) {
  const bool completed = cObject::Animate(dt);
  driftX.Update(dt);
  driftY.Update(dt);
  alphaWave.Update(dt);
  return completed;
}

// With alpha 200 and amplitude 80, a sine of 0.5 gives 240, while a sine of 1 gives 280 and is
// held to 255. Draw shifts the result into the top byte, where an unclamped 280 would come out as
// 24.
int32_t cCaustic::Opacity() const {
  const float value = static_cast<float>(alpha) + alphaAmplitude * std::sin(alphaWave.value);
  return std::clamp(TruncToInt(value), 0, 255);
}

void cCaustic::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  Core::cAnimation& look = GetAnimation(currentAnimation_);
  CSprite* sprite = look.GetSprite();
  if (!sprite) return;
  sprite->EnsureLoaded();
  const int32_t w = sprite->GetWidth();
  const int32_t h = sprite->GetHeight();
  const float k = objectScale_;
  // TileCount divides by these values, so they must be positive. Writing the scale test as a
  // negation also turns away a NaN.
  if (w <= 0 || h <= 0 || !(k > 0.0f)) return;
  // The offset is a share of one scaled tile: a width of 256 at scale 1 and a drift of 0.25 give
  // 64 pixels. At a drift of 1 the grid has moved by one whole tile, so the jump back to 0 does
  // not show.
  const float ox = static_cast<float>(w) * driftX.value * k;
  const float oy = static_cast<float>(h) * driftY.value * k;
  const uint32_t colour = static_cast<uint32_t>(Opacity()) << 24;
  const DrawState state = look.HasFlag(Core::cAnimation::isAdd)
                              ? DrawState::Init(7, 4, 1, kBlendAdditive)
                              : DrawState::Init(7, 4, 1, kBlendAlpha);
  const int32_t columns = TileCount(1024, k, w, kMaxTiles);
  const int32_t rows = TileCount(768, k, h, kMaxTiles);
  for (int32_t i = 0; i < columns; ++i) {
    for (int32_t j = 0; j < rows; ++j) {
      // Column 0 starts at or left of the screen's edge, at -64 in the example above, and column 1
      // at 192. Neither the object's position nor the context's shift enters, so the caustic stays
      // fixed to the screen.
      const FPoint at{static_cast<float>(i) * k * static_cast<float>(w) - ox,
                      static_cast<float>(j) * k * static_cast<float>(h) - oy};
      look.DrawRotatedColored(at, state, colour, k, 0, -1, 0.0f);
    }
  }
}

// ---------------------------------------------------------------------------
// Flies

cFlies::cFlies() {
  SetFlag(Map::kFlagClickable, true);
}

bool cFlies::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  amount = GetIniInt(file, section, "amount", 0);
  colour = IniReadColor(file, section);
  Scatter();
  return true;
}

bool cFlies::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  amount = reader.ReadInt();
  colour = reader.ReadColor();
  // The flies' positions are not stored; each load scatters them anew, after the base has read its
  // part.
  Scatter();
  return reader.Ok();
}

void cFlies::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  writer.WriteInt(amount);
  writer.WriteColor(colour);
}

void cFlies::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  SetIniInt(file, GetTagName(), "amount", amount, false);
  IniWriteColor(file, GetTagName(), colour);
}

// The base call goes first because Scatter reads the stored bounds.
void cFlies::SetBoundSize(IntPair halfSize) {
  cObject::SetBoundSize(halfSize);
  Scatter();
}

// Places the whole pool, not just the first `amount` flies, so a later rise of `amount` finds
// flies already spread out. The bounds are half sizes: 40 gives offsets from -40 to 40.
void cFlies::Scatter() {
  for (FPoint& fly : flies) {
    fly.x = static_cast<float>(Random::getPeriod(-boundXS_, boundXS_, true));
    fly.y = static_cast<float>(Random::getPeriod(-boundYS_, boundYS_, true));
  }
}

// std::clamp needs its lower limit not to exceed the upper one; the min and max keep that true for
// a negative half size as well.
void cFlies::Hold(FPoint& fly) const {
  const auto hx = static_cast<float>(boundXS_);
  const auto hy = static_cast<float>(boundYS_);
  fly.x = std::clamp(fly.x, std::min(-hx, hx), std::max(-hx, hx));
  fly.y = std::clamp(fly.y, std::min(-hy, hy), std::max(-hy, hy));
}

void cFlies::OnSelectedAgain(int32_t argument) {
  push = 1.0f;
  // The argument packs two signed 16-bit coordinates, x in the low half: 0x00C8012C is x 300, y
  // 200. The cast restores the sign of x, so a low half of 0xFFFF means -1.
  pushPoint = {static_cast<int16_t>(argument & 0xFFFF), argument >> 16};
}

bool cFlies::RequestOperation(bool) {
  return false;
}

bool cFlies::Update(int32_t) {
  // The decay is applied once per call whatever the time step, and before use, so the first move
  // after a click is already weaker than 1.
  push *= kPushDecay;
  const auto hx = static_cast<float>(boundXS_);
  const auto hy = static_cast<float>(boundYS_);
  const int32_t count = std::min(amount, kMaxDrawn);
  for (int32_t i = 0; i < count; ++i) {
    FPoint& fly = Fly(i);
    const float dx = static_cast<float>(pushPoint.x) - x_ + fly.x;
    const float dy = static_cast<float>(pushPoint.y) - y_ + fly.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Dividing by the length leaves a unit vector, (3, 4) becoming (0.6, 0.8), so distance does
    // not change the strength of the push. A length of 0 gives no direction and the fly is not
    // pushed.
    const float ux = length > 0.0f ? dx / length : 0.0f;
    const float uy = length > 0.0f ? dy / length : 0.0f;
    fly.x = std::clamp(fly.x + ux * push, std::min(-hx, hx), std::max(-hx, hx));
    fly.y = std::clamp(fly.y, std::min(-hy, hy), std::max(-hy, hy)) + uy * push;
  }
  return false;
}

bool cFlies::Animate(int32_t dt) {
  const bool completed = cObject::Animate(dt);
  const auto step = [] {
    // Maps a draw of 0 to -1 and 16384 to 0, with 32767 just under 1. The step is not scaled by
    // dt, so the flies' speed follows the number of calls.
    return static_cast<float>(Random::get(32768, true)) * 2.0f / 32768.0f - 1.0f;
  };
  for (FPoint& fly : flies) {
    fly.x += step();
    fly.y += step();
    Hold(fly);
  }
  return completed;
}

void cFlies::Draw(const MapDrawContext& context) {
  if (!context.target || amount < 1) return;
  Core::cAnimation& look = GetAnimation(0);
  const bool sprite = look.GetSprite() != nullptr;
  const DrawState additive = DrawState::Init(4, 4, 1, kBlendAdditive);
  // The object's position is rounded but the fly's offset is truncated: an x of 100.6 with a shift
  // of -20 gives 81, and an offset of -3.7 then gives 78.
  const int32_t baseX = ClampedSum(RoundToInt(x_), context.dx);
  const int32_t baseY = ClampedSum(RoundToInt(y_), context.dy);
  const int32_t count = std::min(amount, kMaxDrawn);
  for (int32_t i = 0; i < count; ++i) {
    const FPoint& fly = Fly(i);
    const int32_t x = ClampedSum(baseX, TruncToInt(fly.x));
    const int32_t y = ClampedSum(baseY, TruncToInt(fly.y));
    if (sprite) {
      look.DrawRotatedColored({static_cast<float>(x), static_cast<float>(y)}, additive, colour,
                              objectScale_, 0, -1, 0.0f);
    } else {
      // Without a sprite each fly is a small square around its point, which neither objectScale_
      // nor the additive state affects.
      grFillRect(ClampedSum(x, -1), ClampedSum(y, -1), ClampedSum(x, 1), ClampedSum(y, 1), colour);
    }
  }
}

}  // namespace Fx
