#include "engine/render/fonts/font_manager.h"

#include <vector>

#include "engine/render/fonts/graph_font.h"
#include "engine/render/sprites/sprite_registry.h"

cFontManager::~cFontManager() {
  // Fonts deleted here find the manager gone (the registry forgets it first)
  // and do not touch the map; it is copied anyway so the walk cannot be
  // disturbed.
  std::vector<CGraphFont*> fonts;
  for (const auto& entry : fonts_) fonts.push_back(entry.second);
  fonts_.clear();
  for (CGraphFont* font : fonts) font->Release();
}

void cFontManager::Release(CGraphFont* font) {
  if (font) font->Release();
}

void cFontManager::ReleaseByName(const char* name) {
  Release(Find(name));
}

CGraphFont* cFontManager::Find(const char* name) const {
  if (!name) return nullptr;
  const auto it = fonts_.find(NormaliseSpriteKey(name));
  return it == fonts_.end() ? nullptr : it->second;
}

void cFontManager::Add(const char* key, CGraphFont* font) {
  if (!key || !font) return;
  fonts_[NormaliseSpriteKey(key)] = font;
}

void cFontManager::Unregister(CGraphFont* font) {
  for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
    if (it->second == font) {
      fonts_.erase(it);
      return;
    }
  }
}

CGraphFont* RetainFont(CGraphFont* font) {
  if (font) font->Acquire();
  return font;
}

void ReleaseFont(CGraphFont* font) {
  if (font) cFontManager::GetInstance()->Release(font);
}

CGraphFont* FindLoadedFont(const char* name) {
  return cFontManager::GetInstance()->Find(name);
}
