#pragma once
// The font interface: single lines of UTF-16 text drawn glyph by glyph, with a
// per-glyph layout (left bearing, width, right bearing, place in a page), a
// line height and a spacing taken off after every glyph. Character codes are
// UTF-16 code units used as table indexes. Texture fonts and sprite fonts
// implement it; fonts are shared by name through the font manager and
// reference counted.
#include <cstdint>

#include "engine/render/graphics/ref_counter.h"

// The soft hyphen: invisible, never measured or drawn; the text divider breaks
// lines at it.
inline constexpr char16_t kSoftHyphen = 173;
// "The whole text" for the measuring functions that take a length.
inline constexpr int32_t kWholeText = 268435455;

class CGraphFont : public gRefCounter {
 public:
  // A font registered with the font manager leaves it when it is deleted.
  ~CGraphFont() override;

  // Glyph layout by code; codes outside the font's table give 0 and the
  // setters ignore them.
  virtual float GetCharLeft(int32_t /*code*/) { return 0; }
  // 0 when the font has no such glyph.
  virtual int32_t GetCharWidth(int32_t /*code*/) { return 0; }
  virtual float GetCharRight(int32_t /*code*/) { return 0; }
  virtual int32_t GetCharX(int32_t /*code*/) { return 0; }
  virtual int32_t GetCharY(int32_t /*code*/) { return 0; }
  virtual void SetCharLeft(int32_t /*code*/, float /*left*/) {}
  virtual void SetCharWidth(int32_t /*code*/, int32_t /*width*/) {}
  virtual void SetCharRight(int32_t /*code*/, float /*right*/) {}
  virtual void SetCharX(int32_t /*code*/, int32_t /*x*/) {}
  virtual void SetCharY(int32_t /*code*/, int32_t /*y*/) {}

  // Line height in pixels.
  virtual int16_t GetHeight() = 0;
  // Pixels taken off after every glyph.
  virtual int16_t GetSpacing() = 0;
  // Width of a UTF-8 text; 0 when it is not valid UTF-8.
  virtual float GetTextWidthUtf8(const char* text) = 0;
  // Width of at most n code units of a wide text (it ends at its 0 earlier).
  virtual float GetTextWidthW(const char16_t* text, int32_t n) = 0;
  // Texture fonts and sprite fonts take different drawing paths.
  virtual bool IsTextureFont() = 0;

 protected:
  // The last release unregisters the font and deletes it.
  void OnLastRelease() override;
};
