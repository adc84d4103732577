/*
 * Converts text between UTF-8, UTF-16 and code page 1251. The strict conversions build a local
 * result and move it into the output only on success, so a failure leaves the caller's string as
 * it was. The lenient ones append to the output instead and put U+FFFD where the input is broken.
 * The copies into fixed buffers run a strict conversion first and then shorten the result at a
 * character boundary. UTF8SequenceLength tests only the shape of a sequence and accepts more than
 * DecodeUTF8 does.
 */
#include "engine/core/base/utf.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Code page 1251, bytes 0x80 to 0xFF.
constexpr char16_t kCP1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

void AppendUTF16(std::u16string& out, uint32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // Twenty bits remain, ten for each half: U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
// The code point must be at most 0x10FFFF; surrogates are not checked here, so callers sort them
// out first.
void AppendUTF8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one strict UTF-8 character at s[i]. Returns false on a broken one.
bool DecodeUTF8(const unsigned char* s, size_t n, size_t& i, uint32_t& cp) {
  // The index moves only on success. The lenient decoder depends on that to look at the same bytes
  // again after a failure. The caller ensures i < n.
  const unsigned char b0 = s[i];
  int extra;
  uint32_t minimum;
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, minimum = 0x80, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, minimum = 0x800, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, minimum = 0x10000, cp = b0 & 0x07;
  } else {
    return false;
  }
  // The bytes left include the lead, so a three-byte character needs more than two of them.
  if (n - i <= static_cast<size_t>(extra)) return false;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = s[i + k];
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refuses overlong forms, values past the Unicode range and surrogates. C0 80 would decode to 0,
  // but two bytes must give at least 0x80.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += static_cast<size_t>(extra) + 1;
  return true;
}

bool DecodeUTF8All(std::u16string& out, const char* text, size_t bytes) {
  std::u16string result;
  // Enough for any input, since a character never takes more UTF-16 units than UTF-8 bytes: four
  // bytes give two units.
  result.reserve(bytes);
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < bytes) {
    uint32_t cp;
    if (!DecodeUTF8(s, bytes, i, cp)) return false;
    AppendUTF16(result, cp);
  }
  out = std::move(result);
  return true;
}

bool EncodeUTF8All(std::string& out, const char16_t* wide, size_t units) {
  std::string result;
  result.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    uint32_t cp = wide[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate must be followed by a low one within the given units; a pair cut off at
      // the end fails the whole conversion.
      if (i + 1 >= units || wide[i + 1] < 0xDC00 || wide[i + 1] > 0xDFFF) return false;
      // Reverses the split in AppendUTF16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00u);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;
    }
    AppendUTF8(result, cp);
  }
  out = std::move(result);
  return true;
}

size_t WideLength(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

bool UTF8ToWide(std::u16string& out, const char* text) {
  if (!text) return false;
  return DecodeUTF8All(out, text, std::strlen(text));
}

bool UTF8ToWideN(std::u16string& out, const char* text, size_t bytes) {
  // Null with a byte count of 0 is an empty text and succeeds, unlike null in UTF8ToWide.
  if (!text && bytes) return false;
  return DecodeUTF8All(out, text, bytes);
}

bool WideToUTF8(std::string& out, const char16_t* wide) {
  if (!wide) return false;
  return EncodeUTF8All(out, wide, WideLength(wide));
}

bool WideToUTF8N(std::string& out, const char16_t* wide, size_t bytes) {
  if (!wide && bytes) return false;
  // The size is in bytes, not units, and an odd last byte is dropped: 5 bytes convert two units.
  return EncodeUTF8All(out, wide, bytes / sizeof(char16_t));
}

void AppendWideToUTF8Lenient(std::string& out, const char16_t* wide, size_t units) {
  for (size_t i = 0; i < units; ++i) {
    uint32_t cp = wide[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00u);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A surrogate without its partner becomes one replacement character, and the unit after it
      // is still examined on its own.
      cp = 0xFFFD;
    }
    AppendUTF8(out, cp);
  }
}

void AppendUTF8ToWideLenient(std::u16string& out, const char* text, size_t bytes) {
  if (!text) return;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < bytes) {
    uint32_t cp;
    if (DecodeUTF8(s, bytes, i, cp)) {
      AppendUTF16(out, cp);
      continue;
    }
    // A whole sequence that strict UTF-8 refuses is one character; a broken
    // one costs its first byte only, so the next character still decodes.
    const int length = UTF8SequenceLength(s + i, bytes - i);
    // ED A0 80 is a complete sequence for a surrogate and gives one U+FFFD. E2 followed by "A" is
    // broken, so it gives U+FFFD and then "A". Moving by at least 1 guarantees that the loop ends.
    i += length > 0 ? static_cast<size_t>(length) : 1;
    out += u'\uFFFD';
  }
}

bool CP1251ToWide(std::u16string& out, const char* text, size_t bytes) {
  if (!text && bytes) return false;
  std::u16string result;
  result.reserve(bytes);
  for (size_t i = 0; i < bytes; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // ASCII maps to itself and the table starts at byte 0x80, so 0xC0 reads entry 64. Each byte
    // yields one unit, so no byte value can make the conversion fail.
    result += b < 0x80 ? static_cast<char16_t>(b) : kCP1251High[b - 0x80];
  }
  out = std::move(result);
  return true;
}

bool CP1251ToUTF8(std::string& out, const char* text, size_t bytes) {
  std::u16string wide;
  if (!CP1251ToWide(wide, text, bytes)) return false;
  // The table holds no surrogates, so the encoding step has nothing to refuse.
  return EncodeUTF8All(out, wide.data(), wide.size());
}

bool UTF8ToWideCopy(const char* text, char16_t* dst, size_t capacity) {
  if (!dst || capacity == 0) return false;
  // Terminated before converting, so that a null or invalid source leaves an empty text in dst.
  // Truncation, by contrast, still returns true.
  dst[0] = 0;
  std::u16string wide;
  if (!UTF8ToWide(wide, text)) return false;
  size_t n = wide.size() < capacity - 1 ? wide.size() : capacity - 1;
  // Never split a surrogate pair.
  if (n > 0 && n < wide.size() && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
  std::memcpy(dst, wide.data(), n * sizeof(char16_t));
  dst[n] = 0;
  return true;
}

bool WideToUTF8Copy(const char16_t* wide, char* dst, size_t capacity) {
  if (!dst || capacity == 0) return false;
  dst[0] = 0;
  std::string utf8;
  if (!WideToUTF8(utf8, wide)) return false;
  // Leaves one byte for the terminator and cuts between characters.
  const size_t n = UTF8CutLength(utf8, capacity - 1);
  std::memcpy(dst, utf8.data(), n);
  dst[n] = 0;
  return true;
}

size_t UTF8CutLength(std::string_view text, size_t max) {
  if (text.size() <= max) return text.size();
  size_t n = max;
  // text[n] is the first byte to be dropped. While it is a continuation byte the cut lies inside a
  // character, so it moves back to the lead. For "a" followed by E2 82 AC and max 3, n goes from 3
  // to 1 and only "a" is kept.
  for (int back = 0; back < 4 && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80;
       ++back)
    --n;
  return n;
}

// Null and empty texts count as ASCII.
bool UTF8IsAscii(const char* text) {
  if (!text) return true;
  for (; *text; ++text) {
    if (static_cast<unsigned char>(*text) & 0x80) return false;
  }
  return true;
}

// Looks only at the lead's high bits and the continuation bytes after it. Overlong forms,
// surrogates and five-byte sequences therefore count as whole. A result of 0 means a stray
// continuation byte, an unsupported lead or a sequence that is cut short.
int UTF8SequenceLength(const unsigned char* bytes, size_t remaining) {
  if (remaining < 1) return 1;
  const unsigned char lead = bytes[0];
  int length;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
  } else if ((lead & 0xFC) == 0xF8) {
    length = 5;
  } else {
    return 0;
  }
  if (remaining < static_cast<size_t>(length)) return 0;
  for (int k = 1; k < length; ++k) {
    if ((bytes[k] & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Checks sequence shapes only, so ED A0 80 passes here although UTF8ToWide refuses it. A zero byte
// counts as an ordinary character, and null is valid only with length 0.
bool UTF8IsValid(const char* bytes, size_t length) {
  if (!bytes) return length == 0;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  size_t i = 0;
  while (i < length) {
    const int n = UTF8SequenceLength(s + i, length - i);
    if (n == 0) return false;
    i += static_cast<size_t>(n);
  }
  return true;
}
