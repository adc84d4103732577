/*
 * Turns effect text into shared file data and makes the device resources that drawing needs.
 * LoadEffect reads and parses the text, then gives emitters that draw with the same image one
 * common texture slot. Textures and the vertex buffer are made on demand, and a failed attempt is
 * remembered instead of being repeated on every call. Files and emitters share ownership of the
 * loaded data, which in turn holds the library's device, buffer and seed generator. Attaching
 * another device raises a generation number, by which each file notices that its textures are
 * outdated.
 */
#include "platform/particle_kit/particle_kit.h"

#include <algorithm>
#include <atomic>

#include "platform/particle_kit/particle_kit_internal.h"
#include "platform/system/debug_output.h"

namespace platform {
namespace {

std::atomic<bool> gPyroKitAvailable{true};

// Reads the whole file, refusing one larger than any effect file may be
// before reading it when the reader knows its size.
bool ReadAll(PyroKitFileIO& reader, std::string* out, std::string* why) {
  // A reader that cannot seek skips this early test; the loop below enforces the same limit as the
  // bytes arrive.
  if (reader.Seek(0, PyroKitFileIO::kEnd)) {
    const int64_t size = reader.Tell();
    if (size > static_cast<int64_t>(kPyroKitMaxFileBytes)) {
      *why = "file too large";
      return false;
    }
    reader.Seek(0, PyroKitFileIO::kBegin);
  }
  out->clear();
  char chunk[4096];
  for (;;) {
    const uint32_t got = reader.Read(chunk, sizeof chunk);
    if (got == 0) break;
    // Tested before appending, so the text never grows past the limit, and a count larger than the
    // chunk is never copied.
    if (got > sizeof chunk || out->size() + got > kPyroKitMaxFileBytes) {
      *why = "file too large";
      return false;
    }
    out->append(chunk, got);
  }
  if (out->empty()) {
    *why = "empty or unreadable";
    return false;
  }
  return true;
}

}  // namespace

void PyroKitLog(const std::string& text) {
  DebugOutput(("particle kit: " + text + "\n").c_str());
}

// Makes the buffer on first use. A failure sticks, and is logged once, until AttachDevice clears
// it. A capacity below 4 counts as failure because not even one quad would fit.
PyroKitVertexBuffer* PyroKitShared::Buffer() {
  if (buffer || !device || bufferFailed) return buffer.get();
  std::unique_ptr<PyroKitVertexBuffer> made;
  if (device->CreateVertexBuffer(&made, kPyroKitBatchVertices, sizeof(PyroKitVertex)) != 0 ||
      !made || made->Capacity() < 4) {
    bufferFailed = true;
    PyroKitLog("the device gives no vertex buffer; particles are not drawn");
    return nullptr;
  }
  buffer = std::move(made);
  return buffer.get();
}

int32_t PyroKitFileData::EnsureTextures() {
  PyroKitDevice* device = shared->device;
  // Textures of an earlier device are dropped here, when next needed, which also clears
  // texturesTried so that the new device gets its own attempt.
  if (texturesGeneration != shared->deviceGeneration) {
    DropTextures();
    texturesGeneration = shared->deviceGeneration;
  }
  if (!device || texturesTried) return 0;
  // Set before the work, so failed slots are not retried on later calls; those return 0 whatever
  // the first attempt gave.
  texturesTried = true;
  int32_t failed = 0;
  for (TextureSlot& slot : textures) {
    PyroKitSprite sprite = slot.sprite;
    int32_t side = slot.side;
    if (!slot.texture.empty()) {
      if (device->LoadTexture(&slot.made, slot.texture) == 0 && slot.made) continue;
      slot.made.reset();
      PyroKitLog(logName + ": texture \"" + slot.texture + "\" not found; drawing dots");
      // A named slot carries side 0, so the replacement dot needs a size of its own. If the dot is
      // made, the slot does not count as failed.
      sprite = PyroKitSprite::Dot;
      side = 32;
    }
    const std::vector<uint32_t> pixels = MakePyroKitSprite(sprite, side);
    std::unique_ptr<PyroKitBitmap> bitmap;
    if (device->CreateBitmap(&bitmap, pixels.data(), side, side, 0) == 0 && bitmap &&
        device->CreateTexture(&slot.made, *bitmap, 0) == 0 && slot.made)
      continue;
    slot.made.reset();
    ++failed;
  }
  if (failed > 0) PyroKitLog(logName + ": the device made no texture for some emitters");
  return failed;
}

void PyroKitFileData::DropTextures() {
  for (TextureSlot& slot : textures) slot.made.reset();
  texturesTried = false;
}

// Null for an unknown id, and also while the emitter's slot has no texture.
PyroKitTexture* PyroKitFileData::TextureOf(uint32_t emitterId) const {
  if (emitterId >= emitterTexture.size()) return nullptr;
  return textures[emitterTexture[emitterId]].made.get();
}

PyroKitFile::PyroKitFile(std::shared_ptr<PyroKitFileData> data) : data_(std::move(data)) {}
PyroKitFile::~PyroKitFile() = default;

int32_t PyroKitFile::CreateTextures() {
  return data_->EnsureTextures();
}
void PyroKitFile::DestroyTextures() {
  data_->DropTextures();
}

int32_t PyroKitFile::EmitterCount() const {
  return static_cast<int32_t>(data_->effect.emitters.size());
}

const PyroKitEmitterInfo* PyroKitFile::GetEmitterInfo(int32_t index) const {
  if (index < 0 || index >= EmitterCount()) return nullptr;
  return &data_->effect.emitters[static_cast<size_t>(index)];
}

std::unique_ptr<PyroKitEmitter> PyroKitFile::CreateEmitter(uint32_t id) const {
  if (id >= data_->effect.emitters.size()) return nullptr;
  // Two separate statements fix which draw becomes the high half; inside one expression the order
  // of the calls would be unspecified, and a given seed might not repeat its results.
  const uint64_t high = data_->shared->seeds.Next();
  const uint64_t seed = (high << 32) | data_->shared->seeds.Next();
  // The emitter shares data_, which keeps the description it points to alive after the file is
  // gone.
  return std::make_unique<PyroKitEmitter>(data_, &data_->effect.emitters[id], seed);
}

const std::string& PyroKitFile::Name() const {
  return data_->effect.name;
}

PyroKitLibrary::PyroKitLibrary() : shared_(std::make_shared<PyroKitShared>()) {}
PyroKitLibrary::~PyroKitLibrary() = default;

std::unique_ptr<PyroKitFile> PyroKitLibrary::LoadEffect(PyroKitFileIO& reader,
                                                        const std::string& name) {
  const std::string logName = name.empty() ? std::string("effect file") : name;
  std::string text, why;
  if (!ReadAll(reader, &text, &why)) {
    PyroKitLog(logName + ": " + why);
    return nullptr;
  }
  auto data = std::make_shared<PyroKitFileData>();
  PyroKitParseError error;
  if (!ParsePyroKitEffect(text, &data->effect, &error)) {
    PyroKitLog(logName + (error.line > 0 ? ": line " + std::to_string(error.line) : "") + ": " +
               error.message);
    return nullptr;
  }
  data->shared = shared_;
  data->logName = logName;
  for (const PyroKitEmitterInfo& e : data->effect.emitters) {
    // Sprite and side matter only without a texture name. Emitters naming "a", nothing and "a"
    // give two slots and the indices 0, 1, 0.
    const int32_t side = e.texture.empty() ? e.spriteSide : 0;
    auto same = [&](const PyroKitFileData::TextureSlot& slot) {
      return slot.texture == e.texture &&
             (!e.texture.empty() || (slot.sprite == e.sprite && slot.side == side));
    };
    auto found = std::find_if(data->textures.begin(), data->textures.end(), same);
    if (found == data->textures.end()) {
      PyroKitFileData::TextureSlot slot;
      slot.texture = e.texture;
      slot.sprite = e.sprite;
      slot.side = side;
      data->textures.push_back(std::move(slot));
      // push_back may move the storage, so the iterator is taken afresh.
      found = data->textures.end() - 1;
    }
    // One entry per emitter in file order, so an emitter's id indexes this list directly.
    data->emitterTexture.push_back(static_cast<size_t>(found - data->textures.begin()));
  }
  return std::make_unique<PyroKitFile>(std::move(data));
}

// Attaching the current device again changes nothing. Otherwise the buffer goes at once, while
// each file keeps its old textures until it next ensures or drops them.
int32_t PyroKitLibrary::AttachDevice(PyroKitDevice* device, uint32_t) {
  if (device == shared_->device) return 0;
  shared_->buffer.reset();
  shared_->bufferFailed = false;
  shared_->device = device;
  ++shared_->deviceGeneration;
  return 0;
}

// Files already loaded share this generator, so their later emitters are affected too.
void PyroKitLibrary::SetSeed(uint64_t seed) {
  shared_->seeds.Seed(seed);
}

bool PyroKitAvailable() {
  return gPyroKitAvailable.load();
}
void SetPyroKitAvailable(bool available) {
  gPyroKitAvailable.store(available);
}

std::unique_ptr<PyroKitLibrary> CreatePyroKitLibrary(uint32_t version, uint32_t) {
  if (!PyroKitAvailable() || version != kPyroKitVersion) return nullptr;
  return std::make_unique<PyroKitLibrary>();
}

}  // namespace platform
