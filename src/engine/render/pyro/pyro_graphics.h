#pragma once
// The engine's side of the particle kit: the graphics device the kit draws
// through (its quads go into the render batch with the atlas texture of the
// kit texture set last), its vertex buffers, bitmap records and textures
// placed in the kit atlases. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw/draw_state.h"
#include "engine/render/draw/vertex.h"
#include "engine/render/pyro/pyro_atlas.h"
#include "platform/particle_kit/particle_kit.h"

class CBaseTexture;
class CSprite;

namespace PyroParticles {

// Fixed storage for kPyroKitBatchVertices kit vertices. Locking brackets
// nothing: the storage is plain memory.
class CPyroVertexBuffer final : public platform::PyroKitVertexBuffer {
 public:
  static constexpr uint32_t kVertices = platform::kPyroKitBatchVertices;
  int32_t Lock() override { return 0; }
  int32_t Unlock() override { return 0; }
  uint8_t* GetData() override { return storage_; }
  uint32_t Capacity() const override { return kVertices; }

 private:
  alignas(8) uint8_t storage_[kVertices * sizeof(platform::PyroKitVertex)] = {};
};

namespace PyroGraphics {

// The copying buffer over one CPyroVertexBuffer, which it owns.
class CVertexBuffer2Adaptor final : public platform::PyroKitVertexBuffer2 {
 public:
  explicit CVertexBuffer2Adaptor(std::unique_ptr<CPyroVertexBuffer> buffer)
      : buffer_(std::move(buffer)) {}
  // Brackets the copy with the wrapped buffer's Lock and Unlock. A copy
  // that would run past the storage copies what fits and is non-zero.
  int32_t Update(const void* source, uint32_t offset, uint32_t bytes) override;
  uint32_t Capacity() const override { return buffer_->Capacity(); }
  CPyroVertexBuffer* Wrapped() const { return buffer_.get(); }

 private:
  std::unique_ptr<CPyroVertexBuffer> buffer_;
};

// The kit's pixels with their size, as the kit handed them.
class CBitmap final : public platform::PyroKitBitmap {
 public:
  using PyroKitBitmap::PyroKitBitmap;
};

}  // namespace PyroGraphics

// A kit texture: a sprite whose one piece the kit's coordinates cover. It
// holds one reference to the sprite, given back when the kit destroys it.
class CPyroTexture final : public platform::PyroKitTexture {
 public:
  // A registered CPyroSprite holding a copy of the bitmap's pixels, placed
  // in a kit atlas; null (with a log line) when it cannot be made or placed.
  static std::unique_ptr<CPyroTexture> FromBitmap(const platform::PyroKitBitmap& bitmap);
  // The image file's sprite, when it is one still picture of one piece;
  // null otherwise.
  static std::unique_ptr<CPyroTexture> FromImage(const std::string& name);
  ~CPyroTexture() override;
  CPyroTexture(const CPyroTexture&) = delete;
  CPyroTexture& operator=(const CPyroTexture&) = delete;

  // The texture holding the sprite's first piece (loading the sprite when
  // needed), with that piece; null when there is none.
  CBaseTexture* GetAtlasTexture(const SpritePiece** piece) const;
  CSprite* Sprite() const { return sprite_; }

 private:
  explicit CPyroTexture(CSprite* sprite) : sprite_(sprite) {}
  CSprite* sprite_;
};

class CPyroGraphics final : public platform::PyroKitDevice {
 public:
  // Quads one draw hands the batch at most: what its buffer and quad
  // indices hold.
  static constexpr uint32_t kQuadsPerDraw = 512;

  CPyroGraphics();

  // Kit factors count from 0, the device's from 1.
  int32_t SetBlendMode(uint32_t source, uint32_t destination) override;
  // Always a buffer of CPyroVertexBuffer::kVertices kit vertices; refused
  // for any other vertex size.
  int32_t CreateVertexBuffer(std::unique_ptr<platform::PyroKitVertexBuffer>* out, uint32_t vertices,
                             uint32_t vertexBytes) override;
  int32_t CreateVertexBuffer2(std::unique_ptr<platform::PyroKitVertexBuffer2>* out,
                              uint32_t vertices, uint32_t vertexBytes) override;
  int32_t CreateBitmap(std::unique_ptr<platform::PyroKitBitmap>* out, const uint32_t* pixels,
                       int32_t width, int32_t height, int32_t reserved) override;
  int32_t CreateTexture(std::unique_ptr<platform::PyroKitTexture>* out,
                        const platform::PyroKitBitmap& bitmap, uint32_t flags) override;
  int32_t LoadTexture(std::unique_ptr<platform::PyroKitTexture>* out,
                      const std::string& name) override;
  // The stage is not consulted; a texture this device did not make counts as
  // none.
  int32_t SetTexture(uint32_t stage, platform::PyroKitTexture* texture) override;
  // Hands the quads [firstQuad, firstQuad + quadCount) of the buffer to the
  // render batch as quad lists with the atlas texture of the current texture,
  // their texture coordinates moved into its piece, kQuadsPerDraw at a time.
  // Quads past the buffer's end are not read and make the result non-zero;
  // without a texture nothing is drawn and the result is non-zero.
  int32_t RenderQuads(platform::PyroKitVertexBuffer* buffer, uint32_t firstQuad,
                      uint32_t quadCount) override;
  // RenderQuads on the buffer the adaptor wraps.
  int32_t RenderQuads2(platform::PyroKitVertexBuffer2* buffer, uint32_t firstQuad,
                       uint32_t quadCount) override;

  const DrawState& State() const { return state_; }
  CPyroTexture* CurrentTexture() const { return texture_; }

 private:
  DrawState state_;
  CPyroTexture* texture_ = nullptr;
  std::vector<sVertexXYZDST2> scratch_;  // one draw's vertices, kept between draws
};

// The quads' vertices in the batch's layout: each kit quad's corners taken in
// the order 0, 1, 3, 2 (the kit goes round the quad, the batch's quads run
// top-left, top-right, bottom-left, bottom-right), z and specular 0, the
// texture coordinates remapped. `kitQuads` holds quadCount x 96 bytes.
void ConvertPyroQuads(const uint8_t* kitQuads, uint32_t quadCount, const PyroUVRemap& remap,
                      std::vector<sVertexXYZDST2>* out);

}  // namespace PyroParticles
