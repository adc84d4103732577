/*
 * Connects the fonts to two sets of hooks: the graphics resource hooks, where sprite deletion is
 * wrapped so that fonts drop their page sprites first, and the sprite library's font hooks, which
 * are passed on to the font manager. Installation chains to the deletion hook found in place.
 */
#include "engine/render/fonts/font_hooks.h"

#include "engine/render/fonts/builtin_font.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/render/fonts/sprite_font.h"
#include "engine/render/fonts/texture_font.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/render/sprites/sprite_library.h"
#include "engine/render/sprites/sprite_registry.h"

namespace {

void (*gPreviousDeleteSprites)() = nullptr;

void DeleteSpritesAfterFonts() {
  // Must run before the previous hook, or fonts would keep pointers to deleted sprites.
  ForgetFontSprites();
  if (gPreviousDeleteSprites) gPreviousDeleteSprites();
}

CGraphFont* LibraryGetFont(const char* name, const char* alphaName, const char* sectionName) {
  return GetFont(name, alphaName, sectionName);
}

void LibraryReleaseFont(const char* sectionName) {
  cFontManager::GetInstance()->ReleaseByName(sectionName);
}

}  // namespace

void ForgetFontSprites() {
  // Peeking avoids creating the font during shutdown just to clear it.
  if (CBuiltInFont* builtIn = cSingleton<CBuiltInFont>::PeekInstance()) {
    builtIn->ForgetPageSprites();
  }
  cFontManager* manager = cFontManager::PeekInstance();
  if (!manager) return;
  manager->ForEach([](CGraphFont* font) {
    if (auto* textureFont = dynamic_cast<cFontNG*>(font)) textureFont->ForgetPageSprites();
    auto* spriteFont = dynamic_cast<cWrappedFontFH*>(font);
    // A sprite that never entered the registry is not deleted there.
    if (spriteFont && IsSpriteRegistered(spriteFont->Sprite())) spriteFont->ForgetSprite();
  });
}

void InstallFontHooks() {
  GraphicsResourceHooks hooks = grResourceHooks();
  // On a second call the hook is already ours; saving it as the previous one would make it call
  // itself without end.
  if (hooks.deleteSprites != DeleteSpritesAfterFonts) {
    gPreviousDeleteSprites = hooks.deleteSprites;
    hooks.deleteSprites = DeleteSpritesAfterFonts;
    grSetResourceHooks(hooks);
  }
  SpriteLibraryFontHooks libraryHooks;
  libraryHooks.GetFont = LibraryGetFont;
  libraryHooks.ReleaseFontByName = LibraryReleaseFont;
  SetSpriteLibraryFontHooks(&libraryHooks);
}
