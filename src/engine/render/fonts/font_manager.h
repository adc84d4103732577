#pragma once
// Fonts shared by name: the font manager maps normalised keys (ASCII letters
// lowered, "/" turned into "\") to fonts. Entries hold no reference; a font
// leaves the map when it is deleted. GetFont finds or loads a font and hands
// the caller one reference, which ReleaseFont gives back.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/base/singleton.h"

class CGraphFont;
class cFontNG;

class cFontManager : public cSingleton<cFontManager> {
 public:
  // Releases one reference of every font still registered.
  ~cFontManager() override;

  // The font registered under the key (of either kind), with one reference
  // more; else a new texture font read from the description `fileName`
  // (quality -1: the default sprite quality), registered under the key when
  // it loaded. Null when it did not.
  CGraphFont* LoadFont(const char* key, const char* fileName, int32_t quality);
  // One reference less; at 0 the font unregisters and deletes itself.
  void Release(CGraphFont* font);
  void ReleaseByName(const char* name);
  // No reference is added.
  CGraphFont* Find(const char* name) const;
  // An entry under the same key gets the new value; the old one is not
  // released.
  void Add(const char* key, CGraphFont* font);
  void Unregister(CGraphFont* font);
  int32_t Count() const { return static_cast<int32_t>(fonts_.size()); }
  // Every registered font in key order. `visit` may not add or remove.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const auto& entry : fonts_) visit(entry.second);
  }

 private:
  std::map<std::string, CGraphFont*> fonts_;
};

// The font of that name (or key, when the key is not empty) with one reference
// for the caller: a registered one, else a texture font from "<name>.fxml",
// else a sprite font from the image of that name and its "fh" metrics. Null
// for a null or empty name and for a font that cannot be loaded.
CGraphFont* GetFont(const char* name, const char* alphaName, const char* key);
// One reference more; null-safe.
CGraphFont* RetainFont(CGraphFont* font);
// cFontManager::Release; null-safe.
void ReleaseFont(CGraphFont* font);
// cFontManager::Find.
CGraphFont* FindLoadedFont(const char* name);
