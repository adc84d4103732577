// Sprite libraries are ini files of the data folders and resource packs: any
// bytes must load and unload without a fault, and the unload must give back
// every sprite the load obtained and touch no other owner's.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ini_cache.h"
#include "engine/render/graphics.h"
#include "engine/render/render_batch.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_registry.h"
#include "engine/render/texture_lib.h"
#include "platform/graphics_recording.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace {

int gWindowTag = 0;
// The run's own working folder holds the images; libFuzzer's corpus paths
// are relative to the folder it started in, so each input goes there and back.
std::string gWork, gHome;
CBaseSprite* gOther = nullptr;  // another owner's sprite, registered as "b.tga"

void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// An uncompressed 24-bit TGA of w x h.
void WriteTga(const char* name, int w, int h) {
  std::vector<uint8_t> bytes = {
      0, 0,  2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h),
      0, 24, 0};
  for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {uint8_t(i), uint8_t(i * 3), 7});
  WriteBytes(name, bytes);
}

void WriteText(const char* name, const std::string& text) {
  WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  char here[4096];
  char folder[] = "/tmp/sprite_library_fuzz_XXXXXX";
  if (!getcwd(here, sizeof here) || !mkdtemp(folder) || chdir(folder) != 0) std::abort();
  gHome = here;
  gWork = folder;
  platform::InvalidatePathCache();
  WriteTga("a.tga", 4, 4);
  WriteTga("b.tga", 6, 10);
  WriteTga("d.tga", 8, 2);
  WriteText("d.xml",
            "<sprite name=\"s\" n=\"0\" time=\"50\">\n"
            " <f><p a=0 b=0 c=4 d=2 e=0 f=0 g=0 h=4 i=2 j=0 /></f>\n"
            " <f><p a=4 b=0 c=4 d=2 e=0 f=0 g=0 h=0 i=0 j=0 /></f>\n"
            "</sprite>\n");
  grSetDriverFactory([] { return platform::MakeDesktopRecordingDriver(); });
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return static_cast<platform::DeviceWindow>(&gWindowTag); };
  grSetShellHooks(shell);
  InstallTextureHooks();
  InstallRenderBatchHooks();
  InstallSpriteHooks();
  if (grInit(1024, 768, 32, false, 0) != kGrInitOk) std::abort();
  gOther = GetSprite("b.tga");
  if (!gOther || chdir(gHome.c_str()) != 0) std::abort();
  platform::InvalidatePathCache();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (chdir(gWork.c_str()) != 0) std::abort();
  platform::InvalidatePathCache();
  WriteBytes("lib.ini", std::vector<uint8_t>(data, data + size));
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
  if (chdir(gHome.c_str()) != 0) std::abort();
  platform::InvalidatePathCache();
  return 0;
}
