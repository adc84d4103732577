/*
 * Collects vertices in one dynamic buffer and turns runs of equal kind, state and textures into
 * single device calls. Add is the way in: Begin flushes what cannot be extended, Lock hands out
 * space from used_ on, and the pending counts grow after the write. Flush draws the range from
 * start_ and moves start_ up to used_, so vertices already drawn are not overwritten until a
 * discard. CreateBuffers must come before the first Add, which adds nothing without a vertex
 * buffer. The installed hooks let the graphics frame drive resets, flushes and buffers.
 */
#include "engine/render/draw/render_batch.h"

#include <cstring>

#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/in_frame.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/texture.h"

using platform::RenderState;
using platform::SamplerState;
using platform::StageState;

namespace {

using draw_detail::InFrame;

platform::Texture* DeviceTextureOf(CBaseTexture* texture) {
  return texture ? texture->DeviceTexture() : nullptr;
}

uint32_t AddressMode(int32_t mode) {
  return static_cast<uint32_t>(mode == 0 ? platform::TextureAddress::Wrap
                                         : platform::TextureAddress::Clamp);
}

uint32_t FilterMode(uint8_t filter) {
  return static_cast<uint32_t>(filter == 0 ? platform::TextureFilter::Point
                                           : platform::TextureFilter::Linear);
}

}  // namespace

CRenderBatch& grBatch() {
  static CRenderBatch batch;
  return batch;
}

std::unique_ptr<platform::VertexBuffer> CreateDynamicVertexBuffer(uint32_t vertices, uint32_t fvf) {
  platform::GraphicsDevice* device = grDevice();
  if (!device || vertices < 1 || vertices > 65535 || platform::FvfStride(fvf) == 0) return nullptr;
  return device->CreateVertexBuffer(vertices, fvf);
}

// With nothing pending, the stored kind, state and textures are leftovers of an earlier run and
// must not count as a match.
bool CRenderBatch::Joins(PrimKind kind, const DrawState& state, CBaseTexture* texture0,
                         CBaseTexture* texture1) const {
  return pendingPrimitives_ > 0 && kind == kind_ && state == state_ && texture0 == texture0_ &&
         texture1 == texture1_;
}

bool CRenderBatch::Begin(PrimKind kind, uint32_t vertices, uint32_t primitives,
                         const DrawState& state, CBaseTexture* texture0, CBaseTexture* texture1) {
  if (vertices == 0 || primitives == 0 || vertices > kCapacity || primitives > kMaxPrimitives) {
    return false;
  }
  // Line strips cannot be joined: the line bridging the two would be drawn.
  if (pendingPrimitives_ > 0 &&
      (!Joins(kind, state, texture0, texture1) || kind == PrimKind::LineStrip ||
       pendingVertices_ + vertices > kCapacity ||
       pendingPrimitives_ + primitives > kMaxPrimitives || used_ + vertices > kCapacity)) {
    // Running out of buffer also forces the flush, because a discard in Lock sets start_ to 0 and
    // would lose the place of pending vertices. With used_ at 16380, 8 more make 16388, over
    // 16384, so the run is drawn first.
    Flush();
  }
  // The textures are held as plain pointers until Flush, so a texture must outlive its pending
  // draws; CSprite::ReleaseFrames calls grFlush before it releases its pieces.
  kind_ = kind;
  state_ = state;
  texture0_ = texture0;
  texture1_ = texture1;
  return true;
}

uint8_t* CRenderBatch::Lock(uint32_t count) {
  if (!vertexBuffer_) return nullptr;
  // NoOverwrite promises the device that vertices it may still be reading stay untouched, which
  // holds because writing begins at used_.
  platform::LockMode mode = platform::LockMode::NoOverwrite;
  if (discardNext_ || used_ + count > kCapacity) {
    // Draws still reading the old contents keep them; the buffer starts over.
    used_ = start_ = 0;
    mode = platform::LockMode::Discard;
  }
  uint8_t* bytes = vertexBuffer_->Lock(used_ * kStride, count * kStride, mode);
  if (!bytes) return nullptr;
  discardNext_ = false;
  used_ += count;
  return bytes;
}

template <class Write>
bool CRenderBatch::Add(uint32_t count, PrimKind kind, uint32_t primitives, const DrawState& state,
                       CBaseTexture* texture0, CBaseTexture* texture1, Write write) {
  if (!InFrame() || !vertexBuffer_ || count == 0) return false;
  // A strip after a pending strip of the same state: the last vertex and
  // this strip's first again, then the strip.
  const uint32_t bridge =
      kind == PrimKind::TriangleStrip && Joins(kind, state, texture0, texture1) ? 2 : 0;
  // Room is asked for with the bridge included: joining a strip of 4 vertices and 2 triangles asks
  // for 6 vertices and 6 triangles.
  if (!Begin(kind, count + bridge, primitives + 2 * bridge, state, texture0, texture1)) {
    return false;
  }
  // Begin may have flushed the strip this one was to join. Nothing is pending then, and the bridge
  // must be left out.
  const bool joined = bridge != 0 && pendingPrimitives_ > 0;
  const uint32_t extra = joined ? bridge : 0;
  uint8_t* bytes = Lock(count + extra);
  if (!bytes) return false;
  // The new vertices go in behind the bridge first, since the second bridge vertex is copied from
  // the first of them.
  write(bytes + extra * kStride);
  if (joined) {
    std::memcpy(bytes, lastVertex_, kStride);
    std::memcpy(bytes + kStride, bytes + 2 * kStride, kStride);
  }
  // Kept outside the buffer, because the next strip may need it after these bytes are unlocked.
  std::memcpy(lastVertex_, bytes + (extra + count - 1) * kStride, kStride);
  vertexBuffer_->Unlock();
  pendingVertices_ += count + extra;
  pendingPrimitives_ += primitives + 2 * extra;
  return true;
}

bool CRenderBatch::AddVertices(const sVertexXYZDST1* vertices, uint32_t count, PrimKind kind,
                               uint32_t primitives, const DrawState& state, CBaseTexture* texture0,
                               CBaseTexture* texture1) {
  if (!vertices) return false;
  return Add(count, kind, primitives, state, texture0, texture1, [&](uint8_t* bytes) {
    for (uint32_t i = 0; i < count; ++i) {
      const sVertexXYZDST1& s = vertices[i];
      const sVertexXYZDST2 v{s.x, s.y, s.z, s.diffuse, s.specular, s.u, s.v, 0.0f, 0.0f};
      std::memcpy(bytes + i * kStride, &v, kStride);
    }
  });
}

bool CRenderBatch::AddVertices2(const sVertexXYZDST2* vertices, uint32_t count, PrimKind kind,
                                uint32_t primitives, const DrawState& state, CBaseTexture* texture0,
                                CBaseTexture* texture1) {
  if (!vertices) return false;
  return Add(count, kind, primitives, state, texture0, texture1, [&](uint8_t* bytes) {
    std::memcpy(bytes, vertices, static_cast<size_t>(count) * kStride);
  });
}

void CRenderBatch::ApplyDrawState() {
  DeviceStateCache& c = grStateCache();
  const DrawState& s = state_;
  c.SetStageState(0, StageState::ColorOp, s.colorOp0);
  c.SetStageState(0, StageState::AlphaOp, s.alphaOp0);
  c.SetStageState(1, StageState::ColorOp, s.colorOp1);
  // Stage 1 alpha follows its colour operation: disabled with it (1), otherwise modulate (4).
  c.SetStageState(1, StageState::AlphaOp, s.colorOp1 == 1 ? 1u : 4u);
  c.SetRenderState(RenderState::AlphaBlendEnable, s.blend != 0 ? 1u : 0u);
  // Blend 0x65 splits into source 5 and destination 6.
  c.SetRenderState(RenderState::SrcBlend, s.blend & 0x0Fu);
  c.SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(s.blend >> 4));
  c.SetSamplerState(0, SamplerState::AddressU, AddressMode(s.addressU0));
  c.SetSamplerState(0, SamplerState::AddressV, AddressMode(s.addressV0));
  c.SetSamplerState(1, SamplerState::AddressU, AddressMode(s.addressU1));
  c.SetSamplerState(1, SamplerState::AddressV, AddressMode(s.addressV1));
  c.SetSamplerState(0, SamplerState::MagFilter, FilterMode(s.magFilter0));
  c.SetSamplerState(0, SamplerState::MinFilter, FilterMode(s.minFilter0));
  c.SetSamplerState(1, SamplerState::MagFilter, FilterMode(s.magFilter1));
  c.SetSamplerState(1, SamplerState::MinFilter, FilterMode(s.minFilter1));
  c.SetRenderState(RenderState::ColorWriteEnable, s.colorWriteMask & 0x0Fu);
  lastState_ = s;
  lastStateKnown_ = true;
}

// Outside a frame nothing is sent and the pending vertices stay pending.
void CRenderBatch::Flush() {
  if (!InFrame() || pendingPrimitives_ == 0) return;
  DeviceStateCache& c = grStateCache();
  if (!lastStateKnown_ || !(state_ == lastState_)) ApplyDrawState();
  c.SetFvf(kFvfXYZDST2);
  c.SetStreamSource(vertexBuffer_.get(), kStride);
  c.SetTexture(0, DeviceTextureOf(texture0_));
  c.SetTexture(1, DeviceTextureOf(texture1_));
  // Three quads, 12 vertices, become 6 indexed triangles, with start_ added to each index by the
  // device. A single quad needs no indices: a strip over its four vertices gives the same two
  // triangles.
  const uint32_t quads = pendingVertices_ / 4;
  if (kind_ == PrimKind::QuadList && quads > 1) {
    if (platform::GraphicsDevice* device = grDevice()) device->SetIndices(indexBuffer_.get());
    c.DrawIndexedPrimitive(platform::PrimitiveKind::TriangleList, static_cast<int32_t>(start_), 0,
                           pendingVertices_, 0, 2 * quads);
  } else if (kind_ == PrimKind::QuadList) {
    c.DrawPrimitive(platform::PrimitiveKind::TriangleStrip, start_, 2);
  } else {
    // The kind is passed on by value, so PrimKind and platform::PrimitiveKind must agree for the
    // kinds that get here.
    c.DrawPrimitive(static_cast<platform::PrimitiveKind>(kind_), start_, pendingPrimitives_);
  }
  start_ = used_;
  pendingVertices_ = 0;
  pendingPrimitives_ = 0;
}

// Pending vertices are dropped, not drawn, so a caller that wants them on screen must flush first.
void CRenderBatch::Reset() {
  kind_ = PrimKind::None;
  texture0_ = texture1_ = nullptr;
  pendingVertices_ = pendingPrimitives_ = 0;
  start_ = used_ = 0;
  discardNext_ = true;
}

void CRenderBatch::CreateBuffers() {
  platform::GraphicsDevice* device = grDevice();
  if (!device) return;
  if (!vertexBuffer_) {
    vertexBuffer_ = CreateDynamicVertexBuffer(kCapacity, kFvfXYZDST2);
    // A new buffer holds nothing, so positions left from an earlier one must not carry over;
    // ReleaseBuffers does not clear them.
    start_ = used_ = 0;
    discardNext_ = true;
  }
  if (!indexBuffer_) indexBuffer_ = device->CreateIndexBuffer(kQuadIndices);
  if (!indexBuffer_) return;
  if (uint16_t* index = indexBuffer_->Lock()) {
    // Quad 1 gets 4, 5, 6, 6, 5, 7. The last of the 4096 quads ends at vertex 16383, so 16-bit
    // indices are enough.
    for (uint16_t q = 0; q < kQuadIndices / 6; ++q) {
      const uint16_t v = static_cast<uint16_t>(4 * q);
      const uint16_t quad[6] = {v,
                                static_cast<uint16_t>(v + 1),
                                static_cast<uint16_t>(v + 2),
                                static_cast<uint16_t>(v + 2),
                                static_cast<uint16_t>(v + 1),
                                static_cast<uint16_t>(v + 3)};
      std::memcpy(index + 6 * q, quad, sizeof quad);
    }
    indexBuffer_->Unlock();
  }
}

// The pending vertices go away with the buffer, so their counts are cleared too; otherwise the
// next Flush would draw from a null buffer.
void CRenderBatch::ReleaseBuffers() {
  vertexBuffer_.reset();
  indexBuffer_.reset();
  pendingVertices_ = pendingPrimitives_ = 0;
}

void grFlush() {
  if (InFrame()) grBatch().Flush();
}

// The result of Submit is dropped, so the caller is not told when neither a capture nor the batch
// takes the vertices.
void grDrawRawVertices(const sVertexXYZDST2* vertices, uint32_t count, PrimKind kind,
                       uint32_t primitives, const DrawState& state, CBaseTexture* texture0,
                       CBaseTexture* texture1) {
  draw_detail::Submit(DrawOrigin::kRaw, vertices, count, kind, primitives, state, texture0,
                      texture1);
}

void InstallRenderBatchHooks() {
  GraphicsResourceHooks hooks = grResourceHooks();
  hooks.resetBatch = [] { grBatch().Reset(); };
  hooks.flushBatch = grFlush;
  hooks.createBatchBuffers = [] { grBatch().CreateBuffers(); };
  hooks.releaseBatchBuffers = [] { grBatch().ReleaseBuffers(); };
  hooks.forgetDrawState = [] { grBatch().ForgetDrawState(); };
  hooks.fillRect = grFillRect;
  hooks.drawBarSprite = [](CSprite* sprite, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!sprite) return;
    // Stage 0 takes colour and alpha from the texture (2), and stage 1 is disabled (1).
    grDrawSpriteRect(DrawState::Init(2, 2, 1, kBlendAlpha), x, y, w, h, sprite, 0, 0,
                     sprite->GetWidth(), sprite->GetHeight(), 0xFF000000u, 0);
  };
  hooks.spriteWidth = [](const CSprite* sprite) -> int32_t {
    return sprite ? sprite->GetWidth() : 0;
  };
  hooks.spriteFrameHeight = [](const CSprite* sprite) -> int32_t {
    return sprite ? sprite->GetHeight() : 0;
  };
  grSetResourceHooks(hooks);
}
