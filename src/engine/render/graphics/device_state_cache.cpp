/*
 * Filters state changes on their way to the device: a setter checks its arguments, compares with
 * the remembered value, and stores and forwards only a difference. Draws always go to the device
 * and are counted when it accepts them. The memory is right only while changes come through here,
 * so whoever alters the device directly or destroys a bound buffer has to call Forget.
 */
#include "engine/render/graphics/device_state_cache.h"

using platform::PrimitiveKind;

void DeviceStateCache::Forget() {
  // kUnknown is 2^32, one above the largest uint32_t, so no value a caller passes can match it.
  render_.fill(kUnknown);
  for (auto& s : stage_) s.fill(kUnknown);
  for (auto& s : sampler_) s.fill(kUnknown);
  texture_.fill(0);
  // Serial 0 and a null stream are real requests, so textures and the stream need separate known
  // flags.
  textureKnown_.fill(false);
  fvf_ = kUnknown;
  stream_ = nullptr;
  streamKnown_ = false;
}

void DeviceStateCache::SetRenderState(platform::RenderState state, uint32_t value) {
  if (!device_ || state >= platform::RenderState::Count) return;
  uint64_t& cached = render_[static_cast<size_t>(state)];
  if (cached == value) return;
  cached = value;
  device_->SetRenderState(state, value);
  ++stats_.setRenderState;
}

void DeviceStateCache::SetStageState(int stage, platform::StageState state, uint32_t value) {
  if (!device_ || stage < 0 || stage >= platform::kTextureStages ||
      state >= platform::StageState::Count) {
    return;
  }
  uint64_t& cached = stage_[stage][static_cast<size_t>(state)];
  if (cached == value) return;
  cached = value;
  device_->SetStageState(stage, state, value);
  ++stats_.setTextureStageState;
}

void DeviceStateCache::SetSamplerState(int stage, platform::SamplerState state, uint32_t value) {
  if (!device_ || stage < 0 || stage >= platform::kTextureStages ||
      state >= platform::SamplerState::Count) {
    return;
  }
  uint64_t& cached = sampler_[stage][static_cast<size_t>(state)];
  if (cached == value) return;
  cached = value;
  device_->SetSamplerState(stage, state, value);
  ++stats_.setTextureStageState;
}

void DeviceStateCache::SetTexture(int stage, platform::Texture* texture) {
  if (!device_ || stage < 0 || stage >= platform::kTextureStages) return;
  const uint64_t serial = texture ? texture->Serial() : 0;
  // Without the flag, the first request for no texture would match the cleared serial 0 and never
  // be sent.
  if (textureKnown_[stage] && texture_[stage] == serial) return;
  textureKnown_[stage] = true;
  texture_[stage] = serial;
  device_->SetTexture(stage, texture);
  ++stats_.setTexture;
}

void DeviceStateCache::SetFvf(uint32_t fvf) {
  if (!device_ || fvf_ == fvf) return;
  fvf_ = fvf;
  device_->SetFvf(fvf);
  ++stats_.setVertexShader;
}

void DeviceStateCache::SetStreamSource(platform::VertexBuffer* buffer, uint32_t stride) {
  // Buffers are compared by address, so the cache must be forgotten when one is destroyed.
  if (!device_ || (streamKnown_ && stream_ == buffer)) return;
  streamKnown_ = true;
  stream_ = buffer;
  device_->SetStreamSource(buffer, stride);
}

bool DeviceStateCache::DrawPrimitive(PrimitiveKind kind, uint32_t startVertex, uint32_t count) {
  if (!device_ || !device_->DrawPrimitive(kind, startVertex, count)) return false;
  ++stats_.drawPrimitive;
  stats_.numberPolygon += static_cast<int>(count);
  stats_.numberVertex += static_cast<int>(platform::VerticesForPrimitives(kind, count));
  return true;
}

bool DeviceStateCache::DrawIndexedPrimitive(PrimitiveKind kind, int32_t baseVertex,
                                            uint32_t minIndex, uint32_t vertexCount,
                                            uint32_t startIndex, uint32_t count) {
  if (!device_ ||
      !device_->DrawIndexedPrimitive(kind, baseVertex, minIndex, vertexCount, startIndex, count)) {
    return false;
  }
  ++stats_.drawPrimitive;
  stats_.numberPolygon += static_cast<int>(count);
  // Counts the vertex range named by the caller, not the indices: a quad of two triangles over
  // four vertices adds 2 polygons and 4 vertices.
  stats_.numberVertex += static_cast<int>(vertexCount);
  return true;
}
