// The developer flags: keys, 16-bit values, and a level's file replacing the
// whole set.
#include "game/rules/developer_flags.h"

#include <gtest/gtest.h>

#include <string>

#include "rules_fixture.h"

namespace {

// Checks the table of flags that LoadDeveloperFlags fills from the [main] section of an ini file,
// by default data/test.ini. Each load replaces the whole table, so a flag the file does not name
// becomes 0.
class DeveloperFlagsTest : public rules_fixture::RulesTest {};

TEST_F(DeveloperFlagsTest, MissingFileGivesZeroAndKeysAreReadAsWritten) {
  // Set beforehand so that the zeros below prove the load cleared it.
  SetDeveloperFlag(Game_Chit, 1);
  LoadDeveloperFlags();
  for (int i = 0; i < kDeveloperFlagCount; ++i) EXPECT_EQ(GetDeveloperFlag(i), 0) << i;

  std::string ini = "[main]\n";
  // Each key gets its own nonzero value, so two swapped keys or one not read would show.
  for (int i = 0; i < kDeveloperFlagCount; ++i)
    ini += std::string(DeveloperFlagKey(i)) + "=" + std::to_string(i + 1) + "\n";
  Put("data/test.ini", ini);
  LoadDeveloperFlags();
  for (int i = 0; i < kDeveloperFlagCount; ++i) EXPECT_EQ(GetDeveloperFlag(i), i + 1) << i;
  EXPECT_STREQ(DeveloperFlagKey(Came_Map_Ignore_Path_Obstacles), "Came_Map_Ignore_Path_Obstacles");
  EXPECT_STREQ(DeveloperFlagKey(Show_Bonus_Level_Open), "Show_Bonus_Level_Open");
  EXPECT_EQ(DeveloperFlagKey(42), nullptr);
  EXPECT_EQ(GetDeveloperFlag(42), 0);
  EXPECT_EQ(GetDeveloperFlag(-1), 0);
}

TEST_F(DeveloperFlagsTest, ValuesAreSigned16Bit) {
  // Only the low 16 bits are kept: 65536 becomes 0, 65537 becomes 1 and 40000 becomes -25536.
  Put("data/test.ini",
      "[main]\nGame_Test_Level=65536\nShow_Bonus_Level_Open=-3\nGame_3Speed=40000\n"
      "Game_Chit=65537\n");
  LoadDeveloperFlags();
  EXPECT_EQ(GetDeveloperFlag(Game_Test_Level), 0);
  EXPECT_EQ(GetDeveloperFlag(Show_Bonus_Level_Open), -3);
  EXPECT_EQ(GetDeveloperFlag(Game_3Speed), 40000 - 65536);
  EXPECT_EQ(GetDeveloperFlag(Game_Chit), 1);
}

TEST_F(DeveloperFlagsTest, LevelFileReplacesTheWholeSet) {
  Put("data/test.ini", "[main]\nGame_Chit=1\n");
  Put("data/maps/3/test.ini", "[main]\nGame_No_Time=1\n");
  LoadDeveloperFlags();
  for (int i = 0; i < kDeveloperFlagCount; ++i)
    EXPECT_EQ(IsDeveloperFlagSet(i), i == Game_Chit) << i;

  LoadDeveloperFlags("data/maps/3/test.ini");
  // The level's file does not mention this flag, so it would still be set if the files were
  // merged.
  EXPECT_FALSE(IsDeveloperFlagSet(Game_Chit));
  EXPECT_TRUE(IsDeveloperFlagSet(Game_No_Time));
}

}  // namespace
