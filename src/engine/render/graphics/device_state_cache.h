#pragma once
// The renderer's copy of the device state: every state is sent to the device
// only when it differs from what was sent last. Frame begin forgets it all
// (every entry unknown, and an unknown entry never equals a real value), so
// the first value of each state in a frame is really sent. Draws go through
// here too, so the frame statistics count what reached the device.
#include <array>
#include <cstdint>

#include "platform/graphics/graphics_device.h"

// The eight counters of the developer dump, for the frame being drawn.
struct RenderStats {
  int setMaterial = 0;  // nothing sets a material; kept for the dump's layout
  int setTexture = 0;
  int setRenderState = 0;
  int setTextureStageState = 0;  // stage and sampler states
  int setVertexShader = 0;       // vertex layout changes
  int drawPrimitive = 0;         // draw calls, indexed or not
  int numberPolygon = 0;
  int numberVertex = 0;
};

class DeviceStateCache {
 public:
  // The device states go to; null sends nothing.
  void Attach(platform::GraphicsDevice* device) {
    device_ = device;
    Forget();
  }
  platform::GraphicsDevice* Device() const { return device_; }
  void Forget();

  void SetRenderState(platform::RenderState state, uint32_t value);
  void SetStageState(int stage, platform::StageState state, uint32_t value);
  void SetSamplerState(int stage, platform::SamplerState state, uint32_t value);
  void SetTexture(int stage, platform::Texture* texture);
  void SetFvf(uint32_t fvf);
  void SetStreamSource(platform::VertexBuffer* buffer, uint32_t stride);

  bool DrawPrimitive(platform::PrimitiveKind kind, uint32_t startVertex, uint32_t count);
  bool DrawIndexedPrimitive(platform::PrimitiveKind kind, int32_t baseVertex, uint32_t minIndex,
                            uint32_t vertexCount, uint32_t startIndex, uint32_t count);

  RenderStats& Stats() { return stats_; }
  // The statistics of the last finished frame (the dump prints these, since
  // the running ones start again at every frame end).
  const RenderStats& LastFrameStats() const { return lastFrame_; }
  void EndFrameStats() {
    lastFrame_ = stats_;
    stats_ = RenderStats{};
  }
  // Both counts start again from nothing: a device that goes takes its
  // frames' counts with it, the counts of a frame it never finished too.
  void ResetStats() {
    stats_ = RenderStats{};
    lastFrame_ = RenderStats{};
  }

 private:
  static constexpr uint64_t kUnknown = uint64_t{1} << 32;
  platform::GraphicsDevice* device_ = nullptr;
  std::array<uint64_t, static_cast<size_t>(platform::RenderState::Count)> render_{};
  std::array<std::array<uint64_t, static_cast<size_t>(platform::StageState::Count)>,
             platform::kTextureStages>
      stage_{};
  std::array<std::array<uint64_t, static_cast<size_t>(platform::SamplerState::Count)>,
             platform::kTextureStages>
      sampler_{};
  // Textures by serial (0: none), not by address: a texture destroyed in a
  // frame and another made at its address must still be bound.
  std::array<uint64_t, platform::kTextureStages> texture_{};
  std::array<bool, platform::kTextureStages> textureKnown_{};
  uint64_t fvf_ = kUnknown;
  platform::VertexBuffer* stream_ = nullptr;
  bool streamKnown_ = false;
  RenderStats stats_;
  RenderStats lastFrame_;
};
