#pragma once
// Texture fonts: glyphs on one or more page images, laid out by a description
// file with the extension "fxml" (font_description.h). A font whose
// description sets `states` also has selected, disabled and pressed images of
// every page, named after the page with "_selected", "_disabled" and
// "_pressed". Page 0 loads with the font, the other pages and the state
// images on the first draw that needs them. Page sprites are shared registry
// sprites held without a reference of the font's own: they stay registered
// until graphics shutdown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/fonts/font_description.h"
#include "engine/render/fonts/graph_font.h"

class CSprite;

struct FontPage {
  std::string imageName;  // relative to the description's folder
  int32_t width = 0, height = 0;
  CSprite* normal = nullptr;
  CSprite* selected = nullptr;
  CSprite* disabled = nullptr;
  CSprite* pressed = nullptr;
  // The normal and the state sprites have been asked for: a page whose
  // image cannot be had (missing, damaged, memory that ran out) is tried
  // once until the sprites are forgotten, not at every glyph drawn, each
  // try a line in the log or a box.
  bool normalTried = false;
  bool statesTried = false;
};

class cFontNG : public CGraphFont {
 public:
  // Loads the description (the name with the extension "fxml"); the new font
  // holds one reference. IsLoaded tells whether the load succeeded.
  cFontNG(const char* fileName, int32_t quality);

  float GetCharLeft(int32_t code) override;
  int32_t GetCharWidth(int32_t code) override;
  float GetCharRight(int32_t code) override;
  int32_t GetCharX(int32_t code) override;
  int32_t GetCharY(int32_t code) override;
  void SetCharLeft(int32_t code, float left) override;
  // Keeps the low 16 bits.
  void SetCharWidth(int32_t code, int32_t width) override;
  void SetCharRight(int32_t code, float right) override;
  void SetCharX(int32_t code, int32_t x) override;
  void SetCharY(int32_t code, int32_t y) override;
  int16_t GetHeight() override { return static_cast<int16_t>(lineSpacing_); }
  int16_t GetSpacing() override { return static_cast<int16_t>(spacing_); }
  float GetTextWidthUtf8(const char* text) override;
  // Control codes and the soft hyphen add nothing, nor does a space without
  // glyph; every other code adds left + width + right - spacing.
  float GetTextWidthW(const char16_t* text, int32_t n) override;
  bool IsTextureFont() override { return true; }

  // The normal sprite of page n (pages past the count are ignored).
  virtual void LoadPage(int32_t n);
  // Reads the description; false (with a message box) when it cannot.
  virtual bool Load();
  // The selected, disabled and pressed sprites of page n.
  void LoadStatePages(int32_t n);
  // The registry deletes its sprites at graphics shutdown: the pages forget
  // them and load again on their next draw.
  void ForgetPageSprites();

  bool IsLoaded() const { return loaded_; }
  bool HasStates() const { return states_; }
  const std::string& DisplayName() const { return displayName_; }
  const std::string& FileName() const { return fileName_; }
  int32_t Biggest() const { return biggest_; }
  int32_t PageCount() const { return static_cast<int32_t>(pages_.size()); }
  // Null outside the table.
  const FontGlyph* Glyph(int32_t code) const;
  // Null outside the pages.
  FontPage* Page(int32_t n);

 protected:
  // For fonts that fill their tables themselves.
  cFontNG() = default;
  FontGlyph* MutableGlyph(int32_t code);

  int32_t number_ = 0;
  int32_t biggest_ = 0;
  int32_t lineSpacing_ = 0;
  std::vector<FontGlyph> glyphs_;
  std::vector<FontPage> pages_;
  std::string displayName_;
  std::string fileName_;
  bool states_ = false;
  int32_t quality_ = 0;
  int32_t spacing_ = 0;
  bool loaded_ = false;
};
