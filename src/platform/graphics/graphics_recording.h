#pragma once
// The recording graphics device: draws nothing, keeps every state it is given
// and counts calls, draws, primitives and vertices, so that batching and game
// logic run and can be checked without a display. Its driver answers with
// capabilities, display mode and format support that a test chooses.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/graphics/graphics_device.h"

namespace platform {

struct RecordedDraw {
  PrimitiveKind kind = PrimitiveKind::TriangleList;
  bool indexed = false;
  int32_t baseVertex = 0;  // start vertex of a plain draw
  uint32_t startIndex = 0;
  uint32_t count = 0;        // primitives
  uint32_t vertexCount = 0;  // vertices (plain) or indices (indexed) used
  uint32_t fvf = 0;
  std::array<const Texture*, kTextureStages> textures{};
};

// Counters of the calls a device received.
struct DeviceCallCounts {
  int setRenderState = 0, setStageState = 0, setSamplerState = 0, setTexture = 0;
  int setFvf = 0, setStreamSource = 0, setIndices = 0, setViewport = 0, setTransform = 0;
  int drawPrimitive = 0, drawIndexedPrimitive = 0, clear = 0;
  int beginScene = 0, endScene = 0, present = 0, reset = 0;
  int lockDiscard = 0, lockNoOverwrite = 0, lockNormal = 0;
  uint64_t primitives = 0, vertices = 0;
};

class RecordingDevice final : public GraphicsDevice {
 public:
  explicit RecordingDevice(const PresentParams& params);

  // What was sent. A state never set reads kUnset.
  static constexpr uint32_t kUnset = 0xDEADBEEF;
  std::array<uint32_t, static_cast<size_t>(RenderState::Count)> renderStates;
  std::array<std::array<uint32_t, static_cast<size_t>(StageState::Count)>, kTextureStages>
      stageStates;
  std::array<std::array<uint32_t, static_cast<size_t>(SamplerState::Count)>, kTextureStages>
      samplerStates;
  std::array<Texture*, kTextureStages> textures{};
  uint32_t fvf = 0;
  VertexBuffer* stream = nullptr;
  uint32_t streamStride = 0;
  IndexBuffer* indices = nullptr;
  Viewport viewport;
  Matrix4 world = Matrix4::Identity();
  Matrix4 projection = Matrix4::Identity();
  uint32_t lastClearColour = 0;
  bool inScene = false;
  std::vector<RecordedDraw> draws;  // of the last scene begun
  DeviceCallCounts counts;
  int liveBuffers = 0;         // vertex and index buffers not yet destroyed
  int liveSurfaces = 0;        // surface handles not yet destroyed
  bool failNextReset = false;  // the next Reset fails once

  uint32_t RenderStateValue(RenderState s) const { return renderStates[static_cast<size_t>(s)]; }
  uint32_t StageValue(int stage, StageState s) const {
    return stageStates[stage][static_cast<size_t>(s)];
  }
  uint32_t SamplerValue(int stage, SamplerState s) const {
    return samplerStates[stage][static_cast<size_t>(s)];
  }

  DeviceStatus TestCooperativeLevel() override { return status_; }
  // Fails while lost, once after failNextReset, and while any vertex or index
  // buffer or surface handle is alive.
  bool Reset(const PresentParams& params) override;
  const PresentParams& Params() const override { return params_; }
  std::unique_ptr<Texture> CreateTexture(int32_t width, int32_t height,
                                         PixelFormat format) override;
  std::unique_ptr<VertexBuffer> CreateVertexBuffer(uint32_t vertices, uint32_t fvf) override;
  std::unique_ptr<IndexBuffer> CreateIndexBuffer(uint32_t indices) override;
  std::unique_ptr<Surface> GetRenderTarget() override;
  std::unique_ptr<Surface> GetDepthStencilSurface() override;
  bool SetRenderTarget(Surface* colour) override { return colour != nullptr; }
  bool SetDepthStencilSurface(Surface*) override { return true; }
  bool BeginScene() override;
  bool EndScene() override;
  bool Present() override;
  bool Clear(uint32_t argb) override;
  void SetViewport(const Viewport& v) override;
  void SetTransform(TransformKind kind, const Matrix4& matrix) override;
  void SetRenderState(RenderState state, uint32_t value) override;
  void SetStageState(int stage, StageState state, uint32_t value) override;
  void SetSamplerState(int stage, SamplerState state, uint32_t value) override;
  void SetTexture(int stage, Texture* texture) override;
  void SetFvf(uint32_t value) override;
  void SetStreamSource(VertexBuffer* buffer, uint32_t stride) override;
  void SetIndices(IndexBuffer* buffer) override;
  bool DrawPrimitive(PrimitiveKind kind, uint32_t startVertex, uint32_t count) override;
  bool DrawIndexedPrimitive(PrimitiveKind kind, int32_t baseVertex, uint32_t minIndex,
                            uint32_t vertexCount, uint32_t startIndex, uint32_t count) override;
  bool ReadBackBuffer(std::vector<uint32_t>*, int32_t*, int32_t*) override { return false; }
  void SimulateStatus(DeviceStatus status) override { status_ = status; }

 private:
  PresentParams params_;
  DeviceStatus status_ = DeviceStatus::Ok;
};

class RecordingDriver final : public GraphicsDriver {
 public:
  RecordingDriver();

  // What the driver answers; tests change these before grInit.
  DeviceCaps caps;
  DisplayMode displayMode;
  std::set<PixelFormat> supportedFormats;  // texture formats CheckTextureFormat accepts
  int createFailures = 0;                  // CreateDevice calls still to fail
  bool focus = true;
  float dpiScale = 1.0f;
  // The one fake window's state.
  int32_t clientWidth = 0, clientHeight = 0;
  bool shown = false;
  bool fullScreen = false;
  int fitCalls = 0;
  int createCalls = 0;
  // The device made last (owned by its caller).
  RecordingDevice* lastDevice = nullptr;

  DeviceCaps Caps() override { return caps; }
  DisplayMode CurrentDisplayMode() override { return displayMode; }
  bool CheckTextureFormat(PixelFormat, PixelFormat texture) override {
    return supportedFormats.count(texture) != 0;
  }
  std::unique_ptr<GraphicsDevice> CreateDevice(const PresentParams& params) override;
  bool GetClientSize(DeviceWindow window, int32_t* width, int32_t* height) override;
  float DpiScale(DeviceWindow) override { return dpiScale; }
  bool HasKeyboardFocus(DeviceWindow) override { return focus; }
  void ShowWindow(DeviceWindow, bool show) override { shown = show; }
  void SetWindowFullScreen(DeviceWindow, bool value) override { fullScreen = value; }
  void FitWindow(DeviceWindow, int32_t width, int32_t height, bool) override;
};

// The driver the renderer's own tests, benchmarks and fuzz targets run on
// when they are not about the driver: a 1024 x 768 desktop, 2048 texels a
// side, and only the two 32-bit texture formats (so no pixel is converted).
std::unique_ptr<RecordingDriver> MakeDesktopRecordingDriver();

}  // namespace platform
