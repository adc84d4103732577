#pragma once
// Sprites made in memory for draw tests: pixels cut into pieces of a chosen
// size, each packed with a one-pixel border into the atlas given (as the
// sprite loader packs images), one frame.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/draw/sprite.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/texture.h"
#include "engine/render/graphics/texture_lib.h"

namespace testing_support {

// An atlas of side x side with a cell map, its texels filled with `fill`.
inline CBaseTexture* MakeAtlas(int32_t side, uint32_t fill = 0xFFFF00FF) {
  CSoftwareAtlasTexture* atlas = CreateAtlasTexture(side, side, grChooseTextureFormat(true, false));
  if (!atlas) return nullptr;
  atlas->SlotMap().Create(side, side);
  int32_t pitch = 0;
  if (uint8_t* texels = LockTexture(atlas, &pitch)) {
    for (int32_t y = 0; y < side; ++y) {
      for (int32_t x = 0; x < side; ++x) {
        uint8_t* p = texels + y * pitch + x * 4;
        p[0] = static_cast<uint8_t>(fill);
        p[1] = static_cast<uint8_t>(fill >> 8);
        p[2] = static_cast<uint8_t>(fill >> 16);
        p[3] = static_cast<uint8_t>(fill >> 24);
      }
    }
    UnlockTexture(atlas);
  }
  return atlas;
}

// `argb` is width x height, rows from the top. Null when the atlas is full.
inline std::unique_ptr<CSprite> MakeSprite(CBaseTexture* atlas, const std::vector<uint32_t>& argb,
                                           int width, int height, int pieceWidth, int pieceHeight) {
  auto sprite = std::make_unique<CSprite>();
  sprite->SetSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
  for (int y = 0; y < height; y += pieceHeight) {
    for (int x = 0; x < width; x += pieceWidth) {
      const int ex = std::min(width, x + pieceWidth), ey = std::min(height, y + pieceHeight);
      if (!atlas->AllocRect(0, -1, sprite->Frames(), x, y, ex, ey, 1, 1, true)) return nullptr;
      std::vector<uint8_t> rgba;
      for (int py = y; py < ey; ++py) {
        for (int px = x; px < ex; ++px) {
          const uint32_t v = argb[static_cast<size_t>(py) * width + px];
          rgba.insert(rgba.end(), {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                                   static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24)});
        }
      }
      if (!atlas->UploadPiece(sprite->Frames()[0].back(), rgba.data())) return nullptr;
    }
  }
  return sprite;
}

// A sprite of one colour.
inline std::unique_ptr<CSprite> MakeFlatSprite(CBaseTexture* atlas, uint32_t colour, int width,
                                               int height) {
  return MakeSprite(atlas, std::vector<uint32_t>(static_cast<size_t>(width) * height, colour),
                    width, height, width, height);
}

}  // namespace testing_support
