#pragma once
// A multi-state button drawn by a keyframed animation ("newAnimBtn"): each
// visual state (waiting, appearing, idle, pressed, hovered, disappearing,
// disabled) is a named track of one animation. Tracks a file lacks fall back
// to others: "appear" to "normal", "hover_end" and "press_end" to the begin
// tracks played backwards, "hover" and "press" to the end of their begin
// tracks held, "disappear" to a 200 ms fade of the sprite window. With
// "statesCount" above 1 the button cycles through values on clicks and the
// track names carry the shown value plus 1 and "_" (1_normal, 2_hover...).
// The value lives in activeChild; the switch has no children of its own.
//
// Sound keys of its tracks stay silent.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/ui/widgets/wnd_sprite.h"

namespace Core {

class UINewAnimSwitch : public UIWndSprite {
 public:
  // The tracks, by index.
  enum Track : int32_t {
    kWait = 0,
    kAppear = 1,
    kNormal = 2,
    kPressBegin = 3,
    kPress = 4,
    kPressEnd = 5,
    kHoverBegin = 6,
    kHover = 7,
    kHoverEnd = 8,
    kDisappear = 9,
    kIgnore = 10,
  };

  // The random state of the animation's spreads, seeded by the engine clock.
  UINewAnimSwitch();

  // The sprite window's keys, the animation, "animX", "animY" (where the
  // animation is drawn, in screen coordinates), "statesCount" and
  // "beforeAppearPeriod" (ms); value 0. A window in state 0 plays "ignore";
  // others wait for the period, or appear at once.
  void LoadFromIni(const char* iniFile, const char* section, bool reload) override;
  // Enter, or the left button over it, press it in state 2.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // The matching release: the value moves on and the listener hears a click.
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnChar(uint32_t, int64_t) override { return 0; }
  int OnMouseMove(uint64_t, int64_t) override { return 0; }
  int OnMouseWheel(float, uint64_t, int64_t) override { return 0; }
  // The animation moves with the window.
  int MoveBy(int dx, int dy) override;
  // 0: wait again; 1: appear; 2: disappear; 4: disabled; 5: idle.
  int Start(int kind, int, int) override;
  // Hover and unhover tracks for the state, or press_end for a changed value.
  void UpdateSelection() override;
  // Inputs: dt in ms. The track time moves by the speed; at the track's end
  // the next track follows, a looping track replays with new spreads, and
  // "disappear" hides the window. Then the window clock.
  int Update(int elapsedMs) override;
  // The animation at (animX, animY), then the sprite window; the fade of a
  // missing "disappear" track dims both. Result 0.
  int Draw() override;
  // Shows the current value: waits again, or appears at once.
  void Reset() override;

  // Plays track `index` (or, lacking it, `fallback` in the direction of
  // `direction`: forwards above 0, backwards below, held at its end at 0).
  void SetTrack(int direction, int32_t index, int32_t fallback);
  // The track's name for the shown value.
  std::string TrackName(int32_t index) const;

  int32_t track = kNormal;
  std::unique_ptr<N_Animation> animation;
  std::string animationName, animationFolder;
  float time = 0, end = 0.5f, start = 0, speed = 1;  // seconds; speed +1, -1 or 0
  int32_t animX = 0, animY = 0;
  int32_t statesCount = 0;
  int32_t shownValue = 0;
  uint8_t fade = 0;
  float beforeAppearPeriod = 0;  // seconds
  uint32_t randomState = 0;

 private:
  void EnterWait();
  // Selects the named track and prepares the animation for it.
  void SelectTrack(const std::string& name);
  bool InInertTrack() const;
  bool IsPressKey(uint32_t key, int64_t lParam);
};

}  // namespace Core
