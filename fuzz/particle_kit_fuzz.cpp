// Effect files come from data folders and resource packs: any bytes must
// either fail to load or give emitters that run and draw without a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/particle_kit/particle_kit.h"

namespace {

using namespace platform;

// Backed by real memory for exactly one batch, kPyroKitBatchVertices vertices, so vertices written
// through GetData have somewhere to go. Capacity counts vertices, not bytes.
class NullBuffer final : public PyroKitVertexBuffer {
 public:
  int32_t Lock() override { return 0; }
  int32_t Unlock() override { return 0; }
  uint8_t* GetData() override { return bytes_.data(); }
  uint32_t Capacity() const override { return kPyroKitBatchVertices; }

 private:
  std::vector<uint8_t> bytes_ = std::vector<uint8_t>(kPyroKitBatchVertices * sizeof(PyroKitVertex));
};

class NullTexture final : public PyroKitTexture {};

// Accepts everything and checks that what it is asked to draw lies in the buffer.
class NullDevice final : public PyroKitDevice {
 public:
  int32_t SetBlendMode(uint32_t source, uint32_t destination) override {
    if (source > kPyroKitBlendLast || destination > kPyroKitBlendLast) std::abort();
    return 0;
  }
  // The requested sizes are ignored: each buffer holds one batch, and RenderQuads measures against
  // that.
  int32_t CreateVertexBuffer(std::unique_ptr<PyroKitVertexBuffer>* out, uint32_t,
                             uint32_t) override {
    *out = std::make_unique<NullBuffer>();
    return 0;
  }
  int32_t CreateBitmap(std::unique_ptr<PyroKitBitmap>* out, const uint32_t* pixels, int32_t w,
                       int32_t h, int32_t reserved) override {
    *out = std::make_unique<PyroKitBitmap>(pixels, w, h, reserved);
    return 0;
  }
  int32_t CreateTexture(std::unique_ptr<PyroKitTexture>* out, const PyroKitBitmap& bitmap,
                        uint32_t) override {
    // Only square bitmaps with a side from 1 to kPyroKitMaxSpriteSide pass.
    if (bitmap.width < 1 || bitmap.width > kPyroKitMaxSpriteSide || bitmap.height != bitmap.width)
      std::abort();
    *out = std::make_unique<NullTexture>();
    return 0;
  }
  int32_t LoadTexture(std::unique_ptr<PyroKitTexture>* out, const std::string& name) override {
    // The reader never hands on a name that could leave the data folders.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos)
      std::abort();
    // Checks the name one path component at a time, split at either slash. For "a/../b" the pieces
    // are "a", then "..", which aborts. A name such as "a..b" passes, since only a whole component
    // counts.
    for (size_t begin = 0; begin <= name.size();) {
      const size_t end = std::min(name.find_first_of("/\\", begin), name.size());
      if (name.compare(begin, end - begin, "..") == 0) std::abort();
      begin = end + 1;
    }
    // The name's length decides, so a given name always gets the same answer: "a.png" (5) is
    // found, "ab.png" (6) fails and leaves *out untouched.
    if (name.size() % 2) *out = std::make_unique<NullTexture>();  // some are found
    return name.size() % 2 ? 0 : -1;
  }
  int32_t SetTexture(uint32_t, PyroKitTexture*) override { return 0; }
  int32_t RenderQuads(PyroKitVertexBuffer* buffer, uint32_t first, uint32_t count) override {
    // first and count are in quads of four vertices: first 2 with count 3 needs (2 + 3) * 4 = 20
    // vertices.
    if (count == 0 || (first + count) * 4 > buffer->Capacity()) std::abort();
    return 0;
  }
};

class BytesReader final : public PyroKitFileIO {
 public:
  BytesReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t Read(void* buffer, uint32_t bytes) override {
    // position_ never passes size_, so the subtraction cannot wrap; at the end of the data n is 0.
    const size_t n = std::min<size_t>(bytes, size_ - position_);
    if (n) std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return static_cast<uint32_t>(n);
  }
  // Seeking is refused, so loading has to manage with sequential reads.
  bool Seek(int64_t, Origin) override { return false; }
  int64_t Tell() override { return static_cast<int64_t>(position_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PyroKitEffectInfo effect;
  PyroKitParseError error;
  const bool parsed = ParsePyroKitEffect(
      std::string_view(reinterpret_cast<const char*>(data), size), &effect, &error);
  if (!parsed) {
    // A failed parse must explain itself and leave no half-read emitters behind.
    if (error.message.empty() || !effect.emitters.empty()) std::abort();
    return 0;  // the loader would only log the same failure
  }
  static NullDevice device;
  auto library = CreatePyroKitLibrary(kPyroKitVersion, 2);
  // Seeding from the input's size lets the same input repeat the same run.
  library->SetSeed(size);
  library->AttachDevice(&device, 0);
  BytesReader reader(data, size);
  auto file = library->LoadEffect(reader, "fuzz.fx");
  // The direct parse above serves as the reference: loading the same bytes through the reader must
  // give as many emitters.
  if (!file || file->EmitterCount() != static_cast<int32_t>(effect.emitters.size())) std::abort();
  file->CreateTextures();
  for (int32_t i = 0; i < file->EmitterCount(); ++i) {
    auto emitter = file->CreateEmitter(file->GetEmitterInfo(i)->Id());
    emitter->Restart();
    emitter->SetOffset(3.0f, -2.0f, 0.0f);
    const float times[] = {0.0f, 0.5f, 0.25f, 2.0f};
    float last = 0.0f;
    for (float t : times) {
      // Time also runs backwards here. A step that does not advance uses 0.1, so the four steps
      // are 0.1, 0.5, 0.1 and 1.75.
      emitter->Prepare(t, t > last ? t - last : 0.1f);
      // The last argument is true until the final time, 2.0, where it turns false.
      emitter->Advance(t, t > last ? t - last : 0.1f, 10.0f * t, 5.0f, 0.0f, t < 2.0f);
      last = t;
    }
    if (emitter->LiveParticles() > kPyroKitMaxParticles) std::abort();
    emitter->Render();
  }
  return 0;
}
