/*
 * Turns names into 32-bit ids and ints into decimal text; run-time hashing ends in the header's
 * constexpr routine, so an id computed here equals the compile-time constant for the same bytes.
 */
#include "engine/core/base/name_id.h"

#include <cstring>

uint32_t MurmurHash2(const void* bytes, size_t length, uint32_t seed) {
  // A null pointer with length 0 is allowed and never reaches the string_view below.
  if (length == 0) return MurmurHash2Bytes({}, seed);
  return MurmurHash2Bytes(std::string_view(static_cast<const char*>(bytes), length), seed);
}

NameId HashNameId(const void* bytes, size_t length) {
  return MurmurHash2(bytes, length, 12345u);
}

NameId GetNameId(const char* text) {
  if (!text || !text[0]) return 0;
  return HashNameId(text, std::strlen(text));
}

void ReverseText(char* first, char* last) {
  while (first && last && first < last) {
    const char c = *first;
    *first++ = *last;
    *last-- = c;
  }
}

int IntToText(int value, char* buffer) {
  // The magnitude as unsigned, so that the most negative value does not overflow.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  int n = 0;
  // Digits come out lowest first: -120 is built as "021-" and then reversed. Testing at the end
  // makes 0 print as "0".
  do {
    buffer[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) buffer[n++] = '-';
  buffer[n] = 0;
  ReverseText(buffer, buffer + n - 1);
  return n;
}

int IntToText(char* buffer, int value) {
  return IntToText(value, buffer);
}
