#pragma once
// What the library, its files and their emitters share. Private to the kit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/particle_kit/particle_kit.h"

namespace platform {

// The library's state; files and emitters hold it so that any of them may
// outlive the library object.
struct PyroKitShared {
  PyroKitDevice* device = nullptr;
  uint64_t deviceGeneration = 0;  // grows with every device attached
  std::unique_ptr<PyroKitVertexBuffer> buffer;
  bool bufferFailed = false;  // for the current device; logged once
  PyroKitRandom seeds{kPyroKitFirstSeed};

  // The batch buffer of the attached device, made on first use; null when
  // none can be made.
  PyroKitVertexBuffer* Buffer();
};

struct PyroKitFileData {
  std::shared_ptr<PyroKitShared> shared;
  PyroKitEffectInfo effect;
  std::string logName;  // the name log lines give the file

  // One texture per distinct texture name or procedural sprite of the file.
  struct TextureSlot {
    std::string texture;  // the name, or empty for a sprite
    PyroKitSprite sprite = PyroKitSprite::Dot;
    int32_t side = 0;
    std::unique_ptr<PyroKitTexture> made;
  };
  std::vector<TextureSlot> textures;
  std::vector<size_t> emitterTexture;  // slot of each emitter, by id
  bool texturesTried = false;          // for the current device
  uint64_t texturesGeneration = 0;

  // Makes the textures for the attached device unless tried already; the
  // number that could not be made.
  int32_t EnsureTextures();
  void DropTextures();
  PyroKitTexture* TextureOf(uint32_t emitterId) const;
};

// The pixels of a procedural sprite: side x side, 0xAARRGGBB, white with the
// shape in alpha (the particle colour tints it).
std::vector<uint32_t> MakePyroKitSprite(PyroKitSprite sprite, int32_t side);

// A kit log line to the debugger output.
void PyroKitLog(const std::string& text);

}  // namespace platform
