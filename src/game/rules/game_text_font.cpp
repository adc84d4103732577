/*
 * Keeps one font, looked up by a name from an ini file, and gives the held one back before another
 * is loaded.
 */
#include "game/rules/game_text_font.h"

#include <string>

#include "engine/core/ini_cache.h"
#include "engine/core/log.h"
#include "engine/render/font_manager.h"

namespace {

CGraphFont* gTextFont = nullptr;

}  // namespace

void LoadGameTextFont() {
  ReleaseGameTextFont();
  const std::string name = GetIniString(kGameFontsFile, kGameTextFontSection, "name", "");
  if (name.empty()) return;
  gTextFont = GetFont(name.c_str(), nullptr, nullptr);
  if (!gTextFont) LogPrintf("The text font %s cannot be loaded", name.c_str());
}

CGraphFont* GetGameTextFont() {
  return gTextFont;
}

void ReleaseGameTextFont() {
  // Clearing the pointer afterwards keeps a second release from giving the same font back twice.
  ReleaseFont(gTextFont);
  gTextFont = nullptr;
}
