// Texture-font descriptions lie in data folders and resource packs: any bytes
// must read into a description whose glyph table stays within the largest
// code and whose glyphs name existing pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/fonts/font_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FontDescription d;
  if (ReadFontDescription(reinterpret_cast<const char*>(data), size, "fuzz.fxml", &d) !=
      FontDescriptionError::kNone) {
    return 0;
  }
  if (d.glyphs.size() > static_cast<size_t>(kLargestFontCode) + 1) std::abort();
  for (const FontGlyph& g : d.glyphs) {
    if (g.page < 0 || (g.page > 0 && static_cast<size_t>(g.page) >= d.pages.size())) std::abort();
  }
  return 0;
}
