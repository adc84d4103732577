#pragma once
// Sprite fonts: one image whose glyph metrics come from the "fh" file beside
// it (font_metrics.h) and whose state pages are stacked vertically in the same
// image. `cFontFH` is the image, a registry sprite that reads its metrics
// whenever it loads (also after a device reset); `cWrappedFontFH` is the font
// the rest of the program sees, holding one reference to it.
#include <cstdint>
#include <vector>

#include "engine/render/fonts/font_metrics.h"
#include "engine/render/fonts/graph_font.h"
#include "engine/render/sprites/base_sprite.h"

class cFontFH : public CBaseSprite {
 public:
  // The sprite load, then the metrics.
  void Load(int32_t quality) override;
  // The sprite unload; the tables are freed too.
  void Unload() override;
  // Reads "<image name>.fh": the tables, the line height and its override,
  // the space width, and the number of stacked state pages as the period.
  void ReadMetrics();

  // Rounded half to even; control codes and a space without glyph take the
  // space width, the soft hyphen nothing.
  float TextWidthW(const char16_t* text, int32_t n);
  // Truncated; 0 for text that is not UTF-8.
  float TextWidthUtf8(const char* text);

  int32_t TableSize() const { return static_cast<int32_t>(metrics_.size()); }
  // Null outside the tables.
  FontGlyphPosition* Position(int32_t code);
  FontGlyphMetric* Metric(int32_t code);
  int16_t LineHeight() const { return lineHeight_; }
  int32_t LineHeightOverride() const { return lineHeightOverride_; }
  int16_t SpaceWidth() const { return spaceWidth_; }
  int32_t GlyphLineCount() const { return glyphLineCount_; }

 private:
  int32_t lineHeightOverride_ = -1;
  int32_t glyphLineCount_ = 0;
  int16_t spaceWidth_ = 0;
  int16_t lineHeight_ = 0;
  std::vector<FontGlyphPosition> positions_;
  std::vector<FontGlyphMetric> metrics_;
};

class cWrappedFontFH : public CGraphFont {
 public:
  // Keeps `sprite` with one reference more when it is a sprite font, else
  // makes a new empty one (its one reference is the wrapper's).
  explicit cWrappedFontFH(CSprite* sprite);
  // Gives the sprite's reference back.
  ~cWrappedFontFH() override;

  float GetCharLeft(int32_t code) override;
  int32_t GetCharWidth(int32_t code) override;
  float GetCharRight(int32_t code) override;
  int32_t GetCharX(int32_t code) override;
  int32_t GetCharY(int32_t code) override;
  void SetCharLeft(int32_t code, float left) override;
  void SetCharWidth(int32_t code, int32_t width) override;
  void SetCharRight(int32_t code, float right) override;
  void SetCharX(int32_t code, int32_t x) override;
  void SetCharY(int32_t code, int32_t y) override;
  // The override when it is above 0, else the line height.
  int16_t GetHeight() override;
  int16_t GetSpacing() override { return 0; }
  float GetTextWidthUtf8(const char* text) override;
  float GetTextWidthW(const char16_t* text, int32_t n) override;
  bool IsTextureFont() override { return false; }

  // Null once the sprite registry deleted the sprite (graphics shutdown).
  cFontFH* Sprite() const { return sprite_; }
  // The registry deletes its sprites at graphics shutdown: the wrapper then
  // lets go of the pointer without touching the sprite.
  void ForgetSprite() { sprite_ = nullptr; }

 private:
  cFontFH* sprite_ = nullptr;
};
