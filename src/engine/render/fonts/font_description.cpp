/*
 * Turns the XML bytes of a font into a FontDescription in one pass: attributes first, then pages,
 * then glyphs. That order matters, since the glyph table is sized from the biggest code and each
 * symbol's page index is checked against the pages already read. Missing attributes take defaults,
 * and bad symbols are dropped one by one without failing the font.
 */
#include "engine/render/fonts/font_description.h"

#include <pugixml.hpp>

#include "engine/core/files/log.h"

FontDescriptionError ReadFontDescription(const char* bytes, size_t size, const char* path,
                                         FontDescription* out) {
  *out = FontDescription();
  // The path is used for the log lines alone, where a null must not reach %s.
  if (!path) path = "";
  pugi::xml_document doc;
  // A document cut short would still show the elements before the cut: it
  // fails as a whole rather than give a font with glyphs quietly missing.
  if (!bytes || size == 0 || !doc.load_buffer(bytes, size)) {
    return FontDescriptionError::kNoFontElement;
  }
  const pugi::xml_node font = doc.child("font");
  if (!font) return FontDescriptionError::kNoFontElement;

  out->name = font.attribute("name").as_string("");
  out->number = font.attribute("number").as_int(0);
  out->biggest = font.attribute("biggest").as_int(0);
  out->states = font.attribute("states").as_bool(false);
  out->lineSpacing = font.attribute("lineSpacing").as_int(0);
  out->spacing = font.attribute("spacing").as_int(0);

  // A missing textures element yields an empty node with no children, so the font gets no pages
  // and each symbol below is skipped.
  for (const pugi::xml_node page : font.child("textures").children()) {
    // Text and other non-element nodes must not count, as symbols refer to pages by their position
    // among the elements.
    if (page.type() != pugi::node_element) continue;
    FontPageInfo info;
    info.imageName = page.attribute("name").as_string("");
    info.width = page.attribute("width").as_int(0);
    info.height = page.attribute("height").as_int(0);
    out->pages.push_back(std::move(info));
  }

  if (out->biggest > kLargestFontCode) {
    DebugOutPrintf("Font %s: biggest code %d capped at %d", path, out->biggest, kLargestFontCode);
    out->biggest = kLargestFontCode;
  }
  // A negative biggest leaves an empty table.
  out->glyphs.assign(out->biggest >= 0 ? static_cast<size_t>(out->biggest) + 1 : 0, FontGlyph());

  const int32_t pageCount = static_cast<int32_t>(out->pages.size());
  for (const pugi::xml_node symbol : font.child("symbols").children()) {
    if (symbol.type() != pugi::node_element) continue;
    const int32_t code = symbol.attribute("code").as_int(0);
    // A biggest of 255 gives 256 entries, so codes 0 to 255 pass and 256 is skipped. A symbol
    // without a code counts as code 0.
    if (code < 0 || code >= static_cast<int32_t>(out->glyphs.size())) {
      DebugOutPrintf("Font %s: glyph code %d outside the table, skipped", path, code);
      continue;
    }
    FontGlyph glyph;
    glyph.page = symbol.attribute("tex").as_int(0);
    if (glyph.page < 0 || glyph.page >= pageCount) {
      DebugOutPrintf("Font %s: glyph code %d on missing page %d, skipped", path, code, glyph.page);
      continue;
    }
    glyph.x = symbol.attribute("x").as_int(0);
    glyph.y = symbol.attribute("y").as_int(0);
    glyph.left = symbol.attribute("left").as_int(0);
    glyph.width = symbol.attribute("width").as_int(0);
    glyph.right = symbol.attribute("right").as_int(0);
    glyph.height = symbol.attribute("height").as_int(0);
    glyph.yOffset = symbol.attribute("yOffset").as_int(0);
    // Stored after both checks, so a skipped symbol leaves its entry as it was; a repeated code
    // replaces the earlier glyph.
    out->glyphs[static_cast<size_t>(code)] = glyph;
  }
  return FontDescriptionError::kNone;
}
