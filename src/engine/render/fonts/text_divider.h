#pragma once
// Breaking a text into the lines of a rectangular box and choosing the scale
// at which those lines fit it. The divider knows nothing of windows: it asks a
// container for the text, font, scale, size, margin and wrap setting and hands
// the lines and the scale back.
#include <cstdint>
#include <string>
#include <vector>

class CGraphFont;

// What the divider asks of a text box.
class cTextContainerInterface {
 public:
  virtual ~cTextContainerInterface() = default;
  // Possibly null.
  virtual const char16_t* GetText() = 0;
  virtual CGraphFont* GetFont() = 0;
  virtual float GetScale() = 0;
  virtual void SetScale(float scale) = 0;
  // The container's lines, owned by it, in order.
  virtual std::vector<std::u16string>& GetLines() = 0;
  virtual int16_t GetWidth() = 0;
  // Horizontal margin on each side.
  virtual int32_t GetMargin() = 0;
  virtual int16_t GetHeight() = 0;
  // True: break into several lines; false: one line.
  virtual bool GetWrap() = 0;
};

// The scale factor never shrinks below this: a box that holds no line at any
// scale (a height of 0, an available width of 0 or less) keeps the text at
// this factor instead of shrinking for ever.
inline constexpr float kSmallestTextScale = 0.02f;
// Each round of the fit lowers the factor by this much.
inline constexpr float kTextScaleStep = 0.02f;
// A word goes to a new line when fewer pixels than this would remain after it.
inline constexpr float kLineSlack = 5.0f;

class cTextDivider {
 public:
  virtual ~cTextDivider() = default;
  // Replaces the container's lines and may lower its scale (the container
  // resets its scale to 1 before each division).
  virtual void Divide(cTextContainerInterface* container);
};

// The word "<>": a forced line break.
inline constexpr char16_t kBreakToken[] = u"<>";
bool IsBreakToken(const std::u16string& word);
// Appends the space-separated words of the text; every "<>" and every soft
// hyphen becomes a break token of its own ("a<>b" gives a, <> and b). Runs of
// spaces give no empty words. `breaks`, when given, receives the number of
// break tokens made.
void SplitWords(const char16_t* text, std::vector<std::u16string>& words,
                int32_t* breaks = nullptr);
