// Finding and loading fonts by name: the font manager's map first, then the
// resource catalogue and the font files the file manager finds.
#include <string>

#include "engine/core/files/file_manager.h"
#include "engine/core/files/search_paths.h"
#include "engine/core/settings/res_manager.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/render/fonts/sprite_font.h"
#include "engine/render/fonts/texture_font.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/sprites/sprite_registry.h"

namespace {

bool Empty(const char* text) {
  return !text || !*text;
}

}  // namespace

CGraphFont* cFontManager::LoadFont(const char* key, const char* fileName, int32_t quality) {
  if (quality == -1) quality = grDefaultSpriteQuality();
  if (CGraphFont* found = Find(key)) {
    found->Acquire();
    return found;
  }
  auto* font = new cFontNG(fileName, quality);
  if (!font->IsLoaded()) {
    font->Release();
    return nullptr;
  }
  Add(key, font);
  return font;
}

CGraphFont* GetFont(const char* name, const char* alphaName, const char* key) {
  if (Empty(name)) return nullptr;
  if (Empty(key)) key = name;
  cFontManager* manager = cFontManager::GetInstance();
  if (CGraphFont* font = manager->Find(key)) {
    font->Acquire();
    return font;
  }
  const FontRecord* record = GetResManager()->FindFont(key);
  const FontFileInfo files = GetFileManager()->FindFont(name);
  if (!files.path.empty() && files.fontKind == kFontKindFxml) {
    return manager->LoadFont(key, name, record ? record->quality : -1);
  }

  CBaseSprite* registered = FindRegisteredSprite(name);
  auto* wrapper = new cWrappedFontFH(registered);
  wrapper->Acquire();
  bool add = true;
  bool load = true;
  int32_t quality = grDefaultSpriteQuality();
  if (record) {
    quality = record->quality;
    add = registered == nullptr;
  } else {
    load = registered == nullptr;
  }
  if (load) {
    if (!RegisterAndLoadSprite(wrapper->Sprite(), name, alphaName, quality)) {
      // The sprite gave its reference back (and is gone when it was never
      // registered): the wrapper must not give it back again.
      wrapper->ForgetSprite();
      delete wrapper;
      return nullptr;
    }
    if (record) wrapper->Sprite()->SetLocalized(record->localized);
  }
  if (add) manager->Add(key, wrapper);
  return wrapper;
}
