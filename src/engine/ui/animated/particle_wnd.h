#pragma once
// A window that shows a named particle effect ("particleWnd"). Its "effect"
// key names both the effect of data/fx/pyroeffects.ini and, as for every
// window, the section of an appear effect (which layouts leave out, so it
// stays inert). Start (1) runs the effect, Start (0) stops it; moving the
// window carries the effect along.
//
// Main thread only.
#include <memory>

#include "engine/anim/fx/simple_pyro.h"
#include "engine/ui/widgets/wnd_sprite.h"

namespace Core {

class UIParticleWnd : public UIWndSprite {
 public:
  // The sprite window's keys, then "effect": the effect, placed at the
  // window's position.
  void Load(const char* iniFile, const char* section) override;
  // The window, then the effect by the window's displacement since it was
  // loaded. Returns what the base returns.
  int MoveBy(int dx, int dy) override;
  // A non-zero `start` starts the effect; 0 stops it (at once when
  // `immediate` is not 0, else by letting the particles die out). Result 0.
  int Start(int start, int immediate, int unused) override;
  // Inputs: dt in ms. The effect steps, then the window clock and the
  // children.
  int Update(int elapsedMs) override;
  // The effect only. Result 0.
  int Draw() override;

  // Both do nothing without an effect.
  virtual void StartEffect();
  virtual void StopEffect(bool immediate);

  std::unique_ptr<FxManager::cSimplePyro> effect;
};

}  // namespace Core
