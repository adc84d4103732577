// Text helpers of the game's displays and the wide text buffer.
#include "game/rules/text_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "game/rules/text_buffers.h"
#include "rules_fixture.h"

namespace {

// Checks the text helpers and the fixed-size wide buffer against literal expected results, null
// and empty input included. The translation test writes its own ini before any lookup, while the
// marker-filling test needs no fixture and walks one table through both fill functions.
class TextHelpersTest : public rules_fixture::RulesTest {};

TEST_F(TextHelpersTest, CountWordsCountsSpacesPlusOne) {
  EXPECT_EQ(CountWords(nullptr), 0);
  EXPECT_EQ(CountWords(u""), 1);
  // Each space counts, so the double one adds an empty word: three spaces plus one give 4.
  EXPECT_EQ(CountWords(u"one two  three"), 4);
}

TEST_F(TextHelpersTest, CaseTranslationFallsBackToTheKey) {
  Put("data/translation.ini",
      "Wood=Wood\nWood_CASE=of wood\nStone=Stone\nStone_CASE=\n[Other]\nGold_CASE=x\n");
  EXPECT_EQ(std::u16string(GetCaseTranslation("Wood")), u"of wood");
  // An empty _CASE value counts as absent, so the lookup falls back.
  EXPECT_EQ(std::u16string(GetCaseTranslation("Stone")), u"Stone");
  EXPECT_EQ(std::u16string(GetCaseTranslation("Gold")), u"");  // only in a section
  EXPECT_EQ(GetCaseTranslation(nullptr), nullptr);
}

TEST_F(TextHelpersTest, TimeTextHasTwoDigitParts) {
  char text[16];
  // 125 is 2 * 60 + 5; the result is the length without the terminating zero.
  EXPECT_EQ(FormatTimeText(125, text), 5);
  EXPECT_STREQ(text, "02:05");
  // Minutes are not carried into hours, so 6000 / 60 widens the first part to three digits.
  FormatTimeText(6000, text);
  EXPECT_STREQ(text, "100:00");
}

TEST_F(TextHelpersTest, WideBufferAppendsAndCutsWholeCharacters) {
  WideTextBuf<10> name;
  name.AppendWide(u"Ann");
  name.AppendSpace();
  name.AppendInt(-45);
  EXPECT_EQ(std::u16string(name.c_str()), u"Ann -45");
  EXPECT_EQ(name.pos, 7);
  // Unit 9 is kept for the terminating zero, so only half the pair would fit and none of it is
  // written.
  name.AppendWide(u"x\U0001F600");  // the pair would need units 8 and 9
  EXPECT_EQ(std::u16string(name.c_str()), u"Ann -45x");
  // One unit is left, at index 8: y takes it and z is dropped.
  name.AppendWide(u"yz");
  EXPECT_EQ(std::u16string(name.c_str()), u"Ann -45xy");
  name.Clear();
  EXPECT_EQ(std::u16string(name.c_str()), u"");
}

TEST(TextFill, OnlyTheFirstMarkerTakesTheValueAndEveryOtherPercentStands) {
  const struct {
    const char* text;
    const char* count;  // FillCount(text, 7)
    const char* name;   // FillName(text, "Anna")
  } rows[] = {
      {"%d left", "7 left", "%d left"},
      {"Bye, %s!", "Bye, %s!", "Bye, Anna!"},
      {"%s%s %n %x %%", "%s%s %n %x %%", "Anna%s %n %x %%"},
      {"%d of %d, 100%", "7 of %d, 100%", "%d of %d, 100%"},
      {"%", "%", "%"},
      {"", "", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FillCount(row.text, 7), row.count) << row.text;
    EXPECT_EQ(FillName(row.text, "Anna"), row.name) << row.text;
  }
  EXPECT_EQ(FillCount(nullptr, 3), "");
  EXPECT_EQ(FillName("Hi %s", nullptr), "Hi ");
}

}  // namespace
