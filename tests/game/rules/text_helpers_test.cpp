// Text helpers of the game's displays and the wide text buffer.
#include "game/rules/text_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "game/rules/text_buffers.h"
#include "rules_fixture.h"

namespace {

class TextHelpersTest : public rules_fixture::RulesTest {};

TEST_F(TextHelpersTest, CountWordsCountsSpacesPlusOne) {
  EXPECT_EQ(CountWords(nullptr), 0);
  EXPECT_EQ(CountWords(u""), 1);
  EXPECT_EQ(CountWords(u"one two  three"), 4);
}

TEST_F(TextHelpersTest, CaseTranslationFallsBackToTheKey) {
  Put("data/translation.ini",
      "Wood=Wood\nWood_CASE=of wood\nStone=Stone\nStone_CASE=\n[Other]\nGold_CASE=x\n");
  EXPECT_EQ(std::u16string(GetCaseTranslation("Wood")), u"of wood");
  EXPECT_EQ(std::u16string(GetCaseTranslation("Stone")), u"Stone");
  EXPECT_EQ(std::u16string(GetCaseTranslation("Gold")), u"");  // only in a section
  EXPECT_EQ(GetCaseTranslation(nullptr), nullptr);
}

TEST_F(TextHelpersTest, TimeTextHasTwoDigitParts) {
  char text[16];
  EXPECT_EQ(FormatTimeText(125, text), 5);
  EXPECT_STREQ(text, "02:05");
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
  name.AppendWide(u"x\U0001F600");  // the pair would need units 8 and 9
  EXPECT_EQ(std::u16string(name.c_str()), u"Ann -45x");
  name.AppendWide(u"yz");
  EXPECT_EQ(std::u16string(name.c_str()), u"Ann -45xy");
  name.Clear();
  EXPECT_EQ(std::u16string(name.c_str()), u"");
}

}  // namespace
