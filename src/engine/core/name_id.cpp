/*
 * Hashes bytes to 32-bit ids with MurmurHash2 and writes ints as decimal text. GetNameId sorts out
 * null and empty texts and hands the rest to HashNameId, which fixes the seed. Both IntToText
 * forms run the same routine, which produces the digits backwards and lets ReverseText turn them.
 */
#include "engine/core/name_id.h"

#include <cstring>

uint32_t MurmurHash2(const void* bytes, size_t length, uint32_t seed) {
  constexpr uint32_t m = 0x5bd1e995;
  const auto* data = static_cast<const unsigned char*>(bytes);
  uint32_t h = seed ^ static_cast<uint32_t>(length);
  while (length >= 4) {
    // Assembling the word by shifts gives the same hash on either byte order and needs no
    // alignment.
    uint32_t k = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                 static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    k *= m;
    k ^= k >> 24;
    k *= m;
    h *= m;
    h ^= k;
    data += 4;
    length -= 4;
  }
  // Falling through mixes in each of the one to three bytes left and multiplies once.
  switch (length) {
    case 3:
      h ^= static_cast<uint32_t>(data[2]) << 16;
      [[fallthrough]];
    case 2:
      h ^= static_cast<uint32_t>(data[1]) << 8;
      [[fallthrough]];
    case 1:
      h ^= data[0];
      h *= m;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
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
  do {
    buffer[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) buffer[n++] = '-';
  buffer[n] = 0;
  // -120 stands here as "021-"; the final 0 stays outside the range.
  ReverseText(buffer, buffer + n - 1);
  return n;
}

int IntToText(char* buffer, int value) {
  return IntToText(value, buffer);
}
