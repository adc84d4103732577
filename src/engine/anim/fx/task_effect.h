#pragma once
// The task flares: five "TaskFlare" effects that fly from a point of the map
// to the row of the HUD's task list whose task progressed. A flare swings
// through the top-left corner to the target in the first half of its flight
// and out to the right edge and back to the target in the second. At most
// five fly at once; a launch while all are busy is dropped.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/anim/fx/bezier_pyro.h"

namespace FxManager {

class cTaskEffect {
 public:
  static constexpr int32_t kFlares = 5;
  static constexpr int32_t kFlightMs = 1000;

  // Five empty slots.
  cTaskEffect() = default;
  virtual ~cTaskEffect() = default;
  cTaskEffect(const cTaskEffect&) = delete;
  cTaskEffect& operator=(const cTaskEffect&) = delete;

  // Fills the slots with new flares (1000 ms flights, stopping at the end).
  void CreateFlares();
  // Sends the first idle flare from `from` to `to`; false when every flare
  // is busy (or none exists) and nothing was launched.
  bool Launch(FPoint from, FPoint to);
  // Steps every flare by dt seconds at the flares' own pace (timeScale: a
  // 1000 ms flight takes two seconds). False while any flare is flying.
  bool Update(float dt);
  void Draw();

  cBezierPyro* Flare(int32_t slot) const { return flares_[static_cast<size_t>(slot)].get(); }
  float TimeScale() const { return timeScale_; }

 private:
  std::array<std::unique_ptr<cBezierPyro>, kFlares> flares_;
  float timeScale_ = 2000.0f;
};

}  // namespace FxManager
