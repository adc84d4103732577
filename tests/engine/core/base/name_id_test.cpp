#include "engine/core/base/name_id.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// SMHasher's verification of a 32-bit hash: hash the prefixes 0..255 of the
// bytes 0, 1, ..., 255 with seeds 256 - i, then hash those 256 results with
// seed 0. 0x27864C1E is the value published for MurmurHash2.
TEST(NameId, MurmurHash2MatchesPublishedVerificationValue) {
  unsigned char key[256];
  unsigned char hashes[256 * 4];
  for (int i = 0; i < 256; ++i) {
    key[i] = static_cast<unsigned char>(i);
    const uint32_t h = MurmurHash2(key, static_cast<size_t>(i), static_cast<uint32_t>(256 - i));
    for (int b = 0; b < 4; ++b) hashes[i * 4 + b] = static_cast<unsigned char>(h >> (8 * b));
  }
  EXPECT_EQ(MurmurHash2(hashes, sizeof hashes, 0), 0x27864C1Eu);
}

TEST(NameId, HashesWithSeed12345) {
  // Values from a separate reference script of the published algorithm.
  const struct {
    const char* name;
    uint32_t id;
  } cases[] = {
      {"a", 0xdd6eaa72},           {"ab", 0x46c7e4f2},
      {"abc", 0xe64e1d8a},         {"abcd", 0x2d36c2a6},
      {"worker", 0x0e4684da},      {"Worker", 0x100c3db3},
      {"gold_mine01", 0x7f7be35a}, {"\xd0\xb7\xd0\xbe\xd0\xbb\xd0\xbe\xd1\x82\xd0\xbe", 0x0bc02b5e},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetNameId(c.name), c.id) << c.name;
    EXPECT_EQ(HashNameId(c.name, std::strlen(c.name)), c.id) << c.name;
    EXPECT_EQ(NameIdOf(c.name), c.id) << c.name;
  }
  static_assert(NameIdOf("Worker") == 0x100c3db3u);
}

TEST(NameId, NullAndEmptyAreNoName) {
  EXPECT_EQ(GetNameId(nullptr), 0u);
  EXPECT_EQ(GetNameId(""), 0u);
  static_assert(NameIdOf("") == 0u);
  EXPECT_NE(HashNameId("", 0), 0u);  // the hash itself is not 0 for no bytes
}

TEST(NameId, IntToText) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{0, "0"},
               {7, "7"},
               {-45, "-45"},
               {1000, "1000"},
               {INT_MAX, "2147483647"},
               {INT_MIN, "-2147483648"}};
  for (const auto& c : cases) {
    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    const int n = IntToText(c.value, buffer);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)));
    char other[12];
    EXPECT_EQ(IntToText(other, c.value), n);
    EXPECT_STREQ(other, c.text);
  }
}

}  // namespace
