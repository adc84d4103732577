#pragma once
// The one-line edit field: a three-part button whose text is typed. It takes
// characters through the chain of active children, keeps a caret (the number
// of UTF-16 units before it), holds at most strsize - 1 units, refuses
// characters its font cannot show and text that would not fit its width, and
// reports Enter as a click. The caret blinks (512 ms shown, 512 ms hidden)
// while the field is active or pressed.
//
// The caret is brought back into the text at every use, so a text replaced
// from outside or a caret set past its end never reaches outside it; it never
// stands inside a surrogate pair, and the editing keys move over and remove
// such a pair as one character.
//
// Main thread only.
#include <cstdint>

#include "engine/ui/widgets/button_ie.h"

class UIEditIE : public UIWndButtonIE {
 public:
  // The button keys, then "CursorR", "CursorG", "CursorB", "CursorA" (0 to
  // 255, default 255) and "strsize" (the capacity; 0 or less, or more than
  // 1024, gives 1024).
  void Load(const char* iniFile, const char* section) override;
  // Backspace, Delete, Home, End, Left and Right (see edit_ie.cpp).
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // Enter reports a click; in edit mode the edit keys have the key-up.
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  // Inserts the character at the caret. A character beyond U+FFFF, typed as
  // a surrogate pair (one call per unit) or given whole, goes in as one pair
  // or not at all.
  int OnChar(uint32_t code, int64_t lParam) override;
  // The button, then the caret.
  int Draw() override;
  // The caret at the value rounded to the nearest integer, at most 1024.
  void SetValue(float value) override;
  const char* GetTypeName() const override { return "ieEdit"; }

  // The caret pulled into the text and out of a surrogate pair.
  int ClampedCaret() const;
  // The caret's left edge as Draw places it.
  int CaretX() const;

  static constexpr int kMaxSize = 1024;
  int16_t caret = 0;
  int16_t strsize = kMaxSize;
  uint32_t cursorColour = 0xFFFFFFFF;  // ARGB

 private:
  // Inserts the units at the caret when the font shows them, the capacity
  // holds them and the text still fits. 1 when inserted.
  int Insert(const char16_t* units, int count);
  // Removes the character (one unit or one pair) that starts at `at`.
  void RemoveAt(int at);

  char16_t pendingHigh_ = 0;  // the first half of a pair being typed
};
