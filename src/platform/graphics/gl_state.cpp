// The OpenGL device's state: what a draw needs sent (each value only when it
// differs from what OpenGL holds), and the draws.
#include <cstring>

#include "platform/graphics/gl_device.h"
#include "platform/graphics/texel_alignment.h"

namespace platform::gl {
namespace {

// `destination` matters only for the two "both" factors, whose meaning depends on the side they
// are used for.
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

// Anything but point sampling becomes linear. No mipmap filters are needed for minifying, since
// GlTexture limits its textures to level 0.
GLint GlFilter(uint32_t filter) {
  return static_cast<TextureFilter>(filter) == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
}

}  // namespace

// This and the four methods below skip the OpenGL call when the shadow in ctx_->sent already holds
// the name. That works only while code that binds directly also updates or forgets the shadow, as
// the buffer and texture classes do.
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

// The shadow set here is also what SendAttribute records as the buffer a pointer refers to.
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

// When the texture is already bound this returns without switching units, so a caller that goes on
// to send texels or sampling has to call ActiveUnit itself.
void GlDevice::BindTexture(int stage, GLuint name) {
  if (ctx_->sent.textures[stage] == name) return;
  ActiveUnit(stage);
  glBindTexture(GL_TEXTURE_2D, name);
  ctx_->sent.textures[stage] = name;
}

// With source alpha 1, the factors SrcAlpha and InvSrcAlpha give source x 1 + destination x 0,
// which is the source alone. Blending is then turned off for the same result without reading the
// target. Other factor pairs are left on even for an opaque source.
void GlDevice::SendBlend(bool opaqueSource) {
  GlContext::Sent& sent = ctx_->sent;
  const bool blend =
      Rs(RenderState::AlphaBlendEnable) != 0 &&
      !(opaqueSource && Rs(RenderState::SrcBlend) == static_cast<uint32_t>(Blend::SrcAlpha) &&
        Rs(RenderState::DestBlend) == static_cast<uint32_t>(Blend::InvSrcAlpha));
  if (!sent.blendKnown || sent.blend != blend) {
    if (blend) {
      glEnable(GL_BLEND);
    } else {
      glDisable(GL_BLEND);
    }
  }
  // Factors are sent only while blending is on. When it is off the shadow keeps the last pair
  // sent, which OpenGL still holds too, so turning blending back on with the same pair costs no
  // glBlendFunc.
  if (blend) {
    const uint32_t src = Rs(RenderState::SrcBlend);
    GLenum destFactor = BlendFactor(Rs(RenderState::DestBlend), true);
    // The "both" factors set the destination from the source's choice.
    if (src == static_cast<uint32_t>(Blend::BothSrcAlpha)) destFactor = GL_ONE_MINUS_SRC_ALPHA;
    // For BothInvSrcAlpha at alpha 0.25, the source is weighted 0.75 and the destination 0.25,
    // whatever DestBlend says.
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

// Must be called with the vertex buffer already bound, because glVertexAttribPointer records the
// buffer bound to GL_ARRAY_BUFFER at that moment.
void GlDevice::SendAttribute(GLuint slot, bool present, GLint size, GLenum type, GLboolean norm,
                             GLsizei stride, uintptr_t offset, const float constant[4]) {
  // Size, type and normalisation are fixed per slot, so the buffer, stride
  // and offset tell one pointer from another.
  GlContext::Sent::Attribute& sent = ctx_->sent.attributes[slot];
  if (present) {
    if (!sent.known || !sent.enabled) gl_.EnableVertexAttribArray(slot);
    // The buffer is compared as well as the offset: two vertex buffers of one layout share stride
    // and offset, and without the comparison the second would be drawn with the first one's
    // vertices.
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

// With a target 600 rows high, a viewport at y = 100 and 200 rows high starts at row 600 - 100 -
// 200 = 300 from the bottom.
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

// The answer is useful only to let SendBlend turn blending off, so the vertices are not read
// unless the blend state is the one pair where that can happen. False is the cautious answer: it
// just leaves blending as set.
bool GlDevice::DiffuseIsOpaque(uint32_t first, uint32_t count, const IndexBuffer* indices,
                               int32_t baseVertex) const {
  if (Rs(RenderState::AlphaBlendEnable) == 0 ||
      Rs(RenderState::SrcBlend) != static_cast<uint32_t>(Blend::SrcAlpha) ||
      Rs(RenderState::DestBlend) != static_cast<uint32_t>(Blend::InvSrcAlpha)) {
    return false;
  }
  return EveryDrawnVertex(first, count, indices, baseVertex,
                          [&](const GlVertexBuffer& stream, uint32_t stride, size_t vertex) {
                            return stream.DiffuseIsOpaque(fvf_, stride, vertex);
                          });
}

bool GlDevice::DrawsSpecular(uint32_t first, uint32_t count, const IndexBuffer* indices,
                             int32_t baseVertex) const {
  // The renderer enables specular for every draw while most vertices carry
  // black: a program that leaves the addition out then draws the same.
  if (Rs(RenderState::SpecularEnable) == 0) return false;
  // A single vertex with a nonblack specular colour, or one whose colour lies outside the buffer,
  // is enough to keep the addition. A layout without specular counts as black.
  return !EveryDrawnVertex(first, count, indices, baseVertex,
                           [&](const GlVertexBuffer& stream, uint32_t stride, size_t vertex) {
                             return stream.SpecularIsBlack(fvf_, stride, vertex);
                           });
}

// Returns a mask in which bit s tells PrepareDraw to sample stage s with GL_NEAREST in place of
// its linear filter. Every doubt leaves the bit clear, so the filter stays as set. A vertex buffer
// must be bound, which both draw methods check before calling.
uint32_t GlDevice::AlignedStages(PrimitiveKind kind, uint32_t first, uint32_t count,
                                 const IndexBuffer* indices, int32_t baseVertex) const {
  if (filterAsSet_ || (kind != PrimitiveKind::TriangleList && kind != PrimitiveKind::TriangleStrip))
    return 0;
  const GlVertexBuffer* stream = ctx_->bound.stream;
  // A stride of 0 means the vertices are packed as the layout says.
  const uint32_t stride = stride_ ? stride_ : FvfStride(fvf_);
  // Bits 8 to 11 of the layout hold the number of texture coordinate pairs, so 0x200 gives 2.
  const uint32_t pairs = (fvf_ >> 8) & 0xF;
  // The position takes 12 bytes and each colour 4. With both colours the first pair is at byte 20
  // and the second, 8 bytes on, at 28.
  const uint32_t texOffset = 12 + ((fvf_ & kFvfDiffuse) ? 4 : 0) + ((fvf_ & kFvfSpecular) ? 4 : 0);
  const uint16_t* indexData =
      indices ? static_cast<const GlIndexBuffer*>(indices)->Indices() : nullptr;
  uint32_t aligned = 0;
  for (int s = 0; s < kTextureStages; ++s) {
    const GlTexture* texture = ctx_->bound.textures[s];
    // A stage without a texture or coordinates has nothing to align, and one that already uses
    // nearest for both filters gains nothing from the vertex walk.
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
      // Indices count from the base vertex: index 5 with base 100 is vertex 105. Without an index
      // buffer the vertices simply follow `first`.
      const size_t vertex = indexData ? static_cast<size_t>(baseVertex) + indexData[first + i]
                                      : static_cast<size_t>(first) + i;
      const uint8_t* bytes = stream->VertexAt(vertex, stride);
      float position[3], uv[2];
      int32_t offset[2] = {};
      // Indices are not checked before this, so one may point past the buffer; the stage then
      // keeps its filter.
      if (!bytes) {
        ok = false;
        break;
      }
      // The values are copied out rather than read through a float pointer, as the stride need not
      // keep them aligned.
      std::memcpy(position, bytes, sizeof position);
      std::memcpy(uv, bytes + texOffset + 8 * s, sizeof uv);
      ok = alignment.Offset(position, uv, offset);
      // The first vertex of each group sets the offset the rest must match. In a list, vertices 1
      // and 2 are compared with 0, and vertex 3 starts afresh; in a strip only vertex 0 sets it.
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

// Brings OpenGL to the state of the next draw and returns false, with nothing sent, when no draw
// is possible. `baseVertex` must not be negative, since it is turned into an unsigned byte offset
// below.
bool GlDevice::PrepareDraw(int32_t baseVertex, bool specular, uint32_t aligned,
                           bool opaqueDiffuse) {
  if (status_ != DeviceStatus::Ok || !inScene_ || !ctx_->bound.stream || FvfStride(fvf_) == 0)
    return false;
  ctx_->Use();
  BindFramebuffer(drawTarget_);
  Program* program = ChooseProgram(specular);
  // The program has to be in use before SendUniforms, because glUniform calls act on the program
  // in use.
  UseProgram(program->name);
  ApplyViewport();
  SendUniforms(program);
  for (int s = 0; s < kTextureStages; ++s) {
    GlTexture* texture = ctx_->bound.textures[s];
    // A stage without a texture gets name 0, so the texture of an earlier draw does not stay bound
    // there.
    BindTexture(s, texture ? texture->Name() : 0);
    if (!texture) continue;
    const GLint wrapU = GlWrap(Sm(s, SamplerState::AddressU));
    const GLint wrapV = GlWrap(Sm(s, SamplerState::AddressV));
    const bool nearest = (aligned & 1u << s) != 0;
    const GLint mag = nearest ? GL_NEAREST : GlFilter(Sm(s, SamplerState::MagFilter));
    const GLint min = nearest ? GL_NEAREST : GlFilter(Sm(s, SamplerState::MinFilter));
    // Texels and sampling go to the bound texture of the active unit.
    if (texture->Dirty() || texture->SamplingDiffers(wrapU, wrapV, mag, min)) {
      // BindTexture may have returned early with another unit active; without this call the texels
      // would go into whatever texture that unit holds.
      ActiveUnit(s);
      texture->SendIfChanged();
      texture->ApplySampling(wrapU, wrapV, mag, min);
    }
  }
  // This has to follow the loop above: Opaque() is worked out during the upload, so asking earlier
  // would describe the texels sent before the latest change.
  uint8_t opaqueTextures = 0;
  for (int s = 0; s < kTextureStages; ++s) {
    const GlTexture* texture = ctx_->bound.textures[s];
    if (texture && texture->Opaque())
      opaqueTextures = static_cast<uint8_t>(opaqueTextures | 1 << s);
  }
  // The diffuse argument can be a plain true because opaqueDiffuse is tested first. The factor's
  // alpha is its top byte: 0xFF336699 >> 24 is 0xFF, which counts as opaque.
  SendBlend(opaqueDiffuse && WritesOpaque(drawnKey_, opaqueTextures, true,
                                          (Rs(RenderState::TextureFactor) >> 24) == 0xFF));
  const uint32_t mask = Rs(RenderState::ColorWriteEnable);
  // A back buffer without alpha keeps alpha 1, which blending then reads,
  // in the window's framebuffer and the device's own alike.
  SendColourMask((mask & kWriteRed) != 0, (mask & kWriteGreen) != 0, (mask & kWriteBlue) != 0,
                 (mask & kWriteAlpha) != 0 && FormatHasAlpha());

  // Attribute pointers start at the base vertex, which serves indexed draws
  // on contexts without base-vertex draws.
  BindArrayBuffer(ctx_->bound.stream->Name());
  // Needs the buffer bound by the line above, as it writes to GL_ARRAY_BUFFER, and must come
  // before the draw so that the latest vertices are used.
  ctx_->bound.stream->UploadPending();
  const GLsizei stride = static_cast<GLsizei>(stride_ ? stride_ : FvfStride(fvf_));
  // A base vertex of 100 with a 28-byte stride starts the pointers at byte 2800.
  uintptr_t offset = static_cast<uintptr_t>(baseVertex) * static_cast<uintptr_t>(stride);
  auto attribute = [&](GLuint slot, bool present, GLint size, GLenum type, GLboolean norm,
                       uint32_t bytes, float d0, float d1, float d2, float d3) {
    const float constant[4] = {d0, d1, d2, d3};
    SendAttribute(slot, present, size, type, norm, stride, offset, constant);
    // An absent attribute takes no room in the vertex. With a diffuse colour but no specular, the
    // offsets from the base are 0, 12 and then 16 for the first coordinate pair. The calls below
    // must therefore stay in the order the vertex is laid out.
    if (present) offset += bytes;
  };
  const uint32_t pairs = (fvf_ >> 8) & 0xF;
  attribute(kAttrPosition, true, 3, GL_FLOAT, GL_FALSE, 12, 0, 0, 0, 1);
  // Absent colours fall back to opaque white for diffuse, which leaves a product unchanged, and to
  // zero for specular, which adds nothing. GL_TRUE scales the bytes so that 255 reads as 1.0.
  attribute(kAttrDiffuse, (fvf_ & kFvfDiffuse) != 0, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4, 1, 1, 1, 1);
  attribute(kAttrSpecular, (fvf_ & kFvfSpecular) != 0, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4, 0, 0, 0, 0);
  attribute(kAttrTex0, pairs >= 1, 2, GL_FLOAT, GL_FALSE, 8, 0, 0, 0, 1);
  attribute(kAttrTex1, pairs >= 2, 2, GL_FLOAT, GL_FALSE, 8, 0, 0, 0, 1);
  return true;
}

bool GlDevice::DrawPrimitive(PrimitiveKind kind, uint32_t startVertex, uint32_t count) {
  const uint32_t used = VerticesForPrimitives(kind, count);
  // The sum is made in 64 bits, since a start vertex near the 32-bit limit would otherwise wrap
  // round and pass the check.
  if (used == 0 || !ctx_->bound.stream ||
      static_cast<uint64_t>(startVertex) + used > ctx_->bound.stream->Capacity()) {
    return false;
  }
  // The three scans read the CPU copy of the vertices and change nothing, so their order doesn't
  // matter and they can run before any upload.
  if (!PrepareDraw(0, DrawsSpecular(startVertex, used), AlignedStages(kind, startVertex, used),
                   DiffuseIsOpaque(startVertex, used))) {
    return false;
  }
  // Tells GlVertexBuffer::Unlock that a draw may still be reading its storage, so on a software
  // rasteriser a discard makes new storage again instead of writing over the old.
  ctx_->finished = false;
  glDrawArrays(GlPrimitive(kind), static_cast<GLint>(startVertex), static_cast<GLsizei>(used));
  AfterDraw();
  return true;
}

// The unnamed parameter is not used. `vertexCount` serves only for the range check, not for the
// draw itself.
bool GlDevice::DrawIndexedPrimitive(PrimitiveKind kind, int32_t baseVertex, uint32_t,
                                    uint32_t vertexCount, uint32_t startIndex, uint32_t count) {
  const uint32_t used = VerticesForPrimitives(kind, count);
  // A negative base is refused because PrepareDraw would turn it into a huge pointer offset.
  if (used == 0 || !ctx_->bound.indices || !ctx_->bound.stream || baseVertex < 0 ||
      static_cast<uint64_t>(startIndex) + used > ctx_->bound.indices->Capacity() ||
      static_cast<uint64_t>(baseVertex) + vertexCount > ctx_->bound.stream->Capacity()) {
    return false;
  }
  if (!PrepareDraw(baseVertex, DrawsSpecular(startIndex, used, ctx_->bound.indices, baseVertex),
                   AlignedStages(kind, startIndex, used, ctx_->bound.indices, baseVertex),
                   DiffuseIsOpaque(startIndex, used, ctx_->bound.indices, baseVertex))) {
    return false;
  }
  // Creating or unlocking any index buffer leaves that one bound, so the buffer to draw with is
  // bound here each time; the shadow skips the call when it is already in place.
  BindElementBuffer(ctx_->bound.indices->Name());
  ctx_->finished = false;
  // The last argument is a byte offset into the bound buffer: start index 6 is byte 12, at 2 bytes
  // an index. The base vertex is not passed, since the attribute pointers already include it.
  glDrawElements(GlPrimitive(kind), static_cast<GLsizei>(used), GL_UNSIGNED_SHORT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * 2));
  AfterDraw();
  return true;
}

}  // namespace platform::gl
