#pragma once
// A catalogue animation that plays once and hides itself ("anim"): shown
// again, a looping animation plays again from its start and a non-looping one
// shows its end. Reset restarts it.
//
// Main thread only.
#include "engine/anim/animation.h"
#include "engine/ui/widgets/wnd_sprite.h"

namespace Core {

class UIAnimWnd : public UIWndSprite {
 public:
  // The sprite window's keys, then "anim": the catalogue animation copied
  // into the window (nothing when the catalogue lacks it).
  void Load(const char* iniFile, const char* section) override;
  // Inputs: dt in ms. The animation's timer advances; when it completes a
  // period the window hides itself (a looping animation's timer restarts
  // first). Then the window clock and the children.
  int Update(int elapsedMs) override;
  // The animation at the window's position and alpha, stretched to "xsSpr"
  // x "ysSpr" when they are set. Result 0.
  int Draw() override;
  // Restarts the animation's timer; a hidden window stays hidden.
  void Reset() override;

  cAnimation animation;
};

}  // namespace Core
