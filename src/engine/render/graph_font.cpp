/*
 * Unregisters a font when it is destroyed, which the last release triggers.
 */
#include "engine/render/graph_font.h"

#include "engine/render/font_manager.h"

CGraphFont::~CGraphFont() {
  if (cFontManager* manager = cFontManager::PeekInstance()) manager->Unregister(this);
}

void CGraphFont::OnLastRelease() {
  delete this;
}
