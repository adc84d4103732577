/*
 * Loads a sprite font's image with its glyph metrics and exposes it as a font. Loading fills the
 * glyph tables and splits the image into state pages; unloading frees the tables, so a reload
 * reads them afresh and loses changes made through the setters. Text measuring loads the sprite on
 * demand, while the glyph accessors and GetHeight report only what is already loaded. The wrapper
 * passes calls on and returns neutral values once its sprite is gone.
 */
#include "engine/render/fonts/sprite_font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/base/utf.h"
#include "engine/core/files/file_manager.h"
#include "engine/render/sprites/sprite_registry.h"

void cFontFH::Load(int32_t quality) {
  // The image must load first: ReadMetrics needs its frame height to count the state pages.
  CBaseSprite::Load(quality);
  ReadMetrics();
}

void cFontFH::Unload() {
  CBaseSprite::Unload();
  positions_.clear();
  // clear() alone would keep the memory allocated.
  positions_.shrink_to_fit();
  metrics_.clear();
  metrics_.shrink_to_fit();
}

void cFontFH::ReadMetrics() {
  const std::string path = ChangeFileExt(imageName_, "fh");
  char* bytes = nullptr;
  const int size = FileLoad(path.c_str(), &bytes);
  FontMetrics metrics;
  const bool read =
      size > 0 && ReadFontMetrics(bytes, static_cast<size_t>(size), path.c_str(), &metrics);
  // The buffer belongs to the caller and is freed whether or not the parsing worked; the parsed
  // metrics are copies.
  if (size > 0) std::free(bytes);
  if (!read) {
    // With empty tables lookups give null, so no stale glyphs survive. The line height and space
    // width keep their earlier values, 0 on a first load.
    positions_.clear();
    metrics_.clear();
    return;
  }
  lineHeightOverride_ = metrics.lineHeightOverride;
  glyphLineCount_ = metrics.glyphLineCount;
  lineHeight_ = static_cast<int16_t>(metrics.lineHeight);
  positions_ = std::move(metrics.positions);
  metrics_ = std::move(metrics.metrics);
  // The tables have been moved out by now, but the count uses only the line height and the largest
  // y. A frame height of 512 with line height 20 and largest y 108 gives 512 / 128 = 4 pages.
  const int32_t pages = FontStatePageCount(GetHeight(), metrics);
  SplitFrames(pages, 1);
  // Half the line height, rounded down: 15 gives 7.
  spaceWidth_ = static_cast<int16_t>(lineHeight_ / 2);
}

FontGlyphPosition* cFontFH::Position(int32_t code) {
  if (code < 0 || code >= static_cast<int32_t>(positions_.size())) return nullptr;
  return &positions_[static_cast<size_t>(code)];
}

FontGlyphMetric* cFontFH::Metric(int32_t code) {
  if (code < 0 || code >= static_cast<int32_t>(metrics_.size())) return nullptr;
  return &metrics_[static_cast<size_t>(code)];
}

float cFontFH::TextWidthW(const char16_t* text, int32_t n) {
  // Must come before the loop, which reads the tables and the space width.
  EnsureLoaded();
  if (!text) return 0;
  float total = 0;
  for (int32_t i = 0; i < n && text[i]; ++i) {
    const int32_t code = text[i];
    if (code == kSoftHyphen) continue;
    const FontGlyphMetric* m = Metric(code);
    // A code above 32 without an entry adds nothing. A space uses its own glyph if that has a
    // width, otherwise the space width, as control codes do.
    if (code > 32 || (code == 32 && m && m->width != 0)) {
      if (m) total += m->left + static_cast<float>(m->width) + m->right;
    } else {
      total += static_cast<float>(spaceWidth_);
    }
  }
  return std::nearbyint(total);
}

float cFontFH::TextWidthUtf8(const char* text) {
  EnsureLoaded();
  std::u16string wide;
  if (!text || !UTF8ToWide(wide, text)) return 0;
  return std::trunc(TextWidthW(wide.c_str(), static_cast<int32_t>(wide.size())));
}

cWrappedFontFH::cWrappedFontFH(CSprite* sprite) {
  CBaseSprite* base = sprite ? sprite->AsBaseSprite() : nullptr;
  // A null sprite or one of another kind gives null here and leads to the empty font.
  if (auto* font = dynamic_cast<cFontFH*>(base)) {
    sprite_ = font;
    RetainSprite(sprite_);
  } else {
    sprite_ = new cFontFH();
  }
}

cWrappedFontFH::~cWrappedFontFH() {
  // Null after ForgetSprite, when there is no reference left to give back.
  if (!sprite_) return;
  // A registered sprite may be shared, so its reference goes back through the registry, not by
  // deleting it here.
  if (IsSpriteRegistered(sprite_)) {
    ReleaseSprite(sprite_);
  } else if (sprite_->DropReference() == 0) {
    // A sprite font that never entered the registry is the wrapper's alone.
    delete sprite_;
  }
}

float cWrappedFontFH::GetCharLeft(int32_t code) {
  const FontGlyphMetric* m = sprite_ ? sprite_->Metric(code) : nullptr;
  return m ? m->left : 0.0f;
}
int32_t cWrappedFontFH::GetCharWidth(int32_t code) {
  const FontGlyphMetric* m = sprite_ ? sprite_->Metric(code) : nullptr;
  return m ? m->width : 0;
}
float cWrappedFontFH::GetCharRight(int32_t code) {
  const FontGlyphMetric* m = sprite_ ? sprite_->Metric(code) : nullptr;
  return m ? m->right : 0.0f;
}
int32_t cWrappedFontFH::GetCharX(int32_t code) {
  const FontGlyphPosition* p = sprite_ ? sprite_->Position(code) : nullptr;
  return p ? p->x : 0;
}
int32_t cWrappedFontFH::GetCharY(int32_t code) {
  const FontGlyphPosition* p = sprite_ ? sprite_->Position(code) : nullptr;
  return p ? p->y : 0;
}
void cWrappedFontFH::SetCharLeft(int32_t code, float left) {
  if (FontGlyphMetric* m = sprite_ ? sprite_->Metric(code) : nullptr) m->left = left;
}
void cWrappedFontFH::SetCharWidth(int32_t code, int32_t width) {
  if (FontGlyphMetric* m = sprite_ ? sprite_->Metric(code) : nullptr) {
    // Stored in 16 bits, so a width of 65,536 would become 0. The x and y setters narrow the same
    // way.
    m->width = static_cast<uint16_t>(width);
  }
}
void cWrappedFontFH::SetCharRight(int32_t code, float right) {
  if (FontGlyphMetric* m = sprite_ ? sprite_->Metric(code) : nullptr) m->right = right;
}
void cWrappedFontFH::SetCharX(int32_t code, int32_t x) {
  if (FontGlyphPosition* p = sprite_ ? sprite_->Position(code) : nullptr) {
    p->x = static_cast<uint16_t>(x);
  }
}
void cWrappedFontFH::SetCharY(int32_t code, int32_t y) {
  if (FontGlyphPosition* p = sprite_ ? sprite_->Position(code) : nullptr) {
    p->y = static_cast<uint16_t>(y);
  }
}

int16_t cWrappedFontFH::GetHeight() {
  if (!sprite_) return 0;
  // The override changes only the height reported to callers; DrawSpriteFontText takes the
  // sprite's own LineHeight.
  return sprite_->LineHeightOverride() > 0 ? static_cast<int16_t>(sprite_->LineHeightOverride())
                                           : sprite_->LineHeight();
}

float cWrappedFontFH::GetTextWidthUtf8(const char* text) {
  return sprite_ ? sprite_->TextWidthUtf8(text) : 0.0f;
}

float cWrappedFontFH::GetTextWidthW(const char16_t* text, int32_t n) {
  return sprite_ ? sprite_->TextWidthW(text, n) : 0.0f;
}
