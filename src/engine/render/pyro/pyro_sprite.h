#pragma once
// The sprite behind a particle-kit texture: made from pixels the kit hands
// over, not from a file. It keeps its own copy of them, so that after a
// device reset (which empties every atlas) it can place itself in a kit atlas
// again.
#include <cstdint>
#include <memory>

#include "engine/render/sprites/base_sprite.h"

class CPyroSprite final : public CBaseSprite {
 public:
  // Copies width x height pixels (0xAARRGGBB, rows from the top). HasPixels
  // tells whether the copy could be made.
  CPyroSprite(const uint32_t* argb, int32_t width, int32_t height);
  bool HasPixels() const { return pixels_ != nullptr; }

  // Places the pixel copy in a kit atlas as the only frame. The sprite counts
  // as loaded also when that fails (it then draws nothing), so that a draw
  // does not try again every frame.
  void Load(int32_t quality) override;
  bool IsFileBacked() const override { return false; }
  // Places `argb` (the bitmap's own pixels, the sprite's size) in a kit atlas
  // in place of the frames; false, with the sprite empty, when it cannot.
  bool PlaceInAtlas(const uint32_t* argb);

 private:
  std::unique_ptr<uint32_t[]> pixels_;
  int32_t pixelWidth_ = 0, pixelHeight_ = 0;
};
