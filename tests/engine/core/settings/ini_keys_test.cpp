// Values kept in several ini keys: colours, pairs and composed keys.
#include "engine/core/settings/ini_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/files/ini_cache.h"
#include "support/test_support.h"

namespace {

// Checks the helpers that spread one value over several ini keys or build a key name from parts.
// Each test starts from a small file in a temp folder; values written through a helper are read
// back through it, and some also through GetIniInt to pin down the plain key they landed in.
class IniKeys : public testing::Test {
 protected:
  void SetUp() override {
    file_ = testing_support::MakeTempFolder("keys") + "/keys.ini";
    testing_support::WriteFile(file_, "[s]\nr=300\ng=-1\nb=7\na=128\n");
  }
  void TearDown() override { ClearIniCache(); }
  const char* F() const { return file_.c_str(); }
  std::string file_;
};

TEST_F(IniKeys, ColourChannelsKeepTheirLowByte) {
  // From the top byte down the order is a, r, g, b: a=128 gives 0x80 and b=7 gives 0x07.
  EXPECT_EQ(IniReadColor(F(), "s"), 0x802CFF07u);  // 300 -> 0x2C, -1 -> 0xFF
  EXPECT_EQ(IniReadColor(F(), "none"), 0u);
  IniWriteColor(F(), "t", 0x80102030u);
  // The default -1 is no channel value, so a key that was not written shows.
  EXPECT_EQ(GetIniInt(F(), "t", "a", -1), 128);
  EXPECT_EQ(GetIniInt(F(), "t", "r", -1), 16);
  EXPECT_EQ(IniReadColor(F(), "t"), 0x80102030u);
}

TEST_F(IniKeys, PairsAndComposedKeys) {
  IniWriteIntPair(F(), "p", "x", "y", {-4, 9});
  EXPECT_EQ(IniReadIntPair(F(), "p", "x", "y"), (IntPair{-4, 9}));
  EXPECT_EQ(IniReadIntPair(F(), "p", "w", "h"), (IntPair{0, 0}));

  IniWritePrefixedPair(F(), "p", "offset", "X", "Y", {3, 5});
  EXPECT_EQ(GetIniInt(F(), "p", "offsetX", 0), 3);
  EXPECT_EQ(IniReadPrefixedPair(F(), "p", "offset", "X", "Y"), (IntPair{3, 5}));
  EXPECT_EQ(IniReadPrefixedInt(F(), "p", "offset", "Y"), 5);

  IniWriteNumberedTime(F(), "p", 12, 2500);
  EXPECT_EQ(GetIniInt(F(), "p", "time12", 0), 2500);
  EXPECT_EQ(IniReadNumberedInt(F(), "p", "time", 12), 2500);
  EXPECT_EQ(IniReadNumberedInt(F(), "p", "time", -1), 0);
  // Composed keys are not limited to the old 255 characters.
  const std::string prefix(300, 'k');
  // Cut to 255 characters, both keys would be the same run of k, and the second value would
  // replace the first.
  IniWritePrefixedPair(F(), "p", prefix.c_str(), "a", "b", {1, 2});
  EXPECT_EQ(IniReadPrefixedPair(F(), "p", prefix.c_str(), "a", "b"), (IntPair{1, 2}));
}

}  // namespace
