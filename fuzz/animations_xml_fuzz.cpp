// data/animations.xml is outside data: any bytes must load into a catalogue
// without a fault. The text TinyXML parses must stay within the nesting and
// attribute limits (what TinyXML built is measured against what the guard
// followed), the entries must come out sorted and found by their name IDs,
// and references taken and given back through instances, lookups and groups
// must leave the sprites as they were.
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
#include "engine/core/base/singleton.h"
#include "recording_graphics_fuzz.h"

namespace {

CBaseSprite* gKept[2] = {};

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
  fuzz_graphics::AnswerMessageBoxes();
  fuzz_graphics::PutTga("a.tga", 4, 8);
  fuzz_graphics::PutTga("b.tga", 6, 10);
  fuzz_graphics::StartRecordingGraphics(false);
  InstallAnimationHooks();
  // Both images stay loaded, so that their shared atlas is not made anew for
  // every input.
  gKept[0] = GetSprite("a.tga");
  gKept[1] = GetSprite("b.tga");
  if (!gKept[0] || !gKept[1]) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckGuard(data, size);
  const int32_t registered = SpriteRegistryCount();
  CheckCatalogue(data, size);
  if (SpriteRegistryCount() != registered) std::abort();
  return 0;
}
