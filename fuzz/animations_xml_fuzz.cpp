// data/animations.xml is outside data: any bytes must load into a catalogue
// without a fault. The text TinyXML parses must stay within the nesting and
// attribute limits (what TinyXML built is measured against what the guard
// followed), the entries must come out sorted and found by their name IDs,
// and references taken and given back through instances, lookups and groups
// must leave the sprites as they were.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "engine/anim/animation.h"
#include "engine/anim/animation_manager.h"
#include "engine/anim/tinyxml_guard.h"
#include "engine/core/singleton.h"
#include "engine/render/graphics.h"
#include "engine/render/graphics_hooks.h"
#include "engine/render/render_batch.h"
#include "engine/render/sprite_registry.h"
#include "engine/render/texture_lib.h"
#include "platform/graphics_recording.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace {

int gWindowTag = 0;
std::string gWork, gHome;
CBaseSprite* gKept[2] = {};

// An uncompressed 24-bit TGA of w x h in the working folder.
void WriteTga(const char* name, int w, int h) {
  std::vector<uint8_t> bytes = {
      0, 0,  2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h),
      0, 24, 0};
  for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {uint8_t(i), uint8_t(i * 3), 7});
  FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void CheckGuard(const uint8_t* data, size_t size) {
  TinyXmlScan scan;
  const std::string text = PrepareTinyXmlText(reinterpret_cast<const char*>(data), size, {}, &scan);
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  const TinyXmlTree tree = MeasureTinyXmlTree(document);
  const TinyXmlLimits limits;
  if (tree.depth > scan.depth || tree.elements > scan.elements ||
      tree.attributes > scan.attributes || scan.depth > limits.maxDepth ||
      scan.attributes > limits.maxAttributes) {
    std::fprintf(stderr, "tree %d/%d/%d scan %d/%d/%d\n", tree.depth, tree.elements,
                 tree.attributes, scan.depth, scan.elements, scan.attributes);
    std::abort();
  }
}

void CheckCatalogue(const uint8_t* data, size_t size) {
  Core::cAnimationManager* catalogue = Core::GetAnimationManager();
  catalogue->LoadFromText(reinterpret_cast<const char*>(data), size);
  const int32_t count = catalogue->Count();
  std::set<std::string> groups;
  for (int32_t i = 0; i < count; ++i) {
    Core::cAnimationDesc& entry = catalogue->EntryAt(i);
    // Sprites load from the run's two images (or from nothing), never from
    // a path the input names.
    std::snprintf(entry.path, sizeof entry.path, "%s",
                  entry.path[0] == 0    ? ""
                  : (entry.path[0] & 1) ? "a.tga"
                                        : "b.tga");
    entry.hasAlpha = false;
    const NameId id = entry.anim.GetNameId();
    if (i > 0 && catalogue->EntryAt(i - 1).anim.GetNameId() > id) std::abort();
    const int32_t found = catalogue->FindIndex(id);
    if (id == 0 ? found != -1 : (found < 0 || catalogue->EntryAt(found).anim.GetNameId() != id)) {
      std::abort();
    }
    if (entry.group[0]) groups.insert(entry.group);
    const Core::cAnimation& anim = entry.anim;
    for (int32_t t : {-1, 0, 1, anim.GetPeriod(), anim.GetPeriod() - 1, 1 << 30}) {
      anim.GetFrameAt(t);
      anim.GetFrameTime(t);
    }
    anim.GetDrawFrame();
  }
  for (const std::string& group : groups) catalogue->AcquireGroup(group.c_str());
  {
    std::vector<Core::cAnimation> copies;
    for (int32_t i = 0; i < count; ++i) {
      if (Core::cAnimation* anim = catalogue->GetByHash(catalogue->EntryAt(i).anim.GetNameId())) {
        copies.push_back(*anim);
      }
    }
    for (size_t i = 0; i + 1 < copies.size(); i += 2) copies[i].Release();
  }
  for (const std::string& group : groups) catalogue->ReleaseGroup(group.c_str());
  for (int32_t i = 0; i < count; ++i) {
    Core::cAnimationDesc& entry = catalogue->EntryAt(i);
    if (entry.refCount != 0) std::abort();
    // Lookups load without counting: each loaded entry holds one sprite
    // reference of its own.
    ReleaseSprite(entry.anim.GetSprite());
  }
  catalogue->ForgetSprites();
  DestroyAllSingletons();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  char here[4096];
  char folder[] = "/tmp/animations_xml_fuzz_XXXXXX";
  if (!getcwd(here, sizeof here) || !mkdtemp(folder) || chdir(folder) != 0) std::abort();
  gHome = here;
  gWork = folder;
  platform::InvalidatePathCache();
  WriteTga("a.tga", 4, 8);
  WriteTga("b.tga", 6, 10);
  grSetDriverFactory([] { return platform::MakeDesktopRecordingDriver(); });
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return static_cast<platform::DeviceWindow>(&gWindowTag); };
  grSetShellHooks(shell);
  InstallTextureHooks();
  InstallRenderBatchHooks();
  InstallSpriteHooks();
  InstallAnimationHooks();
  if (grInit(1024, 768, 32, false, 0) != kGrInitOk) std::abort();
  // Both images stay loaded, so that their shared atlas is not made anew for
  // every input.
  gKept[0] = GetSprite("a.tga");
  gKept[1] = GetSprite("b.tga");
  if (!gKept[0] || !gKept[1]) std::abort();
  if (chdir(gHome.c_str()) != 0) std::abort();
  platform::InvalidatePathCache();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckGuard(data, size);
  if (chdir(gWork.c_str()) != 0) std::abort();
  platform::InvalidatePathCache();
  const int32_t registered = SpriteRegistryCount();
  CheckCatalogue(data, size);
  if (SpriteRegistryCount() != registered) std::abort();
  if (chdir(gHome.c_str()) != 0) std::abort();
  platform::InvalidatePathCache();
  return 0;
}
