// The OpenGL driver: SDL's video and the windows it makes, the capabilities
// and display mode it reports, and the devices it creates (gl_device.h).
#include <SDL.h>
#include <SDL_opengl.h>

#include <memory>
#include <string>

#include "platform/graphics/gl_device.h"
#include "platform/graphics/graphics_device.h"
#include "platform/system/debug_output.h"

namespace platform {
namespace {

using gl::GlDevice;
using gl::MakeContext;

// ---------------------------------------------------------------------------
// The driver

// SDL's video stays up once started: the OpenGL driver libraries then load
// once per run instead of at every device re-init (SDL would unload them with
// the last OpenGL window), and stay loaded until the process ends.
bool StartVideo() {
  static bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  return started;
}

class GlDriver final : public GraphicsDriver {
 public:
  GlDriver() = default;
  GlDriver(const GlDriver&) = delete;
  GlDriver& operator=(const GlDriver&) = delete;
  ~GlDriver() override { DropSpare(); }

  DeviceCaps Caps() override;
  DisplayMode CurrentDisplayMode() override;
  bool CheckTextureFormat(PixelFormat, PixelFormat texture) override {
    // Every format is widened to 8 bits per channel on upload.
    return BytesPerPixel(texture) != 0;
  }
  std::unique_ptr<GraphicsDevice> CreateDevice(const PresentParams& params) override;
  bool GetClientSize(DeviceWindow window, int32_t* width, int32_t* height) override {
    if (!window) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window), &w, &h);
    *width = w;
    *height = h;
    return true;
  }
  float DpiScale(DeviceWindow window) override {
    if (!window) return 1.0f;
    const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window));
    float vdpi = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, nullptr, &vdpi) != 0 || vdpi <= 0.0f) {
      return 1.0f;
    }
    return vdpi / 96.0f;
  }
  bool HasKeyboardFocus(DeviceWindow window) override {
    return window &&
           (SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & SDL_WINDOW_INPUT_FOCUS) != 0;
  }
  void ShowWindow(DeviceWindow window, bool show) override {
    if (!window) return;
    if (show) {
      SDL_ShowWindow(static_cast<SDL_Window*>(window));
      SDL_RaiseWindow(static_cast<SDL_Window*>(window));
    } else {
      SDL_HideWindow(static_cast<SDL_Window*>(window));
    }
  }
  void SetWindowFullScreen(DeviceWindow window, bool fullScreen) override {
    if (window)
      SDL_SetWindowBordered(static_cast<SDL_Window*>(window), fullScreen ? SDL_FALSE : SDL_TRUE);
  }
  void FitWindow(DeviceWindow window, int32_t width, int32_t height, bool fullScreen) override {
    if (!window) return;
    auto* w = static_cast<SDL_Window*>(window);
    SDL_SetWindowSize(w, width, height);
    if (fullScreen) {
      SDL_Rect bounds{};
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w) < 0 ? 0 : SDL_GetWindowDisplayIndex(w),
                           &bounds);
      SDL_SetWindowPosition(w, bounds.x, bounds.y);
    } else {
      SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }

 private:
  void DropSpare() {
    spare_.reset();
    if (spareWindow_) SDL_DestroyWindow(spareWindow_);
    spareWindow_ = nullptr;
  }

  bool haveCaps_ = false;
  DeviceCaps caps_;
  // The context made to read the limits, kept for the first device: a
  // context costs the driver as much as a device's start (the software
  // rasteriser builds its whole pipeline), and a start should pay once.
  std::shared_ptr<gl::GlContext> spare_;
  SDL_Window* spareWindow_ = nullptr;
};

DeviceCaps GlDriver::Caps() {
  if (haveCaps_) return caps_;
  // The limits need a context; a small hidden window gives one.
  SDL_Window* probe =
      SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return caps_;
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  auto ctx = MakeContext(probe);
  if (ctx) {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    caps_.maxTextureWidth = caps_.maxTextureHeight = size;
    caps_.alphaTextures = caps_.opModulate = caps_.opAdd = true;
    haveCaps_ = true;
    DropSpare();
    spare_ = std::move(ctx);
    spareWindow_ = probe;
  } else {
    SDL_DestroyWindow(probe);
  }
  if (previous) SDL_GL_MakeCurrent(previousWindow, previous);
  return caps_;
}

DisplayMode GlDriver::CurrentDisplayMode() {
  SDL_DisplayMode mode{};
  DisplayMode result;
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return result;
  result.width = mode.w;
  result.height = mode.h;
  result.format = SDL_BITSPERPIXEL(mode.format) == 16 ? PixelFormat::R5G6B5 : PixelFormat::X8R8G8B8;
  return result;
}

std::unique_ptr<GraphicsDevice> GlDriver::CreateDevice(const PresentParams& params) {
  auto* window = static_cast<SDL_Window*>(params.window);
  if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) {
    DebugOutput("OpenGL: the device window was not made for OpenGL\n");
    return nullptr;
  }
  // The probe's context moves over to the device's window (both windows
  // were made for OpenGL with the same attributes); a new one is made when
  // it cannot.
  std::shared_ptr<gl::GlContext> ctx;
  if (spare_ && SDL_GL_MakeCurrent(window, spare_->context) == 0) {
    ctx = std::move(spare_);
    ctx->window = window;
  }
  DropSpare();
  if (!ctx) ctx = MakeContext(window);
  if (!ctx) return nullptr;
  auto device = std::make_unique<GlDevice>(ctx);
  if (!device->Init(params)) return nullptr;
  return device;
}

}  // namespace

std::unique_ptr<GraphicsDriver> CreateOpenGLDriver() {
  if (!StartVideo()) {
    DebugOutput((std::string("OpenGL: no video: ") + SDL_GetError() + "\n").c_str());
    return nullptr;
  }
  return std::make_unique<GlDriver>();
}

DeviceWindow CreateGraphicsWindow(const char* title, int32_t width, int32_t height, bool visible) {
  if (!StartVideo()) return nullptr;
  SDL_Window* window =
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN));
  return window;
}

void DestroyGraphicsWindow(DeviceWindow window) {
  if (!window) return;
  SDL_DestroyWindow(static_cast<SDL_Window*>(window));
}

}  // namespace platform
