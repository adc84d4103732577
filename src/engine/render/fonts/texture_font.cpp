/*
 * Loads a texture font from its description and answers glyph and text-width queries from the
 * resulting table. The constructor runs Load, which fills the metrics, the pages and the glyph
 * table and fetches the sprite of page 0. The character getters and setters all look their glyph
 * up through Glyph, so a code outside the table reads as zero and a write to it is dropped. Both
 * text-width functions end in GetTextWidthW.
 */
#include "engine/render/fonts/texture_font.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/base/app_messages.h"
#include "engine/core/base/utf.h"
#include "engine/core/files/file_manager.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/sprites/sprite_registry.h"

namespace {

// Bearings are whole pixels; values beyond any sensible bearing are clamped
// so the conversion stays defined.
int32_t TruncatedBearing(float value) {
  // Only NaN differs from itself. std::clamp would let it through, and casting it to an integer is
  // undefined.
  if (!(value == value)) return 0;
  // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int32_t>(std::clamp(value, -1.0e9f, 1.0e9f));
}

}  // namespace

cFontNG::cFontNG(const char* fileName, int32_t quality) : fileName_(fileName ? fileName : "") {
  quality_ = quality;
  // Inside a constructor the virtual call runs cFontNG's own Load, even when a derived font is
  // being built.
  Load();
  Acquire();
}

const FontGlyph* cFontNG::Glyph(int32_t code) const {
  if (code < 0 || code >= static_cast<int32_t>(glyphs_.size())) return nullptr;
  return &glyphs_[static_cast<size_t>(code)];
}

FontGlyph* cFontNG::MutableGlyph(int32_t code) {
  // The cast is sound because this method is not const, so the table itself is writable here.
  return const_cast<FontGlyph*>(Glyph(code));
}

FontPage* cFontNG::Page(int32_t n) {
  if (n < 0 || n >= static_cast<int32_t>(pages_.size())) return nullptr;
  return &pages_[static_cast<size_t>(n)];
}

float cFontNG::GetCharLeft(int32_t code) {
  const FontGlyph* g = Glyph(code);
  return g ? static_cast<float>(g->left) : 0.0f;
}
int32_t cFontNG::GetCharWidth(int32_t code) {
  const FontGlyph* g = Glyph(code);
  return g ? g->width : 0;
}
float cFontNG::GetCharRight(int32_t code) {
  const FontGlyph* g = Glyph(code);
  return g ? static_cast<float>(g->right) : 0.0f;
}
int32_t cFontNG::GetCharX(int32_t code) {
  const FontGlyph* g = Glyph(code);
  return g ? g->x : 0;
}
int32_t cFontNG::GetCharY(int32_t code) {
  const FontGlyph* g = Glyph(code);
  return g ? g->y : 0;
}
void cFontNG::SetCharLeft(int32_t code, float left) {
  if (FontGlyph* g = MutableGlyph(code)) g->left = TruncatedBearing(left);
}
void cFontNG::SetCharWidth(int32_t code, int32_t width) {
  if (FontGlyph* g = MutableGlyph(code)) g->width = static_cast<uint16_t>(width);
}
void cFontNG::SetCharRight(int32_t code, float right) {
  if (FontGlyph* g = MutableGlyph(code)) g->right = TruncatedBearing(right);
}
void cFontNG::SetCharX(int32_t code, int32_t x) {
  if (FontGlyph* g = MutableGlyph(code)) g->x = x;
}
void cFontNG::SetCharY(int32_t code, int32_t y) {
  if (FontGlyph* g = MutableGlyph(code)) g->y = y;
}

float cFontNG::GetTextWidthW(const char16_t* text, int32_t n) {
  if (!text) return 0;
  const float spacing = static_cast<float>(GetSpacing());
  float total = 0;
  // Ends at n code units or at the terminating zero, whichever comes first.
  for (int32_t i = 0; i < n && text[i]; ++i) {
    const int32_t code = text[i];
    if (code < 32 || code == kSoftHyphen) continue;
    // Without this test a space with no width would still subtract the spacing and make the text
    // narrower.
    if (code == 32 && GetCharWidth(32) == 0) continue;
    // With left 1, width 10, right 2 and spacing 1 a glyph adds 12.
    total +=
        GetCharLeft(code) + static_cast<float>(GetCharWidth(code)) + GetCharRight(code) - spacing;
  }
  return total;
}

float cFontNG::GetTextWidthUtf8(const char* text) {
  std::u16string wide;
  if (!text || !UTF8ToWide(wide, text)) return 0;
  return GetTextWidthW(wide.c_str(), static_cast<int32_t>(wide.size()));
}

bool cFontNG::Load() {
  // The changed name is kept: LoadPage and LoadStatePages take the images' folder from it.
  std::replace(fileName_.begin(), fileName_.end(), '/', '\\');
  const std::string path = ChangeFileExt(fileName_, "fxml");
  char* bytes = nullptr;
  const int size = GetFileManager()->LoadFile(path.c_str(), &bytes);
  if (size <= 0) {
    appMessageBox(("CANNOT FIND FONT: " + path).c_str(), "Error", kMessageBoxOk);
    return false;
  }
  FontDescription description;
  const FontDescriptionError error =
      ReadFontDescription(bytes, static_cast<size_t>(size), path.c_str(), &description);
  // The buffer is freed before the error is looked at, so both outcomes release it.
  std::free(bytes);
  if (error != FontDescriptionError::kNone) {
    appMessageBox(("FONT LOADING ERROR: " + path).c_str(), "Error", kMessageBoxOk);
    return false;
  }
  // Nothing but fileName_ has changed up to here, so a failed reload leaves the earlier tables as
  // they were.
  displayName_ = std::move(description.name);
  number_ = description.number;
  biggest_ = description.biggest;
  states_ = description.states;
  lineSpacing_ = description.lineSpacing;
  spacing_ = description.spacing;
  pages_.clear();
  for (FontPageInfo& info : description.pages) {
    FontPage page;
    page.imageName = std::move(info.imageName);
    page.width = info.width;
    page.height = info.height;
    pages_.push_back(std::move(page));
  }
  // LoadPage finds its page in pages_, so the list must be filled first; with no pages the call
  // does nothing.
  LoadPage(0);
  glyphs_ = std::move(description.glyphs);
  loaded_ = true;
  return true;
}

void cFontNG::LoadPage(int32_t n) {
  FontPage* page = Page(n);
  if (!page) return;
  const std::string name = ExtractFilePath(fileName_.c_str()) + page->imageName;
  // Set before the attempt, so a failed one counts as tried too.
  page->normalTried = true;
  page->normal = FindOrLoadSprite(name.c_str(), nullptr, quality_);
}

void cFontNG::LoadStatePages(int32_t n) {
  FontPage* page = Page(n);
  if (!page) return;
  const std::string stem = ExtractFilePath(fileName_.c_str()) + FileTitle(page->imageName.c_str());
  // State images take the renderer's default quality, while the normal image takes the quality
  // given to the font.
  const int32_t quality = grDefaultSpriteQuality();
  page->statesTried = true;
  page->selected = FindOrLoadSprite((stem + "_selected.png").c_str(), nullptr, quality);
  page->disabled = FindOrLoadSprite((stem + "_disabled.png").c_str(), nullptr, quality);
  page->pressed = FindOrLoadSprite((stem + "_pressed.png").c_str(), nullptr, quality);
}

void cFontNG::ForgetPageSprites() {
  for (FontPage& page : pages_) {
    page.normal = page.selected = page.disabled = page.pressed = nullptr;
    // Clearing the flags along with the pointers is what allows another attempt.
    page.normalTried = page.statesTried = false;
  }
}
