#pragma once
// When a particle effect is over, as the rules may ask it: from the effect
// file's timing (the start delay, the shortest run, every emitter's emission
// up to its end or the moment the effect was stopped, and its longest
// particle life), counted in the logic steps the owner gives, never from the
// particle kit's own random lifetimes. An owner that decides from it (a
// heart that may be ordered again once its bats are gone, a fireball free
// for the next cast) decides on the same step whatever the kit drew and
// however the frames came. The kit's particles are only what is shown: an
// owner may cut them off once the timeline says the effect is over.
//
// Main thread only. Times are milliseconds.
#include <cstdint>

namespace FxManager {

class cSimplePyro;

class cPyroTimeline {
 public:
  // The end of an endless emission that was never stopped.
  static constexpr int64_t kNever = INT64_MAX / 4;

  // From 0, not stopped (the effect was started).
  void Start();
  // The emission stops now (the effect was stopped softly); nothing when
  // not running or already stopped.
  void Stop();
  // Not running any more (the effect was stopped at once).
  void Reset();
  // Inputs: dt of the owner's logic step. State: the run's clock grows by it
  // while running (a step that would pass INT32_MAX leaves it).
  void Advance(int32_t dt);

  // The time since the start by which the last particle of `pyro` is gone,
  // by its file (kNever while an endless emission runs); 0 for a null pyro.
  int64_t EndMs(const cSimplePyro* pyro) const;
  // Never started, or past EndMs.
  bool IsOver(const cSimplePyro* pyro) const;
  bool IsRunning() const { return runMs_ >= 0; }
  bool IsStopped() const { return stopMs_ >= 0; }
  // Since the start; -1 while not running.
  int32_t RunMs() const { return runMs_; }
  // When the emission was stopped; -1 while it was not.
  int32_t StopMs() const { return stopMs_; }

 private:
  int32_t runMs_ = -1;
  int32_t stopMs_ = -1;
};

}  // namespace FxManager
