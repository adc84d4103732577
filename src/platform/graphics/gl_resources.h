#pragma once
// The OpenGL device's textures, vertex and index buffers and surfaces. Each
// keeps a CPU copy of what it holds (the device reads vertices back to choose
// programs and sampling) and sends it to OpenGL when next drawn with.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/graphics/gl_context.h"
#include "platform/system/memory_blocks.h"

namespace platform::gl {

class GlTexture final : public Texture {
 public:
  // `texels` holds w x h zeroed texels of format `f`.
  GlTexture(std::shared_ptr<GlContext> ctx, int32_t w, int32_t h, PixelFormat f,
            Block<uint8_t> texels)
      : ctx_(std::move(ctx)), width_(w), height_(h), format_(f), texels_(std::move(texels)) {
    ctx_->Use();
    glGenTextures(1, &name_);
    ctx_->sent.ForgetTextures();
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    ApplySampling(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR);
    // The storage is made here and the texels (all zero until locked) go
    // with the first draw: a texture is mostly filled before it is drawn
    // (an atlas takes many sprites), and sending them now too made the
    // driver copy every texture twice.
    // The driver refuses storage it has no memory for with an error, not
    // an exception: earlier errors are cleared so that this one is seen.
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    stored_ = glGetError() != GL_OUT_OF_MEMORY;
    dirty_ = true;
  }
  ~GlTexture() override {
    for (GlTexture*& t : ctx_->bound.textures) {
      if (t == this) t = nullptr;
    }
    ctx_->Use();
    glDeleteTextures(1, &name_);
    ctx_->sent.ForgetTextures();
  }
  // False when the driver had no memory for the texture's storage.
  bool Stored() const { return stored_; }
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  PixelFormat Format() const override { return format_; }
  uint8_t* Lock(int32_t* pitch) override {
    if (locked_) return nullptr;
    locked_ = true;
    if (pitch) *pitch = width_ * BytesPerPixel(format_);
    return texels_.get();
  }
  // The texels go to OpenGL when the texture is next drawn with, so that a
  // texture filled piece by piece (an atlas taking many sprites) is sent once.
  void Unlock() override {
    if (!locked_) return;
    locked_ = false;
    dirty_ = true;
  }
  const uint8_t* Texels(int32_t* pitch) const override {
    if (locked_) return nullptr;
    if (pitch) *pitch = width_ * BytesPerPixel(format_);
    return texels_.get();
  }
  bool Dirty() const { return dirty_; }
  // Every texel sent has alpha 255.
  bool Opaque() const { return opaque_; }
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
  // Sends every texel into the storage the constructor made (which keeps
  // the driver from making new storage at each change).
  void Upload() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t count = static_cast<size_t>(width_) * height_;
    if (format_ == PixelFormat::A8R8G8B8) {
      // Little-endian ARGB is OpenGL's BGRA byte order: sent as it is.
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE,
                      texels_.get());
      opaque_ = true;
      for (size_t i = 3; i < count * 4 && opaque_; i += 4) opaque_ = texels_[i] == 0xFF;
      return;
    }
    // Other formats are widened band by band through a small buffer: a
    // copy of the whole texture is as large again as its texels, and may
    // be more than the memory left.
    const int bpp = BytesPerPixel(format_);
    const int bandRows = std::max(1, kUploadBandTexels / width_);
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * std::min(bandRows, height_) * 4);
    opaque_ = true;
    for (int top = 0; top < height_; top += bandRows) {
      const int rows = std::min(bandRows, height_ - top);
      const uint8_t* src = texels_.get() + static_cast<size_t>(top) * width_ * bpp;
      for (size_t i = 0, n = static_cast<size_t>(width_) * rows; i < n; ++i) {
        const uint32_t argb = PixelToARGB(format_, src + i * bpp);
        rgba[i * 4 + 0] = static_cast<uint8_t>(argb >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(argb >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(argb);
        rgba[i * 4 + 3] = static_cast<uint8_t>(argb >> 24);
        opaque_ = opaque_ && argb >> 24 == 0xFF;
      }
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width_, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                      rgba.data());
    }
  }

  static constexpr int kUploadBandTexels = 256 * 1024;

  std::shared_ptr<GlContext> ctx_;
  int32_t width_, height_;
  PixelFormat format_;
  Block<uint8_t> texels_;
  GLuint name_ = 0;
  GLint sampling_[4] = {-1, -1, -1, -1};
  bool locked_ = false;
  bool dirty_ = false;
  bool opaque_ = false;
  bool stored_ = false;
};

class GlVertexBuffer final : public VertexBuffer {
 public:
  // `bytes` holds `count` vertices of layout `fvf`.
  GlVertexBuffer(std::shared_ptr<GlContext> ctx, uint32_t count, uint32_t fvf, Block<uint8_t> bytes)
      : ctx_(std::move(ctx)),
        fvf_(fvf),
        stride_(FvfStride(fvf)),
        capacity_(count),
        size_(static_cast<size_t>(count) * stride_),
        bytes_(std::move(bytes)) {
    ctx_->Use();
    ctx_->gl.GenBuffers(1, &name_);
    ctx_->sent.arrayBuffer = name_;
    ctx_->gl.BindBuffer(GL_ARRAY_BUFFER, name_);
    ctx_->gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size_), nullptr, GL_DYNAMIC_DRAW);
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
    if (locked_ || static_cast<uint64_t>(offset) + size > size_) return nullptr;
    locked_ = true;
    lockOffset_ = offset;
    lockSize_ = size ? size : static_cast<uint32_t>(size_) - offset;
    discard_ = mode == LockMode::Discard;
    return bytes_.get() + offset;
  }
  void Unlock() override {
    if (!locked_) return;
    locked_ = false;
    if (discard_) {
      // A discard orphans the old storage so that draws still reading it
      // need not wait; what else the buffer held is undefined after it, so
      // only the locked bytes need sending. On a software rasteriser that
      // has finished every draw (the start of each frame) nothing reads the
      // old storage: it is written over in place, since each new storage
      // cost the driver an allocation and the process a fresh page per 4 KB
      // written, every frame.
      if (!(ctx_->software && ctx_->finished)) {
        ctx_->Use();
        ctx_->sent.arrayBuffer = name_;
        ctx_->gl.BindBuffer(GL_ARRAY_BUFFER, name_);
        ctx_->gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size_), nullptr,
                            GL_DYNAMIC_DRAW);
      }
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
      std::memcpy(target, bytes_.get() + dirtyBegin_, size);
      ctx_->gl.UnmapBuffer(GL_ARRAY_BUFFER);
    } else {
      ctx_->gl.BufferSubData(GL_ARRAY_BUFFER, dirtyBegin_, size, bytes_.get() + dirtyBegin_);
    }
    dirtyBegin_ = UINT32_MAX;
    dirtyEnd_ = 0;
  }
  // True when vertex `i` adds nothing to the colour as specular: its red,
  // green and blue are zero, or layout `fvf` has none.
  bool SpecularIsBlack(uint32_t fvf, uint32_t stride, size_t i) const {
    if ((fvf & kFvfSpecular) == 0) return true;
    const size_t at = i * stride + 12 + ((fvf & kFvfDiffuse) ? 4 : 0);
    if (at + 4 > size_) return false;
    uint32_t argb = 0;
    std::memcpy(&argb, bytes_.get() + at, 4);
    return (argb & 0x00FFFFFF) == 0;
  }
  // True when vertex `i` has a diffuse colour of alpha 255 (layout `fvf`).
  bool DiffuseIsOpaque(uint32_t fvf, uint32_t stride, size_t i) const {
    if ((fvf & kFvfDiffuse) == 0) return false;
    const size_t at = i * stride + 12;
    if (at + 4 > size_) return false;
    return bytes_[at + 3] == 0xFF;
  }
  // Vertex `i` with a layout `stride` bytes apart, or null when it lies
  // outside the buffer.
  const uint8_t* VertexAt(size_t i, uint32_t stride) const {
    const size_t at = i * stride;
    return at + stride <= size_ ? bytes_.get() + at : nullptr;
  }
  GLuint Name() const { return name_; }

 private:
  std::shared_ptr<GlContext> ctx_;
  uint32_t fvf_, stride_, capacity_;
  size_t size_;
  Block<uint8_t> bytes_;
  GLuint name_ = 0;
  bool locked_ = false, discard_ = false;
  uint32_t lockOffset_ = 0, lockSize_ = 0;
  uint32_t dirtyBegin_ = UINT32_MAX, dirtyEnd_ = 0;
};

class GlIndexBuffer final : public IndexBuffer {
 public:
  // `indices` holds `count` of them.
  GlIndexBuffer(std::shared_ptr<GlContext> ctx, uint32_t count, Block<uint16_t> indices)
      : ctx_(std::move(ctx)), count_(count), indices_(std::move(indices)) {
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
  uint32_t Capacity() const override { return count_; }
  uint16_t* Lock() override { return indices_.get(); }
  const uint16_t* Indices() const { return indices_.get(); }
  void Unlock() override { Upload(); }
  GLuint Name() const { return name_; }

 private:
  void Upload() {
    ctx_->Use();
    ctx_->sent.elementBuffer = name_;
    ctx_->gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, name_);
    ctx_->gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count_) * 2,
                        indices_.get(), GL_STATIC_DRAW);
  }
  std::shared_ptr<GlContext> ctx_;
  uint32_t count_;
  Block<uint16_t> indices_;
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

}  // namespace platform::gl
