#include "engine/core/base/utf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Utf, RoundTripsThroughUtf16WithSurrogatePairs) {
  const char* samples[] = {
      "",
      "plain ascii",
      "\xC3\xA9t\xC3\xA9",                 // two-byte sequences
      "\xE2\x82\xAC 5",                    // euro sign, three bytes
      "\xF0\x9F\x98\x80\xF0\x90\x80\x80",  // U+1F600 and U+10000: surrogate pairs
      "\xF4\x8F\xBF\xBF",                  // U+10FFFF, the last code point
  };
  for (const char* s : samples) {
    std::u16string wide;
    ASSERT_TRUE(UTF8ToWide(wide, s)) << s;
    std::string back;
    ASSERT_TRUE(WideToUTF8(back, wide.c_str()));
    EXPECT_EQ(back, s);
  }
  std::u16string wide;
  ASSERT_TRUE(UTF8ToWide(wide, "\xF0\x9F\x98\x80"));
  EXPECT_EQ(wide, (std::u16string{0xD83D, 0xDE00}));
}

TEST(Utf, RejectsInvalidInputAndKeepsOutput) {
  const char* invalid[] = {
      "\x80",                  // lone continuation byte
      "abc\xC3",               // lead byte at the very end
      "\xC0\xAF",              // overlong "/"
      "\xE0\x80\xAF",          // overlong, three bytes
      "\xED\xA0\x80",          // an encoded surrogate
      "\xF4\x90\x80\x80",      // past U+10FFFF
      "\xF8\x88\x80\x80\x80",  // five-byte form
      "\xC3\x28",              // bad continuation
  };
  for (const char* s : invalid) {
    std::u16string wide = u"kept";
    EXPECT_FALSE(UTF8ToWide(wide, s)) << testing::PrintToString(s);
    EXPECT_EQ(wide, u"kept");
  }
  const std::u16string badWide[] = {
      {0xD800},        // high surrogate alone
      {0xDC00, u'a'},  // low surrogate first
      {u'a', 0xD83D, u'b'},
  };
  for (const auto& w : badWide) {
    std::string out = "kept";
    EXPECT_FALSE(WideToUTF8(out, w.c_str()));
    EXPECT_EQ(out, "kept");
  }
}

TEST(Utf, LengthBoundedForms) {
  std::u16string wide;
  ASSERT_TRUE(UTF8ToWideN(wide, "abc\xC3\xA9zzz", 5));
  EXPECT_EQ(wide, u"abc\u00E9");
  ASSERT_TRUE(UTF8ToWideN(wide, "", 0));
  EXPECT_TRUE(wide.empty());
  EXPECT_FALSE(UTF8ToWideN(wide, "ab\xC3\xA9", 3));  // cuts a character
  std::string narrow;
  ASSERT_TRUE(WideToUTF8N(narrow, u"\u00E9xyz", 4));  // bytes, not characters
  EXPECT_EQ(narrow, "\xC3\xA9x");
}

TEST(Utf, CodePage1251) {
  const char text[] = "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8 \x88";  // "Привет Ёё €"
  std::u16string wide;
  ASSERT_TRUE(CP1251ToWide(wide, text, std::strlen(text)));
  EXPECT_EQ(wide, u"\u041F\u0440\u0438\u0432\u0435\u0442 \u0401\u0451 \u20AC");
  std::string utf8;
  ASSERT_TRUE(CP1251ToUTF8(utf8, text, std::strlen(text)));
  EXPECT_EQ(utf8, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\x81\xD1\x91 \xE2\x82\xAC");
}

TEST(Utf, CopiesIntoCallerBuffersCutAtWholeCharacters) {
  char16_t wide[4];
  ASSERT_TRUE(UTF8ToWideCopy("ab\xF0\x9F\x98\x80", wide, 4));  // pair would not fit
  EXPECT_EQ(std::u16string(wide), u"ab");
  EXPECT_FALSE(UTF8ToWideCopy("\x80", wide, 4));
  EXPECT_EQ(wide[0], 0);

  char narrow[4];
  ASSERT_TRUE(WideToUTF8Copy(u"a\u20AC", narrow, 4));  // 'a' + 3 bytes needs 5
  EXPECT_STREQ(narrow, "a");
  ASSERT_TRUE(WideToUTF8Copy(u"abc", narrow, 4));
  EXPECT_STREQ(narrow, "abc");
}

TEST(Utf, LenientDecodingReplacesWhatStrictUtf8Refuses) {
  const struct {
    std::string bytes;
    std::u16string wide;
  } cases[] = {
      {"a\xC3\xA9\xF0\x9F\x98\x80", u"a\u00E9\U0001F600"},  // valid text as it is
      {"\xF8\x88\x80\x80\x80z", u"\uFFFDz"},                // a five-byte form
      {"\xED\xA0\x80z", u"\uFFFDz"},                        // an encoded surrogate
      {"\xC0\x80z", u"\uFFFDz"},                            // an overlong form
      {"\xF4\x90\x80\x80z", u"\uFFFDz"},                    // past U+10FFFF
      {"\xE2\x82z", u"\uFFFD\uFFFDz"},                      // broken: each byte alone
      {"\xFF\x80", u"\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    std::u16string out = u">";
    AppendUTF8ToWideLenient(out, c.bytes.data(), c.bytes.size());
    EXPECT_EQ(out, u">" + c.wide) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf, Validation) {
  const struct {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"plain", true},
      {"\xC3\xA9 and \xE2\x82\xAC", true},  // a two-byte and a three-byte sequence
      {"\x80", false},                      // lone continuation byte
      {"ab\xE2\x82", false},                // lead byte whose sequence runs off the end
      {"\xC3", false},                      // lead byte at the very end
      {"\xF8\x88\x80\x80\x80", true},       // five-byte forms are accepted here
      {"\xFC\x80\x80\x80\x80\x80", false},  // six-byte forms are not
      {"\xFF", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UTF8IsValid(c.bytes, std::strlen(c.bytes)), c.valid)
        << testing::PrintToString(c.bytes);
  }
  EXPECT_TRUE(UTF8IsAscii("abc ~"));
  EXPECT_FALSE(UTF8IsAscii("ab\xC3\xA9"));
  const unsigned char two[] = {0xC3, 0xA9};
  EXPECT_EQ(UTF8SequenceLength(two, 2), 2);
  EXPECT_EQ(UTF8SequenceLength(two, 1), 0);
  EXPECT_EQ(UTF8SequenceLength(two, 0), 1);
}

TEST(Utf, CutLengthNeverSplitsACharacter) {
  const struct {
    const char* text;
    size_t max;
    size_t length;
  } cases[] = {
      {"abc", 5, 3},                       // fits whole
      {"abc", 2, 2},                       // ASCII cuts anywhere
      {"a\xC3\xA9", 2, 1},                 // would split the two-byte character
      {"a\xE2\x82\xAC", 3, 1},             // would split the three-byte character
      {"a\xE2\x82\xAC", 4, 4},             // fits whole
      {"\x80\x80\x80\x80\x80\x80", 5, 1},  // broken text: at most four bytes back
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UTF8CutLength(c.text, c.max), c.length) << testing::PrintToString(c.text);
  }
}

}  // namespace
