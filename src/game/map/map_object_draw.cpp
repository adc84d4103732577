// Map objects on the screen: the current animation with the removal fade and
// the highlight overlay, and the developer overlays.
#include <cmath>

#include "engine/core/base/name_id.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/fonts/debug_text.h"
#include "game/map/map_math.h"
#include "game/map/map_object.h"
#include "game/rules/developer_flags.h"

namespace Map {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The top byte is alpha, so 0x64 draws the selected object's box at alpha 100 of 255, while the
// white box of an unselected one is opaque.
constexpr uint32_t kSelectedBoundColour = 0x64FFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr int32_t kFogAreaDots = 200;

}  // namespace

void cObject::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const int32_t slot = currentAnimation_;
  DrawAnimation(context, GetAnimation(slot), GetAnimationDelta(slot));
}

void cObject::DrawAnimation(const MapDrawContext& context, Core::cAnimation& animation,
                            IntPair delta) {
  // Repeated here because classes that draw several slots call this directly, without passing
  // through Draw.
  if (!context.target) return;
  int32_t alpha = context.alpha;
  // The removal fade replaces the context's alpha instead of multiplying it: at progress 0.25 the
  // alpha is 0.75 * 255, truncated to 191.
  if (fading_) alpha = TruncToInt((1.0f - fadeTimer_.GetProgress()) * 255.0f);
  // The slot offset follows the object's scale but not the context's, and truncates toward zero: a
  // delta of -5 at scale 0.5 moves the sprite by -2.
  const int32_t dxs = TruncToInt(static_cast<float>(delta.x) * objectScale_);
  const int32_t dys = TruncToInt(static_cast<float>(delta.y) * objectScale_);
  const ScreenPoint point{ClampedSum(context.dx, RoundToInt(x_), dxs),
                          ClampedSum(context.dy, RoundToInt(y_), dys)};
  const float sx = context.scaleX * objectScale_;
  const float sy = context.scaleY * objectScale_;

  // The object's mirror is lent to the animation for this draw only.
  const bool ownFlip = animation.HasFlag(Core::cAnimation::isFlipX);
  // The two mirrors are ORed, so a slot that is already mirrored stays mirrored on a flipped
  // object instead of turning back.
  animation.SetFlag(Core::cAnimation::isFlipX, ownFlip || isFlipX_);
  animation.DrawScaledXY(point, alpha, sx, sy);
  // The overlay is a second draw over the same sprite, made only at full alpha: a fading object
  // loses it as soon as its alpha drops to 254.
  if (IsHighlighted() && alpha == 255 && !animation.HasFlag(Core::cAnimation::isAdd)) {
    Core::cAnimation::DrawExRecord record;
    record.point = &point;
    record.state = overlayDrawState_;
    record.colour = overlayColour_;
    record.frame = -1;
    record.scaleX = sx;
    record.scaleY = sy;
    animation.DrawEx(record);
  }
  // Without this the slot would keep the object's mirror, and the next draw would take it for the
  // slot's own even after the object is unflipped.
  animation.SetFlag(Core::cAnimation::isFlipX, ownFlip);
}

FrameSize cObject::GetFrameSize() {
  CSprite* sprite = animations_[0].GetSprite();
  if (!sprite) sprite = animations_[1].GetSprite();
  if (!sprite) return {};
  sprite->EnsureLoaded();
  return {sprite->GetWidth(), sprite->GetHeight(), sprite->FrameCount()};
}

// Unlike DrawAnimation, this applies neither scale: offsets and sizes are drawn in unscaled pixels
// from the shifted position.
void cObject::DebugDraw(const MapDrawContext& context) {
  if (!context.target) return;
  const IntPair p{ClampedSum(RoundToInt(x_), context.dx), ClampedSum(RoundToInt(y_), context.dy)};
  // A rectangle around the centre p + offset with half sizes, or from p + a
  // to p + b.
  const auto box = [](IntPair c, int64_t hx, int64_t hy, uint32_t colour, bool fill) {
    // The half sizes are 64-bit, so negating even the lowest 32-bit value cannot overflow before
    // the sum is clamped.
    const int32_t x1 = ClampedSum(c.x, -hx), y1 = ClampedSum(c.y, -hy);
    const int32_t x2 = ClampedSum(c.x, hx), y2 = ClampedSum(c.y, hy);
    if (fill) {
      grFillRect(x1, y1, x2, y2, colour);
    } else {
      grDrawRect(x1, y1, x2, y2, colour);
    }
  };
  const auto at = [&p](int64_t dx, int64_t dy) {
    return IntPair{ClampedSum(p.x, dx), ClampedSum(p.y, dy)};
  };

  if (debugDrawMask_ & kDebugBound) {
    box(at(boundX_, boundY_), boundXS_, boundYS_, IsSelected() ? kSelectedBoundColour : kWhite,
        false);
  }
  if ((debugDrawMask_ & kDebugSupports) || IsDeveloperFlagSet(Game_Map_Show_Object_Support_Point)) {
    // The second bound keeps the index inside the array whatever the support count says.
    for (int32_t i = 0; i < supportsAmount_ && i < kSupportPoints; ++i)
      box(at(supports_[i].x, supports_[i].y), 4, 4, kRed, false);
  }
  if ((debugDrawMask_ & kDebugId) || IsDeveloperFlagSet(Game_Map_Show_Object_Id)) {
    // Centre (15, 10) with equal half sizes fills from p to p + (30, 20), a backing for the text
    // at p + (5, 2).
    box(at(15, 10), 15, 10, kWhite, true);
    // Room for the longest 32-bit value, -2147483648, and its terminator.
    char text[12];
    IntToText(id_, text);
    const IntPair textAt = at(5, 2);
    DrawDebugText(textAt.x, textAt.y, text, kBlack);
  }
  if (((debugDrawMask_ & kDebugFogArea) || IsDeveloperFlagSet(Game_Map_Show_Object_Fog_Area)) &&
      HasFlag(kFlagFogArea)) {
    for (int32_t i = 0; i < kFogAreaDots; ++i) {
      const float a = static_cast<float>(i) / 100.0f * 2.0f * 3.14f;
      // The dots trace an ellipse, the first radius along x and the second along y: dot 25, at
      // angle 1.57, lies about fogAreaRadius2_ from the centre along y.
      box(at(int64_t{fogAreaDeltaX_} + RoundToInt(fogAreaRadius_ * std::cos(a)),
             int64_t{fogAreaDeltaY_} + RoundToInt(fogAreaRadius2_ * std::sin(a))),
          2, 2, kRed, true);
    }
  }
}

}  // namespace Map
