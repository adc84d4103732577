// Sprite descriptions lie beside images in data folders and resource packs:
// any bytes must scan, read into a record and build frames without a fault,
// and every reference the frames take must be given back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/graphics/texture.h"
#include "engine/render/sprites/light_tag_scanner.h"
#include "engine/render/sprites/sprite_description.h"
#include "platform/system/message_box.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Missing frame files open a box that must not wait for anyone.
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LightXmlDoc doc;
  if (!doc.LoadFromBytes(reinterpret_cast<const char*>(data), size)) return 0;
  for (size_t i = 0; i < doc.NodeCount(); ++i) {
    const LightXmlNode& node = doc.Node(static_cast<uint32_t>(i));
    for (uint32_t child : node.children) {
      if (child <= i || child >= doc.NodeCount()) std::abort();
    }
    for (size_t a = 0; a < node.attributes.size(); ++a) {
      doc.AttributeName(node, a);
      doc.AttributeInt(node, a);
    }
  }

  SpriteDescription description;
  ReadSpriteDescription(doc, "data/fx/spark.png", &description);
  DescriptionPeriod(description, 0);

  // Every other file attaches, so that sharing and missing files both run.
  CBaseTexture texture(64, 64, nullptr);
  texture.Acquire();
  DescriptionSpriteSize spriteSize;
  std::vector<SpriteFrame> frames;
  int calls = 0;
  BuildDescriptionFrames(description, "data/fx/spark.png", &spriteSize, &frames,
                         [&](const char*, SpritePiece* piece) {
                           if (++calls % 2 == 0) return false;
                           piece->SetTexture(&texture);
                           return true;
                         });
  if (frames.size() != description.frames.size()) std::abort();
  for (SpriteFrame& frame : frames) {
    for (SpritePiece& piece : frame) piece.Release();
  }
  if (texture.References() != 1) std::abort();
  return 0;
}
