/*
 * Ties a particle effect to a window: Load creates it, and the other methods pass moving,
 * starting, stepping and drawing on to it, or skip it when no effect was named.
 */
#include "engine/ui/animated/particle_wnd.h"

#include <string>

#include "engine/ui/ui_ini.h"

namespace Core {

void UIParticleWnd::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  const std::string name = ReadIniText(iniFile.c_str(), section.c_str(), "effect");
  if (name.empty()) return;
  effect = std::make_unique<FxManager::cSimplePyro>(name.c_str());
  effect->SetPosition(x, y);
}

int UIParticleWnd::MoveBy(int dx, int dy) {
  const int result = UIWnd::MoveBy(dx, dy);
  if (effect) {
    // The position stays where the window was loaded.
    const FPoint loaded = effect->GetPosition();
    // MoveEmitters gets the whole displacement, not the latest step: for a window loaded at x 100
    // and moved by 10 twice, it receives 10 and then 20.
    effect->MoveEmitters(static_cast<float>(x) - loaded.x, static_cast<float>(y) - loaded.y);
  }
  return result;
}

int UIParticleWnd::Start(int start, int immediate, int) {
  if (start != 0) {
    StartEffect();
  } else {
    StopEffect(immediate != 0);
  }
  return 0;
}

void UIParticleWnd::StartEffect() {
  if (effect) effect->Start();
}

void UIParticleWnd::StopEffect(bool immediate) {
  if (effect) effect->Stop(immediate);
}

int UIParticleWnd::Update(int elapsedMs) {
  if (effect) effect->Update(static_cast<float>(elapsedMs));
  return UIWnd::Update(elapsedMs);
}

int UIParticleWnd::Draw() {
  if (!IsHidden() && effect) effect->Draw();
  return 0;
}

}  // namespace Core
