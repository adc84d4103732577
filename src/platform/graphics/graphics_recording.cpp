/*
 * Stands in for a real device by checking each call much as hardware would, then storing it. The
 * driver makes a device, and the device makes textures, buffers and surfaces backed by plain
 * memory or by a size alone. Buffers and surfaces keep a raw pointer to their device and count
 * themselves in it from constructor to destructor, so they must not outlive it, and Reset refuses
 * while one exists. Draws need an open scene and a bound stream; an accepted one becomes a
 * snapshot in the draw list, which stays readable until the next BeginScene.
 */
#include "platform/graphics/graphics_recording.h"

#include <cstring>

#include "platform/system/memory_blocks.h"

namespace platform {
namespace {

// Textures and buffers keep real CPU copies, so that code which fills them
// (image copies, the batch) runs exactly as on a real device.
class RecordingTexture final : public Texture {
 public:
  // `texels` holds w x h zeroed texels of format `f`.
  RecordingTexture(int32_t w, int32_t h, PixelFormat f, Block<uint8_t> texels)
      : width_(w), height_(h), format_(f), texels_(std::move(texels)) {}
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  PixelFormat Format() const override { return format_; }
  uint8_t* Lock(int32_t* pitch) override {
    // One lock at a time: a second Lock returns null until Unlock, and Texels refuses meanwhile,
    // so nobody reads half-written texels.
    if (locked_) return nullptr;
    locked_ = true;
    // Rows are packed without padding: 100 texels of 2 bytes give a pitch of 200.
    if (pitch) *pitch = width_ * BytesPerPixel(format_);
    return texels_.get();
  }
  void Unlock() override { locked_ = false; }
  const uint8_t* Texels(int32_t* pitch) const override {
    if (locked_) return nullptr;
    if (pitch) *pitch = width_ * BytesPerPixel(format_);
    return texels_.get();
  }

 private:
  int32_t width_, height_;
  PixelFormat format_;
  Block<uint8_t> texels_;
  bool locked_ = false;
};

class RecordingVertexBuffer final : public VertexBuffer {
 public:
  RecordingVertexBuffer(RecordingDevice* device, uint32_t count, uint32_t fvf)
      : device_(device),
        fvf_(fvf),
        stride_(FvfStride(fvf)),
        capacity_(count),
        bytes_(static_cast<size_t>(count) * stride_) {
    ++device_->liveBuffers;
  }
  ~RecordingVertexBuffer() override {
    --device_->liveBuffers;
    // Unbinding here makes later draws return false instead of reaching a destroyed buffer.
    if (device_->stream == this) device_->stream = nullptr;
  }
  uint32_t Fvf() const override { return fvf_; }
  uint32_t Stride() const override { return stride_; }
  uint32_t Capacity() const override { return capacity_; }
  uint8_t* Lock(uint32_t offset, uint32_t size, LockMode mode) override {
    // The sum is taken in 64 bits because a 32-bit one could wrap: offset 4294967295 plus size 1
    // would become 0 and pass. A size of 0 is accepted.
    if (locked_ || static_cast<uint64_t>(offset) + size > bytes_.size()) return nullptr;
    locked_ = true;
    // The mode changes nothing but these counters: a Discard lock still finds the old bytes.
    // Refused locks are not counted.
    if (mode == LockMode::Discard) ++device_->counts.lockDiscard;
    if (mode == LockMode::NoOverwrite) ++device_->counts.lockNoOverwrite;
    if (mode == LockMode::Normal) ++device_->counts.lockNormal;
    return bytes_.data() + offset;
  }
  void Unlock() override { locked_ = false; }

 private:
  RecordingDevice* device_;
  // stride_ must stay declared before bytes_, since members initialise in declaration order and
  // the size of bytes_ is computed from it.
  uint32_t fvf_, stride_, capacity_;
  std::vector<uint8_t> bytes_;
  bool locked_ = false;
};

class RecordingIndexBuffer final : public IndexBuffer {
 public:
  RecordingIndexBuffer(RecordingDevice* device, uint32_t count) : device_(device), indices_(count) {
    ++device_->liveBuffers;
  }
  ~RecordingIndexBuffer() override {
    --device_->liveBuffers;
    if (device_->indices == this) device_->indices = nullptr;
  }
  uint32_t Capacity() const override { return static_cast<uint32_t>(indices_.size()); }
  // Unlike the vertex buffer, this keeps no lock flag and counts nothing, so repeated locks return
  // the same pointer.
  uint16_t* Lock() override { return indices_.data(); }
  void Unlock() override {}

 private:
  RecordingDevice* device_;
  std::vector<uint16_t> indices_;
};

// Holds only a size taken when it was made; its purpose is to hold up Reset through liveSurfaces
// while a caller keeps it.
class RecordingSurface final : public Surface {
 public:
  RecordingSurface(RecordingDevice* device, int32_t w, int32_t h)
      : device_(device), width_(w), height_(h) {
    ++device_->liveSurfaces;
  }
  ~RecordingSurface() override { --device_->liveSurfaces; }
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }

 private:
  RecordingDevice* device_;
  int32_t width_, height_;
};

}  // namespace

RecordingDevice::RecordingDevice(const PresentParams& params) : params_(params) {
  // These arrays have no initialisers of their own, so without the fills a state never set would
  // read as garbage.
  renderStates.fill(kUnset);
  for (auto& stage : stageStates) stage.fill(kUnset);
  for (auto& stage : samplerStates) stage.fill(kUnset);
}

bool RecordingDevice::Reset(const PresentParams& params) {
  // Counts attempts, refused ones included.
  ++counts.reset;
  // Like a real device, refuse while buffers or surfaces of the old back
  // buffer are still held: they must be released before a reset.
  if (status_ == DeviceStatus::Lost || failNextReset || liveBuffers > 0 || liveSurfaces > 0) {
    // Any refusal uses up the flag: if a live buffer and failNextReset both apply, one failed call
    // clears it, and the next succeeds once the buffer is gone.
    failNextReset = false;
    return false;
  }
  // Only the parameters and status change; recorded states, bindings, draws and counters carry
  // over.
  params_ = params;
  status_ = DeviceStatus::Ok;
  return true;
}

std::unique_ptr<Texture> RecordingDevice::CreateTexture(int32_t width, int32_t height,
                                                        PixelFormat format) {
  // Sizes are checked before the multiplication below, where a negative one would turn into a huge
  // size_t.
  if (width <= 0 || height <= 0 || BytesPerPixel(format) == 0) return nullptr;
  // Refused as the OpenGL device refuses it when no memory is left.
  Block<uint8_t> texels =
      TryAllocateArray<uint8_t>(static_cast<size_t>(width) * height * BytesPerPixel(format), true);
  if (!texels) return nullptr;
  return std::make_unique<RecordingTexture>(width, height, format, std::move(texels));
}

std::unique_ptr<VertexBuffer> RecordingDevice::CreateVertexBuffer(uint32_t vertices,
                                                                  uint32_t fvfBits) {
  // At most 65535 vertices keeps the highest vertex number, 65534, within a 16-bit index.
  if (vertices < 1 || vertices > 65535 || FvfStride(fvfBits) == 0) return nullptr;
  return std::make_unique<RecordingVertexBuffer>(this, vertices, fvfBits);
}

std::unique_ptr<IndexBuffer> RecordingDevice::CreateIndexBuffer(uint32_t count) {
  if (count < 1 || count > 1u << 20) return nullptr;
  return std::make_unique<RecordingIndexBuffer>(this, count);
}

// Every call makes a new counted handle, which the caller must destroy before Reset can succeed.
std::unique_ptr<Surface> RecordingDevice::GetRenderTarget() {
  return std::make_unique<RecordingSurface>(this, params_.width, params_.height);
}

std::unique_ptr<Surface> RecordingDevice::GetDepthStencilSurface() {
  return std::make_unique<RecordingSurface>(this, params_.width, params_.height);
}

bool RecordingDevice::BeginScene() {
  if (status_ != DeviceStatus::Ok || inScene) return false;
  ++counts.beginScene;
  inScene = true;
  // Cleared here rather than in EndScene, so a finished scene's draws can still be inspected.
  draws.clear();
  return true;
}

bool RecordingDevice::EndScene() {
  // The status is not checked, so a scene can still be closed after the device is lost in the
  // middle of it.
  if (!inScene) return false;
  ++counts.endScene;
  inScene = false;
  return true;
}

bool RecordingDevice::Present() {
  if (status_ != DeviceStatus::Ok) return false;
  ++counts.present;
  return true;
}

bool RecordingDevice::Clear(uint32_t argb) {
  if (status_ != DeviceStatus::Ok) return false;
  ++counts.clear;
  lastClearColour = argb;
  return true;
}

void RecordingDevice::SetViewport(const Viewport& v) {
  // Setters count every accepted call, even one repeating the current value, so redundant state
  // changes show in the counts.
  ++counts.setViewport;
  viewport = v;
}

void RecordingDevice::SetTransform(TransformKind kind, const Matrix4& matrix) {
  ++counts.setTransform;
  (kind == TransformKind::World ? world : projection) = matrix;
}

void RecordingDevice::SetRenderState(RenderState state, uint32_t value) {
  // Count is also the array size, so out-of-range states are dropped uncounted.
  if (state >= RenderState::Count) return;
  ++counts.setRenderState;
  renderStates[static_cast<size_t>(state)] = value;
}

void RecordingDevice::SetStageState(int stage, StageState state, uint32_t value) {
  if (stage < 0 || stage >= kTextureStages || state >= StageState::Count) return;
  ++counts.setStageState;
  stageStates[stage][static_cast<size_t>(state)] = value;
}

void RecordingDevice::SetSamplerState(int stage, SamplerState state, uint32_t value) {
  if (stage < 0 || stage >= kTextureStages || state >= SamplerState::Count) return;
  ++counts.setSamplerState;
  samplerStates[stage][static_cast<size_t>(state)] = value;
}

void RecordingDevice::SetTexture(int stage, Texture* texture) {
  if (stage < 0 || stage >= kTextureStages) return;
  ++counts.setTexture;
  textures[stage] = texture;
}

void RecordingDevice::SetFvf(uint32_t value) {
  ++counts.setFvf;
  fvf = value;
}

void RecordingDevice::SetStreamSource(VertexBuffer* buffer, uint32_t stride) {
  ++counts.setStreamSource;
  stream = buffer;
  // Kept for inspection only; draws are checked against the buffer's capacity in vertices.
  streamStride = stride;
}

void RecordingDevice::SetIndices(IndexBuffer* buffer) {
  ++counts.setIndices;
  indices = buffer;
}

bool RecordingDevice::DrawPrimitive(PrimitiveKind kind, uint32_t startVertex, uint32_t count) {
  if (status_ != DeviceStatus::Ok || !inScene || !stream) return false;
  const uint32_t used = VerticesForPrimitives(kind, count);
  // Two triangles of a list use 6 vertices: in a buffer of 100, start 94 fits and 95 is refused. A
  // refused draw leaves counters and list untouched.
  if (used == 0 || static_cast<uint64_t>(startVertex) + used > stream->Capacity()) return false;
  ++counts.drawPrimitive;
  counts.primitives += count;
  counts.vertices += used;
  RecordedDraw draw;
  draw.kind = kind;
  draw.baseVertex = static_cast<int32_t>(startVertex);
  draw.count = count;
  draw.vertexCount = used;
  draw.fvf = fvf;
  // Copies the bindings of this moment, so a later SetTexture does not alter the record.
  draw.textures = {textures[0], textures[1]};
  draws.push_back(draw);
  return true;
}

bool RecordingDevice::DrawIndexedPrimitive(PrimitiveKind kind, int32_t baseVertex, uint32_t,
                                           uint32_t vertexCount, uint32_t startIndex,
                                           uint32_t count) {
  if (status_ != DeviceStatus::Ok || !inScene || !stream || !indices) return false;
  const uint32_t used = VerticesForPrimitives(kind, count);
  if (used == 0 || static_cast<uint64_t>(startIndex) + used > indices->Capacity()) return false;
  ++counts.drawIndexedPrimitive;
  counts.primitives += count;
  // Adds the caller's vertex count, not the number of indices: a quad of two triangles sharing an
  // edge adds 4 here, though it reads 6 indices.
  counts.vertices += vertexCount;
  RecordedDraw draw;
  draw.kind = kind;
  draw.indexed = true;
  draw.baseVertex = baseVertex;
  draw.startIndex = startIndex;
  draw.count = count;
  draw.vertexCount = vertexCount;
  draw.fvf = fvf;
  draw.textures = {textures[0], textures[1]};
  draws.push_back(draw);
  return true;
}

RecordingDriver::RecordingDriver() {
  // Broad defaults; MakeDesktopRecordingDriver narrows the size limit and the formats.
  caps.maxTextureWidth = caps.maxTextureHeight = 4096;
  caps.alphaTextures = caps.opModulate = caps.opAdd = true;
  displayMode = {1024, 768, PixelFormat::X8R8G8B8};
  supportedFormats = {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8, PixelFormat::A4R4G4B4,
                      PixelFormat::A1R5G5B5, PixelFormat::X1R5G5B5, PixelFormat::R5G6B5};
}

std::unique_ptr<RecordingDriver> MakeDesktopRecordingDriver() {
  auto driver = std::make_unique<RecordingDriver>();
  driver->displayMode = {1024, 768, PixelFormat::X8R8G8B8};
  driver->caps = {2048, 2048, true, true, true};
  driver->supportedFormats = {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8};
  return driver;
}

std::unique_ptr<GraphicsDevice> RecordingDriver::CreateDevice(const PresentParams& params) {
  ++createCalls;
  if (createFailures > 0) {
    // With createFailures at 2, the first two calls return null and the third makes a device;
    // createCalls then reads 3.
    --createFailures;
    return nullptr;
  }
  auto device = std::make_unique<RecordingDevice>(params);
  // The caller owns the device, so this pointer is good only while the caller keeps it. A failed
  // call leaves the previous value.
  lastDevice = device.get();
  return device;
}

bool RecordingDriver::GetClientSize(DeviceWindow window, int32_t* width, int32_t* height) {
  // A null window leaves both outputs unwritten.
  if (!window) return false;
  *width = clientWidth;
  *height = clientHeight;
  return true;
}

void RecordingDriver::FitWindow(DeviceWindow, int32_t width, int32_t height, bool) {
  ++fitCalls;
  // The next GetClientSize reports this size, as if the window had been resized at once.
  clientWidth = width;
  clientHeight = height;
}

}  // namespace platform
