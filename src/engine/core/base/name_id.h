#pragma once
// Name IDs: a 32-bit value standing for a name, so that type names, tags,
// animation ids and sound keys compare as integers.
#include <cstddef>
#include <cstdint>
#include <string_view>

using NameId = uint32_t;

// MurmurHash2 (32-bit) of the bytes with the given seed; bytes are taken
// unsigned. Usable at compile time, so that fixed names become constants.
constexpr uint32_t MurmurHash2Bytes(std::string_view bytes, uint32_t seed) {
  constexpr uint32_t m = 0x5bd1e995;
  size_t length = bytes.size();
  size_t i = 0;
  const auto at = [&](size_t k) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k]));
  };
  uint32_t h = seed ^ static_cast<uint32_t>(length);
  while (length >= 4) {
    uint32_t k = at(i) | at(i + 1) << 8 | at(i + 2) << 16 | at(i + 3) << 24;
    k *= m;
    k ^= k >> 24;
    k *= m;
    h *= m;
    h ^= k;
    i += 4;
    length -= 4;
  }
  switch (length) {
    case 3:
      h ^= at(i + 2) << 16;
      [[fallthrough]];
    case 2:
      h ^= at(i + 1) << 8;
      [[fallthrough]];
    case 1:
      h ^= at(i);
      h *= m;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}

// MurmurHash2 (32-bit) of the bytes with the given seed.
uint32_t MurmurHash2(const void* bytes, size_t length, uint32_t seed);
// MurmurHash2 of the bytes with seed 12345. Case-sensitive.
NameId HashNameId(const void* bytes, size_t length);
// 0 for a null or empty text ("no name"), else HashNameId of its bytes.
NameId GetNameId(const char* text);
// GetNameId at compile time: `constexpr NameId kWorker = NameIdOf("Worker");`.
constexpr NameId NameIdOf(std::string_view name) {
  return name.empty() ? 0 : MurmurHash2Bytes(name, 12345u);
}

// Writes value as decimal text ("-" when negative) with a terminating 0 into
// buffer, which needs 12 bytes; returns the characters written. INT_MIN prints
// all ten digits.
int IntToText(int value, char* buffer);
int IntToText(char* buffer, int value);
// Reverses the bytes from first to last (both included) in place.
void ReverseText(char* first, char* last);
