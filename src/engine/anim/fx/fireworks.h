#pragma once
// The fireworks of a won level: a volley of "FireWork" rockets, each flying
// from a random point near the bottom of the screen up to a random point
// near the top, where it bursts, with a "FireWorksBoom" sound at each launch
// from 1.5 s on. The rockets are made once and taken in turn; a show is a
// number of passes over all of them. Settings, section "fireWorks" of
// data/fx/effects.ini:
//   boundX = 100         ; x of launch and burst within boundX .. 1024 - boundX
//   boundY = 50          ; launch y within 768 - boundY - 275 .. 768 - boundY,
//                        ; burst y within boundY .. boundY + 275
//   rocketsCount = 6
//   iterationsCount = 3  ; passes over all rockets per show
//   delay = 0.4          ; seconds between launches
//
// States: idle -> running (Start) -> stopping (Stop, or the last pass ended;
// the rockets' particles die out) -> idle; an immediate Stop is idle at once.
// Main thread only. Times are seconds.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/fx/bezier_pyro.h"
#include "engine/anim/period_timer.h"

namespace FxManager {

class cFireWorks {
 public:
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kStopping = 2;
  static constexpr int32_t kRunning = 3;
  static constexpr int32_t kFlightMs = 2400;
  static constexpr int32_t kBoomDelayMs = 1500;
  // More rockets than any show needs are refused: each one binds emitters.
  static constexpr int32_t kMaxRockets = 256;

  cFireWorks();
  virtual ~cFireWorks();
  cFireWorks(const cFireWorks&) = delete;
  cFireWorks& operator=(const cFireWorks&) = delete;

  // Reads the settings (missing ones read 0), resets the show to idle and
  // appends rocketsCount new rockets.
  virtual void Load(const char* file, const char* section);
  // Unless a show is in progress: launches rocket 0 and starts the boom
  // timer.
  virtual void Start();
  // Every rocket stops (immediately or softly); idle when immediate, else
  // stopping; the show's counters go back to the start.
  virtual void Stop(bool immediate);
  // Steps dt seconds. In: the delay, the passes. State: every rocket steps;
  // a stopping show whose rockets are all idle turns idle; a running one
  // launches the next rocket (and plays the boom once 1.5 s have passed)
  // each time the delay has gone by, and stops softly when the passes are
  // done. Out: false unless running.
  virtual bool Update(float dt);
  // Unless idle, every rocket.
  virtual void Draw();
  virtual bool IsRunning() const { return state_ == kRunning; }

  int32_t GetState() const { return state_; }
  int32_t GetCurrent() const { return current_; }
  int32_t GetPasses() const { return passes_; }
  const std::vector<std::unique_ptr<cBezierPyro>>& Rockets() const { return rockets_; }

 protected:
  // Gives the rocket a new random flight and starts it; nothing for an
  // index outside the rockets.
  void LaunchRocket(int32_t index);
  // "FireWorksBoom" panned to where the rocket about to fly again burst.
  void PlayBoom(const cBezierPyro& rocket) const;

  float delay_ = 0.0f;
  float elapsed_ = 0.0f;  // since the last launch
  std::vector<std::unique_ptr<cBezierPyro>> rockets_;
  float boundX_ = 0.0f, boundY_ = 0.0f;
  int32_t current_ = 0;  // the rocket launched last
  int32_t passes_ = 0;
  int32_t iterations_ = 0;
  int32_t state_ = kIdle;
  cPeriodTimer boomTimer_;
};

}  // namespace FxManager
