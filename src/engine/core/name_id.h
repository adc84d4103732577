#pragma once
// Name IDs: a 32-bit value standing for a name, so that type names, tags,
// animation ids and sound keys compare as integers.
#include <cstddef>
#include <cstdint>

using NameId = uint32_t;

// MurmurHash2 (32-bit) of the bytes with the given seed.
uint32_t MurmurHash2(const void* bytes, size_t length, uint32_t seed);
// MurmurHash2 of the bytes with seed 12345. Case-sensitive.
NameId HashNameId(const void* bytes, size_t length);
// 0 for a null or empty text ("no name"), else HashNameId of its bytes.
NameId GetNameId(const char* text);

// Writes value as decimal text ("-" when negative) with a terminating 0 into
// buffer, which needs 12 bytes; returns the characters written. INT_MIN prints
// all ten digits.
int IntToText(int value, char* buffer);
int IntToText(char* buffer, int value);
// Reverses the bytes from first to last (both included) in place.
void ReverseText(char* first, char* last);
