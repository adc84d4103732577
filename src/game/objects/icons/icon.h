#pragma once
// Small map objects that mark other objects.
//
// Map::cIcon (type "icon"): an icon over a map object, usually its child
// (the parent id is the marked object). It is drawn inside the screen and
// clear of the HUD panels along its top and left edge, glows while active
// or blinking, and hands a click to its parent through event 33. The marker
// classes of the game screens derive from it.
//
// Map::cFloatingIcon (type "floatingicon"): an icon that bobs up and down,
// clamped when placed rather than when drawn; buildings show one as their
// broken and upgrade icon and grey it out while the work cannot be paid
// (IBuildingStatusIcon).
//
// Both are created hidden with their parent and shown, activated and
// removed by it. Main thread only.
#include <cstdint>

#include "engine/anim/interpolators.h"
#include "engine/core/int_pair.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_object.h"

namespace Map {

class cIcon : public cObject {
 public:
  // The HUD along the top: the resource panel left of x 534, the time panel
  // right of x 771, the task panel between them reaching lower.
  static constexpr int32_t kTopPanelBottom = 70;
  static constexpr int32_t kLeftPanelRight = 534;
  static constexpr int32_t kRightPanelLeft = 771;
  static constexpr int32_t kScreenRight = 1019;

  // Hidden, clickable, not saved with the map.
  cIcon();
  ~cIcon() override;

  // Where an icon of this icon's half sizes centred at (x, y) is drawn: on
  // the screen and off the HUD.
  IntPair ClampToScreen(int32_t x, int32_t y) const;

  // The current animation at the clamped point, then, at full alpha and
  // while highlighted, its glow (additive animations glow by themselves).
  void Draw(const MapDrawContext& context) override;
  // Unless hidden: event 33 (icon, parent, subType, the order flag) for the
  // model to hand to the parent. Always false.
  bool RequestOperation(bool byPlayer) override;
  // Active or blinking.
  bool IsHighlighted() override;
  // A copy of the same class, active flag included.
  ObjectPtr Clone() const override;

  virtual void Activate() { active_ = true; }
  virtual void Deactivate() { active_ = false; }
  bool IsActive() const { return active_; }

 protected:
  cIcon(const cIcon& source) = default;
  // The glow of an animation drawn at `point` with the scale.
  void DrawGlow(Core::cAnimation& animation, ScreenPoint point, float sx, float sy);

  bool active_ = false;
};

class cFloatingIcon : public cIcon, public IBuildingStatusIcon {
 public:
  static constexpr int32_t kBobMs = 2000;
  static constexpr float kBobTurn = 6.28f;
  static constexpr float kAmplitude = 3.0f;
  // Alpha 25, red 50, green 50, blue 25.
  static constexpr uint32_t kOverlayColour = 0x19323219u;

  // Hidden, not clickable, bobbing from the start.
  cFloatingIcon();

  ObjectPtr Clone() const override;
  // The point is clamped first: the icon bobs where it stays on screen.
  void SetPositionFromPoint(IntPair point) override;
  // The bob, then the base's animation step.
  bool Animate(int32_t dt) override;
  // Nothing while hidden; otherwise the current animation raised or
  // lowered by the bob, and its glow.
  void Draw(const MapDrawContext& context) override;
  // False, and nothing posted: the building takes the clicks.
  bool RequestOperation(bool byPlayer) override;
  void* FindInterface(NameId interfaceId) override;

  // IBuildingStatusIcon.
  void Activate() override { cIcon::Activate(); }
  void Deactivate() override { cIcon::Deactivate(); }
  // Animation 1 (unavailable) or 0, from its start.
  void ShowUnavailable(bool unavailable) override;

  // The bob's offset now, in pixels.
  float BobOffset() const;
  const cRampTimer& Bob() const { return bob_; }

 protected:
  cFloatingIcon(const cFloatingIcon& source) = default;

 private:
  cRampTimer bob_;
  float amplitude_ = kAmplitude;
};

}  // namespace Map
