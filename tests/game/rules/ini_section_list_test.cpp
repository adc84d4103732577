// Section lists with includes.
#include "game/rules/ini_section_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules_fixture.h"

namespace {

class IniSectionListTest : public rules_fixture::RulesTest {
 protected:
  static std::vector<std::string> Names(const IniSectionList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.emplace_back(list.At(i));
    return names;
  }
};

TEST_F(IniSectionListTest, IncludesFollowInKeyOrderUntilTheFirstGap) {
  Put("data/maps/1/map.ini",
      "[Barn1]\ntype=barn\n[Include]\n0=data/maps/common.ini\n2=data/maps/never.ini\n"
      "[Tree1]\ntype=simple\n");
  Put("data/maps/common.ini", "[Include]\n0=data/maps/nested.ini\n[Barn1]\n[Well1]\n");
  Put("data/maps/nested.ini", "[Nested1]\n");
  Put("data/maps/never.ini", "[Never1]\n");
  IniSectionList list;
  list.Load("data/maps/1/map.ini");
  // The file's own sections with [Include], then the include's sections (not
  // its own includes); a name in two files is listed twice.
  EXPECT_EQ(Names(list),
            (std::vector<std::string>{"Barn1", "Include", "Tree1", "Include", "Barn1", "Well1"}));
  EXPECT_EQ(list.At(list.Count()), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
}

TEST_F(IniSectionListTest, MissingIncludesAreSkippedAndMissingFilesGiveNothing) {
  Put("a.ini", "[A]\n[Include]\n0=missing.ini\n1=b.ini\n");
  Put("b.ini", "[B]\n");
  IniSectionList list;
  list.Load("a.ini");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "Include", "B"}));

  list.Load("missing.ini");
  EXPECT_EQ(list.Count(), 0);
  list.Load(nullptr);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(IniSectionListTest, ManySectionsAreAllKept) {
  // Far more names than the 10,000 bytes the list once had room for.
  std::string ini;
  for (int i = 0; i < 2000; ++i) ini += "[Object_with_a_long_name_" + std::to_string(i) + "]\n";
  Put("big.ini", ini);
  IniSectionList list;
  list.Load("big.ini");
  ASSERT_EQ(list.Count(), 2000);
  EXPECT_STREQ(list.At(1999), "Object_with_a_long_name_1999");
  list.Free();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
