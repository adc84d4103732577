#pragma once
// A piece of a sprite frame: a rectangle of the frame kept in a rectangle of a
// texture (an atlas or a texture of its own), with a border of replicated
// pixels around it inside the texture so that filtering at its edges does not
// pick up its neighbours.
#include <cstdint>
#include <vector>

#include "engine/render/graphics/texture_slot_map.h"

class CBaseTexture;

struct SpritePiece {
  uint8_t borderX = 0, borderY = 0;                  // 1 for atlas pieces, 0 otherwise
  uint8_t mirroredX = 0, mirroredY = 0;              // the texels hold the pixels mirrored
  int16_t originX = 0, originY = 0;                  // top-left corner inside the frame
  int16_t left = 0, top = 0, right = 0, bottom = 0;  // in the texture; right, bottom exclusive
  // The piece holds one reference. Pieces are plain records: a copy does not
  // add a reference, so each reference is given back once, by Release.
  CBaseTexture* texture = nullptr;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // The area the piece reserved in its texture: its rectangle grown by the
  // border on every side.
  AtlasRect ReservedRect() const;
  // Takes a reference to `t` and drops the one to the previous texture.
  void SetTexture(CBaseTexture* t);
  // Gives the reserved area back to the texture and drops the reference
  // (which may delete the texture); the piece is left without a texture.
  void Release();
};

using SpriteFrame = std::vector<SpritePiece>;
