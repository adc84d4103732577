/*
 * Plays a private copy of a catalogue animation inside a window. Load copies it, Update advances
 * the copy's timer and hides the window when a period completes, and Draw stretches the current
 * sprite to the window's size settings.
 */
#include "engine/ui/animated/anim_wnd.h"

#include <string>

#include "engine/anim/animation_manager.h"
#include "engine/render/draw/sprite.h"
#include "engine/ui/ui_ini.h"

namespace Core {

void UIAnimWnd::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  const std::string name = ReadIniText(iniFile.c_str(), section.c_str(), "anim");
  if (name.empty()) return;
  if (const cAnimation* found = GetAnimationManager()->Get(name.c_str())) animation.Assign(*found);
}

int UIAnimWnd::Update(int elapsedMs) {
  cPeriodTimer& timer = animation.Timer();
  if (timer.Update(elapsedMs)) {
    // Restarting before hiding makes a looping animation begin anew when the window is next shown.
    if (animation.HasFlag(cAnimation::isLoop)) timer.Restart();
    SetHidden(true);
  }
  return UIWnd::Update(elapsedMs);
}

int UIAnimWnd::Draw() {
  if (IsHidden()) return 0;
  const CSprite* sprite = animation.GetSprite();
  if (!sprite) return 0;
  // An xsSpr of 128 over a sprite 64 wide gives 2.0; a zero on either side keeps 1.0 and avoids
  // dividing by zero.
  const float sx = xsSpr != 0 && sprite->GetWidth() != 0
                       ? static_cast<float>(xsSpr) / static_cast<float>(sprite->GetWidth())
                       : 1.0f;
  const float sy = ysSpr != 0 && sprite->GetHeight() != 0
                       ? static_cast<float>(ysSpr) / static_cast<float>(sprite->GetHeight())
                       : 1.0f;
  animation.DrawScaledXY({x, y}, static_cast<int32_t>(colour >> 24), sx, sy);
  return 0;
}

void UIAnimWnd::Reset() {
  animation.Timer().Restart();
}

}  // namespace Core
