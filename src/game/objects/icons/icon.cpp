/*
 * Draws icons over map objects and keeps them within the screen and off the panels. A plain icon
 * clamps its point at every draw, while a floating one clamps once when it is placed and then adds
 * a sine offset to its height. Both draw the animation first and lay the glow on top at full
 * alpha. A click on a visible plain icon becomes a posted event; a floating icon ignores it.
 */
#include "game/objects/icons/icon.h"

#include <cmath>

#include "game/map/map_math.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

// The glow pass of the icons: the animation once more in the overlay colour
// and state.
void DrawOverlay(Core::cAnimation& animation, ScreenPoint point, float sx, float sy,
                 const DrawState& state, uint32_t colour) {
  Core::cAnimation::DrawExRecord record;
  record.point = &point;
  record.state = state;
  record.colour = colour;
  record.frame = -1;
  record.scaleX = sx;
  record.scaleY = sy;
  animation.DrawEx(record);
}

}  // namespace

// ---------------------------------------------------------------------------
// Icon

cIcon::cIcon() {
  SetFlag(kFlagHidden | kFlagClickable, true);
  SetFlag(kFlagSaveable, false);
}

cIcon::~cIcon() = default;

ObjectPtr cIcon::Clone() const {
  ObjectPtr copy(new cIcon(*this));
  copy->SetFlag(kFlagHeapOwned, true);
  return copy;
}

// Inputs: the centre and the icon's half sizes w = boundXS, h = boundYS.
// Near the top the icon moves under the panel it would cover (or beside a
// narrow one); then it is kept off the right edge, or else off the panels
// down the left edge, which widen towards the top.
IntPair cIcon::ClampToScreen(int32_t x, int32_t y) const {
  const int64_t w = boundXS_, h = boundYS_;
  const int64_t top = int64_t{y} - h;
  const int64_t left = int64_t{x} - w;
  int64_t rx = x, ry = y;
  // The top rules apply when the icon's upper edge is at y 70 or higher up. With w = h = 30, an
  // icon at (900, 40) has that edge at 10 and moves down to y 101, just under the right panel.
  if (top <= kTopPanelBottom) {
    if (rx > kRightPanelLeft) {
      ry = h + 71;
    } else if (rx + w > kRightPanelLeft) {
      if (2 * w >= 227) {
        ry = h + 71;
      } else {
        // An icon narrower than 227 that straddles the right panel's edge slides left until its
        // right side is at 766: with w = 30, x 760 becomes 736. The limit 227 is the room between
        // 539 and 766, the two sides such icons are pushed to.
        rx = 766 - w;
        if (top < 5) ry = h + 5;
      }
    } else if (rx < kLeftPanelRight) {
      ry = h + 50;
    } else if (rx - w >= kLeftPanelRight) {
      if (top < 5) ry = h + 5;
    } else if (2 * w >= 227) {
      ry = h + 50;
    } else {
      rx = w + 539;
      if (top < 5) ry = h + 5;
    }
  }
  // The right edge is tested with the x already moved above, but the left rules use the edges from
  // before any move. With w = 30, x 1010 reaches 1040 and becomes 984.
  if (rx + w > kScreenRight) {
    rx = 1014 - w;
  } else if (left < 85) {
    // For example, top 120 and left 40 miss the first step and match the second, so the left edge
    // goes to 45.
    if (top < 100) {
      rx = w + 85;
    } else if (top < 140 && left < 45) {
      rx = w + 45;
    } else if (top < 390 && left < 30) {
      rx = w + 30;
    } else if (left < 5) {
      rx = w + 5;
    }
  }
  return {ClampedSum(rx), ClampedSum(ry)};
}

void cIcon::DrawGlow(Core::cAnimation& animation, ScreenPoint point, float sx, float sy) {
  if (IsHighlighted() && !animation.HasFlag(Core::cAnimation::isAdd))
    DrawOverlay(animation, point, sx, sy, overlayDrawState_, overlayColour_);
}

void cIcon::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const IntPair at = GetIntPosition();
  const IntPair p = ClampToScreen(ClampedSum(at.x, context.dx), ClampedSum(at.y, context.dy));
  const ScreenPoint point{p.x, p.y};
  const float sx = context.scaleX * objectScale_;
  const float sy = context.scaleY * objectScale_;
  Core::cAnimation& animation = GetAnimation(currentAnimation_);
  animation.DrawScaledXY(point, context.alpha, sx, sy);
  if (context.alpha == 255) DrawGlow(animation, point, sx, sy);
}

bool cIcon::RequestOperation(bool byPlayer) {
  if (IsHidden()) return false;
  GameEvent clicked(kEventIconClicked);
  clicked.objectId = id_;
  clicked.otherId = parentId_;
  clicked.type = subType_;
  clicked.value2 = byPlayer ? 1 : 0;
  PostEvent(clicked);
  return false;
}

bool cIcon::IsHighlighted() {
  return active_ || HasFlag(kFlagBlinking);
}

// ---------------------------------------------------------------------------
// Floating icon

cFloatingIcon::cFloatingIcon() {
  SetFlag(kFlagClickable, false);
  overlayColour_ = kOverlayColour;
  // The ramp's value is an angle running from 0 to about one full turn, so the sine ends close to
  // where it began.
  bob_.Start(kBobMs, 0.0f, kBobTurn);
  bob_.Restart();
}

ObjectPtr cFloatingIcon::Clone() const {
  ObjectPtr copy(new cFloatingIcon(*this));
  copy->SetFlag(kFlagHeapOwned, true);
  return copy;
}

void cFloatingIcon::SetPositionFromPoint(IntPair point) {
  const IntPair clamped = ClampToScreen(point.x, point.y);
  SetPosition(static_cast<float>(clamped.x), static_cast<float>(clamped.y));
}

bool cFloatingIcon::Animate(int32_t dt) {
  bob_.Update(dt);
  return cIcon::Animate(dt);
}

// A quarter into the ramp the angle is 1.57 and the offset about +3 pixels, which is downwards; at
// three quarters it is about -3.
float cFloatingIcon::BobOffset() const {
  return std::sin(bob_.value) * amplitude_;
}

void cFloatingIcon::Draw(const MapDrawContext& context) {
  if (!context.target || IsHidden()) return;
  const IntPair at = GetIntPosition();
  const FPoint point{static_cast<float>(ClampedSum(at.x, context.dx)),
                     static_cast<float>(ClampedSum(at.y, context.dy)) + BobOffset()};
  const float sx = context.scaleX * objectScale_;
  const float sy = context.scaleY * objectScale_;
  Core::cAnimation& animation = GetAnimation(currentAnimation_);
  animation.DrawScaledXYF(point, context.alpha, sx, sy);
  if (context.alpha == 255)
    DrawGlow(animation, ScreenPoint{RoundToInt(point.x), RoundToInt(point.y)}, sx, sy);
}

bool cFloatingIcon::RequestOperation(bool) {
  return false;
}

void cFloatingIcon::ShowUnavailable(bool unavailable) {
  SetCurrentAnimation(unavailable ? 1 : 0, false);
}

void* cFloatingIcon::FindInterface(NameId interfaceId) {
  // The cast must come before the pointer turns into void*: with two bases, the interface part can
  // lie at another address than the object.
  if (interfaceId == IBuildingStatusIcon::kInterface)
    return static_cast<IBuildingStatusIcon*>(this);
  return cIcon::FindInterface(interfaceId);
}

}  // namespace Map
