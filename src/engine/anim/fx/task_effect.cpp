#include "engine/anim/fx/task_effect.h"

namespace FxManager {

void cTaskEffect::CreateFlares() {
  for (auto& flare : flares_) {
    flare = std::make_unique<cBezierPyro>("TaskFlare");
    flare->SetDuration(kFlightMs);
    flare->SetStopAtEnd(true);
  }
}

bool cTaskEffect::Launch(FPoint from, FPoint to) {
  for (size_t i = 0; i < flares_.size(); ++i) {
    cBezierPyro* flare = flares_[i].get();
    if (!flare || !flare->IsFinished(true)) continue;
    // From the start through the top-left corner to the target, then out
    // towards the right edge and back.
    const BezierRecord path[3] = {
        {0.0f, 0.0f, from.x, from.y}, {0.0f, 0.0f, to.x, to.y}, {1100.0f, to.y, to.x, to.y}};
    flare->SetPath(path, 3);
    flare->Start();
    return true;
  }
  return false;
}

bool cTaskEffect::Update(float dt) {
  bool anyFlying = false;
  for (const auto& flare : flares_) {
    if (!flare) continue;
    // Below 1 the flare reads the step as seconds: dt x 1000 / 2000 is half
    // of dt in seconds.
    flare->Update(dt * 1000.0f / timeScale_);
    anyFlying = anyFlying || flare->IsFlying();
  }
  return !anyFlying;
}

void cTaskEffect::Draw() {
  for (const auto& flare : flares_) {
    if (flare) flare->Draw();
  }
}

}  // namespace FxManager
