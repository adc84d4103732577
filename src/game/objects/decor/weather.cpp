/*
 * Runs rain and snow as a repeating cycle over the whole screen: a hidden pause, a fall with a
 * growing overlay, then a fade-out. One timer, fallTimer, measures both falls and pauses, and
 * Update switches between them through StartFall and StopFall. Update also moves the overlay's
 * ramp, and Animate hides the object once the fade-out has ended. Rain adds a looping sound that
 * follows the ramp, and each kind sends its own events.
 */
#include "game/objects/decor/weather.h"

#include <algorithm>

#include "engine/anim/fx/simple_pyro.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/render/draw/draw_calls.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_event.h"
#include "game/rules/random.h"

namespace Fx {

using Map::TruncToInt;

namespace {

constexpr char kRainSound[] = "Rain";
// The top byte of both colours is 0 because Draw puts the overlay's opacity there.
constexpr uint32_t kBlack = 0x000000u;
constexpr uint32_t kWhite = 0xFFFFFFu;

}  // namespace

// ---------------------------------------------------------------------------
// The common cycle

cWeather::cWeather(const char* effectName, float defaultFade, uint32_t overlayRgb, int32_t devStint)
    : effect(std::make_unique<FxManager::cSimplePyro>(effectName)),
      defaultFade_(defaultFade),
      overlayRgb_(overlayRgb),
      devStint_(devStint) {
  effect->SetPosition(kEffectX, kEffectY);
  SetLayer(kLayer);
  SetFlag(Map::kFlagClickable, false);
}

cWeather::~cWeather() = default;

bool cWeather::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  fadePeriod = GetIniFloat(file, section, "fadePeriod", 0.0f);
  // In an ini file 0 or a missing key means the default, here and for darkOpacity; the binary
  // loader takes the stored values as they are.
  if (fadePeriod == 0.0f) fadePeriod = defaultFade_;
  darkOpacity = GetIniInt(file, section, "darkOpacity", 0);
  if (darkOpacity == 0) darkOpacity = kDefaultDarkOpacity;
  period = GetIniInt(file, section, "period", 0);
  startPeriodMin = GetIniInt(file, section, "startPeriodMin", 0);
  startPeriodMax = GetIniInt(file, section, "startPeriodMax", 0);
  SetLayer(kLayer);
  return true;
}

bool cWeather::LoadBinary(BinReader& reader) {
  // Layer 80 whatever the record holds, also when it is cut short.
  const bool base = cObject::LoadBinary(reader);
  SetLayer(kLayer);
  if (!base) return false;
  fadePeriod = reader.ReadFloat();
  darkOpacity = reader.ReadInt();
  period = reader.ReadInt();
  startPeriodMin = reader.ReadInt();
  startPeriodMax = reader.ReadInt();
  return reader.Ok();
}

void cWeather::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  writer.WriteFloat(fadePeriod);
  writer.WriteInt(darkOpacity);
  writer.WriteInt(period);
  writer.WriteInt(startPeriodMin);
  writer.WriteInt(startPeriodMax);
}

void cWeather::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniFloat(file, section, "fadePeriod", fadePeriod, false);
  SetIniInt(file, section, "darkOpacity", darkOpacity, false);
  SetIniInt(file, section, "period", period, false);
  SetIniInt(file, section, "startPeriodMin", startPeriodMin, false);
  SetIniInt(file, section, "startPeriodMax", startPeriodMax, false);
}

int32_t cWeather::FadeTime(int32_t length) const {
  // fadePeriod is a share of the fall, not a time: a fall of 10000 ms at 0.2 fades over 2000 ms.
  return std::max(TruncToInt(static_cast<float>(length) * fadePeriod), 0);
}

void cWeather::StartFall(int32_t length) {
  SetHidden(false);
  falling = true;
  effect->Start();
  fallTimer.StartPeriod(std::max(length, 0));
  // Kept for StopFall, so the fade-out lasts as long as the fade-in of the same fall.
  fadeTime_ = FadeTime(length);
  darkRamp.Start(fadeTime_, 0.0f, static_cast<float>(darkOpacity));
  darkRamp.Restart();
  SendStart(length);
}

void cWeather::StopFall() {
  if (IsHidden()) return;
  falling = false;
  effect->Stop(false);
  if (StopEventFirst()) SendStop();
  // Starts from the present value, so a fall stopped halfway through its fade-in does not jump to
  // full darkness first.
  darkRamp.Start(fadeTime_, darkRamp.value, 0.0f);
  darkRamp.Restart();
  if (!StopEventFirst()) SendStop();
  // With the developer flag set the next fall begins at once, without a pause.
  if (IsDeveloperFlagSet(Game_Rain)) {
    StartFall(devStint_);
  } else {
    StartPause();
  }
}

void cWeather::StartPause() {
  // Negative limits count as 0 and swapped ones are put in order: 5000 and 2000 give a pause
  // between 2000 and 5000 ms.
  const int32_t a = std::max(startPeriodMin, 0);
  const int32_t b = std::max(startPeriodMax, 0);
  fallTimer.StartPeriod(Random::getPeriod(std::min(a, b), std::max(a, b)));
}

bool cWeather::Update(int32_t dt) {
  // While hidden, the only thing left to wait for is the end of the pause; the ramp stands still.
  if (IsHidden()) {
    if (fallTimer.Update(dt)) StartFall(period);
    return false;
  }
  if (fallTimer.Update(dt)) {
    if (falling) {
      StopFall();
    } else {
      StartFall(period);
    }
  }
  darkRamp.UpdateOnce(dt);
  return false;
}

bool cWeather::Animate(int32_t dt) {
  effect->Update(static_cast<float>(dt));
  // The pause timer already runs during the fade-out, so hiding waits for the ramp and not for
  // that timer.
  if (!IsHidden() && !falling && darkRamp.timer.IsFinished()) {
    SetHidden(true);
    OnHidden();
  }
  return false;
}

int32_t cWeather::OverlayAlpha() const {
  return std::clamp(TruncToInt(darkRamp.value), 0, 255);
}

void cWeather::Draw(const MapDrawContext& context) {
  if (!context.target || IsHidden()) return;
  effect->Draw();
  // Drawn after the effect, so the overlay tints the particles too. An opacity of 100 over black
  // gives 0x64000000.
  grFillRect(0, 0, 1024, 768, static_cast<uint32_t>(OverlayAlpha()) << 24 | overlayRgb_);
}

// ---------------------------------------------------------------------------
// Rain

cRain::cRain() : cWeather("Rain", 0.2f, kBlack, kDevStintMs) {}

cRain::~cRain() {
  ReleaseSound();
}

void cRain::AfterLoad() {
  if (IsDeveloperFlagSet(Game_Rain)) {
    StartFall(kDevStintMs);
  } else {
    StartPause();
  }
  SetHidden(true);
}

bool cRain::Animate(int32_t dt) {
  cWeather::Animate(dt);
  // The base step may just have hidden the rain and released the sound through OnHidden, so the
  // handle is tested afterwards.
  if (sound) sndSetVolume(sound, SoundVolume());
  return false;
}

void cRain::SetEnabled(bool) {}

void cRain::StartFall(int32_t length) {
  cWeather::StartFall(length);
  // The handle is kept through the fade-out; a fall that begins before it is released reuses it
  // and does not start the sound twice.
  if (!sound) sound = sndGetSound(kRainSound, kSoundGroupSounds);
  if (sound && !sndIsPlaying(sound)) sndPlaySound(sound, 1);
}

float cRain::SoundVolume() const {
  // Guards the division below. With darkOpacity 200 and the ramp at 50, the volume is 0.25.
  if (darkOpacity <= 0) return 0.0f;
  return std::clamp(darkRamp.value / static_cast<float>(darkOpacity), 0.0f, 1.0f);
}

void cRain::SendStart(int32_t) {
  SendGameEvent(GameEvent(kEventRainStarted));
}

void cRain::SendStop() {
  SendGameEvent(GameEvent(kEventRainStopped));
}

void cRain::OnHidden() {
  ReleaseSound();
}

void cRain::ReleaseSound() {
  if (!sound) return;
  sndStop(sound);
  sndRelease(sound);
  // Clearing the handle makes a second call harmless, as when the destructor follows OnHidden.
  sound = {};
}

// ---------------------------------------------------------------------------
// Snow

cSnow::cSnow() : cWeather("SnowOnMap", 0.33f, kWhite, kDevStintMs) {
  SetHidden(true);
}

void cSnow::AfterLoad() {
  if (IsDeveloperFlagSet(Game_Rain)) {
    StartFall(kDevStintMs);
  } else {
    // Only the pause needs hiding; StartFall shows the object itself.
    StartPause();
    SetHidden(true);
  }
}

void cSnow::SetEnabled(bool enabled) {
  // Disabling ends the present fall, and StopFall then sets up what follows; enabling starts
  // nothing by itself.
  if (!enabled) StopFall();
}

void cSnow::SendStart(int32_t length) {
  GameEvent event(kEventSnowfallStarted);
  // Unlike the rain's, this event carries the length of the fall in ms.
  event.value1 = length;
  SendGameEvent(event);
}

void cSnow::SendStop() {
  SendGameEvent(GameEvent(kEventSnowfallStopped));
}

}  // namespace Fx
