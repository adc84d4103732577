#pragma once
// SDL's 2D renderer (its OpenGL back end, with its batching of draws on)
// drawing textured triangles with SDL_RenderGeometry, one call per mesh, on a
// hidden window: what a program written directly on SDL would do. The frame
// benchmark draws the same picture through it and through the engine's
// device.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct GeometryVertex {
  float x, y;
  uint32_t argb;
  float u, v;
};

enum class GeometryBlend { None, Blend, Add };

class SdlGeometryRenderer {
 public:
  // Null when SDL's video or its OpenGL renderer cannot start.
  static std::unique_ptr<SdlGeometryRenderer> Create(int32_t width, int32_t height);
  virtual ~SdlGeometryRenderer() = default;

  // A texture holding `argb` (0xAARRGGBB, rows from the top), sampled
  // linearly or taking the nearest texel, and drawn with `blend` (Blend:
  // by source alpha; Add: added by source alpha). Returns its number, -1 on
  // failure.
  virtual int AddTexture(int32_t width, int32_t height, const uint32_t* argb, bool linear,
                         GeometryBlend blend) = 0;
  virtual void BeginFrame() = 0;
  // One SDL_RenderGeometry call: triangles (indexed when `indices` is given)
  // with texture number `texture` (-1: none).
  virtual bool Draw(int texture, const GeometryVertex* vertices, int count, const int* indices,
                    int indexCount) = 0;
  // The frame drawn so far as 0xAARRGGBB, rows from the top (before EndFrame).
  virtual bool ReadPixels(std::vector<uint32_t>* argb) = 0;
  // Presents and waits until the frame is finished.
  virtual void EndFrame() = 0;
  virtual const char* RendererName() const = 0;
};

}  // namespace platform
