#pragma once
// The short texts a map object keeps in place (tag, type and subType names,
// removal names, the child-list key): at most N - 1 bytes, cut at a whole
// UTF-8 character, so that an over-long name from a map file neither grows
// the object nor splits a character when it is saved again.
#include <cstddef>
#include <cstring>
#include <string_view>

#include "engine/core/base/utf.h"

template <size_t N>
class FixedText {
  static_assert(N > 1);

 public:
  // A null text stores the empty text.
  void Set(const char* text) {
    const std::string_view view = text ? std::string_view(text) : std::string_view();
    const size_t length = UTF8CutLength(view, N - 1);
    std::memcpy(text_, view.data(), length);
    text_[length] = 0;
  }
  void Clear() { text_[0] = 0; }
  const char* c_str() const { return text_; }
  bool Empty() const { return text_[0] == 0; }
  static constexpr size_t capacity() { return N; }

 private:
  char text_[N] = {};
};
