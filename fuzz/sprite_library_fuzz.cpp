// Sprite libraries are ini files of the data folders and resource packs: any
// bytes must load and unload without a fault, and the unload must give back
// every sprite the load obtained and touch no other owner's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/files/ini_cache.h"
#include "engine/render/sprites/sprite_library.h"
#include "engine/render/sprites/sprite_registry.h"
#include "recording_graphics_fuzz.h"

namespace {

using namespace fuzz_graphics;

CBaseSprite* gOther = nullptr;  // another owner's sprite, registered as "b.tga"

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  AnswerMessageBoxes();
  PutTga("a.tga", 4, 4);
  PutTga("b.tga", 6, 10);
  PutTga("d.tga", 8, 2);
  PutText("d.xml",
          "<sprite name=\"s\" n=\"0\" time=\"50\">\n"
          " <f><p a=0 b=0 c=4 d=2 e=0 f=0 g=0 h=4 i=2 j=0 /></f>\n"
          " <f><p a=4 b=0 c=4 d=2 e=0 f=0 g=0 h=0 i=0 j=0 /></f>\n"
          "</sprite>\n");
  StartRecordingGraphics(false);
  gOther = GetSprite("b.tga");
  if (!gOther) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PutBytes("lib.ini", data, size);
  ClearIniCache();
  const int32_t live = CSprite::LiveSpriteCount();
  const int32_t registered = SpriteRegistryCount();
  LoadSpriteLibrary("lib.ini");
  UnloadSpriteLibrary("lib.ini");
  if (CSprite::LiveSpriteCount() != live || SpriteRegistryCount() != registered ||
      gOther->References() != 1 || FindRegisteredSprite("b.tga") != gOther) {
    std::abort();
  }
  ClearFontQualityList();
  return 0;
}
