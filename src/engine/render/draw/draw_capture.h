#pragma once
// A capture of draws. While one is open the draw calls work outside a frame
// as well, and what they would add to the render batch goes to the capture
// instead: nothing reaches the device, and a frame under way is left as it
// was. The capture tells what its draws show on the screen, read from the
// vertices as the draw calls made them (position, frame, scale, mirror) and
// from the texels they sample: the pixels that show something, the
// rectangle around them and a point of the picture in its middle. Checks of
// what a person sees read it (which object a click on its picture reaches);
// the frame never opens one. The drawing code may tell the capture whose
// draws come (a map object's, a window's), so that a check can tell what of
// one thing's picture shows on the finished frame and what hides the rest.
// Main thread only; one capture at a time.
#include <cstdint>
#include <functional>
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

// Whose draws these are, as the drawing code told the capture: a map
// object's, a window's, or nobody's in particular.
enum class DrawOwnerKind : uint8_t { kNone, kMapObject, kWindow };
struct DrawOwner {
  const void* who = nullptr;
  DrawOwnerKind kind = DrawOwnerKind::kNone;
  friend bool operator==(const DrawOwner&, const DrawOwner&) = default;
};

struct CapturedDraw {
  DrawOrigin origin = DrawOrigin::kSolid;
  PrimKind kind = PrimKind::None;
  DrawState state;
  // Stage 0's texture, and the sprite drawn (none for solids and raw
  // vertices), as drawn: valid while what was drawn exists.
  CBaseTexture* texture = nullptr;
  const CSprite* sprite = nullptr;
  std::vector<sVertexXYZDST2> vertices;
  DrawOwner owner;
  // The clip rectangle it was drawn under: [left, right) x [top, bottom).
  int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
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

// A pixel of a picture shows on the finished frame when at least this much
// of its colour comes through what is drawn over it: a thin haze leaves it
// to be seen, a dark cloud, an opaque picture or a board does not (two
// half-transparent puffs over each other hide it too).
inline constexpr float kSeenThrough = 0.5f;

// What of some captured draws' picture shows on the finished frame, under
// the draws after them.
struct CapturedSight {
  // The picture the draws make, as Picture tells it.
  CapturedPicture picture;
  // Its pixels that show on the finished frame, and the rectangle around
  // them ([left, right) x [top, bottom)).
  int32_t seen = 0;
  int32_t seenLeft = 0, seenTop = 0, seenRight = 0, seenBottom = 0;
  enum Pixel : uint8_t { kNotThePicture = 0, kSeen = 1, kHidden = 2 };
  // Each pixel of the picture's rectangle, row by row; for a hidden one,
  // the index (in Draws()) of the draw that covers most of it, else -1.
  std::vector<uint8_t> pixels;
  std::vector<int32_t> hiddenBy;
  Pixel At(int32_t x, int32_t y) const;
  int32_t HiddenBy(int32_t x, int32_t y) const;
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
  // Takes no more draws (another capture may open); what it took stays to
  // be read.
  void Close();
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

  // Which captured draws count, by their index in Draws().
  using DrawFilter = std::function<bool(size_t index, const CapturedDraw& draw)>;
  // The picture the draws `own` picks show in [0, width) x [0, height) (as
  // Picture tells a pixel shown), and what of it shows on the finished
  // frame: a pixel is hidden where the draws after its own topmost draw
  // that `cover` picks leave less than kSeenThrough of its colour (each
  // takes its share: all of it without blending, its alpha when it blends
  // by its alpha, nothing when it adds light).
  CapturedSight Sight(const DrawFilter& own, const DrawFilter& cover, int32_t width,
                      int32_t height) const;
  // The draws `pick` picks composed over a clear [left, left + width) x
  // [top, top + height), each by its alpha: 0xAARRGGBB, row by row (the
  // picture they make, to compare with another).
  std::vector<uint32_t> Compose(const DrawFilter& pick, int32_t left, int32_t top, int32_t width,
                                int32_t height) const;

  // The draw calls' way in: true when an open capture took the draw.
  static bool Take(DrawOrigin origin, const sVertexXYZDST2* vertices, uint32_t count, PrimKind kind,
                   const DrawState& state, CBaseTexture* texture, const CSprite* sprite);
  static bool Capturing();
  // The owner of the open capture's draws from now on; the one before. Does
  // nothing without an open capture.
  static DrawOwner SetOwner(DrawOwner owner);
  // The owner while the scope lasts.
  class OwnerScope {
   public:
    explicit OwnerScope(DrawOwner owner) : active_(Capturing()) {
      if (active_) previous_ = SetOwner(owner);
    }
    ~OwnerScope() {
      if (active_) SetOwner(previous_);
    }
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

   private:
    bool active_;
    DrawOwner previous_;
  };

 private:
  bool open_ = false;
  std::vector<CapturedDraw> draws_;
  DrawOwner owner_;
};
