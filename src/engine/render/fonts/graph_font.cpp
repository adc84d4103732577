/*
 * Takes a dying font out of the font manager, if there still is one, and deletes it on its last
 * release.
 */
#include "engine/render/fonts/graph_font.h"

#include "engine/render/fonts/font_manager.h"

CGraphFont::~CGraphFont() {
  if (cFontManager* manager = cFontManager::PeekInstance()) manager->Unregister(this);
}

void CGraphFont::OnLastRelease() {
  delete this;
}
