/*
 * Edits one line of UTF-16 text held by the base window, with the caret as a count of units.
 * Key-downs move the caret or remove characters, while typed characters arrive through OnChar,
 * which joins surrogate halves and passes them to Insert for the font, capacity and width tests.
 * Each path reads the caret through ClampedCaret, because text and caret can change independently.
 * Draw adds a blinking caret at the place CaretX derives from the alignment.
 */
#include "engine/ui/widgets/edit_ie.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/fonts/graph_font.h"
#include "engine/ui/ui_ini.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/widgets/edit_keys.h"
#include "platform/window/input_codes.h"

namespace {

bool IsHighSurrogate(uint32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Whether `at` falls between the two halves of a pair.
bool SplitsPair(const std::u16string& text, int at) {
  // Both neighbours of `at` must exist, so the start and end of the text never count as split.
  return at > 0 && at < static_cast<int>(text.size()) &&
         IsHighSurrogate(text[static_cast<size_t>(at) - 1]) &&
         IsLowSurrogate(text[static_cast<size_t>(at)]);
}

// Units of the character that ends just before `at` / starts at `at`.
int UnitsBefore(const std::u16string& text, int at) {
  // With a pair in units 0 and 1, at 2 asks about position 1 and gives 2; a caller must have at
  // above 0.
  return SplitsPair(text, at - 1) ? 2 : 1;
}

int UnitsAt(const std::u16string& text, int at) {
  return SplitsPair(text, at + 1) ? 2 : 1;
}

float Width(CGraphFont* font, const std::u16string& text, int units) {
  return font ? font->GetTextWidthW(text.c_str(), units) : 0.0f;
}

int ReadByte(const char* file, const char* section, const char* key) {
  return ReadIniIntInRange(file, section, key, 255, 0, 255);
}

}  // namespace

void UIEditIE::Load(const char* file, const char* sectionName) {
  UIWndButtonIE::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  const uint32_t r = static_cast<uint32_t>(ReadByte(F, S, "CursorR"));
  const uint32_t g = static_cast<uint32_t>(ReadByte(F, S, "CursorG"));
  const uint32_t b = static_cast<uint32_t>(ReadByte(F, S, "CursorB"));
  const uint32_t a = static_cast<uint32_t>(ReadByte(F, S, "CursorA"));
  cursorColour = a << 24 | r << 16 | g << 8 | b;
  const int size = GetIniInt(F, S, "strsize", 0);
  // The limit also keeps the size within int16_t.
  strsize = static_cast<int16_t>(size <= 0 || size > kMaxSize ? kMaxSize : size);
}

int UIEditIE::ClampedCaret() const {
  const std::u16string& text = Text();
  int at = std::clamp(static_cast<int>(caret), 0, static_cast<int>(text.size()));
  // Stepping back puts the caret before the whole pair, so an insertion cannot tear it apart.
  if (SplitsPair(text, at)) --at;
  return at;
}

int UIEditIE::OnKeyDown(uint32_t key, int64_t) {
  if (EffectBlocksInput()) return 1;
  const std::u16string& text = Text();
  const int length = static_cast<int>(text.size());
  int at = ClampedCaret();
  int result = 1;
  switch (key) {
    case platform::kKeyBack:
      if (at > 0) {
        // The units are counted before the removal, while the text still holds the character;
        // RemoveAt then takes it from its first unit.
        const int units = UnitsBefore(text, at);
        at -= units;
        RemoveAt(at);
      } else {
        // With nothing to remove the key counts as unused, whereas the moving keys return 1 even
        // at the ends of the text.
        result = 0;
      }
      break;
    case platform::kKeyEnd:
      at = length;
      break;
    case platform::kKeyLeft:
      if (at > 0) at -= UnitsBefore(text, at);
      break;
    case platform::kKeyHome:
      at = 0;
      break;
    case platform::kKeyRight:
      if (at < length) at += UnitsAt(text, at);
      break;
    case platform::kKeyDelete:
      if (at < length) {
        RemoveAt(at);
      } else {
        result = 0;
      }
      break;
    default:
      return 0;
  }
  // Stores the clamped position too, so a caret that was out of range is corrected by any key
  // handled above.
  caret = static_cast<int16_t>(at);
  return result;
}

int UIEditIE::OnKeyUp(uint32_t key, int64_t lParam) {
  if (EffectBlocksInput()) return 1;
  // Edit mode comes before Enter, so that Enter does not click while the layout is being edited.
  if (UIIsEditMode()) return UiEditKeys(this, key, lParam);
  return key == platform::kKeyReturn ? OnClick(this) : 0;
}

int UIEditIE::OnChar(uint32_t code, int64_t) {
  if (EffectBlocksInput()) return 1;
  const char16_t high = pendingHigh_;
  // Cleared for whatever comes next: a first half followed by anything but a second half is
  // dropped.
  pendingHigh_ = 0;
  if (code > 0x10FFFF) return 0;
  if (code >= 0x10000) {
    // For 0x1F600 the remainder 0xF600 splits into 0x3D and 0x200, giving 0xD83D and 0xDE00.
    const char16_t pair[2] = {static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)),
                              static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF))};
    return Insert(pair, 2);
  }
  if (IsHighSurrogate(code)) {
    // Judged with its second half, which comes in the next call.
    pendingHigh_ = static_cast<char16_t>(code);
    return 0;
  }
  if (IsLowSurrogate(code)) {
    if (!high) return 0;
    const char16_t pair[2] = {high, static_cast<char16_t>(code)};
    return Insert(pair, 2);
  }
  // Control characters and DEL are not text; Backspace and Enter act through the key handlers.
  if (code < 32 || code == 127) return 0;
  const char16_t unit = static_cast<char16_t>(code);
  return Insert(&unit, 1);
}

int UIEditIE::Insert(const char16_t* units, int count) {
  if (!font) return 0;
  const std::u16string added(units, static_cast<size_t>(count));
  // Zero width is taken to mean that the font cannot show the character; a pair is measured as a
  // whole.
  if (Width(font, added, count) == 0.0f) return 0;
  std::u16string text = Text();
  // A strsize of 10 admits 9 units, and a pair needs room for both.
  if (static_cast<int>(text.size()) + count > strsize - 1) return 0;
  const int at = ClampedCaret();
  text.insert(static_cast<size_t>(at), added);
  // Measured on a copy with the insertion made, so a refusal leaves text and caret untouched. Text
  // exactly as wide as the field is refused as well.
  if (Width(font, text, static_cast<int>(text.size())) >= static_cast<float>(xs)) return 0;
  SetText(text.c_str());
  caret = static_cast<int16_t>(at + count);
  return 1;
}

void UIEditIE::RemoveAt(int at) {
  std::u16string text = Text();
  text.erase(static_cast<size_t>(at), static_cast<size_t>(UnitsAt(text, at)));
  SetText(text.c_str());
}

// With x 10, xs 200, text 80 wide and 30 of it before the caret, the result is 100 when centred,
// 160 for a positive xalign and 40 for a negative one.
int UIEditIE::CaretX() const {
  const std::u16string& text = Text();
  const float before = Width(font, text, ClampedCaret());
  const float whole = Width(font, text, static_cast<int>(text.size()));
  if (xalign == 0) {
    // Centred text starts half the free width in.
    const float left = static_cast<float>(x + static_cast<int>(before));
    return static_cast<int>((static_cast<float>(xs) - whole) * 0.5f + left);
  }
  if (xalign > 0) {
    return static_cast<int>(static_cast<float>(x + std::abs(static_cast<int>(xs))) - whole +
                            before);
  }
  return x + static_cast<int>(before);
}

int UIEditIE::Draw() {
  if (IsHidden()) return 0;
  UIWndButtonIE::Draw();
  // Bit 512 of the clock is clear for 0 to 511 and set for 512 to 1023, which makes the blink.
  const bool lit = (clock & 512) != 0;
  if ((state == kWndStateActive || state == kWndStatePress) && lit && font) {
    const int cx = CaretX();
    const int lh = font->GetHeight();
    // Three pixels wide and centred in height: ys 30 and a font height of 20 fill from y + 5 to y
    // + 25.
    grFillRect(cx, y + (ys - lh) / 2, cx + 3, y + (ys + lh) / 2, cursorColour);
  }
  return 0;
}

void UIEditIE::SetValue(float value) {
  const float rounded = std::round(value);
  // The bounds are tested before the conversion, since a float outside int16_t has no defined
  // result. A NaN fails both tests and gives INT16_MIN, which ClampedCaret reads as 0.
  caret = static_cast<int16_t>(rounded >= kMaxSize   ? kMaxSize
                               : rounded > INT16_MIN ? rounded
                                                     : INT16_MIN);
}
