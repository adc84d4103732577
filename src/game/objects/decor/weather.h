#pragma once
// Weather: rain (type "fx", subType "rain") and snow (subType "snow") that
// fall for a while, pause for a time drawn from the logged stream and fall
// again. While one falls a particle effect covers the screen and a
// full-screen overlay darkens the picture (rain, black) or pales it (snow,
// white); the rain also plays a looping sound whose volume follows the
// overlay. Starts and ends of falls are game events (rain 51 and 52, snow 53
// with the fall's length and 54).
//
// Cycle: hidden, the pause running -> falling (shown, the overlay rising,
// the timer running the fall) -> stopping (the effect dying out, the
// overlay falling, the timer already running the next pause) -> hidden once
// the overlay has cleared. With the developer flag
// Game_Rain falls follow each other without pauses (rain 10000 ms, snow
// 100000 ms). Main thread only.
#include <cstdint>
#include <memory>

#include "engine/anim/interpolators.h"
#include "engine/anim/period_timer.h"
#include "engine/core/sound/sound.h"
#include "game/map/map_object.h"

namespace FxManager {
class cSimplePyro;
}

namespace Fx {

class cWeather : public Map::cObject {
 public:
  static constexpr int32_t kLayer = 80;
  static constexpr int32_t kDefaultDarkOpacity = 30;
  static constexpr float kEffectX = 700.0f;
  static constexpr float kEffectY = 10.0f;

  ~cWeather() override;

  // The base keys, then the five of the weather; a 0 "fadePeriod" or
  // "darkOpacity" takes the default. Layer 80.
  bool LoadFromIni(const char* file, const char* section) override;
  // The base record, then the five values as stored. Layer 80.
  bool LoadBinary(BinReader& reader) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  // The fall's end stops it; a pause's end (while the overlay still clears,
  // or hidden) starts the next fall. Then the overlay. Never removed.
  bool Update(int32_t dt) override;
  // The effect; once the fall has stopped and the overlay has cleared, the
  // object hides. Neither the cycle nor the hiding waits for the particles
  // to die out: their end comes from the particle kit's own randomness,
  // which must not reach the rules (the last drops of a very short fade are
  // cut).
  bool Animate(int32_t dt) override;
  // The effect, then the overlay over the whole screen.
  void Draw(const MapDrawContext& context) override;

  // A fall of `length` ms: shown, the effect restarted, the overlay rising
  // over length x fadePeriod, the start event.
  virtual void StartFall(int32_t length);
  // Nothing while hidden: the effect dies out, the overlay clears, the stop
  // event, the next pause (or, with Game_Rain, the next fall at once).
  virtual void StopFall();

  // The overlay's alpha now (0..255).
  int32_t OverlayAlpha() const;
  // The fade time of a fall of that length.
  int32_t FadeTime(int32_t length) const;
  bool IsFalling() const { return falling; }
  FxManager::cSimplePyro* Effect() const { return effect.get(); }

  std::unique_ptr<FxManager::cSimplePyro> effect;
  cPeriodTimer fallTimer;
  cRampTimer darkRamp;
  int32_t period = 0;
  int32_t startPeriodMin = 0;
  int32_t startPeriodMax = 0;
  float fadePeriod = 0.0f;
  int32_t darkOpacity = kDefaultDarkOpacity;

 protected:
  cWeather(const char* effectName, float defaultFade, uint32_t overlayRgb, int32_t devStint);
  // The start and stop events.
  virtual void SendStart(int32_t length) = 0;
  virtual void SendStop() = 0;
  // The stop event before the overlay turns (snow) or after (rain).
  virtual bool StopEventFirst() const = 0;
  // The object hid at the end of a stop.
  virtual void OnHidden() {}
  // A pause drawn from the logged stream between the bounds (taken in
  // order, never below 0).
  void StartPause();

  float defaultFade_;
  uint32_t overlayRgb_;
  int32_t devStint_;
  // The fall's fade time, which the clearing takes as well.
  int32_t fadeTime_ = 0;
  // Between a start and its stop.
  bool falling = false;
};

class cRain : public cWeather {
 public:
  static constexpr int32_t kDevStintMs = 10000;

  cRain();
  ~cRain() override;

  // Game_Rain: a fall started and hidden again, so the first rain comes
  // after 10000 ms while its sound already plays. Otherwise a pause.
  void AfterLoad() override;
  // The base step, then the sound's volume follows the overlay.
  bool Animate(int32_t dt) override;
  // Switching a rain off changes nothing.
  void SetEnabled(bool enabled) override;
  // The fall, and the looping "Rain" sound when it is not playing.
  void StartFall(int32_t length) override;

  // darkRamp / darkOpacity held to 0..1; 0 for an opacity of 0 or less.
  float SoundVolume() const;
  SoundHandle Sound() const { return sound; }

 protected:
  void SendStart(int32_t length) override;
  void SendStop() override;
  bool StopEventFirst() const override { return false; }
  void OnHidden() override;

 private:
  void ReleaseSound();
  SoundHandle sound{};
};

class cSnow : public cWeather {
 public:
  static constexpr int32_t kDevStintMs = 100000;

  cSnow();

  // Game_Rain: a fall at once, left shown. Otherwise a pause.
  void AfterLoad() override;
  // Switched off: the snowfall ends.
  void SetEnabled(bool enabled) override;

 protected:
  void SendStart(int32_t length) override;
  void SendStop() override;
  bool StopEventFirst() const override { return true; }
};

}  // namespace Fx
