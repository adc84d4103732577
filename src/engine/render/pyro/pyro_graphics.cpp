/*
 * Draws the particle kit's quads through the engine's renderer and makes the vertex buffers,
 * bitmaps and textures the kit asks for. The blend mode and texture last set stay in state_ and
 * texture_ and apply to the draws that follow. RenderQuads finds the texture's rectangle in its
 * atlas, turns kit vertices into engine vertices in scratch_, and hands them on batch by batch.
 * Kit textures are sprites underneath: a CPyroTexture holds one and releases it when destroyed.
 */
#include "engine/render/pyro/pyro_graphics.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/files/log.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/graphics/texture.h"
#include "engine/render/pyro/pyro_sprite.h"
#include "engine/render/sprites/sprite_registry.h"

using platform::kPyroKitQuadBytes;
using platform::PyroKitVertex;

namespace PyroParticles {

// A batch from RenderQuads must fit one render batch, where a quad takes four vertices, six
// indices and one primitive.
static_assert(CPyroGraphics::kQuadsPerDraw * 4 <= CRenderBatch::kCapacity);
static_assert(CPyroGraphics::kQuadsPerDraw * 6 <= CRenderBatch::kQuadIndices);
static_assert(CPyroGraphics::kQuadsPerDraw <= CRenderBatch::kMaxPrimitives);

namespace PyroGraphics {

// Copies the part that fits, yet returns -1 when the range runs past the end or source is null.
// With a 1000-byte buffer, offset 900 and 200 bytes, the first 100 are written, the mismatch is
// logged and the result is -1.
int32_t CVertexBuffer2Adaptor::Update(const void* source, uint32_t offset, uint32_t bytes) {
  if (const int32_t status = buffer_->Lock(); status != 0) return status;
  const uint64_t size = uint64_t{buffer_->Capacity()} * sizeof(PyroKitVertex);
  const uint64_t end = std::min<uint64_t>(uint64_t{offset} + bytes, size);
  const bool whole = source && uint64_t{offset} + bytes <= size;
  // An offset past the end leaves end below offset, where the unsigned subtraction would wrap to a
  // huge length.
  if (source && end > offset) std::memcpy(buffer_->GetData() + offset, source, end - offset);
  if (!whole) {
    LogPrintf("particle vertex copy of %u bytes at %u does not fit the %u-byte buffer", bytes,
              offset, static_cast<uint32_t>(size));
  }
  const int32_t status = buffer_->Unlock();
  return whole ? status : -1;
}

}  // namespace PyroGraphics

CPyroGraphics::CPyroGraphics() {
  // The engine's addressing, linear filters, texture times vertex colour in
  // colour and alpha, no second stage, blended by source alpha.
  state_ = DrawState::Init(4, 4, 1, kBlendAlpha);
  state_.magFilter0 = state_.minFilter0 = state_.magFilter1 = state_.minFilter1 = 1;
  state_.colorWriteMask = 15;
}

int32_t CPyroGraphics::SetBlendMode(uint32_t source, uint32_t destination) {
  // Each factor plus one takes four bits, source low and destination high: 4 and 5 give 5 | (6 <<
  // 4) = 101. A factor of 15 wraps to 0.
  state_.blend = static_cast<uint8_t>(((source + 1) & 15) | (((destination + 1) & 15) << 4));
  return 0;
}

int32_t CPyroGraphics::CreateVertexBuffer(std::unique_ptr<platform::PyroKitVertexBuffer>* out,
                                          uint32_t, uint32_t vertexBytes) {
  out->reset();
  // ConvertPyroQuads reads the data as PyroKitVertex records, so another vertex size is refused.
  if (vertexBytes != sizeof(PyroKitVertex)) return -1;
  CPyroVertexBuffer* buffer = new (std::nothrow) CPyroVertexBuffer;
  if (!buffer) return -1;
  out->reset(buffer);
  return 0;
}

int32_t CPyroGraphics::CreateVertexBuffer2(std::unique_ptr<platform::PyroKitVertexBuffer2>* out,
                                           uint32_t vertices, uint32_t vertexBytes) {
  out->reset();
  std::unique_ptr<platform::PyroKitVertexBuffer> made;
  if (const int32_t status = CreateVertexBuffer(&made, vertices, vertexBytes); status != 0) {
    return status;
  }
  std::unique_ptr<CPyroVertexBuffer> buffer(static_cast<CPyroVertexBuffer*>(made.release()));
  auto* adaptor = new (std::nothrow) PyroGraphics::CVertexBuffer2Adaptor(std::move(buffer));
  if (!adaptor) return -1;
  out->reset(adaptor);
  return 0;
}

int32_t CPyroGraphics::CreateBitmap(std::unique_ptr<platform::PyroKitBitmap>* out,
                                    const uint32_t* pixels, int32_t width, int32_t height,
                                    int32_t reserved) {
  out->reset(new (std::nothrow) PyroGraphics::CBitmap(pixels, width, height, reserved));
  return *out ? 0 : -1;
}

int32_t CPyroGraphics::CreateTexture(std::unique_ptr<platform::PyroKitTexture>* out,
                                     const platform::PyroKitBitmap& bitmap, uint32_t) {
  out->reset();
  std::unique_ptr<CPyroTexture> texture = CPyroTexture::FromBitmap(bitmap);
  if (!texture) return -1;
  *out = std::move(texture);
  return 0;
}

int32_t CPyroGraphics::LoadTexture(std::unique_ptr<platform::PyroKitTexture>* out,
                                   const std::string& name) {
  out->reset();
  std::unique_ptr<CPyroTexture> texture = CPyroTexture::FromImage(name);
  if (!texture) return -1;
  *out = std::move(texture);
  return 0;
}

int32_t CPyroGraphics::SetTexture(uint32_t, platform::PyroKitTexture* texture) {
  // Null or a texture of another class leaves texture_ null, and RenderQuads then returns -1 for a
  // non-empty draw.
  texture_ = dynamic_cast<CPyroTexture*>(texture);
  return 0;
}

void ConvertPyroQuads(const uint8_t* kitQuads, uint32_t quadCount, const PyroUVRemap& remap,
                      std::vector<sVertexXYZDST2>* out) {
  // The last two corners change places: output vertices 2 and 3 come from kit vertices 3 and 2.
  static constexpr int kOrder[4] = {0, 1, 3, 2};
  out->resize(size_t{quadCount} * 4);
  for (uint32_t q = 0; q < quadCount; ++q) {
    const uint8_t* quad = kitQuads + size_t{q} * kPyroKitQuadBytes;
    for (int i = 0; i < 4; ++i) {
      PyroKitVertex k;
      std::memcpy(&k, quad + kOrder[i] * sizeof(PyroKitVertex), sizeof k);
      sVertexXYZDST2& v = (*out)[size_t{q} * 4 + static_cast<size_t>(i)];
      v.x = k.x;
      v.y = k.y;
      v.z = 0.0f;
      v.diffuse = k.argb;
      v.specular = 0;
      // Moves the image's own 0..1 coordinates into its atlas rectangle. For a piece from texel 64
      // to 128 in a 256-wide atlas, scale and offset are both 0.25, so u = 0.5 becomes 0.375.
      v.u0 = k.u * remap.scaleU + remap.offsetU;
      v.v0 = k.v * remap.scaleV + remap.offsetV;
      v.u1 = v.v1 = 0.0f;
    }
  }
}

int32_t CPyroGraphics::RenderQuads(platform::PyroKitVertexBuffer* buffer, uint32_t firstQuad,
                                   uint32_t quadCount) {
  if (quadCount == 0) return 0;
  const SpritePiece* piece = nullptr;
  CBaseTexture* atlas = texture_ ? texture_->GetAtlasTexture(&piece) : nullptr;
  if (!buffer || !atlas || !piece) return -1;
  const uint8_t* data = buffer->GetData();
  const uint32_t held = buffer->Capacity() / 4;
  if (!data || firstQuad >= held) return -1;
  // A range past the last whole quad is drawn as far as it goes, then reported as -1: with 100
  // quads held, 20 from quad 90 draw 10.
  const uint32_t count = std::min(quadCount, held - firstQuad);
  const PyroUVRemap remap = PyroAtlasRemap(*piece, atlas->Width(), atlas->Height());
  for (uint32_t done = 0; done < count;) {
    const uint32_t n = std::min(kQuadsPerDraw, count - done);
    ConvertPyroQuads(data + size_t{firstQuad + done} * kPyroKitQuadBytes, n, remap, &scratch_);
    grDrawRawVertices(scratch_.data(), n * 4, PrimKind::QuadList, n, state_, atlas, nullptr);
    done += n;
  }
  return count == quadCount ? 0 : -1;
}

int32_t CPyroGraphics::RenderQuads2(platform::PyroKitVertexBuffer2* buffer, uint32_t firstQuad,
                                    uint32_t quadCount) {
  auto* adaptor = dynamic_cast<PyroGraphics::CVertexBuffer2Adaptor*>(buffer);
  if (!adaptor) return quadCount == 0 ? 0 : -1;
  return RenderQuads(adaptor->Wrapped(), firstQuad, quadCount);
}

// ---------------------------------------------------------------------------
// Kit textures

std::unique_ptr<CPyroTexture> CPyroTexture::FromBitmap(const platform::PyroKitBitmap& bitmap) {
  CPyroSprite* sprite = new (std::nothrow) CPyroSprite(bitmap.pixels, bitmap.width, bitmap.height);
  if (!sprite || !sprite->HasPixels()) {
    LogPrintf("particle texture %dx%d: no copy of its pixels", bitmap.width, bitmap.height);
    delete sprite;
    return nullptr;
  }
  InitMemorySprite(sprite, bitmap.width, bitmap.height);
  std::unique_ptr<CPyroTexture> texture;
  if (sprite->PlaceInAtlas(bitmap.pixels)) texture.reset(new (std::nothrow) CPyroTexture(sprite));
  // Either the atlas took no image or the wrapper could not be allocated; in both cases the sprite
  // has no owner yet and must be given up here.
  if (!texture) {
    // A sprite the registry did not take is ours to delete.
    if (IsSpriteRegistered(sprite)) {
      ReleaseSprite(sprite);
    } else {
      delete sprite;
    }
  }
  return texture;
}

std::unique_ptr<CPyroTexture> CPyroTexture::FromImage(const std::string& name) {
  CBaseSprite* sprite = GetSprite(name.c_str());
  if (!sprite) return nullptr;
  sprite->EnsureLoaded();
  const SpriteFrame* frame = sprite->Frame(0);
  std::unique_ptr<CPyroTexture> texture;
  // RenderQuads maps a texture through a single rectangle, so an image with several frames or
  // pieces is refused.
  if (sprite->FrameCount() == 1 && frame->size() == 1 && frame->front().texture) {
    texture.reset(new (std::nothrow) CPyroTexture(sprite));
  } else {
    LogPrintf("particle texture %s: not one picture in one piece", name.c_str());
  }
  if (!texture) ReleaseSprite(sprite);
  return texture;
}

CPyroTexture::~CPyroTexture() {
  ReleaseSprite(sprite_);
}

CBaseTexture* CPyroTexture::GetAtlasTexture(const SpritePiece** piece) const {
  *piece = nullptr;
  if (!sprite_) return nullptr;
  // Runs at each lookup, before the frame is read, so the piece and texture come from the sprite's
  // present state and not from a pointer kept since creation.
  sprite_->EnsureLoaded();
  const SpriteFrame* frame = sprite_->Frame(0);
  if (!frame || frame->empty() || !frame->front().texture) return nullptr;
  *piece = &frame->front();
  return frame->front().texture;
}

}  // namespace PyroParticles
