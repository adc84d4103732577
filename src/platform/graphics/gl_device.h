#pragma once
// The OpenGL device. Shader programs do the work of the fixed texture stages:
// they select, modulate or add the texture, the diffuse and the current
// colour per stage, add the specular colour, and blending and the write mask
// do the rest. Each combination of stage states in use gets a program written
// for it (gl_shader_source.h); a general program that reads them from
// uniforms stands in where one cannot be made. Its parts: the programs
// (gl_programs.cpp), the state it sends and the draws (gl_state.cpp), the
// frame and present (gl_frame.cpp); textures and buffers in gl_resources.h.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/graphics/frame_pacer.h"
#include "platform/graphics/gl_context.h"
#include "platform/graphics/gl_resources.h"
#include "platform/graphics/gl_shader_source.h"
#include "platform/graphics/graphics_device.h"

namespace platform::gl {

// Attribute slots.
enum : GLuint { kAttrPosition, kAttrDiffuse, kAttrSpecular, kAttrTex0, kAttrTex1 };

class GlDevice final : public GraphicsDevice {
 public:
  explicit GlDevice(std::shared_ptr<GlContext> ctx) : ctx_(std::move(ctx)), gl_(ctx_->gl) {}
  ~GlDevice() override;
  bool Init(const PresentParams& params);

  DeviceStatus TestCooperativeLevel() override { return status_; }
  bool Reset(const PresentParams& params) override;
  const PresentParams& Params() const override { return params_; }
  std::unique_ptr<Texture> CreateTexture(int32_t width, int32_t height,
                                         PixelFormat format) override;
  std::unique_ptr<VertexBuffer> CreateVertexBuffer(uint32_t vertices, uint32_t fvf) override;
  std::unique_ptr<IndexBuffer> CreateIndexBuffer(uint32_t indices) override;
  std::unique_ptr<Surface> GetRenderTarget() override {
    return std::make_unique<GlSurface>(params_.width, params_.height);
  }
  std::unique_ptr<Surface> GetDepthStencilSurface() override {
    return std::make_unique<GlSurface>(params_.width, params_.height);
  }
  bool SetRenderTarget(Surface* colour) override { return colour != nullptr; }
  bool SetDepthStencilSurface(Surface*) override { return true; }
  bool BeginScene() override;
  bool EndScene() override;
  bool Present() override;
  void Finish() override {
    ctx_->Use();
    glFinish();
  }
  bool Clear(uint32_t argb) override;
  void SetViewport(const Viewport& v) override { viewport_ = v; }
  void SetTransform(TransformKind kind, const Matrix4& matrix) override {
    (kind == TransformKind::World ? world_ : projection_) = matrix;
  }
  void SetRenderState(RenderState state, uint32_t value) override {
    if (state < RenderState::Count) renderStates_[static_cast<size_t>(state)] = value;
  }
  void SetStageState(int stage, StageState state, uint32_t value) override {
    if (stage >= 0 && stage < kTextureStages && state < StageState::Count) {
      stageStates_[stage][static_cast<size_t>(state)] = value;
    }
  }
  void SetSamplerState(int stage, SamplerState state, uint32_t value) override {
    if (stage >= 0 && stage < kTextureStages && state < SamplerState::Count) {
      samplerStates_[stage][static_cast<size_t>(state)] = value;
    }
  }
  void SetTexture(int stage, Texture* texture) override {
    if (stage >= 0 && stage < kTextureStages)
      ctx_->bound.textures[stage] = static_cast<GlTexture*>(texture);
  }
  void SetFvf(uint32_t fvf) override { fvf_ = fvf; }
  void SetStreamSource(VertexBuffer* buffer, uint32_t stride) override {
    ctx_->bound.stream = static_cast<GlVertexBuffer*>(buffer);
    stride_ = stride;
  }
  void SetIndices(IndexBuffer* buffer) override {
    ctx_->bound.indices = static_cast<GlIndexBuffer*>(buffer);
  }
  bool DrawPrimitive(PrimitiveKind kind, uint32_t startVertex, uint32_t count) override;
  bool DrawIndexedPrimitive(PrimitiveKind kind, int32_t baseVertex, uint32_t minIndex,
                            uint32_t vertexCount, uint32_t startIndex, uint32_t count) override;
  bool ReadBackBuffer(std::vector<uint32_t>* pixels, int32_t* width, int32_t* height) override;
  void SimulateStatus(DeviceStatus status) override { status_ = status; }

 private:
  // The frame is drawn straight into the window's framebuffer when nothing
  // needs a picture of the device's own: no read-back after Present is
  // asked for, the window's drawable has the back buffer's size and its
  // pixels hold what the back-buffer format holds. Otherwise into the
  // back-buffer framebuffer (made on first need), which Present copies into
  // the window (a sixth of a frame's time on a software rasteriser).
  bool ChooseDrawTarget();
  bool FormatHasAlpha() const;
  bool MakeBackBuffer(int32_t width, int32_t height);
  // Swaps wait for the display when `wait`; where they do not, the pacer
  // holds frames to the display's refresh rate.
  void SetSwapWait(bool wait);
  void FreeBackBuffer();
  void ApplyViewport();
  // Marks everything sent to OpenGL as unknown, uniforms included.
  void ForgetSent() {
    ctx_->sent = GlContext::Sent{};
    general_.sent.known = false;
    for (auto& p : specialised_) p->sent.known = false;
  }
  // Sends what a draw needs; attribute pointers start at `baseVertex`.
  // `specular` says whether the drawn vertices add a specular colour; the
  // stages in the bits of `aligned` sample nearest texels instead of
  // filtering linearly (see AlignedStages).
  // `opaqueDiffuse`: every drawn vertex's diffuse alpha is 255
  // (DiffuseIsOpaque).
  bool PrepareDraw(int32_t baseVertex, bool specular, uint32_t aligned, bool opaqueDiffuse);
  // A software rasteriser starts drawing only when commands are flushed,
  // and until then its threads wait while this one prepares the frame:
  // flushing every so many draws lets them draw the first part while the
  // rest is prepared (a frame of some 200 draws took a fifth less time).
  // Too many flushes cost more in per-flush work than they save.
  void AfterDraw() {
    constexpr uint32_t kDrawsPerFlush = 64;
    if (!ctx_->software || ++drawsSinceFlush_ < kDrawsPerFlush) return;
    drawsSinceFlush_ = 0;
    glFlush();
  }
  uint32_t drawsSinceFlush_ = 0;
  // Whether specular is enabled and a drawn vertex has a specular colour:
  // `count` vertices from `first`, or with `indices`, the vertices
  // `baseVertex` plus each of `count` indices from `first`.
  bool DrawsSpecular(uint32_t first, uint32_t count, const IndexBuffer* indices = nullptr,
                     int32_t baseVertex = 0) const;
  // Whether blending by source alpha is on and every drawn vertex has a
  // diffuse alpha of 255 (vertices as for DrawsSpecular): with opaque
  // textures such a draw blends nothing, and a software rasteriser then
  // skips reading the frame under it (most of the map's ground, every
  // frame).
  bool DiffuseIsOpaque(uint32_t first, uint32_t count, const IndexBuffer* indices = nullptr,
                       int32_t baseVertex = 0) const;
  // Whether `test(stream, stride, vertex)` holds for every drawn vertex
  // (vertices as for DrawsSpecular).
  template <class Test>
  bool EveryDrawnVertex(uint32_t first, uint32_t count, const IndexBuffer* indices,
                        int32_t baseVertex, Test test) const {
    const GlVertexBuffer* stream = ctx_->bound.stream;
    const uint32_t stride = stride_ ? stride_ : FvfStride(fvf_);
    for (size_t i = first, end = static_cast<size_t>(first) + count; i < end; ++i) {
      const size_t vertex = indices ? static_cast<size_t>(baseVertex) +
                                          static_cast<const GlIndexBuffer*>(indices)->Indices()[i]
                                    : i;
      if (!test(*stream, stride, vertex)) return false;
    }
    return true;
  }
  // The stages (bit s for stage s) that filter their texture linearly while
  // every drawn triangle maps its texels one to one on pixels: nearest
  // filtering draws the same for them. Vertices as for DrawsSpecular.
  uint32_t AlignedStages(PrimitiveKind kind, uint32_t first, uint32_t count,
                         const IndexBuffer* indices = nullptr, int32_t baseVertex = 0) const;
  uint32_t Rs(RenderState s) const { return renderStates_[static_cast<size_t>(s)]; }
  uint32_t Ss(int stage, StageState s) const { return stageStates_[stage][static_cast<size_t>(s)]; }
  uint32_t Sm(int stage, SamplerState s) const {
    return samplerStates_[stage][static_cast<size_t>(s)];
  }
  // Each sends its GL call only when the value differs from what OpenGL
  // was last given (see GlContext::Sent).
  void BindFramebuffer(GLuint name);
  void UseProgram(GLuint name);
  void BindArrayBuffer(GLuint name);
  void BindElementBuffer(GLuint name);
  void ActiveUnit(int stage);
  void BindTexture(int stage, GLuint name);

  // Blending as the states ask, left off where it blends nothing: blending
  // by source alpha while the program writes alpha 1 (`opaqueSource`).
  void SendBlend(bool opaqueSource);
  void SendColourMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a);
  void SendAttribute(GLuint slot, bool present, GLint size, GLenum type, GLboolean norm,
                     GLsizei stride, uintptr_t offset, const float constant[4]);

  // A linked program with its uniform locations (-1 where it has none) and
  // the uniform values last sent to it; uniforms belong to the program,
  // which only this device uses, so nothing else can change them.
  struct Program {
    ShaderKey key;
    GLuint name = 0;
    GLint pixelShift = -1, world = -1, projection = -1, colour[kTextureStages] = {-1, -1},
          alpha[kTextureStages] = {-1, -1}, hasTexture[kTextureStages] = {-1, -1}, factor = -1,
          specular = -1, alphaFunc = -1, alphaRef = -1;
    struct Sent {
      bool known = false;
      float pixelShift[2] = {};
      float world[16] = {}, projection[16] = {};
      GLint colour[kTextureStages][3] = {}, alpha[kTextureStages][3] = {};
      GLint hasTexture[kTextureStages] = {};
      uint32_t factor = 0;
      GLint specular = 0, alphaFunc = 0;
      float alphaRef = 0.0f;
    } sent;
  };
  bool LinkProgram(Program* program, const char* fragmentShader);
  // The program for the current states: a specialised one where it can be
  // made, else the general one.
  Program* ChooseProgram(bool specular);
  void SendUniforms(Program* program);

  std::shared_ptr<GlContext> ctx_;
  const GlFunctions& gl_;
  PresentParams params_;
  DeviceStatus status_ = DeviceStatus::Ok;
  bool inScene_ = false;
  GLuint vao_ = 0, framebuffer_ = 0, colourBuffer_ = 0;
  GLuint drawTarget_ = 0;          // framebuffer_, or 0: the window's
  bool windowPixelsFit_ = false;   // 8 bits a channel, alpha where the format has it
  bool alwaysViaTexture_ = false;  // QV_OPENGL_BACK_BUFFER_TEXTURE=1
  bool presentedWindow_ = false;   // the window's picture was presented: unreadable
  Program general_;
  // Specialised programs by key, in the order they were made; a key whose
  // program failed to build keeps a nameless entry and draws with the
  // general program.
  std::vector<std::unique_ptr<Program>> specialised_;
  Program* lastChosen_ = nullptr;
  // The states of the last draw as ChooseProgram read them.
  ShaderKey drawnKey_;
  bool generalOnly_ = false;
  bool filterAsSet_ = false;
  Viewport viewport_;
  Matrix4 world_ = Matrix4::Identity();
  Matrix4 projection_ = Matrix4::Identity();
  uint32_t renderStates_[static_cast<size_t>(RenderState::Count)] = {};
  uint32_t stageStates_[kTextureStages][static_cast<size_t>(StageState::Count)] = {};
  uint32_t samplerStates_[kTextureStages][static_cast<size_t>(SamplerState::Count)] = {};
  uint32_t fvf_ = 0;
  uint32_t stride_ = 0;
  FramePacer pacer_;
};

// True when `now` must be sent: the shadow is unknown or holds another
// value. Keeps `now` as the sent value.
template <class T, size_t N>
bool Differs(bool known, T (&sent)[N], const T (&now)[N]) {
  if (known && std::memcmp(sent, now, sizeof sent) == 0) return false;
  std::memcpy(sent, now, sizeof sent);
  return true;
}
template <class T>
bool Differs(bool known, T& sent, const T& now) {
  if (known && std::memcmp(&sent, &now, sizeof sent) == 0) return false;
  sent = now;
  return true;
}

}  // namespace platform::gl
