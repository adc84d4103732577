/*
 * Keeps a process-wide table from normalised name to sprite, so that callers asking for the same
 * image share one object. GetSprite and FindOrLoadSprite look in the table first and fall back to
 * RegisterAndLoadSprite, which registers, names, prepares and loads a new sprite, then gives it up
 * when its size is zero. ReleaseSprite is the way back: the last reference takes the entry out and
 * deletes the sprite. DeleteAllSprites empties the table regardless of references. The rest are
 * null-tolerant handle functions, a small quality list and path helpers.
 */
#include "engine/render/sprites/sprite_registry.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/core/files/file_names.h"
#include "engine/core/files/log.h"
#include "engine/core/settings/res_manager.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/render/sprites/sprite_library.h"

namespace {

// The two maps mirror each other: RegisterSprite, UnregisterSprite and DeleteAllSprites change
// both, and a sprite has at most one key. fontQualities keeps the order of insertion, on which
// FindFontQuality relies.
struct Registry {
  std::map<std::string, CBaseSprite*> byKey;
  // The key of each registered sprite, so that releases find their entry
  // without walking the map.
  std::map<const CSprite*, std::string> keyOf;
  uint32_t counter = 0;
  std::vector<std::pair<int32_t, NameId>> fontQualities;
};

// Never destroyed: the font manager and other singletons release sprites from
// the exit handlers, which may run after a static registry would be gone.
Registry& Reg() {
  static Registry* registry = new Registry;
  return *registry;
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

std::string NormaliseSpriteKey(std::string_view name) {
  return NormalizedFileName(name);
}

bool RegisterSprite(const char* name, CBaseSprite* sprite) {
  Registry& r = Reg();
  // A sprite that already has a key is refused even under a new name; a second key would leave an
  // entry behind when the sprite is unregistered.
  if (!sprite || r.keyOf.count(sprite)) return false;
  std::string key;
  if (name && *name) {
    key = NormaliseSpriteKey(name);
  } else {
    // Skips numbers already taken as keys: with a sprite registered under the name "0" and the
    // counter at 0, the unnamed sprite gets "1" and the counter ends at 2.
    do {
      key = std::to_string(r.counter++);
    } while (r.byKey.count(key));
  }
  if (!r.byKey.emplace(key, sprite).second) return false;
  r.keyOf.emplace(sprite, key);
  return true;
}

bool UnregisterSprite(const CSprite* sprite) {
  Registry& r = Reg();
  const auto it = r.keyOf.find(sprite);
  if (it == r.keyOf.end()) return false;
  // The key string lives in the keyOf entry, so byKey is erased first, while the iterator is still
  // valid.
  r.byKey.erase(it->second);
  r.keyOf.erase(it);
  return true;
}

CBaseSprite* FindRegisteredSprite(const char* name) {
  if (!name) return nullptr;
  const Registry& r = Reg();
  const auto it = r.byKey.find(NormaliseSpriteKey(name));
  return it == r.byKey.end() ? nullptr : it->second;
}

bool IsSpriteRegistered(const CSprite* sprite) {
  return sprite && Reg().keyOf.count(sprite) != 0;
}

int32_t SpriteRegistryCount() {
  return static_cast<int32_t>(Reg().byKey.size());
}

CSprite* RetainSprite(CSprite* sprite) {
  if (sprite) sprite->AddReference();
  return sprite;
}

void ReleaseSprite(CSprite* sprite) {
  // The lookup compares the pointer value without reading the sprite, so a handle released after
  // DeleteAllSprites has emptied the registry returns here.
  if (!sprite || !IsSpriteRegistered(sprite)) return;
  if (sprite->DropReference() > 0) return;
  UnregisterSprite(sprite);
  delete sprite;
}

const char* GetSpriteName(const CSprite* sprite) {
  return sprite ? sprite->GetName() : nullptr;
}

uint16_t GetSpritePeriod(const CSprite* sprite) {
  return sprite ? sprite->Period() : 0;
}

void SetSpriteAnimation(CSprite* sprite, int32_t period, int32_t frameCount) {
  if (!sprite) return;
  sprite->EnsureLoaded();
  if (CBaseSprite* base = sprite->AsBaseSprite()) base->SplitFrames(period, frameCount);
}

CBaseSprite* InitMemorySprite(CBaseSprite* sprite, int32_t width, int32_t height) {
  if (!sprite) return nullptr;
  RegisterSprite(sprite->GetName(), sprite);
  sprite->SetSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
  sprite->SetFullSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
  // The old frames are released before the list is replaced by the single piece.
  sprite->ReleaseFrames();
  SpritePiece piece;
  piece.right = static_cast<int16_t>(width);
  piece.bottom = static_cast<int16_t>(height);
  sprite->Frames().assign(1, SpriteFrame{piece});
  return sprite;
}

CBaseSprite* RegisterAndLoadSprite(CBaseSprite* sprite, const char* name, const char* alphaName,
                                   int32_t quality) {
  if (!sprite) return nullptr;
  // The result is not checked: when the key is taken, the sprite still loads and can be returned,
  // but stays outside the registry.
  RegisterSprite(name, sprite);
  sprite->SetNames(name, alphaName);
  sprite->Prepare(quality);
  sprite->EnsureLoaded();
  if (sprite->GetWidth() != 0 && sprite->GetHeight() != 0) return sprite;
  // ReleaseSprite ignores an unregistered sprite, so one that lost its key to another has to be
  // deleted directly.
  if (IsSpriteRegistered(sprite)) {
    ReleaseSprite(sprite);
  } else {
    delete sprite;
  }
  return nullptr;
}

// A catalogue record swaps the name for its path before the registry is searched, so two catalogue
// names with one path share a sprite. The caller owns one reference in either case: added to a
// found sprite, or the one a new sprite starts with.
CBaseSprite* GetSprite(const char* name, const char* alphaName) {
  if (!name || !*name) return nullptr;
  const SpriteRecord* record = GetResManager()->FindSprite(name);
  if (!record) {
    if (CBaseSprite* found = FindRegisteredSprite(name)) {
      found->AddReference();
      return found;
    }
    return RegisterAndLoadSprite(new CBaseSprite, name, alphaName, grDefaultSpriteQuality());
  }
  // The record may not outlive a reload of the catalogue: keep a copy.
  const SpriteRecord copy = *record;
  // A sprite found here is returned as it is; the record's frame split and localized flag are
  // applied only after a new load below.
  if (CBaseSprite* found = FindRegisteredSprite(copy.path.c_str())) {
    found->AddReference();
    return found;
  }
  CBaseSprite* sprite = RegisterAndLoadSprite(new CBaseSprite, copy.path.c_str(), alphaName,
                                              grDefaultSpriteQuality());
  if (!sprite) return nullptr;
  if (copy.anim) {
    sprite->EnsureLoaded();
    sprite->SplitFrames(copy.time, copy.frames);
  }
  sprite->SetLocalized(copy.localized);
  return sprite;
}

// Takes the name as the registry key directly, without asking the resource catalogue. `quality`
// and `alphaName` have no effect on a sprite that is already registered.
CBaseSprite* FindOrLoadSprite(const char* name, const char* alphaName, int32_t quality) {
  if (!name || !*name) return nullptr;
  if (CBaseSprite* found = FindRegisteredSprite(name)) return found;
  return RegisterAndLoadSprite(new CBaseSprite, name, alphaName,
                               quality < 0 ? grDefaultSpriteQuality() : quality);
}

void AddFontQuality(int32_t quality, NameId nameId) {
  Reg().fontQualities.emplace_back(quality, nameId);
}

// Walks the list from the front, so with entries (1, id) and (2, id) the result is 1. A null
// `quality` just tests for presence.
bool FindFontQuality(NameId nameId, int32_t* quality) {
  for (const auto& [q, id] : Reg().fontQualities) {
    if (id == nameId) {
      if (quality) *quality = q;
      return true;
    }
  }
  return false;
}

void ClearFontQualityList() {
  Reg().fontQualities.clear();
}

void DeleteAllSprites() {
  // The libraries let go while the registry entries still exist, because ReleaseSprite does
  // nothing for a sprite without one.
  ForgetSpriteLibraries();
  Registry& r = Reg();
  // Deleting may not change the maps under the walk.
  std::map<std::string, CBaseSprite*> entries;
  entries.swap(r.byKey);
  r.keyOf.clear();
  for (auto& [key, sprite] : entries) delete sprite;
}

void DumpSprites() {
  int i = 0;
  for (const auto& [key, sprite] : Reg().byKey) {
    sprite->EnsureLoaded();
    const char* name = sprite->GetName();
    LogPrintf("Sprite[%d]: %dx%dx%d   %s", i, sprite->GetWidth(), sprite->GetHeight(),
              sprite->FrameCount(), name ? name : "");
    ++i;
  }
}

void InstallSpriteHooks() {
  GraphicsResourceHooks hooks = grResourceHooks();
  hooks.unloadSprites = CSprite::UnloadAllSprites;
  hooks.reloadSprites = CSprite::ReloadAllSprites;
  hooks.deleteSprites = DeleteAllSprites;
  hooks.dumpSprites = DumpSprites;
  grSetResourceHooks(hooks);
}

// ---------------------------------------------------------------------------
// Path helpers

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
  return ChangeFileExtension(path, extension);
}

std::string ExtractFilePath(const char* path) {
  if (!path) return std::string();
  const std::string_view text(path);
  const size_t last = text.find_last_of("/\\");
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

const char* FileNamePart(const char* path) {
  if (!path || !*path) return nullptr;
  const char* part = path;
  for (const char* p = path; *p; ++p) {
    if (IsSeparator(*p)) part = p + 1;
  }
  return *part ? part : nullptr;
}

std::string FileTitle(const char* path) {
  const char* part = FileNamePart(path);
  if (!part) return std::string();
  const std::string_view text(part);
  // Without a dot, find gives npos and substr keeps the whole name; "font.12.png" gives "font".
  return std::string(text.substr(0, text.find('.')));
}

void LowerCaseAscii(char* text) {
  if (!text) return;
  for (; *text; ++text) {
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
  }
}

void LowerCaseAscii(std::string* text) {
  if (text) *text = LowerAscii(*text);
}
