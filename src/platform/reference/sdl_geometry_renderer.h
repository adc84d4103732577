#pragma once
// SDL's 2D renderer (its OpenGL back end) drawing textured triangles with
// SDL_RenderGeometry, one call per mesh, on a hidden window: what a program
// written directly on SDL would do. The render benchmark draws the same frame
// through it and through the engine's device.
#include <cstdint>
#include <memory>

namespace platform {

struct GeometryVertex {
  float x, y;
  uint32_t argb;
  float u, v;
};

class SdlGeometryRenderer {
 public:
  // Null when SDL's video or its OpenGL renderer cannot start.
  static std::unique_ptr<SdlGeometryRenderer> Create(int32_t width, int32_t height);
  virtual ~SdlGeometryRenderer() = default;

  // A texture of that size filled with a pattern; blended by alpha, or added
  // (by alpha) when `additive`. Returns its number, -1 on failure.
  virtual int AddTexture(int32_t width, int32_t height, bool additive) = 0;
  virtual void BeginFrame() = 0;
  // One SDL_RenderGeometry call: triangles (indexed when `indices` is given)
  // with texture number `texture` (-1: none).
  virtual bool Draw(int texture, const GeometryVertex* vertices, int count, const int* indices,
                    int indexCount) = 0;
  // Presents and waits for the GPU to finish the frame.
  virtual void EndFrame() = 0;
  virtual const char* RendererName() const = 0;
};

}  // namespace platform
