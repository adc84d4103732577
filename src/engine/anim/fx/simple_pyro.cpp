/*
 * Drives a set of kit emitters through a start delay, emission and dying out. SetEffect takes
 * timing and offsets from the settings file and emitters from the registry, so the registry must
 * be built first. Start then rewinds the emitters, Update steps them with the current position,
 * and Draw renders them. The position is handed over at each step, while offsets are pushed to the
 * emitters at once and stay until the next push.
 */
#include "engine/anim/fx/simple_pyro.h"

#include <string_view>

#include "engine/anim/fx/pyro_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/settings/ini_keys.h"

namespace FxManager {

cSimplePyro::cSimplePyro(const char* name) {
  SetEffect(name);
}

cSimplePyro::~cSimplePyro() = default;

void cSimplePyro::SetEffect(const char* name) {
  if (!name || !*name) return;
  name_ = std::string_view(name).substr(0, kMaxName);
  const char* section = name_.c_str();
  const std::string& settings = cPyroManager::GetSettingsFile();
  const char* file = settings.c_str();
  if (!settings.empty()) {
    startTimeout_ = static_cast<float>(GetIniInt(file, section, "startTimeout", 0)) / 1000.0f;
    const IntPair offset = IniReadIntPair(file, section, "offsetX", "offsetY");
    offsetX_ = offset.x;
    offsetY_ = offset.y;
  }
  // Any delay and offsets read above apply even when no file is found, and replace those of an
  // earlier binding, whose emitters stay.
  const platform::PyroKitFile* effect = cPyroManager::FindAndLoad(section);
  if (!effect) return;
  for (int32_t i = 0; i < effect->EmitterCount(); ++i) {
    const platform::PyroKitEmitterInfo* info = effect->GetEmitterInfo(i);
    std::unique_ptr<platform::PyroKitEmitter> emitter =
        info ? effect->CreateEmitter(info->Id()) : nullptr;
    // Leaving at the first failure keeps emitters_ and emitterOffsets_ the same length;
    // ApplyOffsets and PlaceEmitters pair them by position.
    if (!emitter) break;
    emitters_.push_back(std::move(emitter));
    Offset own;
    if (!settings.empty()) {
      own.x = IniReadNumberedInt(file, section, "offsetX", i + 1);
      own.y = IniReadNumberedInt(file, section, "offsetY", i + 1);
    }
    emitterOffsets_.push_back(own);
  }
}

void cSimplePyro::Load(const char* file, const char* section) {
  if (!file || !*file || !section || !*section) return;
  SetEffect(GetIniString(file, section, "name", ""));
}

bool cSimplePyro::Update(float dt) {
  if (state_ == kIdle) return false;
  const float step = dt / 1000.0f;
  elapsed_ += step;
  // A soft stop during the delay also waits it out before the emitters are asked whether they
  // finished.
  if (startTimeout_ > elapsed_) return true;
  const float t = elapsed_ - startTimeout_;
  const bool emit = state_ != kStopping;
  const bool lateEnough = elapsed_ > startTimeout_ + kMinRunSeconds;
  // Stays true without emitters, so such a run ends at its first step past the delay.
  bool allFinished = true;
  for (const auto& emitter : emitters_) {
    emitter->Prepare(t, step);
    emitter->Advance(t, step, position_.x, position_.y, 0.0f, emit);
    if (!(lateEnough && emitter->Finished())) allFinished = false;
  }
  if (allFinished) {
    if (playOnce_ || stopRequested_) {
      state_ = kIdle;
      stopRequested_ = false;
    } else {
      // The next round counts the start delay again before the emitters step.
      elapsed_ = 0.0f;
    }
  }
  return true;
}

void cSimplePyro::Draw() {
  if (state_ == kIdle) return;
  for (const auto& emitter : emitters_) emitter->Render();
}

void cSimplePyro::ApplyOffsets(float x, float y) {
  for (size_t i = 0; i < emitters_.size(); ++i) {
    emitters_[i]->SetOffset(
        static_cast<float>(offsetX_) + x + static_cast<float>(emitterOffsets_[i].x),
        static_cast<float>(offsetY_) + y + static_cast<float>(emitterOffsets_[i].y), 0.0f);
  }
}

void cSimplePyro::Start() {
  for (const auto& emitter : emitters_) emitter->Restart();
  // Drops any shift from MoveEmitters or PlaceEmitters; an owner that uses them has to place the
  // emitters again after Start.
  ApplyOffsets(0.0f, 0.0f);
  state_ = kRunning;
  elapsed_ = 0.0f;
  stopRequested_ = false;
}

bool cSimplePyro::Stop(bool immediate) {
  if (state_ == kIdle) return false;
  if (immediate) {
    state_ = kIdle;
    stopRequested_ = false;
    return false;
  }
  if (state_ == kStopping) return false;
  state_ = kStopping;
  // Lets a looping effect end instead of starting its timing again.
  stopRequested_ = true;
  return true;
}

bool cSimplePyro::IsFinished(bool strict) const {
  return strict ? state_ == kIdle : (state_ == kIdle || state_ == kStopping);
}

void cSimplePyro::MirrorX() {
  // INT32_MIN has no positive counterpart, so its negation would overflow.
  offsetX_ = offsetX_ == INT32_MIN ? INT32_MAX : -offsetX_;
  ApplyOffsets(0.0f, 0.0f);
}

void cSimplePyro::SetPosition(float x, float y) {
  position_ = {x, y};
}

void cSimplePyro::MoveEmitters(float x, float y) {
  ApplyOffsets(x, y);
}

void cSimplePyro::PlaceEmitters(int32_t x, int32_t y) {
  for (size_t i = 0; i < emitters_.size(); ++i) {
    // Summed wide: offsets come from data and must not overflow.
    const int64_t ex = int64_t{offsetX_} + x + emitterOffsets_[i].x;
    const int64_t ey = int64_t{offsetY_} + y + emitterOffsets_[i].y;
    emitters_[i]->SetOffset(static_cast<float>(ex), static_cast<float>(ey), 0.0f);
  }
}

}  // namespace FxManager
