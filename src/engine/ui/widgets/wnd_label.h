#pragma once
// The label: a text divided into lines by a text divider and shrunk until it
// fits the window, aligned by the window's alignments. The division runs
// lazily: on the first draw with a font and a positive width, after any
// change of position or size, and after every change of the text.
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/fonts/text_divider.h"
#include "engine/ui/widgets/wnd_sprite.h"

class UIWndLabel : public UIWndSprite, public cTextContainerInterface {
 public:
  UIWndLabel();
  ~UIWndLabel() override;

  // "wrap" (default 1: several lines) after the sprite keys, then
  // CheckLayout.
  void LoadFromIni(const char* iniFile, const char* section, bool reload) override;
  // The base draw (effect, outline, children from the last to the first),
  // the state sprite, then the lines. Result 0.
  int Draw() override;
  // The text, then a new layout.
  void SetText(const char16_t* text) override;
  const char* GetTypeName() const override { return "label"; }

  // Lays out again when the geometry changed since the last layout or the
  // first layout is due; called at every draw.
  virtual void CheckLayout();
  // Takes the divider (null: the label shows no lines); a layout is due.
  virtual void SetDivider(std::unique_ptr<cTextDivider> newDivider);
  // Line `index` at its place, scaled by labelScale.
  virtual void DrawLine(int index, const std::u16string& line);
  // Divides the text and places the block. 1 (and no lines) without a font,
  // a text or a positive size; else 0.
  virtual int Layout();

  // What the divider asks (cTextContainerInterface).
  const char16_t* GetText() override;
  CGraphFont* GetFont() override { return font; }
  float GetScale() override { return labelScale; }
  void SetScale(float scale) override { labelScale = scale; }
  std::vector<std::u16string>& GetLines() override { return lines; }
  int16_t GetWidth() override { return xs; }
  int32_t GetMargin() override;
  int16_t GetHeight() override { return ys; }
  bool GetWrap() override { return wrap; }

  bool dirty = true;  // the lines must be laid out again
  bool wrap = false;
  float labelScale = 1.0f;  // the scale the divider chose
  float margin = 2.0f;      // pixels kept free left and right
  float lineHeight = 0.0f;
  int lastX = 0, lastY = 0, lastXs = 0, lastYs = 0;  // the geometry of the last layout
  bool laidOut = false;  // the first layout with a font and a width was asked for
  std::vector<std::u16string> lines;
  std::unique_ptr<cTextDivider> divider;
  float textX = 0.0f, textY = 0.0f;  // the text block's offset in the window
};
