#pragma once
// Fixed-size text buffers of the game's records. The narrow ones are the
// engine's gTextBuf (printf-append at the write position; a text that would
// pass the capacity is cut). The wide one appends numbers, texts and spaces
// to UTF-16 text in the same way.
#include <cstddef>
#include <cstdint>

#include "engine/core/base/name_id.h"
#include "engine/core/base/text.h"

using LabelBuffer = gTextBuf<52>;
using LineBuffer = gTextBuf<100>;
using PathBuffer = gTextBuf<256>;

// N UTF-16 units in place (the last one for the terminator) and a write
// position. Appends that would pass the capacity are cut, never between the
// two halves of a surrogate pair.
template <size_t N>
struct WideTextBuf {
  static_assert(N > 1);
  char16_t text[N] = {};
  int32_t pos = 0;

  void Clear() {
    pos = 0;
    text[0] = 0;
  }
  void AppendWide(const char16_t* src) {
    if (!src) return;
    size_t at = static_cast<size_t>(pos);
    for (; *src && at + 1 < N; ++src) {
      const bool high = *src >= 0xD800 && *src < 0xDC00;
      if (high && at + 2 >= N) break;
      text[at++] = *src;
    }
    text[at] = 0;
    pos = static_cast<int32_t>(at);
  }
  void AppendInt(int value) {
    char digits[12];
    const int n = IntToText(value, digits);
    char16_t wide[12];
    for (int i = 0; i <= n; ++i) wide[i] = static_cast<char16_t>(digits[i]);
    AppendWide(wide);
  }
  void AppendSpace() { AppendWide(u" "); }
  const char16_t* c_str() const { return text; }
};
