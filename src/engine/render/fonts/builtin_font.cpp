/*
 * Fills the tables of a texture font from constants built into the program and fetches its single
 * page image through the sprite registry. The constructor runs Load, which sets up the page and
 * glyph tables first and then calls LoadPage, because that reads the image name from the page.
 */
#include "engine/render/fonts/builtin_font.h"

#include "engine/render/graphics/graphics.h"
#include "engine/render/image/builtin_font_sheet.h"
#include "engine/render/image/image_xpm.h"
#include "engine/render/sprites/sprite_registry.h"

namespace {

constexpr int32_t kBuiltInLineSpacing = 20;
constexpr int32_t kBuiltInSpacing = 1;
// 'J' and 'j' reach under their neighbours.
constexpr int32_t kHookBearing = -2;

}  // namespace

CBuiltInFont::CBuiltInFont() {
  Load();
}

bool CBuiltInFont::Load() {
  displayName_ = "qvengine";
  number_ = kBuiltInFontLastCode - kBuiltInFontFirstCode + 1;
  biggest_ = kBuiltInFontLastCode;
  lineSpacing_ = kBuiltInLineSpacing;
  spacing_ = kBuiltInSpacing;
  states_ = false;
  quality_ = grDefaultSpriteQuality();
  pages_.assign(1, FontPage());
  pages_[0].imageName = kBuiltInImageName;
  pages_[0].width = kBuiltInSheetWidth;
  pages_[0].height = kBuiltInSheetHeight;
  // Indexed by the character code itself, so entries below the first built-in code exist but stay
  // zeroed.
  glyphs_.assign(static_cast<size_t>(biggest_) + 1, FontGlyph());
  for (int32_t code = kBuiltInFontFirstCode; code <= kBuiltInFontLastCode; ++code) {
    FontGlyph& g = glyphs_[static_cast<size_t>(code)];
    g.width = kBuiltInFontWidths[code - kBuiltInFontFirstCode];
    g.height = kBuiltInFontLineHeight;
    g.x = BuiltInFontCellX(code);
    // The sheet has two rows of cells: codes before the second-row code sit at y 0, the rest one
    // line height lower.
    g.y = code < kBuiltInFontSecondRowCode ? 0 : kBuiltInFontLineHeight;
    if (code == 'J' || code == 'j') g.left = g.right = kHookBearing;
  }
  LoadPage(0);
  loaded_ = true;
  return true;
}

void CBuiltInFont::LoadPage(int32_t n) {
  FontPage* page = Page(n);
  if (!page) return;
  // Set before the lookup, so the attempt is recorded even if no sprite comes back.
  page->normalTried = true;
  page->normal = FindOrLoadSprite(page->imageName.c_str(), nullptr, grDefaultSpriteQuality());
}

CBuiltInFont* GetBuiltInFont() {
  return cSingleton<CBuiltInFont>::GetInstance();
}
