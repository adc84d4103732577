// Resource amounts and values: their arithmetic, their ini keys and binary
// records, and the kind names.
#include "game/rules/resource_values.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/files/ini_cache.h"
#include "game/rules/bin_stream.h"
#include "game/rules/data_values.h"
#include "rules_fixture.h"

namespace {

// Checks the arithmetic on amounts, then sends amounts and single values through ini files and
// binary records and compares what comes back. Ini writes stay in the cache until SaveIniIfLoaded
// puts them on disk, and ClearIniCache forces the next read to go to the file. The two formats
// differ on the way in: ini amounts are pulled into a range, binary ones come back exactly as
// written.
class ResourceValuesTest : public rules_fixture::RulesTest {};

TEST_F(ResourceValuesTest, AmountsArithmetic) {
  const ResourceAmounts have{{1, 5, 0, 3}};
  // The first argument is what is needed and the second what is there. The result is the
  // shortfall, never below 0: 2 - 1 = 1, 5 - 5 = 0, 1 - 0 = 1, and 0 - 3 counts as 0.
  EXPECT_EQ(ResourceAmountsDiff({{2, 5, 1, 0}}, have), (ResourceAmounts{{1, 0, 1, 0}}));
  // Amounts at the ends of the int range (map files hold any) stay in it.
  EXPECT_EQ(ResourceAmountsDiff({{INT32_MAX, INT32_MIN, 0, 0}}, {{-5, 43, 0, 0}}),
            (ResourceAmounts{{INT32_MAX, 0, 0, 0}}));
  EXPECT_TRUE(ResourceAmountsCover(have, {{1, 5, 0, 3}}));
  // Every kind is compared on its own and an equal amount is enough. A negative cost is always met
  // here, while a single missing ore fails the whole check.
  EXPECT_TRUE(ResourceAmountsCover(have, {{0, -2, 0, 0}}));
  EXPECT_FALSE(ResourceAmountsCover(have, {{0, 0, 1, 0}}));
  EXPECT_EQ(have.CountPositive(), 3);
  EXPECT_FALSE(ResourceAmountsEmpty(have));
  // Empty means that no amount is above 0, so a lone negative amount still counts as empty.
  EXPECT_TRUE(ResourceAmountsEmpty({{0, -1, 0, 0}}));

  // A bad kind reads 0 and its writes are lost.
  ResourceAmounts amounts = have;
  // 4 is kResourceNone, one past the last real kind.
  amounts[4] = 9;
  amounts[-1] += 9;
  EXPECT_EQ(amounts, have);
  EXPECT_EQ(amounts[4], 0);
  EXPECT_EQ(have[7], 0);
}

TEST_F(ResourceValuesTest, AmountsRoundTripThroughIniAndBinary) {
  const ResourceAmounts cost{{-1, 20, 0, 2147483647}};
  // The first amount's key has no number; the other three end in 1 to 3.
  cost.WriteIni("out.ini", "Cost");
  SaveIniIfLoaded("out.ini");
  EXPECT_EQ(Read("out.ini"),
            "\xEF\xBB\xBF[Cost]\r\nresourceValue=-1\r\nresourceValue1=20\r\n"
            "resourceValue2=0\r\nresourceValue3=2147483647\r\n");
  // Without this the read would be answered from the cache and would not test the file.
  ClearIniCache();
  // Starting from 5s shows that reading replaces every amount, also with 0 when the section is
  // missing.
  ResourceAmounts read{{5, 5, 5, 5}};
  read.ReadIni("out.ini", "Cost");
  // Read back from a data file, amounts are checked: below 0 and beyond a
  // million are pulled into range (and logged).
  EXPECT_EQ(read, (ResourceAmounts{{0, 20, 0, kDataAmountMax}}));
  read.ReadIni("out.ini", "Missing");
  EXPECT_EQ(read, ResourceAmounts{});

  BinWriter writer;
  cost.WriteBin(writer);
  ResourceValue{kResourceOre, 12}.WriteBin(writer);
  // Six 32-bit numbers: four amounts, then one kind and its amount, 6 * 4 = 24 bytes. They must be
  // read in the order they were written.
  ASSERT_EQ(writer.Bytes().size(), 24u);
  BinReader reader;
  reader.Assign(writer.Bytes().data(), writer.Bytes().size());
  read.ReadBin(reader);
  ResourceValue value;
  value.ReadBin(reader);
  EXPECT_TRUE(reader.Ok());
  // Unlike the ini read, the binary read keeps -1 and 2147483647 as they are.
  EXPECT_EQ(read, cost);
  EXPECT_EQ(value.kind, kResourceOre);
  EXPECT_EQ(value.amount, 12);

  // A record cut short fails the stream and gives zeros from the cut on.
  reader.Assign(writer.Bytes().data(), 10);
  // 10 bytes hold two whole numbers and half of the third, so -1 and 20 arrive and the rest is 0.
  read.ReadBin(reader);
  EXPECT_FALSE(reader.Ok());
  EXPECT_EQ(read, (ResourceAmounts{{-1, 20, 0, 0}}));
}

TEST_F(ResourceValuesTest, ValueReadsItsKindByName) {
  Put("v.ini",
      "[gold]\nresource=gold\nresourceValue=7\n"
      "[wood]\nresource=Wood\nresourceValue=3\n"
      "[empty]\nresource=\nresourceValue=3\n"
      "[missing]\nresourceValue=3\n");
  const struct {
    const char* section;
    int kind;
    int amount;
  } cases[] = {{"gold", 3, 7}, {"wood", 4, 3}, {"empty", 4, 0}, {"missing", 4, 0}};
  for (const auto& c : cases) {
    // The value starts with a real kind and 99, so anything ReadIni failed to set would show.
    ResourceValue value{1, 99};
    value.ReadIni("v.ini", c.section);
    // Kind names ignore case. An unknown name such as Wood gives kind 4, none, but keeps its
    // amount of 3. An empty or missing name also gives none, and its amount is 0.
    EXPECT_EQ(value.kind, c.kind) << c.section;
    EXPECT_EQ(value.amount, c.amount) << c.section;
  }
  EXPECT_EQ(ResourceValue::ReadKindIni("v.ini", "gold", "resource"), kResourceGold);
  EXPECT_EQ(ResourceValue::ReadKindIni("v.ini", "gold", "other"), kResourceNone);
}

TEST_F(ResourceValuesTest, ValueWritesNoAmountWithoutAKind) {
  ResourceValue::WriteIni("w.ini", "Food", kResourceFood, 4);
  ResourceValue::WriteIni("w.ini", "None", kResourceNone, 4);
  // A kind out of range is written as an empty name, like kResourceNone.
  ResourceValue::WriteKindIni("w.ini", "None", "kind", 9);
  SaveIniIfLoaded("w.ini");
  EXPECT_EQ(Read("w.ini"),
            "\xEF\xBB\xBF[Food]\r\nresource=Food\r\nresourceValue=4\r\n"
            "[None]\r\nresource=\r\nkind=\r\n");
}

TEST_F(ResourceValuesTest, KindNamesAndTitles) {
  EXPECT_STREQ(ResourceNames::GetName(kResourceWorker), "Worker");
  EXPECT_STREQ(ResourceNames::GetName(kResourceGold), "Gold");
  EXPECT_STREQ(ResourceNames::GetName(kResourceNone), "");
  EXPECT_STREQ(ResourceNames::GetName(-1), "");
  EXPECT_EQ(ResourceNames::FindKind("ORE"), kResourceOre);
  EXPECT_EQ(ResourceNames::FindKind("Ores"), kResourceNone);
  EXPECT_EQ(ResourceNames::FindKind(""), kResourceNone);
  EXPECT_EQ(ResourceNames::FindKind(nullptr), kResourceNone);

  Put("data/translation.ini", "#BONUS_NAME_Food=Berries\n#BONUS_NAME_=Nothing\n[x]\n");
  EXPECT_EQ(std::u16string(ResourceNames::GetBonusTitle(kResourceFood)), u"Berries");
  EXPECT_EQ(std::u16string(ResourceNames::GetBonusTitleByName("food")), u"Berries");
  // kResourceNone has an empty name, so its title is looked up under the bare prefix. A title that
  // is not in the file comes back as empty text, not null.
  EXPECT_EQ(std::u16string(ResourceNames::GetBonusTitle(kResourceNone)), u"Nothing");
  EXPECT_EQ(std::u16string(ResourceNames::GetBonusTitle(kResourceOre)), u"");

  EXPECT_EQ(ReturnAnimationForKind(kResourceWorker), 1);
  EXPECT_EQ(ReturnAnimationForKind(kResourceGold), 3);
  // Kinds outside the real ones fall back to 2.
  EXPECT_EQ(ReturnAnimationForKind(kResourceNone), 2);
  EXPECT_EQ(ReturnAnimationForKind(-3), 2);
}

}  // namespace
