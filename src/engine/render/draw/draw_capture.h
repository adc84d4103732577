#pragma once
// A capture of draws. While one is open the draw calls work outside a frame
// as well, and what they would add to the render batch goes to the capture
// instead: nothing reaches the device, and a frame under way is left as it
// was. The capture tells what its draws show on the screen, read from the
// vertices as the draw calls made them (position, frame, scale, mirror) and
// from the texels they sample: the pixels that show something, the
// rectangle around them and a point of the picture in its middle. Checks of
// what a person sees read it (which object a click on its picture reaches);
// the frame never opens one. Main thread only; one capture at a time.
#include <cstdint>
#include <vector>

#include "engine/render/draw/draw_state.h"
#include "engine/render/draw/vertex.h"

class CBaseTexture;
class CSprite;

// Which draw call a captured draw came from.
enum class DrawOrigin : uint8_t {
  kSolid,   // filled and outlined rectangles, lines: no texture
  kSprite,  // sprites on rectangles or on free quadrilaterals (text too)
  kMesh,    // meshes textured by a sprite
  kRaw,     // raw vertices (the particle kit's)
};
inline constexpr uint32_t OriginBit(DrawOrigin origin) {
  return 1u << static_cast<uint32_t>(origin);
}
// What a sprite or mesh draws: the picture of a thing, without its
// particles and its bars.
inline constexpr uint32_t kPictureOrigins =
    OriginBit(DrawOrigin::kSprite) | OriginBit(DrawOrigin::kMesh);

struct CapturedDraw {
  DrawOrigin origin = DrawOrigin::kSolid;
  PrimKind kind = PrimKind::None;
  DrawState state;
  // Stage 0's texture, and the sprite drawn (none for solids and raw
  // vertices), as drawn: valid while what was drawn exists.
  CBaseTexture* texture = nullptr;
  const CSprite* sprite = nullptr;
  std::vector<sVertexXYZDST2> vertices;
};

// The screen pixels some captured draws show.
struct CapturedPicture {
  int32_t pixels = 0;
  // Around the pixels shown: [left, right) x [top, bottom).
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // A pixel shown: the rectangle's middle when it shows, else the shown
  // pixel nearest to it.
  int32_t centreX = 0, centreY = 0;
  bool Shown() const { return pixels > 0; }
};

class DrawCapture {
 public:
  // Opens the capture, unless one is open already.
  DrawCapture();
  ~DrawCapture();
  DrawCapture(const DrawCapture&) = delete;
  DrawCapture& operator=(const DrawCapture&) = delete;

  // False when another capture was open: this one takes nothing.
  bool IsOpen() const { return open_; }
  const std::vector<CapturedDraw>& Draws() const { return draws_; }
  void Clear() { draws_.clear(); }

  // The pixels of [0, width) x [0, height) that the draws of the origins in
  // `origins` (OriginBit) show: a pixel shows when one of its draws covers
  // its centre with a texel of some alpha under alpha blending (some colour
  // under additive blending; anything without blending), and the draw's
  // vertex alpha is not nothing where the texture's alpha is weighed by it.
  // With `sprite`, only the draws of that sprite count. Read while the
  // sprites drawn exist.
  CapturedPicture Picture(uint32_t origins, int32_t width, int32_t height,
                          const CSprite* sprite = nullptr) const;

  // The draw calls' way in: true when an open capture took the draw.
  static bool Take(DrawOrigin origin, const sVertexXYZDST2* vertices, uint32_t count, PrimKind kind,
                   const DrawState& state, CBaseTexture* texture, const CSprite* sprite);
  static bool Capturing();

 private:
  bool open_ = false;
  std::vector<CapturedDraw> draws_;
};
