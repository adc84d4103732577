#pragma once
// The file-backed sprite: named after its image file, loaded on first use
// from the image (with its separate alpha image) or from the companion frame
// description beside it, unloaded on device loss and loaded again after it.
// Memory sprites (particle bitmaps) and sprite fonts derive from it and
// replace Load; they reach the frames, sizes and loaded flag directly. A
// derived Load sets `loaded_` once its frames exist: only sprites that were
// loaded when the device went are loaded again after the reset.
#include <cstdint>
#include <string>

#include "engine/core/base/name_id.h"
#include "engine/render/draw/sprite.h"

class CBaseSprite : public CSprite {
 public:
  CBaseSprite() = default;
  // Unloads itself.
  ~CBaseSprite() override;

  // Nothing when loaded; otherwise Load with the stored quality, then the
  // requested period and frame count again when both were set.
  void EnsureLoaded() override;
  // The image name; null when it is empty.
  const char* GetName() const override;
  // On a sprite that is not loaded: reads the companion description or the
  // image and builds frames and pieces; marks the sprite loaded also when
  // nothing was found (the sprite then stays empty, and the player was told).
  // A sprite without an image name has nothing to read and stays unloaded.
  void Load(int32_t quality) override;
  // Gives every piece's area back to its texture and frees the frames; names,
  // sizes, period and the requested animation stay.
  void Unload() override;
  bool IsFileBacked() const override { return true; }
  bool IsLoaded() const override { return loaded_; }
  CBaseSprite* AsBaseSprite() override { return this; }

  // Copies the names (ASCII capitals lowered unless the name is an absolute
  // path; at most 65,534 characters) and sets the name ID. A null alpha name
  // is empty: the alpha image name is then derived from the image name.
  void SetNames(const char* name, const char* alphaName);
  // Unload, then Load when the sprite has an image name.
  void Prepare(int32_t quality);

  // Cuts the sprite into `n` frames of equal height shown over `period` ms.
  // Records both as the requested animation (re-applied after every load). A
  // sprite without frames just gets n empty frames; n equal to the frame
  // count changes nothing else; otherwise the frame height becomes full
  // height / n (rounded, ties to even) and frame i takes the parts of the old
  // pieces in rows [i x height, min((i + 1) x height, full height)), the
  // pieces of old frames taken where those frames lie in the image. Atlas
  // cells that no new piece reserves are freed. A count of 0 or less, or
  // above 32767, is refused with a log line and changes nothing.
  void SplitFrames(int32_t period, int32_t n);

  const std::string& ImageName() const { return imageName_; }
  const std::string& AlphaName() const { return alphaName_; }
  NameId GetNameId() const { return nameId_; }
  int32_t Quality() const { return quality_; }
  int32_t RequestedPeriod() const { return requestedPeriod_; }
  int32_t RequestedFrameCount() const { return requestedFrameCount_; }
  bool Localized() const { return localized_; }
  void SetLocalized(bool localized) { localized_ = localized; }
  int16_t FullWidth() const { return fullWidth_; }
  int16_t FullHeight() const { return fullHeight_; }
  void SetFullSize(int16_t width, int16_t height) {
    fullWidth_ = width;
    fullHeight_ = height;
  }

 protected:
  // The two ways Load builds frames; both leave the sprite loaded.
  void LoadPlain();
  // False when there is no usable companion description.
  bool LoadFromDescription();

  std::string imageName_;
  std::string alphaName_;
  bool loaded_ = false;
  int32_t quality_ = 0;
  int32_t requestedPeriod_ = -1;
  int32_t requestedFrameCount_ = -1;
  bool localized_ = false;
  int16_t fullWidth_ = 0, fullHeight_ = 0;
  NameId nameId_ = 0;
};
