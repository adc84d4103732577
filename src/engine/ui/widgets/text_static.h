#pragma once
// The static text: a block of text wrapped to the window's width at every
// draw, with a horizontal and vertical scale and a line spacing. It keeps no
// layout: a text that changes shows at the next draw.
//
// Main thread only.
#include <string>
#include <vector>

#include "engine/ui/widgets/wnd_sprite.h"

class CGraphFont;

// The lines of `text` in a box `width` pixels wide at horizontal scale
// `xScale`: words end at blanks (codes 1 to 255 that are white space) and at
// the soft hyphen, "<>" forces a break (the marker is not shown and the
// blanks after it are skipped), a line takes words while it fits, and a word
// wider than the box stands on a line of its own. With a width of 0 or less
// the text is only broken at the markers.
std::vector<std::u16string> WrapTextToWidth(CGraphFont* font, const char16_t* text, int width,
                                            float xScale);

class UITextStatic : public UIWndSprite {
 public:
  // "xFont", "yFont" (the text scale across and down) and "spacing" (the
  // line step in line heights) after the sprite keys; 0 or less gives 1.
  void LoadFromIni(const char* iniFile, const char* section, bool reload) override;
  // The state sprite at its own size, then the wrapped lines aligned in the
  // window, then the children. Result 0.
  int Draw() override;
  const char* GetTypeName() const override { return "text"; }

  // One line with its top-left, top-centre or top-right at (lineX, lineY),
  // by the horizontal alignment. Nothing without a font.
  virtual void DrawTextLine(const std::u16string& line, int lineX, int lineY);

  // The pixels between the tops of two lines: the line height times yFont,
  // or times spacing when that is set (more than 0.02 away from 1).
  int LineStep() const;

  float xFont = 1.0f, yFont = 1.0f, spacing = 1.0f;

 protected:
  // Each line through DrawTextLine, `step` pixels apart, the block placed in
  // the window by the alignments.
  void DrawLinesAligned(const std::vector<std::u16string>& lines, int step);
};
