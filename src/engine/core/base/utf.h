#pragma once
// Conversions between UTF-8, UTF-16 and Windows code page 1251, and UTF-8
// checks. Every conversion returns true on success and then replaces `out`;
// on failure `out` is left as it was.
#include <cstddef>
#include <string>
#include <string_view>

// Strict UTF-8 to UTF-16: overlong forms, encoded surrogates, code points past
// U+10FFFF and broken sequences fail. Code points past U+FFFF become pairs.
bool UTF8ToWide(std::u16string& out, const char* text);
bool UTF8ToWideN(std::u16string& out, const char* text, size_t bytes);
// UTF-16 to UTF-8; a lone surrogate fails.
bool WideToUTF8(std::string& out, const char16_t* wide);
bool WideToUTF8N(std::string& out, const char16_t* wide, size_t bytes);
// UTF-16 to UTF-8 that goes on over a lone surrogate, writing U+FFFD for it
// (for damaged files whose other text must survive); appends to `out`.
void AppendWideToUTF8Lenient(std::string& out, const char16_t* wide, size_t units);
// UTF-8 to UTF-16 that goes on over what strict UTF-8 refuses (five-byte and
// overlong forms, encoded surrogates, code points past U+10FFFF, broken
// sequences), writing one U+FFFD for each such sequence or stray byte. Files
// without a signature pass the lenient UTF8IsValid check with such bytes, and
// their other text must still show. Appends to `out`.
void AppendUTF8ToWideLenient(std::u16string& out, const char* text, size_t bytes);
// Windows code page 1251 (Cyrillic) to UTF-16 / UTF-8. Every byte maps to a
// character (0x98, unassigned, maps to U+FFFD), so these never fail.
bool CP1251ToWide(std::u16string& out, const char* text, size_t bytes);
bool CP1251ToUTF8(std::string& out, const char* text, size_t bytes);

// Conversions into caller buffers of `capacity` units, terminator included;
// longer results are cut at a whole character. False when the input is invalid
// (dst then holds the empty text).
bool UTF8ToWideCopy(const char* text, char16_t* dst, size_t capacity);
bool WideToUTF8Copy(const char16_t* wide, char* dst, size_t capacity);

// The longest prefix of at most `max` bytes that does not split a character:
// the text's size when it fits, else `max` less the continuation bytes (at
// most four) that would start the cut-off part.
size_t UTF8CutLength(std::string_view text, size_t max);

// True when no byte has its top bit set.
bool UTF8IsAscii(const char* text);
// Length of the sequence that starts at `bytes`: 1 to 5, or 0 for a broken
// one. Five-byte forms are accepted, as the engine's data checks always did.
int UTF8SequenceLength(const unsigned char* bytes, size_t remaining);
bool UTF8IsValid(const char* bytes, size_t length);
