/*
 * Keeps one process-wide registry of textures in two maps, by name and by creation order, and
 * mirrors each entry's keys in the texture itself so that it can be taken out again without a
 * search. The creating functions make the device texture first and register the object last, so a
 * failure leaves no entry behind. Removal and the release of everything share one path that
 * unregisters, frees the device object and deletes. The hooks at the end connect this to the
 * graphics frame.
 */
#include "engine/render/graphics/texture_lib.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/core/files/log.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/render/graphics/managed_resource.h"
#include "engine/render/graphics/texture_names.h"

// The library's fields inside each texture.
class TextureLibAccess {
 public:
  static std::string& Name(CBaseTexture* t) { return t->libraryName_; }
  static uint64_t& Order(CBaseTexture* t) { return t->libraryOrder_; }
};

namespace {

// Both maps hold the same textures: an entry is added to and erased from the two together, and the
// pointers in them do not delete anything by themselves.
struct Library {
  std::map<std::string, CBaseTexture*> byName;
  // Creation order, so that searches and the dump visit textures the same
  // way in every run.
  std::map<uint64_t, CBaseTexture*> byOrder;
  // Starts at 1 because order 0 in a texture means that it is not in the library.
  uint64_t nextOrder = 1;
  uint32_t generatedNames = 0;
  int32_t atlasSide = 512;
};

Library& Lib() {
  static Library library;
  return library;
}

bool InLibrary(CBaseTexture* texture) {
  return TextureLibAccess::Order(texture) != 0;
}

// Forgetting comes first, while the texture still holds the name and order that are the map keys.
// It also sets the order to 0, so a further TextureLibForget from the destructor does nothing.
void Destroy(CBaseTexture* texture) {
  TextureLibForget(texture);
  texture->ReleaseDeviceObject();
  delete texture;
}

}  // namespace

bool TextureLibAdd(const char* name, CBaseTexture* texture) {
  Library& lib = Lib();
  if (!texture || InLibrary(texture)) return false;
  std::string key;
  if (name) {
    key = NormalizedFileName(name);
  } else {
    // A texture added by name may already be called by a number: with "1" taken, the generated
    // names run "0", "2", "3".
    do {
      key = std::to_string(lib.generatedNames++);
    } while (lib.byName.count(key));
  }
  // The insertion is also the test for a duplicate. Nothing else has changed at this point, so a
  // refused texture keeps its empty name and order 0.
  if (!lib.byName.emplace(key, texture).second) {
    LogPrintf("TextureLibAdd: a texture named %s exists already", key.c_str());
    return false;
  }
  const uint64_t order = lib.nextOrder++;
  lib.byOrder.emplace(order, texture);
  TextureLibAccess::Name(texture) = key;
  TextureLibAccess::Order(texture) = order;
  return true;
}

CBaseTexture* TextureLibFind(const char* name) {
  if (!name) return nullptr;
  const Library& lib = Lib();
  const auto it = lib.byName.find(NormalizedFileName(name));
  return it == lib.byName.end() ? nullptr : it->second;
}

void TextureLibForget(CBaseTexture* texture) {
  if (!texture || !InLibrary(texture)) return;
  Library& lib = Lib();
  // The stored name is the key, so it must be cleared only after this erase.
  lib.byName.erase(TextureLibAccess::Name(texture));
  lib.byOrder.erase(TextureLibAccess::Order(texture));
  TextureLibAccess::Name(texture).clear();
  TextureLibAccess::Order(texture) = 0;
}

bool TextureLibRemove(CBaseTexture* texture) {
  if (!texture) return false;
  if (texture->References() > 0) {
    // Deleting it would leave its pieces drawing from freed memory.
    LogPrintf("TextureLibRemove: texture %s is still referenced %d times; kept",
              texture->LibraryName().c_str(), texture->References());
    return false;
  }
  Destroy(texture);
  return true;
}

int TextureLibCount() {
  return static_cast<int>(Lib().byOrder.size());
}

void TextureLibForEach(const std::function<void(CBaseTexture*)>& visit) {
  for (const auto& [order, texture] : Lib().byOrder) visit(texture);
}

CSoftwareAtlasTexture* CreateAtlasTexture(int32_t width, int32_t height,
                                          const TextureFormat* format) {
  // The unique_ptr deletes the texture if either step below fails; it lets go only once the
  // library has the entry.
  auto texture = std::make_unique<CSoftwareAtlasTexture>(width, height, format);
  if (!texture->CreateDeviceObject()) return nullptr;
  if (!TextureLibAdd(nullptr, texture.get())) return nullptr;
  return texture.release();
}

CBaseTexture* AttachDeviceTexture(CBaseTexture* texture) {
  if (!texture) return nullptr;
  std::unique_ptr<CBaseTexture> owned(texture);
  if (!owned->CreateDeviceObject()) return nullptr;
  if (!TextureLibAdd(nullptr, owned.get())) return nullptr;
  return owned.release();
}

CBaseTexture* GetOrCreateRegularTexture(const char* name, int32_t width, int32_t height,
                                        const TextureFormat* format, bool resident) {
  if (!name) return nullptr;
  // A texture found by name is returned as it is: the size, format and residency asked for count
  // only when a new one is made.
  if (CBaseTexture* found = TextureLibFind(name)) return found;
  auto texture = std::make_unique<CRegularTexture>(name, width, height, format);
  if (!texture->CreateDeviceObject()) return nullptr;
  if (resident) texture->MarkResident();
  if (!TextureLibAdd(name, texture.get())) return nullptr;
  return texture.release();
}

// The emptied library names the textures made next as a fresh start does,
// so that a restart of the graphics makes the same names.
void TextureLibReleaseAll() {
  // Destroy erases the first entry before deleting it, so the loop moves on and ends. The order
  // counter is not reset, as only the relative order matters.
  Library& lib = Lib();
  while (!lib.byOrder.empty()) Destroy(lib.byOrder.begin()->second);
  lib.byName.clear();
  lib.generatedNames = 0;
}

void TextureLibDump() {
  int i = 0;
  for (const auto& [order, texture] : Lib().byOrder) {
    char file[32];
    // Texture 7 goes to "007.tga" and texture 123 to "123.tga".
    std::snprintf(file, sizeof file, "%d%d%d.tga", i / 100, i / 10 % 10, i % 10);
    LogPrintf("TextureLib[%d]: %dx%d%s", i, texture->Width(), texture->Height(),
              grTextureFormatLabel(texture->Format()));
    texture->Dump(file);
    ++i;
  }
}

void SetAtlasSide(int32_t side) {
  Lib().atlasSide = side;
}

int32_t GetAtlasSide() {
  return Lib().atlasSide;
}

void InstallTextureHooks() {
  // Starts from the hooks now set and replaces six of them, which leaves the others in force.
  GraphicsResourceHooks hooks = grResourceHooks();
  hooks.unloadAllResources = [] { gResman::UnloadAllResources(); };
  hooks.restoreAllResources = [] { gResman::RestoreAllResources(); };
  hooks.releaseTextureLibrary = TextureLibReleaseAll;
  hooks.deleteTextureLibrary = TextureLibReleaseAll;
  hooks.textureSideChanged = SetAtlasSide;
  hooks.dumpTextures = TextureLibDump;
  grSetResourceHooks(hooks);
}
