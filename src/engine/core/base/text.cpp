/*
 * Implements the owned text classes and the bounded routines on raw 0-terminated buffers. Owned
 * blocks come from NewBlock and go back through Free, so malloc and free must stay paired. The
 * assigning methods build the new block first and release the old one afterwards, which lets a
 * source point into the very text being replaced. Lengths are not stored: they are found by
 * scanning for the terminator.
 */
#include "engine/core/base/text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "engine/core/base/utf.h"

namespace {

// The length leaves out the terminator, which is added here, so the source needs none of its own.
template <class Char>
Char* NewBlock(const Char* text, size_t length) {
  auto* block = static_cast<Char*>(std::malloc((length + 1) * sizeof(Char)));
  if (!block) throw std::bad_alloc();  // out of memory is fatal, as with new
  // An empty view may carry a null pointer, which memcpy must not be given.
  if (length) std::memcpy(block, text, length * sizeof(Char));
  block[length] = 0;
  return block;
}

// The limit is tested before the character is read, so a buffer without a terminator is never read
// beyond it. A null text counts as length 0.
template <class Char>
size_t Length(const Char* text, size_t limit) {
  size_t n = 0;
  if (text) {
    while (n < limit && text[n]) ++n;
  }
  return n;
}

}  // namespace

// ---- gString ----

gString::gString(std::string_view text) {
  Adopt(NewBlock(text.data(), text.size()));
}

gString& gString::operator=(gString&& other) noexcept {
  if (this != &other) {
    Free();
    // The source is left with a null block, which c_str() presents as the empty text, so it stays
    // usable.
    text_ = std::exchange(other.text_, nullptr);
  }
  return *this;
}

void gString::Adopt(char* block) {
  Free();
  text_ = block;
}

void gString::Init(const char* text) {
  Adopt(NewBlock(text ? text : "", text ? std::strlen(text) : 0));
}

void gString::InitEmpty() {
  Adopt(NewBlock("", 0));
}

gString& gString::Assign(const gString& other) {
  if (this != &other) Init(other.c_str());
  return *this;
}

gString gString::Concat(const gString& a, const gString& b) {
  std::string joined(a.view());
  joined += b.view();
  return gString(std::string_view(joined));
}

void gString::Append(const char* text) {
  // Joining in a separate string keeps the old block alive until the end, so a text may be
  // appended to itself.
  std::string joined(view());
  if (text) joined += text;
  Adopt(NewBlock(joined.data(), joined.size()));
}

bool gString::AssignWideText(const char16_t* wide) {
  if (!wide || !wide[0]) {
    InitEmpty();
    return true;
  }
  std::string utf8;
  if (!WideToUTF8(utf8, wide)) return false;
  Adopt(NewBlock(utf8.data(), utf8.size()));
  return true;
}

bool gString::AssignWide(const gWString& wide) {
  return AssignWideText(wide.c_str());
}

void gString::Free() {
  std::free(text_);
  text_ = nullptr;
}

// Scans on each call; characters after an embedded 0, which the string_view constructor can store,
// are not counted.
size_t gString::size() const {
  return std::strlen(c_str());
}

// ---- gWString ----

gWString& gWString::operator=(gWString&& other) noexcept {
  if (this != &other) {
    Free();
    text_ = std::exchange(other.text_, nullptr);
  }
  return *this;
}

void gWString::Adopt(char16_t* block) {
  Free();
  text_ = block;
}

void gWString::Init(const char16_t* text) {
  Adopt(NewBlock(text ? text : u"", Length(text, kMaxWideCopy)));
}

gWString& gWString::Assign(const gWString& other) {
  if (this != &other) Init(other.c_str());
  return *this;
}

gWString gWString::Concat(const gWString& a, const gWString& b) {
  gWString out(a);
  out.Append(b.c_str());
  return out;
}

void gWString::Append(const char16_t* text) {
  std::u16string joined(view());
  if (text) joined.append(text, Length(text, kMaxWideCopy));
  // The limit holds for the joined text as well: 65,000 units plus 1,000 more keep 65,535.
  if (joined.size() > kMaxWideCopy) joined.resize(kMaxWideCopy);
  Adopt(NewBlock(joined.data(), joined.size()));
}

bool gWString::AssignUTF8(const char* text) {
  if (!text || !text[0]) {
    Init(u"");
    return true;
  }
  std::u16string wide;
  if (!UTF8ToWide(wide, text)) return false;
  if (wide.size() > kMaxWideCopy) wide.resize(kMaxWideCopy);
  Adopt(NewBlock(wide.data(), wide.size()));
  return true;
}

void gWString::Free() {
  std::free(text_);
  text_ = nullptr;
}

size_t gWString::size() const {
  return WStrLen(c_str());
}

// ---- gCString ----

void gCString::Assign(const char* text) {
  // Copied before Free, because the source may lie inside the block about to be released.
  char* copy = text ? NewBlock(text, Length(text, kMaxCStringCopy)) : nullptr;
  Free();
  text_ = copy;
}

void gCString::Free() {
  std::free(text_);
  text_ = nullptr;
}

// ---- routines ----

int FormatTextV(char* dst, size_t size, const char* format, va_list args) {
  if (!dst || size == 0) return 0;
  if (!format) {
    dst[0] = 0;
    return 0;
  }
  const int n = std::vsnprintf(dst, size, format, args);
  if (n < 0) {
    dst[0] = 0;
    return 0;
  }
  // vsnprintf returns the length the full output would have had. With size 8 and ten characters of
  // output, 7 were stored and 7 is returned, so a caller can advance its write position by the
  // result.
  return static_cast<size_t>(n) >= size ? static_cast<int>(size - 1) : n;
}

int FormatText(char* dst, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = FormatTextV(dst, size, format, args);
  va_end(args);
  return n;
}

const char* StrCopyN(char* dst, const char* src, size_t n) {
  if (!dst || !src || n == 0) return src;
  size_t i = 0;
  // One place is kept for the terminator: with n = 4, "abcdef" stores "abc" and the returned
  // pointer stands at "d", ready for the next piece.
  while (i + 1 < n && src[i]) {
    dst[i] = src[i];
    ++i;
  }
  dst[i] = 0;
  return src + i;
}

void WStrCopyN(char16_t* dst, const char16_t* src, size_t n) {
  if (!dst || !src) return;
  size_t i = 0;
  while (i < n && src[i]) {
    dst[i] = src[i];
    ++i;
  }
  dst[i] = 0;
}

void WStrCopy(char16_t* dst, const char16_t* src, size_t dstCapacity) {
  if (dstCapacity == 0) return;
  // WStrCopyN writes up to n + 1 units, so a capacity of 10 passes 9.
  const size_t n = dstCapacity - 1 < kMaxWideCopy ? dstCapacity - 1 : kMaxWideCopy;
  WStrCopyN(dst, src, n);
}

size_t WStrLen(const char16_t* text) {
  return Length(text, SIZE_MAX);
}

char16_t* WStrCat(char16_t* dst, size_t dstCapacity, const char16_t* src) {
  if (!dst || !src) return nullptr;
  // The scan stops at the capacity, so a dst without a terminator gives used == dstCapacity and is
  // refused below.
  const size_t used = Length(dst, dstCapacity);
  const size_t add = WStrLen(src);
  // Subtracting instead of adding avoids overflow. With capacity 8 and "abc" in dst, four units
  // fit with their terminator, while five are refused and dst stays unchanged.
  if (used >= dstCapacity || add >= dstCapacity - used) return nullptr;
  std::memcpy(dst + used, src, (add + 1) * sizeof(char16_t));
  return dst + used;
}

namespace {
template <class Char>
int CompareFolded(const Char* a, const Char* b) {
  // Two null pointers also give 1, so null never counts as equal, not even to null.
  if (!a || !b) return 1;
  for (;; ++a, ++b) {
    auto fold = [](Char c) -> int {
      // Folding upwards matters for order: "a" becomes 65 and so sorts before "_" (95).
      if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
      if constexpr (sizeof(Char) == 1) {
        // Byte 0xC3 counts as -61, so it sorts before every ASCII character and even before the
        // end of a shorter text.
        return static_cast<signed char>(c);  // the engine compares other bytes signed
      } else {
        return c;
      }
    };
    const int ca = fold(*a);
    const int cb = fold(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both characters are equal here, so one terminator means that both texts have ended.
    if (!*a) return 0;
  }
}
}  // namespace

int CompareNoCase(const char* a, const char* b) {
  return CompareFolded(a, b);
}
int CompareNoCaseW(const char16_t* a, const char16_t* b) {
  return CompareFolded(a, b);
}

std::string AddTrailingSeparator(std::string_view path, char separator) {
  std::string out(path);
  // Either slash counts as a separator, whichever one was asked for. An empty path stays empty, so
  // joining "" and "x" gives the relative "x", not "\x".
  if (!out.empty() && out.back() != '/' && out.back() != '\\') out += separator;
  return out;
}

std::u16string AddTrailingSeparatorW(std::u16string_view path, char16_t separator) {
  std::u16string out(path);
  if (!out.empty() && out.back() != u'/' && out.back() != u'\\') out += separator;
  return out;
}

std::string JoinPath(std::string_view a, std::string_view b) {
  std::string out = AddTrailingSeparator(a, '\\');
  out += b;
  return out;
}

std::u16string JoinPathW(std::u16string_view a, std::u16string_view b) {
  std::u16string out = AddTrailingSeparatorW(a, u'\\');
  out += b;
  return out;
}

gString IntToString(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return gString(text);
}

int TextToInt(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' ||
         *text == '\f') {
    ++text;
  }
  bool negative = false;
  // One sign is consumed whether it is plus or minus; a second one ends the number, so "--5" gives
  // 0.
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  // Unsigned arithmetic makes overflow wrap modulo 2^32: "4294967297" gives 1, and "-2147483648"
  // reaches the lowest int without signed overflow.
  uint32_t value = 0;
  while (*text >= '0' && *text <= '9') value = value * 10u + static_cast<uint32_t>(*text++ - '0');
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}
