// The OpenGL graphics device. Shader programs do the work of the fixed
// texture stages: they select, modulate or add the texture, the diffuse and
// the current colour per stage, add the specular colour, and blending and the
// write mask do the rest. Each combination of stage states in use gets a
// program written for it (gl_shader_source.h); a general program that reads
// them from uniforms stands in where one cannot be made. The back buffer is a framebuffer object of
// the requested size, so that reading it back and presenting do not depend on the window system;
// Present copies it into the window.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/frame_pacer.h"
#include "platform/gl_shader_source.h"
#include "platform/graphics_device.h"
#include "platform/texel_alignment.h"

namespace platform {
namespace {

#define QV_GL_FUNCTIONS(X)                                       \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                             \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                       \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
  X(PFNGLBUFFERDATAPROC, BufferData)                             \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                       \
  X(PFNGLCREATESHADERPROC, CreateShader)                         \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                         \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                       \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                 \
  X(PFNGLDELETESHADERPROC, DeleteShader)                         \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                       \
  X(PFNGLATTACHSHADERPROC, AttachShader)                         \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)             \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                           \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                         \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)               \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                       \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)             \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                               \
  X(PFNGLUNIFORM3IPROC, Uniform3i)                               \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                               \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                               \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                               \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                 \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)   \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)           \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                     \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                   \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)             \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                   \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)         \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)     \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                   \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)

// Vertex-array objects exist only in core contexts (the 2.1 path does
// without them).
#define QV_GL_CORE_FUNCTIONS(X)                      \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)       \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)       \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) \
  X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)         \
  X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)

struct GlFunctions {
#define QV_DECLARE(type, name) type name = nullptr;
  QV_GL_FUNCTIONS(QV_DECLARE)
  QV_GL_CORE_FUNCTIONS(QV_DECLARE)
#undef QV_DECLARE

  bool Load(bool core) {
    bool ok = true;
#define QV_LOAD(type, name)                                         \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!name) {                                                      \
    DebugOutput("OpenGL: missing gl" #name "\n");                   \
    ok = false;                                                     \
  }
    QV_GL_FUNCTIONS(QV_LOAD)
    if (core) {
      QV_GL_CORE_FUNCTIONS(QV_LOAD)
    }
#undef QV_LOAD
    return ok;
  }
};

class GlTexture;
class GlVertexBuffer;
class GlIndexBuffer;

// The GL context with its window and functions. Textures and buffers hold it
// too, so that whichever goes last deletes the context after its objects.
// What the device has bound lives here as well: a texture or buffer that is
// destroyed while bound unbinds itself, so the device never draws with it.
struct GlContext {
  // What the device last sent to OpenGL, so that a draw sends only what
  // changed; every state call costs driver work whether or not the value is
  // new. A value of kUnknown means OpenGL may hold anything: whoever changes
  // GL state behind the device's back (resources binding themselves, Present,
  // Reset) forgets the part it touched.
  struct Sent {
    static constexpr GLuint kUnknown = ~0u;
    GLuint program = kUnknown;
    GLuint framebuffer = kUnknown;
    GLuint arrayBuffer = kUnknown;
    GLuint elementBuffer = kUnknown;
    GLuint activeUnit = kUnknown;
    GLuint textures[kTextureStages] = {kUnknown, kUnknown};
    bool viewportKnown = false;
    GLint viewport[4] = {};
    bool blendKnown = false, blend = false;
    bool factorsKnown = false;
    GLenum blendSrc = 0, blendDest = 0;
    bool maskKnown = false;
    GLboolean mask[4] = {};
    // Per attribute slot: enabled with a pointer, or disabled with a
    // constant value.
    struct Attribute {
      bool known = false, enabled = false;
      GLuint buffer = 0;
      GLsizei stride = 0;
      uintptr_t offset = 0;
      float constant[4] = {};
    } attributes[5];

    void ForgetTextures() {
      for (GLuint& t : textures) t = kUnknown;
    }
    void ForgetBuffers() {
      arrayBuffer = elementBuffer = kUnknown;
      // A deleted buffer's name may come back for a new buffer, which the
      // attribute pointers do not refer to.
      for (Attribute& a : attributes) a.known = false;
    }
  } sent;
  struct Bindings {
    GlTexture* textures[kTextureStages] = {};
    GlVertexBuffer* stream = nullptr;
    GlIndexBuffer* indices = nullptr;
  } bound;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool core = false;
  // A rasteriser running on the CPU (Mesa's llvmpipe or softpipe).
  bool software = false;
  GlFunctions gl;

  ~GlContext() {
    if (context) SDL_GL_DeleteContext(context);
  }
  void Use() const {
    if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
  }
};

// Makes a context on `window`: 3.3 core first, else 2.1. QV_OPENGL_LEGACY=1
// in the environment asks for 2.1 only, so the older path can be tried on a
// driver that has both.
std::shared_ptr<GlContext> MakeContext(SDL_Window* window) {
  auto ctx = std::make_shared<GlContext>();
  ctx->window = window;
  const char* legacy = std::getenv("QV_OPENGL_LEGACY");
  const int first = legacy && std::strcmp(legacy, "1") == 0 ? 0 : 1;
  for (int core = first; core >= 0 && !ctx->context; --core) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, core ? 3 : 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, core ? 3 : 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, core ? SDL_GL_CONTEXT_PROFILE_CORE : 0);
    ctx->context = SDL_GL_CreateContext(window);
    ctx->core = core == 1;
  }
  if (!ctx->context) {
    DebugOutput((std::string("OpenGL: no context: ") + SDL_GetError() + "\n").c_str());
    return nullptr;
  }
  ctx->Use();
  if (!ctx->gl.Load(ctx->core)) return nullptr;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  ctx->software =
      renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
  return ctx;
}

// ---------------------------------------------------------------------------
// Resources

class GlTexture final : public Texture {
 public:
  GlTexture(std::shared_ptr<GlContext> ctx, int32_t w, int32_t h, PixelFormat f)
      : ctx_(std::move(ctx)),
        width_(w),
        height_(h),
        format_(f),
        texels_(static_cast<size_t>(w) * h * BytesPerPixel(f)) {
    ctx_->Use();
    glGenTextures(1, &name_);
    ctx_->sent.ForgetTextures();
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    ApplySampling(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR);
    Upload();
  }
  ~GlTexture() override {
    for (GlTexture*& t : ctx_->bound.textures) {
      if (t == this) t = nullptr;
    }
    ctx_->Use();
    glDeleteTextures(1, &name_);
    ctx_->sent.ForgetTextures();
  }
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  PixelFormat Format() const override { return format_; }
  uint8_t* Lock(int32_t* pitch) override {
    if (locked_) return nullptr;
    locked_ = true;
    if (pitch) *pitch = width_ * BytesPerPixel(format_);
    return texels_.data();
  }
  // The texels go to OpenGL when the texture is next drawn with, so that a
  // texture filled piece by piece (an atlas taking many sprites) is sent once.
  void Unlock() override {
    if (!locked_) return;
    locked_ = false;
    dirty_ = true;
  }
  bool Dirty() const { return dirty_; }
  bool SamplingDiffers(GLint wrapU, GLint wrapV, GLint magFilter, GLint minFilter) const {
    return sampling_[0] != wrapU || sampling_[1] != wrapV || sampling_[2] != magFilter ||
           sampling_[3] != minFilter;
  }
  // Sends changed texels; the caller has bound the texture.
  void SendIfChanged() {
    if (!dirty_) return;
    dirty_ = false;
    Upload();
  }
  GLuint Name() const { return name_; }

  // Sends addressing and filtering only when they change; the caller has
  // bound the texture.
  void ApplySampling(GLint wrapU, GLint wrapV, GLint magFilter, GLint minFilter) {
    const GLint wanted[4] = {wrapU, wrapV, magFilter, minFilter};
    const GLenum names[4] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MAG_FILTER,
                             GL_TEXTURE_MIN_FILTER};
    for (int i = 0; i < 4; ++i) {
      if (sampling_[i] != wanted[i]) {
        glTexParameteri(GL_TEXTURE_2D, names[i], wanted[i]);
        sampling_[i] = wanted[i];
      }
    }
  }

 private:
  void Upload() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format_ == PixelFormat::A8R8G8B8) {
      // Little-endian ARGB is OpenGL's BGRA byte order: sent as it is.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                   texels_.data());
      return;
    }
    const int bpp = BytesPerPixel(format_);
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0, n = static_cast<size_t>(width_) * height_; i < n; ++i) {
      const uint32_t argb = PixelToARGB(format_, texels_.data() + i * bpp);
      rgba[i * 4 + 0] = static_cast<uint8_t>(argb >> 16);
      rgba[i * 4 + 1] = static_cast<uint8_t>(argb >> 8);
      rgba[i * 4 + 2] = static_cast<uint8_t>(argb);
      rgba[i * 4 + 3] = static_cast<uint8_t>(argb >> 24);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
  }

  std::shared_ptr<GlContext> ctx_;
  int32_t width_, height_;
  PixelFormat format_;
  std::vector<uint8_t> texels_;
  GLuint name_ = 0;
  GLint sampling_[4] = {-1, -1, -1, -1};
  bool locked_ = false;
  bool dirty_ = false;
};

class GlVertexBuffer final : public VertexBuffer {
 public:
  GlVertexBuffer(std::shared_ptr<GlContext> ctx, uint32_t count, uint32_t fvf)
      : ctx_(std::move(ctx)),
        fvf_(fvf),
        stride_(FvfStride(fvf)),
        capacity_(count),
        bytes_(static_cast<size_t>(count) * stride_) {
    ctx_->Use();
    ctx_->gl.GenBuffers(1, &name_);
    ctx_->sent.arrayBuffer = name_;
    ctx_->gl.BindBuffer(GL_ARRAY_BUFFER, name_);
    ctx_->gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes_.size()), nullptr,
                        GL_DYNAMIC_DRAW);
  }
  ~GlVertexBuffer() override {
    if (ctx_->bound.stream == this) ctx_->bound.stream = nullptr;
    ctx_->Use();
    ctx_->gl.DeleteBuffers(1, &name_);
    ctx_->sent.ForgetBuffers();
  }
  uint32_t Fvf() const override { return fvf_; }
  uint32_t Stride() const override { return stride_; }
  uint32_t Capacity() const override { return capacity_; }
  uint8_t* Lock(uint32_t offset, uint32_t size, LockMode mode) override {
    if (locked_ || static_cast<uint64_t>(offset) + size > bytes_.size()) return nullptr;
    locked_ = true;
    lockOffset_ = offset;
    lockSize_ = size ? size : static_cast<uint32_t>(bytes_.size()) - offset;
    discard_ = mode == LockMode::Discard;
    return bytes_.data() + offset;
  }
  void Unlock() override {
    if (!locked_) return;
    locked_ = false;
    if (discard_) {
      // A discard orphans the old storage so that draws still reading it
      // need not wait; what else the buffer held is undefined after it, so
      // only the locked bytes need sending.
      ctx_->Use();
      ctx_->sent.arrayBuffer = name_;
      ctx_->gl.BindBuffer(GL_ARRAY_BUFFER, name_);
      ctx_->gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes_.size()), nullptr,
                          GL_DYNAMIC_DRAW);
      dirtyBegin_ = UINT32_MAX;
      dirtyEnd_ = 0;
    }
    // Written ranges go to OpenGL together before the next draw: one upload
    // per draw instead of one per lock (drivers may copy or wait for a
    // buffer in use at every upload).
    dirtyBegin_ = std::min(dirtyBegin_, lockOffset_);
    dirtyEnd_ = std::max(dirtyEnd_, lockOffset_ + lockSize_);
  }
  // Sends what was written since the last draw; the buffer is bound.
  void UploadPending() {
    if (dirtyEnd_ <= dirtyBegin_) return;
    const uint32_t size = dirtyEnd_ - dirtyBegin_;
    void* target = nullptr;
    if (ctx_->core) {
      // The writer promised not to touch vertices a draw still reads, so
      // the write need not wait for those draws.
      target = ctx_->gl.MapBufferRange(GL_ARRAY_BUFFER, dirtyBegin_, size,
                                       GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    }
    if (target) {
      std::memcpy(target, bytes_.data() + dirtyBegin_, size);
      ctx_->gl.UnmapBuffer(GL_ARRAY_BUFFER);
    } else {
      ctx_->gl.BufferSubData(GL_ARRAY_BUFFER, dirtyBegin_, size, bytes_.data() + dirtyBegin_);
    }
    dirtyBegin_ = UINT32_MAX;
    dirtyEnd_ = 0;
  }
  // True when vertex `i` adds nothing to the colour as specular: its red,
  // green and blue are zero, or layout `fvf` has none.
  bool SpecularIsBlack(uint32_t fvf, uint32_t stride, size_t i) const {
    if ((fvf & kFvfSpecular) == 0) return true;
    const size_t at = i * stride + 12 + ((fvf & kFvfDiffuse) ? 4 : 0);
    if (at + 4 > bytes_.size()) return false;
    uint32_t argb = 0;
    std::memcpy(&argb, bytes_.data() + at, 4);
    return (argb & 0x00FFFFFF) == 0;
  }
  // Vertex `i` with a layout `stride` bytes apart, or null when it lies
  // outside the buffer.
  const uint8_t* VertexAt(size_t i, uint32_t stride) const {
    const size_t at = i * stride;
    return at + stride <= bytes_.size() ? bytes_.data() + at : nullptr;
  }
  GLuint Name() const { return name_; }

 private:
  std::shared_ptr<GlContext> ctx_;
  uint32_t fvf_, stride_, capacity_;
  std::vector<uint8_t> bytes_;
  GLuint name_ = 0;
  bool locked_ = false, discard_ = false;
  uint32_t lockOffset_ = 0, lockSize_ = 0;
  uint32_t dirtyBegin_ = UINT32_MAX, dirtyEnd_ = 0;
};

class GlIndexBuffer final : public IndexBuffer {
 public:
  GlIndexBuffer(std::shared_ptr<GlContext> ctx, uint32_t count)
      : ctx_(std::move(ctx)), indices_(count) {
    ctx_->Use();
    ctx_->gl.GenBuffers(1, &name_);
    Upload();
  }
  ~GlIndexBuffer() override {
    if (ctx_->bound.indices == this) ctx_->bound.indices = nullptr;
    ctx_->Use();
    ctx_->gl.DeleteBuffers(1, &name_);
    ctx_->sent.ForgetBuffers();
  }
  uint32_t Capacity() const override { return static_cast<uint32_t>(indices_.size()); }
  uint16_t* Lock() override { return indices_.data(); }
  const std::vector<uint16_t>& Indices() const { return indices_; }
  void Unlock() override { Upload(); }
  GLuint Name() const { return name_; }

 private:
  void Upload() {
    ctx_->Use();
    ctx_->sent.elementBuffer = name_;
    ctx_->gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, name_);
    ctx_->gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * 2),
                        indices_.data(), GL_STATIC_DRAW);
  }
  std::shared_ptr<GlContext> ctx_;
  std::vector<uint16_t> indices_;
  GLuint name_ = 0;
};

class GlSurface final : public Surface {
 public:
  GlSurface(int32_t w, int32_t h) : width_(w), height_(h) {}
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }

 private:
  int32_t width_, height_;
};

// ---------------------------------------------------------------------------
// The shader program

// Attribute slots.
enum : GLuint { kAttrPosition, kAttrDiffuse, kAttrSpecular, kAttrTex0, kAttrTex1 };

GLuint Compile(const GlFunctions& gl, GLenum kind, const std::string& source) {
  const GLuint shader = gl.CreateShader(kind);
  const char* text = source.c_str();
  gl.ShaderSource(shader, 1, &text, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    DebugOutput((std::string("OpenGL: shader does not compile: ") + log + "\n").c_str());
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint BuildProgram(const GlFunctions& gl, bool core, const char* fragmentShader) {
  const std::string vertexHead =
      core ? "#version 330 core\n#define ATTR in\n#define VARY_OUT out\n"
           : "#version 120\n#define ATTR attribute\n#define VARY_OUT varying\n";
  const std::string fragmentHead =
      core ? "#version 330 core\n#define VARY_IN in\n#define TEX texture\nout vec4 fragColour;\n"
             "#define FRAG fragColour\n"
           : "#version 120\n#define VARY_IN varying\n#define TEX texture2D\n#define FRAG "
             "gl_FragColor\n";
  const GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertexHead + kGlVertexShader);
  const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragmentHead + fragmentShader);
  if (!vs || !fs) {
    if (vs) gl.DeleteShader(vs);
    if (fs) gl.DeleteShader(fs);
    return 0;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  gl.BindAttribLocation(program, kAttrPosition, "aPosition");
  gl.BindAttribLocation(program, kAttrDiffuse, "aDiffuse");
  gl.BindAttribLocation(program, kAttrSpecular, "aSpecular");
  gl.BindAttribLocation(program, kAttrTex0, "aTex0");
  gl.BindAttribLocation(program, kAttrTex1, "aTex1");
  gl.LinkProgram(program);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    DebugOutput((std::string("OpenGL: shader program does not link: ") + log + "\n").c_str());
    gl.DeleteProgram(program);
    return 0;
  }
  return program;
}

// The two "both" factors stand for a source and destination pair; either
// half is taken from the side it is set on.
GLenum BlendFactor(uint32_t value, bool destination) {
  switch (static_cast<Blend>(value)) {
    case Blend::Zero:
      return GL_ZERO;
    case Blend::One:
      return GL_ONE;
    case Blend::SrcColor:
      return GL_SRC_COLOR;
    case Blend::InvSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha:
      return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha:
      return GL_DST_ALPHA;
    case Blend::InvDestAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor:
      return GL_DST_COLOR;
    case Blend::InvDestColor:
      return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat:
      return GL_SRC_ALPHA_SATURATE;
    case Blend::BothSrcAlpha:
      return destination ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    case Blend::BothInvSrcAlpha:
      return destination ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;  // values outside the table leave the source as it is
}

GLenum GlPrimitive(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::LineList:
      return GL_LINES;
    case PrimitiveKind::LineStrip:
      return GL_LINE_STRIP;
    case PrimitiveKind::TriangleList:
      return GL_TRIANGLES;
    case PrimitiveKind::TriangleStrip:
      return GL_TRIANGLE_STRIP;
  }
  return GL_TRIANGLES;
}

GLint GlWrap(uint32_t address) {
  switch (static_cast<TextureAddress>(address)) {
    case TextureAddress::Wrap:
      return GL_REPEAT;
    case TextureAddress::Mirror:
      return GL_MIRRORED_REPEAT;
    default:
      return GL_CLAMP_TO_EDGE;
  }
}

GLint GlFilter(uint32_t filter) {
  return static_cast<TextureFilter>(filter) == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
}

// ---------------------------------------------------------------------------
// The device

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
  bool PrepareDraw(int32_t baseVertex, bool specular, uint32_t aligned);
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

  void SendBlend();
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
  Program general_;
  // Specialised programs by key, in the order they were made; a key whose
  // program failed to build keeps a nameless entry and draws with the
  // general program.
  std::vector<std::unique_ptr<Program>> specialised_;
  Program* lastChosen_ = nullptr;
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

void GlDevice::BindFramebuffer(GLuint name) {
  if (ctx_->sent.framebuffer == name) return;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, name);
  ctx_->sent.framebuffer = name;
}

void GlDevice::UseProgram(GLuint name) {
  if (ctx_->sent.program == name) return;
  gl_.UseProgram(name);
  ctx_->sent.program = name;
}

void GlDevice::BindArrayBuffer(GLuint name) {
  if (ctx_->sent.arrayBuffer == name) return;
  gl_.BindBuffer(GL_ARRAY_BUFFER, name);
  ctx_->sent.arrayBuffer = name;
}

void GlDevice::BindElementBuffer(GLuint name) {
  if (ctx_->sent.elementBuffer == name) return;
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
  ctx_->sent.elementBuffer = name;
}

void GlDevice::ActiveUnit(int stage) {
  const GLuint unit = static_cast<GLuint>(stage);
  if (ctx_->sent.activeUnit == unit) return;
  gl_.ActiveTexture(GL_TEXTURE0 + unit);
  ctx_->sent.activeUnit = unit;
}

void GlDevice::BindTexture(int stage, GLuint name) {
  if (ctx_->sent.textures[stage] == name) return;
  ActiveUnit(stage);
  glBindTexture(GL_TEXTURE_2D, name);
  ctx_->sent.textures[stage] = name;
}

bool GlDevice::LinkProgram(Program* program, const char* fragmentShader) {
  program->name = BuildProgram(gl_, ctx_->core, fragmentShader);
  if (!program->name) return false;
  auto location = [&](const char* name) { return gl_.GetUniformLocation(program->name, name); };
  UseProgram(program->name);
  gl_.Uniform1i(location("uTexture0"), 0);
  gl_.Uniform1i(location("uTexture1"), 1);
  program->pixelShift = location("uPixelShift");
  program->world = location("uWorld");
  program->projection = location("uProjection");
  program->colour[0] = location("uColor0");
  program->colour[1] = location("uColor1");
  program->alpha[0] = location("uAlpha0");
  program->alpha[1] = location("uAlpha1");
  program->hasTexture[0] = location("uHasTexture0");
  program->hasTexture[1] = location("uHasTexture1");
  program->factor = location("uFactor");
  program->specular = location("uSpecular");
  program->alphaFunc = location("uAlphaFunc");
  program->alphaRef = location("uAlphaRef");
  return true;
}

GlDevice::Program* GlDevice::ChooseProgram(bool specular) {
  if (generalOnly_) return &general_;
  uint32_t colour[kTextureStages][3], alpha[kTextureStages][3];
  bool bound[kTextureStages];
  for (int s = 0; s < kTextureStages; ++s) {
    colour[s][0] = Ss(s, StageState::ColorOp);
    colour[s][1] = Ss(s, StageState::ColorArg1);
    colour[s][2] = Ss(s, StageState::ColorArg2);
    alpha[s][0] = Ss(s, StageState::AlphaOp);
    alpha[s][1] = Ss(s, StageState::AlphaArg1);
    alpha[s][2] = Ss(s, StageState::AlphaArg2);
    bound[s] = ctx_->bound.textures[s] != nullptr;
  }
  const ShaderKey key =
      MakeShaderKey(colour, alpha, bound, specular, Rs(RenderState::AlphaTestEnable) != 0,
                    Rs(RenderState::AlphaFunc));
  Program* chosen = nullptr;
  if (lastChosen_ && lastChosen_->key == key) {
    chosen = lastChosen_;
  } else {
    for (auto& p : specialised_) {
      if (p->key == key) chosen = p.get();
    }
  }
  if (!chosen) {
    // Each program costs a compile and driver memory; states beyond the
    // limit draw with the general program.
    constexpr size_t kMaxSpecialised = 64;
    if (specialised_.size() >= kMaxSpecialised) return &general_;
    auto program = std::make_unique<Program>();
    program->key = key;
    if (!LinkProgram(program.get(), SpecialisedFragmentShader(key).c_str())) {
      DebugOutput("OpenGL: drawing with the general program instead\n");
    }
    specialised_.push_back(std::move(program));
    chosen = specialised_.back().get();
  }
  lastChosen_ = chosen;
  return chosen->name ? chosen : &general_;
}

void GlDevice::SendUniforms(Program* program) {
  Program::Sent& sent = program->sent;
  const bool known = sent.known;
  // A half-pixel move: pixel centres lie on whole coordinates in the
  // renderer's convention and on halves in OpenGL's.
  const float shift[2] = {
      viewport_.width > 0 ? 1.0f / static_cast<float>(viewport_.width) : 0.0f,
      viewport_.height > 0 ? -1.0f / static_cast<float>(viewport_.height) : 0.0f};
  if (Differs(known, sent.pixelShift, shift)) {
    gl_.Uniform2f(program->pixelShift, shift[0], shift[1]);
  }
  // Row-major data read as column-major is the transpose, which is what a
  // column-vector shader needs for row-vector matrices.
  float matrix[16];
  std::memcpy(matrix, &world_.m[0][0], sizeof matrix);
  if (Differs(known, sent.world, matrix)) {
    gl_.UniformMatrix4fv(program->world, 1, GL_FALSE, matrix);
  }
  std::memcpy(matrix, &projection_.m[0][0], sizeof matrix);
  if (Differs(known, sent.projection, matrix)) {
    gl_.UniformMatrix4fv(program->projection, 1, GL_FALSE, matrix);
  }
  // A specialised program has the stage states in its source.
  if (program->colour[0] >= 0) {
    for (int s = 0; s < kTextureStages; ++s) {
      const GLint colour[3] = {static_cast<GLint>(Ss(s, StageState::ColorOp)),
                               static_cast<GLint>(Ss(s, StageState::ColorArg1)),
                               static_cast<GLint>(Ss(s, StageState::ColorArg2))};
      if (Differs(known, sent.colour[s], colour)) {
        gl_.Uniform3i(program->colour[s], colour[0], colour[1], colour[2]);
      }
      const GLint alpha[3] = {static_cast<GLint>(Ss(s, StageState::AlphaOp)),
                              static_cast<GLint>(Ss(s, StageState::AlphaArg1)),
                              static_cast<GLint>(Ss(s, StageState::AlphaArg2))};
      if (Differs(known, sent.alpha[s], alpha)) {
        gl_.Uniform3i(program->alpha[s], alpha[0], alpha[1], alpha[2]);
      }
      const GLint hasTexture = ctx_->bound.textures[s] ? 1 : 0;
      if (Differs(known, sent.hasTexture[s], hasTexture)) {
        gl_.Uniform1i(program->hasTexture[s], hasTexture);
      }
    }
    const GLint specular = Rs(RenderState::SpecularEnable) ? 1 : 0;
    if (Differs(known, sent.specular, specular)) gl_.Uniform1i(program->specular, specular);
    const GLint alphaFunc =
        Rs(RenderState::AlphaTestEnable) ? static_cast<GLint>(Rs(RenderState::AlphaFunc)) : 0;
    if (Differs(known, sent.alphaFunc, alphaFunc)) gl_.Uniform1i(program->alphaFunc, alphaFunc);
  }
  if (program->factor >= 0) {
    const uint32_t factor = Rs(RenderState::TextureFactor);
    if (Differs(known, sent.factor, factor)) {
      gl_.Uniform4f(program->factor, static_cast<float>(factor >> 16 & 0xFF) / 255.0f,
                    static_cast<float>(factor >> 8 & 0xFF) / 255.0f,
                    static_cast<float>(factor & 0xFF) / 255.0f,
                    static_cast<float>(factor >> 24 & 0xFF) / 255.0f);
    }
  }
  if (program->alphaRef >= 0) {
    const float alphaRef = static_cast<float>(Rs(RenderState::AlphaRef) & 0xFF);
    if (Differs(known, sent.alphaRef, alphaRef)) gl_.Uniform1f(program->alphaRef, alphaRef);
  }
  sent.known = true;
}

void GlDevice::SendBlend() {
  GlContext::Sent& sent = ctx_->sent;
  const bool blend = Rs(RenderState::AlphaBlendEnable) != 0;
  if (!sent.blendKnown || sent.blend != blend) {
    if (blend) {
      glEnable(GL_BLEND);
    } else {
      glDisable(GL_BLEND);
    }
  }
  if (blend) {
    const uint32_t src = Rs(RenderState::SrcBlend);
    GLenum destFactor = BlendFactor(Rs(RenderState::DestBlend), true);
    // The "both" factors set the destination from the source's choice.
    if (src == static_cast<uint32_t>(Blend::BothSrcAlpha)) destFactor = GL_ONE_MINUS_SRC_ALPHA;
    if (src == static_cast<uint32_t>(Blend::BothInvSrcAlpha)) destFactor = GL_SRC_ALPHA;
    const GLenum srcFactor = BlendFactor(src, false);
    if (!sent.factorsKnown || sent.blendSrc != srcFactor || sent.blendDest != destFactor) {
      glBlendFunc(srcFactor, destFactor);
      sent.blendSrc = srcFactor;
      sent.blendDest = destFactor;
      sent.factorsKnown = true;
    }
  }
  sent.blend = blend;
  sent.blendKnown = true;
}

void GlDevice::SendColourMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  GlContext::Sent& sent = ctx_->sent;
  const GLboolean mask[4] = {r, g, b, a};
  if (Differs(sent.maskKnown, sent.mask, mask)) glColorMask(r, g, b, a);
  sent.maskKnown = true;
}

void GlDevice::SendAttribute(GLuint slot, bool present, GLint size, GLenum type, GLboolean norm,
                             GLsizei stride, uintptr_t offset, const float constant[4]) {
  // Size, type and normalisation are fixed per slot, so the buffer, stride
  // and offset tell one pointer from another.
  GlContext::Sent::Attribute& sent = ctx_->sent.attributes[slot];
  if (present) {
    if (!sent.known || !sent.enabled) gl_.EnableVertexAttribArray(slot);
    if (!sent.known || !sent.enabled || sent.buffer != ctx_->sent.arrayBuffer ||
        sent.stride != stride || sent.offset != offset) {
      gl_.VertexAttribPointer(slot, size, type, norm, stride,
                              reinterpret_cast<const void*>(offset));
      sent.buffer = ctx_->sent.arrayBuffer;
      sent.stride = stride;
      sent.offset = offset;
    }
    sent.enabled = true;
  } else {
    if (!sent.known || sent.enabled) gl_.DisableVertexAttribArray(slot);
    // The constant value is context state, apart from the pointer: it holds
    // while the array is disabled.
    if (!sent.known || sent.enabled || std::memcmp(sent.constant, constant, sizeof sent.constant)) {
      gl_.VertexAttrib4f(slot, constant[0], constant[1], constant[2], constant[3]);
      std::memcpy(sent.constant, constant, sizeof sent.constant);
    }
    sent.enabled = false;
  }
  sent.known = true;
}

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
  if (!MakeBackBuffer(params.width, params.height)) return false;
  viewport_ = {0, 0, params.width, params.height, 0.0f, 1.0f};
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
  if (!MakeBackBuffer(params.width, params.height)) return false;
  SetSwapWait(params.vsync);
  params_ = params;
  viewport_ = {0, 0, params.width, params.height, 0.0f, 1.0f};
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
  return std::make_unique<GlTexture>(ctx_, width, height, format);
}

std::unique_ptr<VertexBuffer> GlDevice::CreateVertexBuffer(uint32_t vertices, uint32_t fvf) {
  if (vertices < 1 || vertices > 65535 || FvfStride(fvf) == 0) return nullptr;
  return std::make_unique<GlVertexBuffer>(ctx_, vertices, fvf);
}

std::unique_ptr<IndexBuffer> GlDevice::CreateIndexBuffer(uint32_t count) {
  if (count < 1 || count > 1u << 20) return nullptr;
  return std::make_unique<GlIndexBuffer>(ctx_, count);
}

bool GlDevice::BeginScene() {
  if (status_ != DeviceStatus::Ok || inScene_) return false;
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
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(ctx_->window, &w, &h);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, w, h);
  // A copy of the same size needs no filtering, which lets the driver copy
  // memory instead of drawing a textured rectangle.
  const bool sameSize = w == params_.width && h == params_.height;
  gl_.BlitFramebuffer(0, 0, params_.width, params_.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
  // A software rasteriser left with the copy still queued while the next
  // frame starts frees and maps its scene memory again on every frame (some
  // 2,000 page faults per frame in the frame benchmark, each costing every
  // rasteriser thread a TLB flush). Waiting for the copy here avoids it; a
  // GPU keeps drawing while the next frame is built.
  if (ctx_->software) glFinish();
  drawsSinceFlush_ = 0;
  pacer_.BeforeSwap();
  SDL_GL_SwapWindow(ctx_->window);
  pacer_.AfterSwap();
  glEnable(GL_SCISSOR_TEST);
  // The copy changed the viewport, and the window system may have touched
  // more while swapping: nothing sent before is known to hold.
  ForgetSent();
  BindFramebuffer(framebuffer_);
  return true;
}

void GlDevice::ApplyViewport() {
  // Window rows count from the bottom in OpenGL. The scissor box always
  // equals the viewport, so one shadow serves both.
  const GLint box[4] = {viewport_.x, params_.height - viewport_.y - viewport_.height,
                        viewport_.width, viewport_.height};
  GlContext::Sent& sent = ctx_->sent;
  if (!Differs(sent.viewportKnown, sent.viewport, box)) return;
  sent.viewportKnown = true;
  glViewport(box[0], box[1], box[2], box[3]);
  glScissor(box[0], box[1], box[2], box[3]);
}

bool GlDevice::Clear(uint32_t argb) {
  if (status_ != DeviceStatus::Ok) return false;
  ctx_->Use();
  BindFramebuffer(framebuffer_);
  ApplyViewport();
  SendColourMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(
      static_cast<float>(argb >> 16 & 0xFF) / 255.0f, static_cast<float>(argb >> 8 & 0xFF) / 255.0f,
      static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24 & 0xFF) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

bool GlDevice::DrawsSpecular(uint32_t first, uint32_t count, const IndexBuffer* indices,
                             int32_t baseVertex) const {
  // The renderer enables specular for every draw while most vertices carry
  // black: a program that leaves the addition out then draws the same.
  if (Rs(RenderState::SpecularEnable) == 0) return false;
  const GlVertexBuffer* stream = ctx_->bound.stream;
  const uint32_t stride = stride_ ? stride_ : FvfStride(fvf_);
  for (size_t i = first, end = static_cast<size_t>(first) + count; i < end; ++i) {
    const size_t vertex = indices ? static_cast<size_t>(baseVertex) +
                                        static_cast<const GlIndexBuffer*>(indices)->Indices()[i]
                                  : i;
    if (!stream->SpecularIsBlack(fvf_, stride, vertex)) return true;
  }
  return false;
}

uint32_t GlDevice::AlignedStages(PrimitiveKind kind, uint32_t first, uint32_t count,
                                 const IndexBuffer* indices, int32_t baseVertex) const {
  if (filterAsSet_ || (kind != PrimitiveKind::TriangleList && kind != PrimitiveKind::TriangleStrip))
    return 0;
  const GlVertexBuffer* stream = ctx_->bound.stream;
  const uint32_t stride = stride_ ? stride_ : FvfStride(fvf_);
  const uint32_t pairs = (fvf_ >> 8) & 0xF;
  const uint32_t texOffset = 12 + ((fvf_ & kFvfDiffuse) ? 4 : 0) + ((fvf_ & kFvfSpecular) ? 4 : 0);
  const uint16_t* indexData =
      indices ? static_cast<const GlIndexBuffer*>(indices)->Indices().data() : nullptr;
  uint32_t aligned = 0;
  for (int s = 0; s < kTextureStages; ++s) {
    const GlTexture* texture = ctx_->bound.textures[s];
    if (!texture || pairs <= static_cast<uint32_t>(s) ||
        (GlFilter(Sm(s, SamplerState::MagFilter)) == GL_NEAREST &&
         GlFilter(Sm(s, SamplerState::MinFilter)) == GL_NEAREST)) {
      continue;
    }
    const TexelAlignment alignment(world_, projection_, viewport_.width, viewport_.height,
                                   texture->Width(), texture->Height());
    // A strip's triangles share vertices, so all of its vertices must agree;
    // a list's agree in threes.
    const uint32_t group = kind == PrimitiveKind::TriangleList ? 3 : count;
    bool ok = true;
    int32_t groupOffset[2] = {};
    for (uint32_t i = 0; i < count && ok; ++i) {
      const size_t vertex = indexData ? static_cast<size_t>(baseVertex) + indexData[first + i]
                                      : static_cast<size_t>(first) + i;
      const uint8_t* bytes = stream->VertexAt(vertex, stride);
      float position[3], uv[2];
      int32_t offset[2] = {};
      if (!bytes) {
        ok = false;
        break;
      }
      std::memcpy(position, bytes, sizeof position);
      std::memcpy(uv, bytes + texOffset + 8 * s, sizeof uv);
      ok = alignment.Offset(position, uv, offset);
      if (i % group == 0) {
        groupOffset[0] = offset[0];
        groupOffset[1] = offset[1];
      } else {
        ok = ok && offset[0] == groupOffset[0] && offset[1] == groupOffset[1];
      }
    }
    if (ok) aligned |= 1u << s;
  }
  return aligned;
}

bool GlDevice::PrepareDraw(int32_t baseVertex, bool specular, uint32_t aligned) {
  if (status_ != DeviceStatus::Ok || !inScene_ || !ctx_->bound.stream || FvfStride(fvf_) == 0)
    return false;
  ctx_->Use();
  BindFramebuffer(framebuffer_);
  Program* program = ChooseProgram(specular);
  UseProgram(program->name);
  ApplyViewport();
  SendUniforms(program);
  for (int s = 0; s < kTextureStages; ++s) {
    GlTexture* texture = ctx_->bound.textures[s];
    BindTexture(s, texture ? texture->Name() : 0);
    if (!texture) continue;
    const GLint wrapU = GlWrap(Sm(s, SamplerState::AddressU));
    const GLint wrapV = GlWrap(Sm(s, SamplerState::AddressV));
    const bool nearest = (aligned & 1u << s) != 0;
    const GLint mag = nearest ? GL_NEAREST : GlFilter(Sm(s, SamplerState::MagFilter));
    const GLint min = nearest ? GL_NEAREST : GlFilter(Sm(s, SamplerState::MinFilter));
    // Texels and sampling go to the bound texture of the active unit.
    if (texture->Dirty() || texture->SamplingDiffers(wrapU, wrapV, mag, min)) {
      ActiveUnit(s);
      texture->SendIfChanged();
      texture->ApplySampling(wrapU, wrapV, mag, min);
    }
  }
  SendBlend();
  const uint32_t mask = Rs(RenderState::ColorWriteEnable);
  SendColourMask((mask & kWriteRed) != 0, (mask & kWriteGreen) != 0, (mask & kWriteBlue) != 0,
                 (mask & kWriteAlpha) != 0);

  // Attribute pointers start at the base vertex, which serves indexed draws
  // on contexts without base-vertex draws.
  BindArrayBuffer(ctx_->bound.stream->Name());
  ctx_->bound.stream->UploadPending();
  const GLsizei stride = static_cast<GLsizei>(stride_ ? stride_ : FvfStride(fvf_));
  uintptr_t offset = static_cast<uintptr_t>(baseVertex) * static_cast<uintptr_t>(stride);
  auto attribute = [&](GLuint slot, bool present, GLint size, GLenum type, GLboolean norm,
                       uint32_t bytes, float d0, float d1, float d2, float d3) {
    const float constant[4] = {d0, d1, d2, d3};
    SendAttribute(slot, present, size, type, norm, stride, offset, constant);
    if (present) offset += bytes;
  };
  const uint32_t pairs = (fvf_ >> 8) & 0xF;
  attribute(kAttrPosition, true, 3, GL_FLOAT, GL_FALSE, 12, 0, 0, 0, 1);
  attribute(kAttrDiffuse, (fvf_ & kFvfDiffuse) != 0, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4, 1, 1, 1, 1);
  attribute(kAttrSpecular, (fvf_ & kFvfSpecular) != 0, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4, 0, 0, 0, 0);
  attribute(kAttrTex0, pairs >= 1, 2, GL_FLOAT, GL_FALSE, 8, 0, 0, 0, 1);
  attribute(kAttrTex1, pairs >= 2, 2, GL_FLOAT, GL_FALSE, 8, 0, 0, 0, 1);
  return true;
}

bool GlDevice::DrawPrimitive(PrimitiveKind kind, uint32_t startVertex, uint32_t count) {
  const uint32_t used = VerticesForPrimitives(kind, count);
  if (used == 0 || !ctx_->bound.stream ||
      static_cast<uint64_t>(startVertex) + used > ctx_->bound.stream->Capacity()) {
    return false;
  }
  if (!PrepareDraw(0, DrawsSpecular(startVertex, used), AlignedStages(kind, startVertex, used))) {
    return false;
  }
  glDrawArrays(GlPrimitive(kind), static_cast<GLint>(startVertex), static_cast<GLsizei>(used));
  AfterDraw();
  return true;
}

bool GlDevice::DrawIndexedPrimitive(PrimitiveKind kind, int32_t baseVertex, uint32_t,
                                    uint32_t vertexCount, uint32_t startIndex, uint32_t count) {
  const uint32_t used = VerticesForPrimitives(kind, count);
  if (used == 0 || !ctx_->bound.indices || !ctx_->bound.stream || baseVertex < 0 ||
      static_cast<uint64_t>(startIndex) + used > ctx_->bound.indices->Capacity() ||
      static_cast<uint64_t>(baseVertex) + vertexCount > ctx_->bound.stream->Capacity()) {
    return false;
  }
  if (!PrepareDraw(baseVertex, DrawsSpecular(startIndex, used, ctx_->bound.indices, baseVertex),
                   AlignedStages(kind, startIndex, used, ctx_->bound.indices, baseVertex))) {
    return false;
  }
  BindElementBuffer(ctx_->bound.indices->Name());
  glDrawElements(GlPrimitive(kind), static_cast<GLsizei>(used), GL_UNSIGNED_SHORT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * 2));
  AfterDraw();
  return true;
}

bool GlDevice::ReadBackBuffer(std::vector<uint32_t>* pixels, int32_t* width, int32_t* height) {
  if (!framebuffer_) return false;
  ctx_->Use();
  const int32_t w = params_.width, h = params_.height;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  BindFramebuffer(framebuffer_);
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
  bool haveCaps_ = false;
  DeviceCaps caps_;
};

DeviceCaps GlDriver::Caps() {
  if (haveCaps_) return caps_;
  // The limits need a context; a small hidden window gives one.
  SDL_Window* probe =
      SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return caps_;
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  {
    auto ctx = MakeContext(probe);
    if (ctx) {
      GLint size = 0;
      glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
      caps_.maxTextureWidth = caps_.maxTextureHeight = size;
      caps_.alphaTextures = caps_.opModulate = caps_.opAdd = true;
      haveCaps_ = true;
    }
  }
  SDL_DestroyWindow(probe);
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
  auto ctx = MakeContext(window);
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
