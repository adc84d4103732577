#pragma once
// A named particle effect: bound to a name of the effect registry
// (pyro_manager.h), it holds one kit emitter per emitter of the effect's
// file and drives them with the effect's start delay, offsets, looping or
// play-once, and soft stopping. Without the kit, or for a name whose file
// cannot be loaded, it has no emitters: it runs its timing and draws
// nothing.
//
// States: idle (constructed, after a finished play-once run, after an
// immediate stop) -> running (Start) -> stopping (soft Stop: no new
// particles, the live ones die out) -> idle once every emitter has finished.
// A running effect that is not play-once starts its timing again whenever
// every emitter has finished.
//
// Main thread only. Positions are logical screen pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw/draw_calls.h"  // FPoint
#include "platform/particle_kit/particle_kit.h"

namespace FxManager {

class cSimplePyro {
 public:
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kStopping = 2;
  static constexpr int32_t kRunning = 3;
  static constexpr size_t kMaxName = 127;
  // Emitters count as finished only this long after the start delay, so
  // that an effect whose emission begins late is not taken for over.
  static constexpr float kMinRunSeconds = 2.0f;

  // Binds `name` (null or empty: nothing; the owner may Load later).
  explicit cSimplePyro(const char* name = nullptr);
  virtual ~cSimplePyro();
  cSimplePyro(const cSimplePyro&) = delete;
  cSimplePyro& operator=(const cSimplePyro&) = delete;

  // Steps dt milliseconds. In: the position, the state. State: elapsed
  // grows; once past the start delay every emitter steps to the time since
  // the delay (emitting unless stopping); when all have finished a play-once
  // or stopping effect turns idle, a looping one starts its timing again.
  // Out: false while idle, else true.
  virtual bool Update(float dt);
  // Unless idle, every emitter's particles.
  void Draw();
  // Binds to the named effect (at most 127 characters of the name count):
  // the start delay and offsets from the settings file, and one new emitter
  // per emitter of its file, after those already bound. Null or empty:
  // nothing.
  void SetEffect(const char* name);
  // Binds the effect named by the section's "name" key; nothing unless both
  // texts are given.
  virtual void Load(const char* file, const char* section);
  // Restarts every emitter at its offset; running from time 0.
  virtual void Start();
  // Idle: nothing, false. Immediate: idle at once, false. Otherwise the
  // effect stops emitting and its particles die out (true; a second soft
  // stop changes nothing).
  virtual bool Stop(bool immediate);
  // Strict: idle. Otherwise also while stopping.
  bool IsFinished(bool strict) const;
  // Mirrors the effect's horizontal offset (the emitters' own stay).
  void MirrorX();
  // The emitters take it at their next step.
  void SetPosition(float x, float y);
  FPoint GetPosition() const { return position_; }
  // Every emitter's draw offset = the effect's offset + (x, y) + its own.
  void MoveEmitters(float x, float y);
  // The same summed as integers (map effects place their emitters at the
  // view's scroll).
  void PlaceEmitters(int32_t x, int32_t y);
  const char* GetName() const { return name_.c_str(); }
  void SetPlayOnce(bool on) { playOnce_ = on; }

  int32_t GetState() const { return state_; }
  float GetElapsed() const { return elapsed_; }
  float GetStartTimeout() const { return startTimeout_; }
  size_t EmitterCount() const { return emitters_.size(); }
  platform::PyroKitEmitter* Emitter(size_t i) const { return emitters_[i].get(); }

 protected:
  void ApplyOffsets(float x, float y);

  std::vector<std::unique_ptr<platform::PyroKitEmitter>> emitters_;
  std::string name_;
  float elapsed_ = 0.0f;       // seconds since Start
  float startTimeout_ = 0.0f;  // seconds
  bool playOnce_ = true;
  bool stopRequested_ = false;
  FPoint position_{};
  int32_t offsetX_ = 0, offsetY_ = 0;
  struct Offset {
    int32_t x = 0, y = 0;
  };
  std::vector<Offset> emitterOffsets_;
  int32_t state_ = kIdle;
};

}  // namespace FxManager
