#pragma once
// The render batch: draws with the same primitive kind, state and textures
// collect in one dynamic vertex buffer and go to the device as one draw call
// when something different arrives, when the buffer is full, or at the end of
// the frame. Quads share one static index buffer. Device states are sent
// through the frame's state cache, so only differences reach the device.
// Main thread only.
#include <cstdint>
#include <memory>

#include "engine/render/draw/draw_state.h"
#include "engine/render/draw/vertex.h"
#include "platform/graphics/graphics_device.h"

class CBaseTexture;

class CRenderBatch {
 public:
  // Room for a frame's longest run of one state (its particles, its fog) in
  // one draw: every draw call costs the driver work, however small.
  static constexpr uint32_t kCapacity = 16384;                 // vertices in the buffer
  static constexpr uint32_t kMaxPrimitives = kCapacity;        // primitives in one draw
  static constexpr uint32_t kQuadIndices = kCapacity / 4 * 6;  // a quad for every 4 vertices
  static constexpr uint32_t kStride = 36;

  // Makes room for `vertices` vertices of `primitives` primitives with this
  // kind, state and textures, drawing what is pending first when it differs
  // or does not fit. False (nothing changes) when the vertices can never fit
  // in the buffer.
  bool Begin(PrimKind kind, uint32_t vertices, uint32_t primitives, const DrawState& state,
             CBaseTexture* texture0, CBaseTexture* texture1);
  // Begin, then the vertices into the buffer (the short layout widened, its
  // second texture coordinates 0). False when nothing was added (no buffer,
  // outside a frame, too many vertices). A triangle strip joins a pending
  // strip of the same state through two repeated vertices: the four
  // triangles between the two have no area and draw nothing.
  bool AddVertices(const sVertexXYZDST1* vertices, uint32_t count, PrimKind kind,
                   uint32_t primitives, const DrawState& state, CBaseTexture* texture0,
                   CBaseTexture* texture1);
  bool AddVertices2(const sVertexXYZDST2* vertices, uint32_t count, PrimKind kind,
                    uint32_t primitives, const DrawState& state, CBaseTexture* texture0,
                    CBaseTexture* texture1);
  // Draws what is pending (inside a frame).
  void Flush();
  // No kind, no textures, nothing pending; the next write starts the buffer
  // over (frame begin, before a device reset).
  void Reset();
  // The buffers when missing, and the quad indices (again) in any case.
  void CreateBuffers();
  void ReleaseBuffers();
  // The last applied state becomes unknown: the next draw applies its whole
  // state (through the cache, which still sends only differences).
  void ForgetDrawState() { lastStateKnown_ = false; }

  uint32_t PendingVertices() const { return pendingVertices_; }
  uint32_t PendingPrimitives() const { return pendingPrimitives_; }
  bool HasBuffers() const { return vertexBuffer_ && indexBuffer_; }

 private:
  // The vertex buffer's bytes for `count` vertices, discarding when the rest
  // of the buffer is too short. Null when there is no buffer or it fails.
  uint8_t* Lock(uint32_t count);
  // AddVertices and AddVertices2: `write` puts `count` vertices at its
  // argument.
  template <class Write>
  bool Add(uint32_t count, PrimKind kind, uint32_t primitives, const DrawState& state,
           CBaseTexture* texture0, CBaseTexture* texture1, Write write);
  bool Joins(PrimKind kind, const DrawState& state, CBaseTexture* texture0,
             CBaseTexture* texture1) const;
  void ApplyDrawState();

  PrimKind kind_ = PrimKind::None;
  DrawState state_;
  CBaseTexture* texture0_ = nullptr;
  CBaseTexture* texture1_ = nullptr;
  uint32_t start_ = 0, used_ = 0;
  bool discardNext_ = true;
  uint32_t pendingVertices_ = 0, pendingPrimitives_ = 0;
  // The last vertex written, which a joined strip repeats.
  uint8_t lastVertex_[kStride] = {};
  DrawState lastState_;
  bool lastStateKnown_ = false;
  std::unique_ptr<platform::VertexBuffer> vertexBuffer_;
  std::unique_ptr<platform::IndexBuffer> indexBuffer_;
};

// The one batch of the process.
CRenderBatch& grBatch();

// A dynamic vertex buffer of `vertices` (1 to 65535) in layout `fvf`; null
// otherwise or without a device.
std::unique_ptr<platform::VertexBuffer> CreateDynamicVertexBuffer(uint32_t vertices, uint32_t fvf);

// Draws the pending batch when inside a frame.
void grFlush();
// Raw vertices of the long layout (the particle kit's): added to the batch
// with the given kind, primitive count, state and textures; nothing outside a
// frame.
void grDrawRawVertices(const sVertexXYZDST2* vertices, uint32_t count, PrimKind kind,
                       uint32_t primitives, const DrawState& state, CBaseTexture* texture0,
                       CBaseTexture* texture1);

// Joins the batch and the draws to the graphics frame: batch reset, flush,
// buffers and forgotten state at frame begin, device loss and render-target
// changes; the bars drawn with grFillRect and sprite draws. Keeps the hooks
// other layers have set.
void InstallRenderBatchHooks();
