/*
 * Keeps a sprite together with its timing and flags, and turns the timer's position into a sprite
 * time and a rectangle or quad to draw. A sprite is either borrowed through a counted catalogue
 * entry or owned by the instance, and holdsReference_ and ownsSprite_ record what must be given
 * back. Copying, moving and replacing the sprite all go through the same few helpers to keep those
 * two flags true. The draw methods choose a state, colour and time, then share common routines for
 * size, flips and centring.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/anim/anim_math.h"
#include "engine/anim/animation_manager.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/sprites/sprite_registry.h"

namespace Core {

cAnimation::cAnimation() {
  timer_.period = 1000;
}

// The default constructor runs first so that Assign finds nothing to release. The copy therefore
// starts with the texture inset off, whatever other has.
cAnimation::cAnimation(const cAnimation& other) : cAnimation() {
  Assign(other);
}

cAnimation& cAnimation::operator=(const cAnimation& other) {
  Assign(other);
  return *this;
}

cAnimation::cAnimation(cAnimation&& other) noexcept {
  TakeFrom(other);
}

cAnimation& cAnimation::operator=(cAnimation&& other) noexcept {
  if (this != &other) {
    // TakeFrom overwrites the sprite and both ownership flags, so what is held must be given back
    // before it.
    Release();
    TakeFrom(other);
  }
  return *this;
}

cAnimation::~cAnimation() {
  Release();
}

void cAnimation::TakeFrom(cAnimation& other) {
  nameId_ = other.nameId_;
  sprite_ = other.sprite_;
  flags_ = other.flags_;
  timer_ = other.timer_;
  frameInfo_ = other.frameInfo_;
  holdsReference_ = other.holdsReference_;
  ownsSprite_ = other.ownsSprite_;
  // With these cleared, the source's destructor gives nothing back. Its flags, timer and frame
  // count stay as they were.
  other.nameId_ = 0;
  other.sprite_ = nullptr;
  other.holdsReference_ = false;
  other.ownsSprite_ = false;
}

void cAnimation::Assign(const cAnimation& other) {
  if (&other == this) return;
  // The new reference is taken before the held one goes: when both name the
  // same entry its count never passes through 0, which would unload the
  // sprite being copied.
  cAnimationManager* catalogue = cAnimationManager::PeekInstance();
  // False for a name of 0, a missing catalogue or an unknown entry. The sprite pointer is still
  // copied then, but Release will not give back a reference that was never taken.
  const bool counted =
      other.nameId_ != 0 && catalogue != nullptr && catalogue->AddRefByHash(other.nameId_);
  const bool owned = other.ownsSprite_ && other.sprite_ != nullptr;
  // Retained before Release for the same reason: both instances may own the same sprite.
  if (owned) RetainSprite(other.sprite_);
  Release();
  nameId_ = other.nameId_;
  sprite_ = other.sprite_;
  flags_ = other.flags_;
  timer_ = other.timer_;
  // The masks split the byte: the top bit stays from this instance and the low seven come from
  // other.
  frameInfo_ =
      static_cast<uint8_t>((frameInfo_ & kTextureInset) | (other.frameInfo_ & kFrameCountMask));
  holdsReference_ = counted;
  ownsSprite_ = owned;
}

void cAnimation::Release() {
  if (ownsSprite_) ReleaseSprite(sprite_);
  ownsSprite_ = false;
  sprite_ = nullptr;
  if (!holdsReference_) return;
  // Cleared even if the catalogue no longer exists, so a second Release cannot give the reference
  // back again. nameId_ must still be intact for the call below.
  holdsReference_ = false;
  if (cAnimationManager* catalogue = cAnimationManager::PeekInstance()) {
    catalogue->ReleaseByHash(nameId_);
  }
}

void cAnimation::FreeSprite() {
  if (ownsSprite_) ReleaseSprite(sprite_);
  ownsSprite_ = false;
  sprite_ = nullptr;
}

void cAnimation::SetSprite(const char* name, const char* alphaName) {
  // A sprite borrowed from the catalogue belongs to the entry: the instance
  // gives back its reference instead of the entry's sprite.
  if (ownsSprite_) {
    FreeSprite();
  } else if (holdsReference_) {
    Release();
  }
  // The leading :: is needed because the member GetSprite hides the global loader. A failed load
  // leaves the instance without a sprite and owning nothing.
  sprite_ = ::GetSprite(name, alphaName);
  ownsSprite_ = sprite_ != nullptr;
  if (sprite_) SetSpriteAnimation(sprite_, timer_.period, GetFrameCount());
}

void cAnimation::SetPeriod(int32_t ms) {
  timer_.SetPeriod(ms);
  // This acts on the sprite itself, which other instances may share through the catalogue.
  if (sprite_) SetSpriteAnimation(sprite_, ms, GetFrameCount());
}

void cAnimation::SetFrameCount(int32_t count) {
  // Higher bits are dropped, so 130 is stored as 2 and 128 as 0. The sprite is then given the
  // stored count, not the argument.
  frameInfo_ = static_cast<uint8_t>((frameInfo_ & kTextureInset) | (count & kFrameCountMask));
  if (sprite_) SetSpriteAnimation(sprite_, timer_.period, GetFrameCount());
}

void cAnimation::SetFlag(uint8_t mask, bool on) {
  flags_ = static_cast<uint8_t>(on ? (flags_ | mask) : (flags_ & ~mask));
  // Derived again from the flags on each call, so the timer's hold cannot drift from StickOnEnd,
  // whichever bits mask names.
  timer_.SetFlags(cPeriodTimer::kHold, HasFlag(StickOnEnd));
}

void cAnimation::SetTextureInset(bool on) {
  frameInfo_ =
      static_cast<uint8_t>(on ? (frameInfo_ | kTextureInset) : (frameInfo_ & ~kTextureInset));
}

void cAnimation::SetTime(int32_t ms) {
  timer_.Start(ms);
}

bool cAnimation::Update(int32_t dt) {
  const bool completed = timer_.Update(dt);
  // The result stays true after the restart, so the caller learns of each completed period of a
  // looping animation as well.
  if (completed && HasFlag(isLoop)) timer_.Restart();
  return completed;
}

void cAnimation::Resume() {
  timer_.flags &= ~cPeriodTimer::kPaused;
}

void cAnimation::Finish() {
  timer_.flags |= cPeriodTimer::kFinished;
}

int32_t cAnimation::GetFrameAt(int32_t t) const {
  const int32_t period = timer_.period;
  // Returns one past the last index as a marker for the end, which GetFrameTime understands: with
  // 4 frames over 1000 ms, t 1000 gives 4, and frame 4 gives time 999. Without StickOnEnd the same
  // t wraps to frame 0.
  if (HasFlag(StickOnEnd) && t == period) return GetFrameCount();
  if (period == 0) return 0;
  // Longer times wrap: with 4 frames over 1000 ms, t 2600 becomes 600 and gives frame 2. The
  // 64-bit operand keeps the remainder from overflowing for the lowest t and a period of -1.
  const int64_t within = int64_t{t} % period;
  return TruncToInt(static_cast<float>(within) / static_cast<float>(period) *
                    static_cast<float>(GetFrameCount()));
}

int32_t cAnimation::GetFrameTime(int32_t frame) const {
  const int32_t count = GetFrameCount();
  if (HasFlag(StickOnEnd) && frame == count) return timer_.period - 1;
  if (count == 0) return 0;
  // The time at which the frame begins: frame 2 of 4 over 1000 ms gives 500.
  return TruncToInt(static_cast<float>(frame) / static_cast<float>(count) *
                    static_cast<float>(timer_.period));
}

int32_t cAnimation::GetCurrentFrame() const {
  if (timer_.period == 0) return 0;
  // Unlike GetFrameAt there is no wrapping, so a timer standing at its period gives the frame
  // count, one past the last index.
  return TruncToInt(static_cast<float>(timer_.current) / static_cast<float>(timer_.period) *
                    static_cast<float>(GetFrameCount()));
}

// The result is a time in ms, not a frame index, despite the name.
int32_t cAnimation::GetDrawFrame() const {
  const int32_t period = timer_.period;
  if (HasFlag(isReverse)) {
    if (timer_.IsFinished()) return 0;
    const int32_t t = period - timer_.current;
    // Mirrored time runs from period - 1 down, since the period itself lies past the last frame:
    // at 300 of 1000 it gives 700. This branch returns before the spriteTimeBase step, so reversed
    // time is not rescaled.
    return t == period ? period - 1 : t;
  }
  int32_t t = timer_.current;
  if (timer_.IsFinished()) t = (timer_.flags & cPeriodTimer::kHold) ? period - 1 : 0;
  if (!HasFlag(spriteTimeBase)) return t;
  if (period == 0) return 0;
  // Keeps the share of the period: 300 of 1000 ms becomes 150 for a sprite of 500 ms.
  return RoundToInt(static_cast<float>(GetSpritePeriod(sprite_)) / static_cast<float>(period) *
                    static_cast<float>(t));
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

// Points from callers (map objects read from files, windows) are held to this
// range where they enter a draw, far beyond any screen, so that the offsets
// taken from them stay within 32 bits.
constexpr int32_t kMaxDrawCoordinate = 1 << 24;

ScreenPoint HeldPoint(ScreenPoint p) {
  return {std::clamp(p.x, -kMaxDrawCoordinate, kMaxDrawCoordinate),
          std::clamp(p.y, -kMaxDrawCoordinate, kMaxDrawCoordinate)};
}

uint32_t FadedColour(int32_t alpha) {
  const uint32_t a = alpha < 0 ? 0u : alpha > 255 ? 255u : static_cast<uint32_t>(alpha);
  // Repeats the byte in all four channels: 128 gives 0x80808080. The clamp to 255 keeps one
  // channel from carrying into the next.
  return a * 0x01010101u;
}

}  // namespace

DrawState cAnimation::PlainState() const {
  return HasFlag(isAdd) ? DrawState::Init(2, 1, 1, kBlendOneOne)
                        : DrawState::Init(2, 2, 1, kBlendAlpha);
}

DrawState cAnimation::FadedUniformState() const {
  return HasFlag(isAdd) ? DrawState::Init(4, 1, 1, kBlendOneOne)
                        : DrawState::Init(2, 4, 1, kBlendAlpha);
}

// Differs from FadedUniformState only for additive animations; without isAdd both give the same
// state.
DrawState cAnimation::FadedXYState() const {
  return DrawState::Init(2, 4, 1, HasFlag(isAdd) ? kBlendAdditive : kBlendAlpha);
}

// A negative size asks for a mirrored frame. It needs a sprite, so callers test sprite_ first.
int32_t cAnimation::SignedWidth() const {
  const int32_t w = sprite_->GetWidth();
  return HasFlag(isFlipX) ? -w : w;
}

int32_t cAnimation::SignedHeight() const {
  const int32_t h = sprite_->GetHeight();
  return HasFlag(isFlipY) ? -h : h;
}

int32_t cAnimation::TimeOfFrame(int32_t frame) const {
  return frame == -1 ? GetDrawFrame() : GetFrameTime(frame);
}

void cAnimation::DrawUnscaled(ScreenPoint p, int32_t time) const {
  if (!sprite_) return;
  p = HeldPoint(p);
  const int32_t w = sprite_->GetWidth(), h = sprite_->GetHeight();
  const bool c = HasFlag(centred);
  // The offsets use the unsigned size, so a flip does not change the corner passed. Halves are
  // whole pixels: a width of 5 moves the frame by 2.
  grDrawSpriteRect(PlainState(), p.x - (c ? w / 2 : 0), p.y - (c ? h / 2 : 0), SignedWidth(),
                   SignedHeight(), sprite_, 0, 0, w, h, kWhite, time);
}

void cAnimation::Draw(ScreenPoint p) const {
  DrawUnscaled(p, GetDrawFrame());
}

void cAnimation::DrawF(FPoint p) const {
  if (!sprite_) return;
  const int32_t w = sprite_->GetWidth(), h = sprite_->GetHeight();
  const bool c = HasFlag(centred);
  // The integer halves match DrawUnscaled, so a width of 5 also moves the frame by 2 here, not by
  // 2.5.
  grDrawSpriteEx(PlainState(), p.x - static_cast<float>(c ? w / 2 : 0),
                 p.y - static_cast<float>(c ? h / 2 : 0), static_cast<float>(SignedWidth()),
                 static_cast<float>(SignedHeight()), sprite_, 0, 0, w, h, kWhite, kWhite, kWhite,
                 kWhite, 0, 0, 0, 0, GetDrawFrame());
}

void cAnimation::DrawFrame(ScreenPoint p, int32_t frame) const {
  // A frame of -1 does not mean the current one here or in DrawFrameScaled; that rule belongs to
  // TimeOfFrame.
  DrawUnscaled(p, GetFrameTime(frame));
}

void cAnimation::DrawFrameScaled(ScreenPoint p, FPoint scale, int32_t frame) const {
  if (!sprite_) return;
  const int32_t w = sprite_->GetWidth(), h = sprite_->GetHeight();
  p = HeldPoint(p);
  int32_t x = p.x, y = p.y;
  if (HasFlag(centred)) {
    // Halves first and scales afterwards: width 5 at scale 3 moves by 6, where DrawScaledRect
    // halves the scaled 15 and moves by 7. A large scale can make the offset huge, hence the
    // 64-bit difference and the saturation.
    x = SaturateToInt(int64_t{x} - TruncToInt(static_cast<float>(w / 2) * scale.x));
    y = SaturateToInt(int64_t{y} - TruncToInt(static_cast<float>(h / 2) * scale.y));
  }
  grDrawSpriteRect(PlainState(), x, y, RoundToInt(static_cast<float>(SignedWidth()) * scale.x),
                   RoundToInt(static_cast<float>(SignedHeight()) * scale.y), sprite_, 0, 0, w, h,
                   kWhite, GetFrameTime(frame));
}

void cAnimation::DrawScaledRect(ScreenPoint p, float sx, float sy, const DrawState& state,
                                uint32_t colour, int32_t time) const {
  if (!sprite_) return;
  const int32_t rw = RoundToInt(static_cast<float>(SignedWidth()) * sx);
  const int32_t rh = RoundToInt(static_cast<float>(SignedHeight()) * sy);
  p = HeldPoint(p);
  int32_t x = p.x, y = p.y;
  if (HasFlag(centred)) {
    // A flip or a negative scale makes rw negative, but the shift must still go left. Halving
    // before abs keeps the lowest integer from overflowing, and with the held point the difference
    // fits in 32 bits.
    x -= std::abs(rw / 2);
    y -= std::abs(rh / 2);
  }
  grDrawSpriteRect(state, x, y, rw, rh, sprite_, 0, 0, sprite_->GetWidth(), sprite_->GetHeight(),
                   colour, time);
}

void cAnimation::DrawScaledRectF(FPoint p, float sx, float sy, const DrawState& state,
                                 uint32_t colour) const {
  if (!sprite_) return;
  const float rw = static_cast<float>(RoundToInt(static_cast<float>(SignedWidth()) * sx));
  const float rh = static_cast<float>(RoundToInt(static_cast<float>(SignedHeight()) * sy));
  float x = p.x, y = p.y;
  if (HasFlag(centred)) {
    // The size is rounded to whole pixels but its half is not, so a width of 5 moves the frame by
    // 2.5 and keeps fractional positions smooth.
    x -= std::fabs(rw * 0.5f);
    y -= std::fabs(rh * 0.5f);
  }
  grDrawSpriteEx(state, x, y, rw, rh, sprite_, 0, 0, sprite_->GetWidth(), sprite_->GetHeight(),
                 colour, colour, colour, colour, 0, 0, 0, 0, GetDrawFrame());
}

void cAnimation::DrawScaled(ScreenPoint p, float scale, int32_t alpha) const {
  DrawScaledRect(p, scale, scale, FadedUniformState(), FadedColour(alpha), GetDrawFrame());
}

void cAnimation::DrawScaledXY(ScreenPoint p, int32_t alpha, float sx, float sy) const {
  DrawScaledRect(p, sx, sy, FadedXYState(), FadedColour(alpha), GetDrawFrame());
}

void cAnimation::DrawScaledF(FPoint p, float scale, int32_t alpha) const {
  DrawScaledRectF(p, scale, scale, FadedUniformState(), FadedColour(alpha));
}

void cAnimation::DrawScaledXYF(FPoint p, int32_t alpha, float sx, float sy) const {
  DrawScaledRectF(p, sx, sy, FadedXYState(), FadedColour(alpha));
}

void cAnimation::DrawEx(const DrawExRecord& record) const {
  // The point has no default, so a record without one draws nothing. It is read during this call,
  // so a local variable will do.
  if (!record.point) return;
  DrawScaledRect(*record.point, record.scaleX, record.scaleY, record.state, record.colour,
                 TimeOfFrame(record.frame));
}

// Reads sprite_ without a test, so both callers check it first. A negative w or h swaps the
// corners while the texture corners keep their order, which mirrors the frame.
void cAnimation::DrawQuad(FPoint centre, float w, float h, float angle, bool inset,
                          const DrawState& state, uint32_t colour, uint32_t specular,
                          int32_t time) const {
  // Corners about the centre, clockwise from the top-left of the unrotated
  // frame; y grows downwards, so a positive angle turns counter-clockwise.
  const float c = std::cos(angle), s = std::sin(angle);
  const float local[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  FPoint corners[4];
  for (int i = 0; i < 4; ++i) {
    const float lx = local[i][0], ly = local[i][1];
    // At a quarter turn c is 0 and s is 1, so the top-left corner lands at centre.x - h/2,
    // centre.y + w/2, the bottom-left.
    corners[i] = {centre.x + lx * c + ly * s, centre.y + ly * c - lx * s};
  }
  const float sw = sprite_->GetWidth(), sh = sprite_->GetHeight();
  const FPoint whole[4] = {{0, 0}, {sw, 0}, {sw, sh}, {0, sh}};
  // For a sprite 64 wide the inset reads from 1 to 62 instead of 0 to 64.
  const FPoint inside[4] = {{1, 1}, {sw - 2, 1}, {sw - 2, sh - 2}, {1, sh - 2}};
  const uint32_t colours[4] = {colour, colour, colour, colour};
  const uint32_t speculars[4] = {specular, specular, specular, specular};
  grDrawSpriteQuad(state, corners, sprite_, inset ? inside : whole, colours, speculars, time);
}

void cAnimation::DrawRotated(float angle, FPoint centre, float sx, float sy) const {
  if (!sprite_) return;
  DrawQuad(centre, static_cast<float>(SignedWidth()) * sx, static_cast<float>(SignedHeight()) * sy,
           angle, TextureInset(), PlainState(), kWhite, 0, GetDrawFrame());
}

void cAnimation::DrawRotatedColored(FPoint centre, const DrawState& state, uint32_t colour,
                                    float scale, uint32_t specular, int32_t frame,
                                    float angle) const {
  if (!sprite_) return;
  // The inset is fixed to false, so the instance's texture inset bit affects DrawRotated alone.
  DrawQuad(centre, static_cast<float>(SignedWidth()) * scale,
           static_cast<float>(SignedHeight()) * scale, angle, false,
           state.colorOp0 == 1 ? PlainState() : state, colour, specular, TimeOfFrame(frame));
}

}  // namespace Core
