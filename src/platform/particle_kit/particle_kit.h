#pragma once
// The particle kit: effect files of emitters that simulate particles and draw
// them as textured quads. The kit never draws, makes textures or reads files
// itself: it does so through the interfaces below, which the engine implements
// over its renderer, sprite atlases and file manager. Effect files are our own
// text format (particle_kit_format.h).
//
// How the engine drives it: create the library (CreatePyroKitLibrary), attach
// the graphics device, load each effect file through a file reader, call the
// file's CreateTextures, then per effect object create one emitter per
// emitter description, in file order. Every step of the effect: Prepare and
// Advance each emitter with the time since the effect's start delay ended;
// every frame: Render. A smaller time than the last starts a new cycle of
// emission, so a looping effect emits again from its start.
//
// Times are seconds, positions logical screen pixels. Particles live in world
// space: moving the effect leaves the particles already emitted where they
// are (a trail), unless the emitter's particles follow the effect. The
// emitter offset is added when drawing, so changing it moves live particles
// too.
//
// Main thread only. The device must outlive the library and every file,
// texture and emitter made through it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/particle_kit/particle_kit_format.h"
#include "platform/particle_kit/particle_kit_random.h"

namespace platform {

// The interface version the engine asks for.
inline constexpr uint32_t kPyroKitVersion = 0x1010F;

// One corner of a particle quad as the kit writes it into a vertex buffer:
// 24 bytes. A quad is four corners going round it: top-left, top-right,
// bottom-right, bottom-left (of the unrotated sprite).
struct PyroKitVertex {
  float x = 0.0f, y = 0.0f;
  float z = 0.0f;            // always 0; the device does not need it
  uint32_t argb = 0;         // 0xAARRGGBB, multiplies the texture
  float u = 0.0f, v = 0.0f;  // 0..1 over the texture
};
static_assert(sizeof(PyroKitVertex) == 24);
inline constexpr uint32_t kPyroKitQuadBytes = 4 * sizeof(PyroKitVertex);
// Vertices the kit asks a vertex buffer to hold; draws are split into
// batches of what the buffer really holds.
inline constexpr uint32_t kPyroKitBatchVertices = 2048;
// Live particles one emitter keeps at most; births beyond it are skipped.
inline constexpr size_t kPyroKitMaxParticles = 8192;

// Pixels the kit hands to the device to make a texture from. The kit owns the
// pixels; they stay valid only during the CreateTexture call.
class PyroKitBitmap {
 public:
  PyroKitBitmap(const uint32_t* pixels, int32_t width, int32_t height, int32_t reserved)
      : pixels(pixels), width(width), height(height), reserved(reserved) {}
  virtual ~PyroKitBitmap() = default;
  const uint32_t* pixels;  // 0xAARRGGBB, rows from the top, no padding
  int32_t width, height;
  int32_t reserved;  // 0 from this kit
};

// Something the device made for the kit; the kit destroys it.
class PyroKitDeviceObject {
 public:
  virtual ~PyroKitDeviceObject() = default;
};

// A texture made by the device; the kit only hands it back to SetTexture.
class PyroKitTexture : public PyroKitDeviceObject {};

class PyroKitVertexBuffer : public PyroKitDeviceObject {
 public:
  // Bracket the kit's writes into GetData; 0 for success.
  virtual int32_t Lock() = 0;
  virtual int32_t Unlock() = 0;
  // Storage for Capacity() PyroKitVertex records (unaligned bytes).
  virtual uint8_t* GetData() = 0;
  virtual uint32_t Capacity() const = 0;
};

// A vertex buffer filled by copying rather than locking.
class PyroKitVertexBuffer2 : public PyroKitDeviceObject {
 public:
  // Copies `bytes` bytes from `source` to byte `offset` of the storage; 0 for
  // success. Bytes that would land outside the storage are not copied and
  // the result is non-zero.
  virtual int32_t Update(const void* source, uint32_t offset, uint32_t bytes) = 0;
  virtual uint32_t Capacity() const = 0;  // PyroKitVertex records
};

// What the kit draws through. Calls that return a status return 0 for
// success; a failed creation leaves the out value null.
class PyroKitDevice {
 public:
  virtual ~PyroKitDevice() = default;
  // Blend factors as the kit counts them (particle_kit_format.h).
  virtual int32_t SetBlendMode(uint32_t source, uint32_t destination) = 0;
  virtual int32_t CreateVertexBuffer(std::unique_ptr<PyroKitVertexBuffer>* out, uint32_t vertices,
                                     uint32_t vertexBytes) = 0;
  // The copying kind of buffer and its draw. This kit draws through the
  // locking kind; a device without the copying kind refuses (non-zero).
  virtual int32_t CreateVertexBuffer2(std::unique_ptr<PyroKitVertexBuffer2>* out, uint32_t vertices,
                                      uint32_t vertexBytes) {
    (void)vertices;
    (void)vertexBytes;
    out->reset();
    return -1;
  }
  virtual int32_t RenderQuads2(PyroKitVertexBuffer2* buffer, uint32_t firstQuad,
                               uint32_t quadCount) {
    (void)buffer;
    (void)firstQuad;
    (void)quadCount;
    return -1;
  }
  virtual int32_t CreateBitmap(std::unique_ptr<PyroKitBitmap>* out, const uint32_t* pixels,
                               int32_t width, int32_t height, int32_t reserved) = 0;
  // A texture holding a copy of the bitmap's pixels; `flags` are 0.
  virtual int32_t CreateTexture(std::unique_ptr<PyroKitTexture>* out, const PyroKitBitmap& bitmap,
                                uint32_t flags) = 0;
  // A texture from an image the engine finds by name (a data file name as
  // written in the effect file). Non-zero when it cannot: the kit then draws
  // its plain dot sprite instead.
  virtual int32_t LoadTexture(std::unique_ptr<PyroKitTexture>* out, const std::string& name) = 0;
  virtual int32_t SetTexture(uint32_t stage, PyroKitTexture* texture) = 0;
  // Draws `quadCount` quads of the buffer from quad `firstQuad` with the
  // texture and blend mode set last.
  virtual int32_t RenderQuads(PyroKitVertexBuffer* buffer, uint32_t firstQuad,
                              uint32_t quadCount) = 0;
};

// The only way the kit reads an effect file.
class PyroKitFileIO {
 public:
  enum Origin : int32_t { kBegin = 0, kCurrent = 1, kEnd = 2 };
  virtual ~PyroKitFileIO() = default;
  // Up to `bytes` bytes into `buffer`; the count read (0 at the end).
  virtual uint32_t Read(void* buffer, uint32_t bytes) = 0;
  // True when the position moved; kEnd counts back from the end.
  virtual bool Seek(int64_t offset, Origin origin) = 0;
  virtual int64_t Tell() = 0;
};

struct PyroKitShared;
struct PyroKitFileData;
class PyroKitEmitter;

// One loaded effect file: its emitter descriptions and the textures they
// draw with. Emitters made from it keep what they need alive, so the file may
// go first.
class PyroKitFile {
 public:
  explicit PyroKitFile(std::shared_ptr<PyroKitFileData> data);
  ~PyroKitFile();
  PyroKitFile(const PyroKitFile&) = delete;
  PyroKitFile& operator=(const PyroKitFile&) = delete;

  // Makes the textures through the attached device (drawing makes missing
  // ones too). The number of textures that could not be made.
  int32_t CreateTextures();
  // Gives the textures back to the device.
  void DestroyTextures();

  int32_t EmitterCount() const;
  // Null outside 0 .. EmitterCount() - 1; owned by the file.
  const PyroKitEmitterInfo* GetEmitterInfo(int32_t index) const;
  // A new emitter for the description with this Id(); null for an unknown one.
  std::unique_ptr<PyroKitEmitter> CreateEmitter(uint32_t id) const;
  const std::string& Name() const;

 private:
  std::shared_ptr<PyroKitFileData> data_;
};

// The seed of a new library's generator.
inline constexpr uint64_t kPyroKitFirstSeed = 0x9E3779B97F4A7C15ULL;

class PyroKitLibrary {
 public:
  PyroKitLibrary();
  ~PyroKitLibrary();
  PyroKitLibrary(const PyroKitLibrary&) = delete;
  PyroKitLibrary& operator=(const PyroKitLibrary&) = delete;

  // Reads the whole effect file through `reader` during this call. Null, with
  // a log line naming `name`, when it cannot be read or is malformed.
  std::unique_ptr<PyroKitFile> LoadEffect(PyroKitFileIO& reader, const std::string& name = "");
  // The device to draw through from now on (null: draw nothing); `flags` are
  // 0. Textures and buffers of an earlier device are made again.
  int32_t AttachDevice(PyroKitDevice* device, uint32_t flags);
  // Seeds the generator new emitters take their own seeds from (a new
  // library's is kPyroKitFirstSeed).
  void SetSeed(uint64_t seed);

 private:
  std::shared_ptr<PyroKitShared> shared_;
};

// One running instance of an emitter description.
class PyroKitEmitter {
 public:
  PyroKitEmitter(std::shared_ptr<PyroKitFileData> file, const PyroKitEmitterInfo* info,
                 uint64_t seed);
  ~PyroKitEmitter();
  PyroKitEmitter(const PyroKitEmitter&) = delete;
  PyroKitEmitter& operator=(const PyroKitEmitter&) = delete;

  // Begins anew: no particles, the next time given starts the first cycle.
  void Restart();
  // Notes the time of the coming step (seconds): a time below the last one
  // starts a new cycle of emission. Advance does the same on its own.
  void Prepare(float time, float step);
  // Steps the emitter to `time` (seconds since the effect's start delay),
  // `step` seconds after the last call.
  // In: the effect position (x, y) (z is not used); `emit` false while the
  // effect stops softly.
  // State: live particles age by `step` and die at the end of their life; with
  // `emit`, the particles that the emission schedule places up to `time` in
  // this cycle are born (burst at `start`, then `rate` per second until
  // `start + duration`), each at its birth time's share of the step, on the
  // path from the last position to (x, y); without `emit`, the schedule moves
  // on without giving birth.
  void Advance(float time, float step, float x, float y, float z, bool emit);
  // Draws the live particles, oldest first, through the attached device.
  void Render();
  // No emission left (emit was off at the last step, or a finite emission is
  // over) and no live particle.
  bool Finished() const;
  // Added to every particle when drawing (pixels).
  void SetOffset(float x, float y, float z);

  size_t LiveParticles() const { return particles_.size(); }
  const PyroKitEmitterInfo& Info() const { return *info_; }

 private:
  struct Particle {
    float x = 0.0f, y = 0.0f;    // birth position (relative to the effect when following)
    float vx = 0.0f, vy = 0.0f;  // birth velocity, pixels per second
    float age = 0.0f, life = 0.0f;
    float rotation = 0.0f, spin = 0.0f;  // degrees, degrees per second
  };
  void BeginCycle();
  int64_t ScheduledAt(double time) const;
  void Spawn(double birth, double time, double step, float fromX, float fromY);

  std::shared_ptr<PyroKitFileData> file_;
  const PyroKitEmitterInfo* info_;
  PyroKitRandom random_;
  std::vector<Particle> particles_;  // in birth order
  bool started_ = false;             // a step since Restart
  double lastTime_ = 0.0;
  int64_t scheduled_ = 0;  // rate particles of this cycle already due
  bool burstDone_ = false;
  bool emitOff_ = false;
  float x_ = 0.0f, y_ = 0.0f;  // effect position at the last step
  float offsetX_ = 0.0f, offsetY_ = 0.0f;
};

// The kit stands in for a library loaded at run time. Whether it "loads" can
// be switched off, so that the engine's life without a kit (every effect
// inert) can be run and tested.
bool PyroKitAvailable();
void SetPyroKitAvailable(bool available);

// The library for interface `version` (kPyroKitVersion); null when the kit is
// not available or the version is not the one it offers. `flags` are not used.
std::unique_ptr<PyroKitLibrary> CreatePyroKitLibrary(uint32_t version, uint32_t flags);

}  // namespace platform
