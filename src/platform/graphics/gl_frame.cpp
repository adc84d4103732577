// The OpenGL device's frame: start-up, where frames are drawn (the window's
// framebuffer, or a framebuffer of the device's own that Present copies into
// the window), reset, resources, scenes, clearing, presenting and reading
// the picture back.
#include <cstdlib>
#include <cstring>

#include "platform/graphics/gl_device.h"
#include "platform/system/debug_output.h"

namespace platform::gl {

bool GlDevice::Init(const PresentParams& params) {
  ctx_->Use();
  if (ctx_->core) {
    gl_.GenVertexArrays(1, &vao_);
    gl_.BindVertexArray(vao_);
  }
  if (!LinkProgram(&general_, kGlGeneralFragmentShader)) return false;
  // QV_OPENGL_GENERAL_PROGRAM=1 draws everything with the general program,
  // to compare the specialised ones against it.
  const char* general = std::getenv("QV_OPENGL_GENERAL_PROGRAM");
  generalOnly_ = general && std::strcmp(general, "1") == 0;
  // QV_OPENGL_FILTER_AS_SET=1 filters as the sampler states say even where
  // texels map one to one, to compare the nearest shortcut against it.
  const char* filter = std::getenv("QV_OPENGL_FILTER_AS_SET");
  filterAsSet_ = filter && std::strcmp(filter, "1") == 0;
  // QV_OPENGL_BACK_BUFFER_TEXTURE=1 always draws into the device's own
  // framebuffer, to compare drawing into the window against it.
  const char* viaTexture = std::getenv("QV_OPENGL_BACK_BUFFER_TEXTURE");
  alwaysViaTexture_ = viaTexture && std::strcmp(viaTexture, "1") == 0;
  // The states a fresh device starts with, as the renderer expects them.
  SetRenderState(RenderState::ColorWriteEnable, 0xF);
  SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
  SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::Zero));
  SetRenderState(RenderState::TextureFactor, 0xFFFFFFFF);
  SetRenderState(RenderState::AlphaFunc, static_cast<uint32_t>(CompareFunc::Always));
  for (int s = 0; s < kTextureStages; ++s) {
    SetStageState(s, StageState::ColorOp,
                  static_cast<uint32_t>(s == 0 ? TextureOp::Modulate : TextureOp::Disable));
    SetStageState(s, StageState::ColorArg1, static_cast<uint32_t>(TextureArg::Texture));
    SetStageState(s, StageState::ColorArg2, static_cast<uint32_t>(TextureArg::Current));
    SetStageState(s, StageState::AlphaOp,
                  static_cast<uint32_t>(s == 0 ? TextureOp::SelectArg1 : TextureOp::Disable));
    SetStageState(s, StageState::AlphaArg1, static_cast<uint32_t>(TextureArg::Texture));
    SetStageState(s, StageState::AlphaArg2, static_cast<uint32_t>(TextureArg::Current));
    SetSamplerState(s, SamplerState::AddressU, static_cast<uint32_t>(TextureAddress::Wrap));
    SetSamplerState(s, SamplerState::AddressV, static_cast<uint32_t>(TextureAddress::Wrap));
    SetSamplerState(s, SamplerState::MagFilter, static_cast<uint32_t>(TextureFilter::Point));
    SetSamplerState(s, SamplerState::MinFilter, static_cast<uint32_t>(TextureFilter::Point));
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DITHER);
  glEnable(GL_SCISSOR_TEST);
  SetSwapWait(params.vsync);
  params_ = params;
  // What the window's framebuffer holds.
  GLint bits[4] = {};
  BindFramebuffer(0);
  if (ctx_->core) {
    const GLenum names[4] = {
        GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
        GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE};
    for (int i = 0; i < 4; ++i) {
      gl_.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, names[i], &bits[i]);
    }
  } else {
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  windowPixelsFit_ = bits[0] == 8 && bits[1] == 8 && bits[2] == 8 &&
                     (FormatHasAlpha() ? bits[3] == 8 : bits[3] == 0 || bits[3] == 8);
  viewport_ = {0, 0, params.width, params.height, 0.0f, 1.0f};
  return ChooseDrawTarget();
}

bool GlDevice::FormatHasAlpha() const {
  switch (params_.format) {
    case PixelFormat::A8R8G8B8:
    case PixelFormat::A1R5G5B5:
    case PixelFormat::A4R4G4B4:
      return true;
    default:
      return false;
  }
}

bool GlDevice::ChooseDrawTarget() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(ctx_->window, &w, &h);
  if (!params_.readBack && !alwaysViaTexture_ && windowPixelsFit_ && w == params_.width &&
      h == params_.height) {
    drawTarget_ = 0;
    return true;
  }
  if (!framebuffer_ && !MakeBackBuffer(params_.width, params_.height)) return false;
  drawTarget_ = framebuffer_;
  return true;
}

void GlDevice::SetSwapWait(bool wait) {
  SDL_GL_SetSwapInterval(wait ? 1 : 0);
  pacer_.SetWaitForDisplay(wait);
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(ctx_->window);
  pacer_.SetRefreshRate(
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
}

GlDevice::~GlDevice() {
  ctx_->Use();
  FreeBackBuffer();
  if (vao_) gl_.DeleteVertexArrays(1, &vao_);
  for (auto& p : specialised_) {
    if (p->name) gl_.DeleteProgram(p->name);
  }
  if (general_.name) gl_.DeleteProgram(general_.name);
}

bool GlDevice::MakeBackBuffer(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return false;
  // A texture given in BGRA order, which a driver may then keep in the
  // window's byte order: Present's copy needs no per-pixel conversion (on
  // llvmpipe it took a third of the time of a renderbuffer's).
  glGenTextures(1, &colourBuffer_);
  ctx_->sent.ForgetTextures();
  glBindTexture(GL_TEXTURE_2D, colourBuffer_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  gl_.GenFramebuffers(1, &framebuffer_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  ctx_->sent.framebuffer = framebuffer_;
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourBuffer_, 0);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    DebugOutput("OpenGL: back-buffer framebuffer incomplete\n");
    FreeBackBuffer();
    return false;
  }
  return true;
}

void GlDevice::FreeBackBuffer() {
  // Deleting the bound framebuffer binds the window's; the name may come
  // back for the next one.
  ctx_->sent.framebuffer = GlContext::Sent::kUnknown;
  if (framebuffer_) gl_.DeleteFramebuffers(1, &framebuffer_);
  if (colourBuffer_) {
    glDeleteTextures(1, &colourBuffer_);
    ctx_->sent.ForgetTextures();
  }
  framebuffer_ = colourBuffer_ = 0;
}

bool GlDevice::Reset(const PresentParams& params) {
  if (status_ == DeviceStatus::Lost || inScene_) return false;
  ctx_->Use();
  FreeBackBuffer();
  ForgetSent();
  SetSwapWait(params.vsync);
  params_ = params;
  viewport_ = {0, 0, params.width, params.height, 0.0f, 1.0f};
  if (!ChooseDrawTarget()) return false;
  status_ = DeviceStatus::Ok;
  return true;
}

std::unique_ptr<Texture> GlDevice::CreateTexture(int32_t width, int32_t height,
                                                 PixelFormat format) {
  GLint limit = 0;
  ctx_->Use();
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
  if (width <= 0 || height <= 0 || width > limit || height > limit || BytesPerPixel(format) == 0) {
    return nullptr;
  }
  // Texels and storage the system has no memory for refuse the texture.
  Block<uint8_t> texels =
      TryAllocateArray<uint8_t>(static_cast<size_t>(width) * height * BytesPerPixel(format), true);
  if (!texels) return nullptr;
  auto texture = std::make_unique<GlTexture>(ctx_, width, height, format, std::move(texels));
  if (!texture->Stored()) return nullptr;
  return texture;
}

std::unique_ptr<VertexBuffer> GlDevice::CreateVertexBuffer(uint32_t vertices, uint32_t fvf) {
  if (vertices < 1 || vertices > 65535 || FvfStride(fvf) == 0) return nullptr;
  Block<uint8_t> bytes = TryAllocateArray<uint8_t>(size_t{vertices} * FvfStride(fvf), true);
  if (!bytes) return nullptr;
  return std::make_unique<GlVertexBuffer>(ctx_, vertices, fvf, std::move(bytes));
}

std::unique_ptr<IndexBuffer> GlDevice::CreateIndexBuffer(uint32_t count) {
  if (count < 1 || count > 1u << 20) return nullptr;
  Block<uint16_t> indices = TryAllocateArray<uint16_t>(count, true);
  if (!indices) return nullptr;
  return std::make_unique<GlIndexBuffer>(ctx_, count, std::move(indices));
}

bool GlDevice::BeginScene() {
  if (status_ != DeviceStatus::Ok || inScene_) return false;
  // The window may have been resized since the last frame.
  ctx_->Use();
  if (!ChooseDrawTarget()) return false;
  presentedWindow_ = false;
  inScene_ = true;
  return true;
}

bool GlDevice::EndScene() {
  if (!inScene_) return false;
  inScene_ = false;
  return true;
}

bool GlDevice::Present() {
  if (status_ != DeviceStatus::Ok) return false;
  ctx_->Use();
  if (drawTarget_ != 0) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(ctx_->window, &w, &h);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawTarget_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    // A copy of the same size needs no filtering, which lets the driver copy
    // memory instead of drawing a textured rectangle.
    const bool sameSize = w == params_.width && h == params_.height;
    gl_.BlitFramebuffer(0, 0, params_.width, params_.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                        sameSize ? GL_NEAREST : GL_LINEAR);
  } else {
    presentedWindow_ = true;
  }
  // A software rasteriser left with the frame still queued while the next
  // one starts frees and maps its scene memory again on every frame (some
  // 2,000 page faults per frame in the frame benchmark, each costing every
  // rasteriser thread a TLB flush). Waiting for it here avoids that; a GPU
  // keeps drawing while the next frame is built.
  if (ctx_->software) {
    glFinish();
    ctx_->finished = true;
  }
  drawsSinceFlush_ = 0;
  pacer_.BeforeSwap();
  SDL_GL_SwapWindow(ctx_->window);
  pacer_.AfterSwap();
  glEnable(GL_SCISSOR_TEST);
  // The copy changed the viewport, and the window system may have touched
  // more while swapping: nothing sent before is known to hold.
  ForgetSent();
  BindFramebuffer(drawTarget_);
  return true;
}

bool GlDevice::Clear(uint32_t argb) {
  if (status_ != DeviceStatus::Ok) return false;
  ctx_->Use();
  BindFramebuffer(drawTarget_);
  ApplyViewport();
  SendColourMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Without alpha in the format the back buffer's alpha stays 1.
  const float alpha = FormatHasAlpha() ? static_cast<float>(argb >> 24 & 0xFF) / 255.0f : 1.0f;
  glClearColor(static_cast<float>(argb >> 16 & 0xFF) / 255.0f,
               static_cast<float>(argb >> 8 & 0xFF) / 255.0f,
               static_cast<float>(argb & 0xFF) / 255.0f, alpha);
  glClear(GL_COLOR_BUFFER_BIT);
  presentedWindow_ = false;
  return true;
}

bool GlDevice::ReadBackBuffer(std::vector<uint32_t>* pixels, int32_t* width, int32_t* height) {
  // The window's picture is gone once presented.
  if (drawTarget_ == 0 ? presentedWindow_ : !framebuffer_) return false;
  ctx_->Use();
  const int32_t w = params_.width, h = params_.height;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  BindFramebuffer(drawTarget_);
  if (drawTarget_ == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  pixels->assign(static_cast<size_t>(w) * h, 0);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = row + x * 4;
      (*pixels)[static_cast<size_t>(y) * w + x] = static_cast<uint32_t>(p[3]) << 24 |
                                                  static_cast<uint32_t>(p[0]) << 16 |
                                                  static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
  }
  *width = w;
  *height = h;
  return true;
}

}  // namespace platform::gl
