#pragma once
// The description of a texture font (an XML file with the extension "fxml"):
// the font's attributes, its page images and a glyph table indexed by code.
//
//   <font name=".." number=".." biggest=".." states="true" lineSpacing=".."
//         spacing="..">
//     <textures> <any name="page.png" width=".." height=".."/> ... </textures>
//     <symbols> <any code=".." tex=".." x=".." y=".." left=".." width=".."
//                    right=".." height=".." yOffset=".."/> ... </symbols>
//   </font>
//
// Child elements of textures and symbols are taken whatever their names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FontGlyph {
  int32_t width = 0, height = 0, left = 0, right = 0, x = 0, y = 0;
  int32_t page = 0;     // index of the page image
  int32_t yOffset = 0;  // pixels the glyph is drawn above the line's top
};

struct FontPageInfo {
  std::string imageName;  // relative to the description's folder
  int32_t width = 0, height = 0;
};

// Codes are UTF-16 code units: no table is longer than this.
inline constexpr int32_t kLargestFontCode = 65535;

struct FontDescription {
  std::string name;
  int32_t number = 0;
  int32_t biggest = 0;
  bool states = false;  // every page has selected, disabled and pressed images
  int32_t lineSpacing = 0;
  int32_t spacing = 0;
  std::vector<FontPageInfo> pages;
  // biggest + 1 entries, zeroed where the description has no symbol.
  std::vector<FontGlyph> glyphs;
};

enum class FontDescriptionError { kNone, kNoFontElement };

// Reads the description from bytes (any encoding pugixml detects). A
// `biggest` above the largest code is capped there; symbols whose code lies
// outside the table or whose page does not exist are skipped with a log line
// naming `path`. kNoFontElement when the text is not a whole XML document
// or has no root element "font".
FontDescriptionError ReadFontDescription(const char* bytes, size_t size, const char* path,
                                         FontDescription* out);
