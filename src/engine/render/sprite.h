#pragma once
// A sprite as the draws see it: frames of one size, each made of pieces held
// in textures, and an animation period that picks the frame shown at a time.
// Loading from files, names and the registry build on this class; here it
// keeps what drawing reads and the way its pieces are given back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/sprite_piece.h"

class CSprite {
 public:
  CSprite() = default;
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;
  // Gives every piece back to its texture.
  virtual ~CSprite();

  // Makes the frames exist (a loading sprite loads here); the base has them
  // already.
  virtual void EnsureLoaded() {}
  virtual const char* GetName() const { return nullptr; }

  // Width and height of one frame, in sprite pixels.
  int16_t GetWidth() const { return width_; }
  int16_t GetHeight() const { return frameHeight_; }
  void SetSize(int16_t width, int16_t frameHeight) {
    width_ = width;
    frameHeight_ = frameHeight;
  }
  // Milliseconds of one animation cycle; 0 for a still image.
  uint16_t Period() const { return period_; }
  void SetPeriod(uint16_t period) { period_ = period; }

  // The frame shown at `time` ms (after EnsureLoaded): 0 for a still image,
  // else ((|time| mod period) x frame count) / period.
  int GetFrameAtTime(int32_t time);

  int FrameCount() const { return static_cast<int>(frames_.size()); }
  // Null for an index outside the frames.
  const SpriteFrame* Frame(int index) const {
    return index >= 0 && index < FrameCount() ? &frames_[static_cast<size_t>(index)] : nullptr;
  }
  std::vector<SpriteFrame>& Frames() { return frames_; }

  // Gives every piece back to its texture and empties the frames; a batch
  // pending inside a frame is drawn first, since it may still read them.
  void ReleaseFrames();

 protected:
  int16_t width_ = 0, frameHeight_ = 0;
  uint16_t period_ = 0;
  std::vector<SpriteFrame> frames_;
};
