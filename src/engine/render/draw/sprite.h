#pragma once
// A sprite as the draws see it: frames of one size, each made of pieces held
// in textures, and an animation period that picks the frame shown at a time.
// Loading from files and the registry build on this class (base_sprite.h,
// sprite_registry.h); here it keeps what drawing reads, the way its pieces
// are given back, and the list of every live sprite, so that a device reset
// reaches all of them whoever owns them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/base/containers.h"
#include "engine/render/graphics/sprite_piece.h"

class CBaseSprite;

class CSprite : public gDblListItem<CSprite> {
 public:
  // Joins the list of live sprites, with one reference.
  CSprite();
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;
  // Gives every piece back to its texture and leaves the list.
  virtual ~CSprite();

  // Makes the frames exist (a loading sprite loads here); the base has them
  // already.
  virtual void EnsureLoaded() {}
  // The image name; null when the sprite has none.
  virtual const char* GetName() const { return nullptr; }
  // Builds frames and pieces; the base has nothing to build them from.
  virtual void Load(int32_t /*quality*/) {}
  // Gives the frames' pieces back; names, sizes and animation stay.
  virtual void Unload() { ReleaseFrames(); }
  // Whether Load reads files (false for sprites made from pixels in memory).
  virtual bool IsFileBacked() const { return false; }
  // Whether the frames and their textures exist.
  virtual bool IsLoaded() const { return !frames_.empty(); }
  // The file-backed sprite behind this handle; null for a bare sprite.
  virtual CBaseSprite* AsBaseSprite() { return nullptr; }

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

  // References held by the sprite's owners (1 at creation). The registry's
  // RetainSprite and ReleaseSprite change them.
  int32_t References() const { return references_; }
  void AddReference() { ++references_; }
  // Drops one reference and returns the count left (never below 0).
  int32_t DropReference() { return references_ > 0 ? --references_ : 0; }

  // The device reset: every live sprite in the order it was made is
  // unloaded before the device goes (UnloadAllSprites) and the ones that
  // were loaded are loaded again after it (ReloadAllSprites), whether the
  // registry, a sprite library, a font or some other owner holds them.
  static void UnloadAllSprites();
  static void ReloadAllSprites();
  static int32_t LiveSpriteCount();
  static CSprite* FirstLiveSprite();

 protected:
  int16_t width_ = 0, frameHeight_ = 0;
  uint16_t period_ = 0;
  std::vector<SpriteFrame> frames_;

 private:
  int32_t references_ = 1;
  bool reloadAfterReset_ = false;
};
