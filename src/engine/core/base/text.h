#pragma once
// The engine's owned texts and routines on 0-terminated texts.
//
// Narrow text is UTF-8 (or the ANSI code page where a caller says so) in char;
// wide text is UTF-16 in char16_t. Every owned text is a heap block that is
// never null once constructed, and every copy makes a new block.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Most characters a copy into a gWString or gCString keeps.
constexpr size_t kMaxWideCopy = 65535;
constexpr size_t kMaxCStringCopy = 65534;

class gWString;

class gString {
 public:
  gString() { InitEmpty(); }
  explicit gString(const char* text) { Init(text); }
  explicit gString(std::string_view text);
  gString(const gString& other) { InitCopy(other); }
  gString(gString&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  gString& operator=(const gString& other) { return Assign(other); }
  gString& operator=(gString&& other) noexcept;
  ~gString() { Free(); }

  // (Re)initialises from a 0-terminated text; a null text gives the empty text.
  void Init(const char* text);
  static gString FromText(const char* text) { return gString(text); }
  void InitEmpty();
  void InitCopy(const gString& other) { Init(other.c_str()); }
  gString& Assign(const gString& other);
  static gString Concat(const gString& a, const gString& b);
  void Append(const char* text);
  // UTF-8 of a wide text. An empty source empties this text in place; a failed
  // conversion (invalid UTF-16) leaves it unchanged and returns false.
  bool AssignWideText(const char16_t* wide);
  bool AssignWide(const gWString& wide);
  void Free();

  const char* c_str() const { return text_ ? text_ : ""; }
  size_t size() const;
  bool empty() const { return c_str()[0] == 0; }
  std::string_view view() const { return c_str(); }

 private:
  void Adopt(char* block);
  char* text_ = nullptr;
};

class gWString {
 public:
  gWString() { Init(u""); }
  explicit gWString(const char16_t* text) { Init(text); }
  gWString(const gWString& other) { InitCopy(other); }
  gWString(gWString&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  gWString& operator=(const gWString& other) { return Assign(other); }
  gWString& operator=(gWString&& other) noexcept;
  ~gWString() { Free(); }

  // Copies at most 65,535 characters.
  void Init(const char16_t* text);
  void InitCopy(const gWString& other) { Init(other.c_str()); }
  gWString& Assign(const gWString& other);
  static gWString Concat(const gWString& a, const gWString& b);
  void Append(const char16_t* text);
  // UTF-16 of a UTF-8 text. An empty source empties this text in place; on a
  // failed conversion (invalid UTF-8) returns false and leaves it unchanged.
  bool AssignUTF8(const char* text);
  bool AssignString(const gString& text) { return AssignUTF8(text.c_str()); }
  void Free();

  const char16_t* c_str() const { return text_ ? text_ : u""; }
  size_t size() const;
  bool empty() const { return c_str()[0] == 0; }
  std::u16string_view view() const { return c_str(); }

 private:
  void Adopt(char16_t* block);
  char16_t* text_ = nullptr;
};

// An optional owned narrow text: may be null.
class gCString {
 public:
  gCString() = default;
  gCString(const gCString& other) { Assign(other.text_); }
  gCString& operator=(const gCString& other) {
    if (this != &other) Assign(other.text_);
    return *this;
  }
  ~gCString() { Free(); }

  // Frees the old text; a null source leaves null; otherwise a copy of at most
  // 65,534 characters.
  void Assign(const char* text);
  void Free();
  const char* get() const { return text_; }

 private:
  char* text_ = nullptr;
};

// N characters in place and a write position; the text is always terminated.
template <size_t N>
struct gTextBuf {
  static_assert(N > 0);
  char text[N] = {};
  int32_t pos = 0;

  void Clear() {
    pos = 0;
    text[0] = 0;
  }
  // Formatted print at the write position. Output that would not fit is cut so
  // that the text stays terminated inside the buffer.
  void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormatV(const char* format, va_list args);
  const char* c_str() const { return text; }
  static constexpr size_t capacity() { return N; }
};

// Bounded printf into a caller buffer of `size` bytes (at most size - 1
// characters and a terminating 0). Returns the characters written.
int FormatText(char* dst, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int FormatTextV(char* dst, size_t size, const char* format, va_list args);

template <size_t N>
void gTextBuf<N>::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

template <size_t N>
void gTextBuf<N>::AppendFormatV(const char* format, va_list args) {
  if (pos < 0 || static_cast<size_t>(pos) >= N) pos = static_cast<int32_t>(N - 1);
  pos += FormatTextV(text + pos, N - static_cast<size_t>(pos), format, args);
}

// Copies at most n - 1 characters and always terminates (n > 0). Returns the
// position in src after the last copied character; with a null argument or
// n == 0 nothing happens and src is returned.
const char* StrCopyN(char* dst, const char* src, size_t n);
// Copies at most n characters and a terminating 0 (dst needs n + 1 units).
void WStrCopyN(char16_t* dst, const char16_t* src, size_t n);
void WStrCopy(char16_t* dst, const char16_t* src, size_t dstCapacity);
size_t WStrLen(const char16_t* text);
// Appends src to dst (capacity in units, terminator included). Returns where
// src was put, or null when either is null or src does not fit.
char16_t* WStrCat(char16_t* dst, size_t dstCapacity, const char16_t* src);

// Byte-wise comparison with a to z folded to A to Z; other bytes compare as
// signed values. 0 when equal, -1 when a sorts first, 1 when b sorts first or
// either pointer is null.
int CompareNoCase(const char* a, const char* b);
// The same on UTF-16 units (a to z folded).
int CompareNoCaseW(const char16_t* a, const char16_t* b);

// Copy of path with `separator` appended when it is not empty and does not
// already end in "/" or "\".
std::string AddTrailingSeparator(std::string_view path, char separator);
std::u16string AddTrailingSeparatorW(std::u16string_view path, char16_t separator);
// AddTrailingSeparator(a, '\\') followed by b; b is never trimmed.
std::string JoinPath(std::string_view a, std::string_view b);
std::u16string JoinPathW(std::u16string_view a, std::u16string_view b);

// Decimal text of an int.
gString IntToString(int value);

// atoi-style parse: leading blanks, an optional sign, then digits. Overflow
// wraps through unsigned arithmetic (as the engine's data expects) instead of
// being undefined. A text without digits gives 0.
int TextToInt(const char* text);
