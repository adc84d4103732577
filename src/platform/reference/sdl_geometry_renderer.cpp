/*
 * Draws triangle meshes through SDL's 2D renderer on a hidden window and hands the finished pixels
 * back. Create returns an object only when Init got both a window and a renderer. A frame then
 * runs from BeginFrame through the Draw calls, with ReadPixels before EndFrame if wanted.
 * AddTexture returns an index into a list that only grows, so a texture's number holds for the
 * renderer's lifetime.
 */
#include "platform/reference/sdl_geometry_renderer.h"

#include <GL/gl.h>
#include <SDL.h>

#include <vector>

namespace platform {
namespace {

class Renderer final : public SdlGeometryRenderer {
 public:
  // Destroying an SDL renderer also frees its textures, so they must go first, and the window
  // last. The null checks cover an Init that stopped part way.
  ~Renderer() override {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }
  bool Init(int32_t width, int32_t height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL reads these hints when it creates the renderer, so they must be set before that call.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming the driver turns SDL's batching off unless it is asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    window_ = SDL_CreateWindow("reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                               height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) name_ = info.name;
    width_ = width;
    height_ = height;
    return true;
  }
  int AddTexture(int32_t width, int32_t height, const uint32_t* argb, bool linear,
                 GeometryBlend blend) override {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return -1;
    SDL_UpdateTexture(t, nullptr, argb, width * 4);
    SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The blend mode is stored in the texture, which is why Draw takes none; one image drawn in
    // two modes needs two textures.
    SDL_SetTextureBlendMode(t, blend == GeometryBlend::None    ? SDL_BLENDMODE_NONE
                               : blend == GeometryBlend::Blend ? SDL_BLENDMODE_BLEND
                                                               : SDL_BLENDMODE_ADD);
    textures_.push_back(t);
    return static_cast<int>(textures_.size()) - 1;
  }
  void BeginFrame() override {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  bool Draw(int texture, const GeometryVertex* vertices, int count, const int* indices,
            int indexCount) override {
    scratch_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const GeometryVertex& v = vertices[i];
      // The casts keep the low eight bits of each shift: 0x80FF4000 gives red FF, green 40, blue
      // 00, alpha 80.
      scratch_[static_cast<size_t>(i)] = {
          {v.x, v.y},
          {static_cast<Uint8>(v.argb >> 16), static_cast<Uint8>(v.argb >> 8),
           static_cast<Uint8>(v.argb), static_cast<Uint8>(v.argb >> 24)},
          {v.u, v.v}};
    }
    // A number outside the list, such as -1, selects no texture and leaves the vertex colours
    // alone to fill the triangles.
    SDL_Texture* t = texture >= 0 && texture < static_cast<int>(textures_.size())
                         ? textures_[static_cast<size_t>(texture)]
                         : nullptr;
    return SDL_RenderGeometry(renderer_, t, scratch_.data(), count, indices, indexCount) == 0;
  }
  bool ReadPixels(std::vector<uint32_t>* argb) override {
    argb->assign(static_cast<size_t>(width_) * height_, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb->data(),
                                width_ * 4) == 0;
  }
  void EndFrame() override {
    SDL_RenderPresent(renderer_);
    // Presenting may return with work still queued; glFinish blocks until the GL has completed it.
    glFinish();
  }
  const char* RendererName() const override { return name_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;
  std::vector<SDL_Vertex> scratch_;
  const char* name_ = "unknown";
  int32_t width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<SdlGeometryRenderer> SdlGeometryRenderer::Create(int32_t width, int32_t height) {
  auto renderer = std::make_unique<Renderer>();
  if (!renderer->Init(width, height)) return nullptr;
  return renderer;
}

}  // namespace platform
