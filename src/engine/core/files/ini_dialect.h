#pragma once
// The character classes and encodings of the ini dialect (see ini_file.h),
// shared by the reader, the repair of damaged user files and the writer.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/base/utf.h"

namespace ini_dialect {

// Only the classic blanks count as white space (never a byte of 128 or more,
// whatever the encoding).
enum : uint8_t { kBlank = 1, kLineEnd = 2, kEquals = 4 };

struct ClassTable {
  uint8_t cls[256] = {};
  constexpr ClassTable() {
    for (const int c : {' ', '\t', '\v', '\f'}) cls[c] = kBlank;
    cls[int{'\r'}] = cls[int{'\n'}] = kBlank | kLineEnd;
    cls[int{'='}] = kEquals;
  }
};
inline constexpr ClassTable kClasses;

inline uint8_t ClassOf(char c) {
  return kClasses.cls[static_cast<unsigned char>(c)];
}
inline uint8_t ClassOf(char16_t c) {
  return c < 256 ? kClasses.cls[c] : 0;
}

inline std::string Utf8Lenient(const char16_t* b, const char16_t* e) {
  std::string out;
  AppendWideToUTF8Lenient(out, b, static_cast<size_t>(e - b));
  return out;
}

// The bytes of the run of UTF-8 signatures a text starts with: a file saved
// by a program that wrote its own signature in front of ours holds two, and
// a run is read as one.
inline size_t Utf8SignaturesSize(std::string_view bytes) {
  size_t size = 0;
  while (bytes.substr(size, 3) == "\xEF\xBB\xBF") size += 3;
  return size;
}

// A UTF-16 file starts with its signature: FF FE little-endian, FE FF
// big-endian.
inline bool IsUtf16Text(std::string_view bytes) {
  return bytes.size() >= 2 &&
         ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

// The text of a UTF-16 file (IsUtf16Text) in either byte order, without its
// signature, nor the further signatures that may follow it. Copied out: the
// bytes need not be aligned for 16-bit access. An odd last byte is no unit.
inline std::u16string WideText(std::string_view bytes) {
  const bool bigEndian = bytes[0] == '\xFE';
  std::u16string wide((bytes.size() - 2) / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 + 2 * i]);
    const auto second = static_cast<unsigned char>(bytes[3 + 2 * i]);
    wide[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  size_t signatures = 0;
  while (signatures < wide.size() && wide[signatures] == 0xFEFF) ++signatures;
  wide.erase(0, signatures);
  return wide;
}

// A file's text as the parse reads it, in UTF-8 without its signature.
inline std::string DecodedText(const std::string& bytes) {
  std::string text;
  if (IsUtf16Text(bytes)) {
    const std::u16string wide = WideText(bytes);
    AppendWideToUTF8Lenient(text, wide.data(), wide.size());
  } else if (const size_t signatures = Utf8SignaturesSize(bytes); signatures > 0) {
    text.assign(bytes, signatures);
  } else if (UTF8IsValid(bytes.data(), bytes.size())) {
    text = bytes;
  } else {
    CP1251ToUTF8(text, bytes.data(), bytes.size());
  }
  return text;
}

}  // namespace ini_dialect
