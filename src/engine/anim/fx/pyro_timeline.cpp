/*
 * Works out from an effect's timing data when its last particle is gone and compares that with a
 * clock the owner drives; the end is computed anew at each question, so a stop moves it at once.
 */
#include "engine/anim/fx/pyro_timeline.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/anim/fx/simple_pyro.h"

namespace FxManager {

void cPyroTimeline::Start() {
  runMs_ = 0;
  stopMs_ = -1;
}

void cPyroTimeline::Stop() {
  if (runMs_ < 0 || stopMs_ >= 0) return;
  stopMs_ = runMs_;
}

void cPyroTimeline::Reset() {
  runMs_ = -1;
  stopMs_ = -1;
}

void cPyroTimeline::Advance(int32_t dt) {
  if (runMs_ >= 0 && runMs_ < INT32_MAX - dt) runMs_ += dt;
}

int64_t cPyroTimeline::EndMs(const cSimplePyro* pyro) const {
  if (!pyro) return 0;
  const auto ms = [](double seconds) { return static_cast<int64_t>(std::ceil(seconds * 1000.0)); };
  const int64_t delay = ms(pyro->GetStartTimeout());
  int64_t end = delay + ms(cSimplePyro::kMinRunSeconds);
  for (size_t i = 0; i < pyro->EmitterCount(); ++i) {
    const platform::PyroKitEmitterInfo& info = pyro->Emitter(i)->Info();
    int64_t emitted = info.infinite ? kNever : delay + ms(info.start + info.duration);
    // A stop during the delay counts from the delay's end. With delay 500, emission of 3000 and
    // life 1500 the end is 5000; stopped at 1200 it is 2700.
    if (stopMs_ >= 0) emitted = std::min(emitted, std::max<int64_t>(stopMs_, delay));
    if (emitted >= kNever) return kNever;
    end = std::max(end, emitted + ms(std::max(info.life.low, info.life.high)));
  }
  return end;
}

bool cPyroTimeline::IsOver(const cSimplePyro* pyro) const {
  return runMs_ < 0 || runMs_ >= EndMs(pyro);
}

}  // namespace FxManager
