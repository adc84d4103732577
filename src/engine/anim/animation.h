#pragma once
// The sprite animation that map objects, HUD widgets, menus and animation
// scripts embed: a catalogue name, a sprite, play flags, a millisecond timer
// whose period is the animation's length, and a frame count. Owners copy an
// instance from the animation catalogue (animation_manager.h) with Assign,
// which counts one reference on the catalogue entry; the instance gives it
// back once, on Release or destruction, and the entry's sprite is unloaded
// when the last reference goes. The instance advances its own timer and
// draws the current frame with flips, centring, additive blending and
// reverse play decided by its flags.
//
// Main thread only. Drawing allocates nothing; trigonometry only in the
// rotated draws.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "engine/core/base/name_id.h"
#include "engine/render/draw/draw_calls.h"  // FPoint
#include "engine/render/draw/draw_state.h"
#include "engine/render/graphics/letterbox.h"  // ScreenPoint

class CSprite;

namespace Core {

class cAnimationManager;
struct cAnimationDesc;

class cAnimation {
 public:
  // Play flags.
  static constexpr uint8_t isAdd = 0x01;           // additive blending
  static constexpr uint8_t isLoop = 0x02;          // restart when the timer completes
  static constexpr uint8_t isFlipX = 0x04;         // mirrored horizontally
  static constexpr uint8_t isFlipY = 0x08;         // mirrored vertically
  static constexpr uint8_t centred = 0x10;         // the draw point is the frame's centre
  static constexpr uint8_t isReverse = 0x20;       // play backwards
  static constexpr uint8_t spriteTimeBase = 0x40;  // draw time rescaled to the sprite's period
  static constexpr uint8_t StickOnEnd = 0x80;      // stay on the last frame (the timer's hold)

  static constexpr uint32_t kWhite = 0xFFFFFFFFu;

  // What DrawEx draws with: the point, the owner's state and colour, a frame
  // (-1: the current one) and the scale.
  struct DrawExRecord {
    const ScreenPoint* point = nullptr;
    DrawState state;
    uint32_t colour = kWhite;
    int32_t frame = -1;
    float scaleX = 1.0f, scaleY = 1.0f;
  };

  // No catalogue entry, no sprite, looping and centred, a finished 1000 ms
  // timer, one frame.
  cAnimation();
  // Copies count like Assign; a move hands the reference (and an owned
  // sprite) over and leaves the source empty.
  cAnimation(const cAnimation& other);
  cAnimation& operator=(const cAnimation& other);
  cAnimation(cAnimation&& other) noexcept;
  cAnimation& operator=(cAnimation&& other) noexcept;
  // Release.
  ~cAnimation();

  // Unless other is this instance: takes one reference on other's catalogue
  // entry (when the catalogue knows it), gives back the one this instance
  // held, and copies name, sprite, flags, timer and frame count; the texture
  // inset bit stays this instance's own. A sprite that other owns (from
  // SetSprite) gains a reference of this instance's own.
  void Assign(const cAnimation& other);
  // Clears the sprite handle and gives back what the instance holds: its
  // catalogue reference (the entry unloads its sprite with the last one) or
  // its own sprite. The name stays. Giving back twice does nothing.
  void Release();
  // Gives back an owned sprite (from SetSprite) and clears the handle; a
  // sprite borrowed from the catalogue is only forgotten.
  void FreeSprite();

  // Replaces the sprite with the image `name` (and its alpha image), owned by
  // the instance, split into the frame count over the period.
  void SetSprite(const char* name, const char* alphaName = nullptr);
  // The timer's period; the sprite, when there is one, is split anew.
  void SetPeriod(int32_t ms);
  // The frame count (low 7 bits); the sprite, when there is one, is split anew.
  void SetFrameCount(int32_t count);
  // Sets or clears the flag bits of mask; the timer's hold follows StickOnEnd.
  void SetFlag(uint8_t mask, bool on);
  bool HasFlag(uint8_t mask) const { return (flags_ & mask) != 0; }

  // Starts the timer `ms` into the animation (SetTime(0) starts it).
  void SetTime(int32_t ms);
  // Advances the timer by dt ms; a completed period restarts a looping
  // animation. True when a period completed.
  bool Update(int32_t dt);
  // Clears the timer's paused bit.
  void Resume();
  // Sets the timer's finished bit; current stays.
  void Finish();

  // Frame arithmetic, in ms and frame indexes. With StickOnEnd the position
  // after the last frame (t equal to the period, frame equal to the count)
  // maps to the last frame's time. A period or frame count of 0 yields 0.
  int32_t GetFrameAt(int32_t t) const;
  int32_t GetFrameTime(int32_t frame) const;
  int32_t GetCurrentFrame() const;
  // The time handed to the sprite: reverse play mirrors it, an ended
  // animation shows its first frame (its last with StickOnEnd; a reversed one
  // its first), and spriteTimeBase rescales it to the sprite's own period.
  int32_t GetDrawFrame() const;

  // Draws, in logical screen pixels; nothing without a sprite. Flips mirror
  // the frame; with `centred` the point is the frame's centre. Alphas are 0
  // to 255 (above counts as 255) in all four colour channels, so a faded
  // additive draw darkens.
  void Draw(ScreenPoint p) const;
  void DrawF(FPoint p) const;
  void DrawFrame(ScreenPoint p, int32_t frame) const;
  void DrawFrameScaled(ScreenPoint p, FPoint scale, int32_t frame) const;
  void DrawScaled(ScreenPoint p, float scale, int32_t alpha) const;
  void DrawScaledXY(ScreenPoint p, int32_t alpha, float sx, float sy) const;
  void DrawScaledF(FPoint p, float scale, int32_t alpha) const;
  void DrawScaledXYF(FPoint p, int32_t alpha, float sx, float sy) const;
  void DrawEx(const DrawExRecord& record) const;
  // Turned by `angle` radians about the centre (counter-clockwise on the
  // screen for a positive angle), scaled, always centred.
  void DrawRotated(float angle, FPoint centre, float sx, float sy) const;
  // The same with the owner's state (the plain one when its stage-0 colour
  // operation is 1), colour, specular and frame (-1: the current one).
  void DrawRotatedColored(FPoint centre, const DrawState& state, uint32_t colour, float scale,
                          uint32_t specular, int32_t frame, float angle) const;

  NameId GetNameId() const { return nameId_; }
  CSprite* GetSprite() const { return sprite_; }
  uint8_t GetFlags() const { return flags_; }
  cPeriodTimer& Timer() { return timer_; }
  const cPeriodTimer& Timer() const { return timer_; }
  // The animation's length in ms.
  int32_t GetPeriod() const { return timer_.period; }
  int32_t GetFrameCount() const { return frameInfo_ & kFrameCountMask; }
  bool IsFinished() const { return timer_.IsFinished(); }
  // Makes the rotated draw read the frame inside a 1-pixel border.
  bool TextureInset() const { return (frameInfo_ & kTextureInset) != 0; }
  void SetTextureInset(bool on);
  // Whether the instance holds a reference on its catalogue entry.
  bool HoldsReference() const { return holdsReference_; }

 private:
  // The catalogue sets its entries' names and sprites.
  friend class cAnimationManager;
  friend struct cAnimationDesc;

  static constexpr uint8_t kFrameCountMask = 0x7F;
  static constexpr uint8_t kTextureInset = 0x80;

  // The draw states of the plain and the two faded draw families.
  DrawState PlainState() const;
  DrawState FadedUniformState() const;
  DrawState FadedXYState() const;
  // Width and height negated on flipped axes.
  int32_t SignedWidth() const;
  int32_t SignedHeight() const;
  // The draw time of `frame` (-1: the current one).
  int32_t TimeOfFrame(int32_t frame) const;
  void DrawUnscaled(ScreenPoint p, int32_t time) const;
  void DrawScaledRect(ScreenPoint p, float sx, float sy, const DrawState& state, uint32_t colour,
                      int32_t time) const;
  void DrawScaledRectF(FPoint p, float sx, float sy, const DrawState& state, uint32_t colour) const;
  void DrawQuad(FPoint centre, float w, float h, float angle, bool inset, const DrawState& state,
                uint32_t colour, uint32_t specular, int32_t time) const;
  // Moves every field of other here and leaves other empty.
  void TakeFrom(cAnimation& other);

  NameId nameId_ = 0;
  CSprite* sprite_ = nullptr;
  uint8_t flags_ = isLoop | centred;
  cPeriodTimer timer_;
  uint8_t frameInfo_ = 1;  // frame count in bits 0 to 6, texture inset in bit 7
  bool holdsReference_ = false;
  bool ownsSprite_ = false;
};

}  // namespace Core
