/*
 * Pins down the edge cases of the text routines, string classes, colour and containers that the
 * engine builds on. Most tests run a table of inputs through one function, or take one object
 * through a series of changes and check its state after each. What they guard is mainly what
 * happens at the limits: full buffers, null pointers, failed conversions, overflow and indices out
 * of range. The classes that own memory are also checked for independent copies and for freeing
 * what they hold.
 */
#include "engine/core/base/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/base/color.h"
#include "engine/core/base/containers.h"

namespace {

// The result is exactly -1, 0 or 1, not a byte difference. A null on either side gives 1, even
// when both are null, so null never compares equal and has no place in a sort order.
TEST(CompareNoCase, Table) {
  const struct {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"abc", "ABC", 0},
      {"ab", "abc", -1},
      {"abc", "ab", 1},
      {"", "", 0},
      {"a", "B", -1},
      {"Z", "a", 1},
      {"data\\Menu", "DATA\\menu", 0},
      // Bytes past ASCII compare as signed values: 0xC0 sorts before 'A'.
      {"\xC0", "A", -1},
      {nullptr, "a", 1},
      {"a", nullptr, 1},
      {nullptr, nullptr, 1},
      // '_' (0x5F) sits between the folded upper case and the lower case letters.
      {"_", "a", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareNoCase(c.a, c.b), c.expected)
        << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
  }
  EXPECT_EQ(CompareNoCaseW(u"Menu.INI", u"menu.ini"), 0);
  EXPECT_EQ(CompareNoCaseW(u"a", u"b"), -1);
}

// Here n is the size of the destination with its terminator: n = 4 copies at most three
// characters. The result points at the first source character not copied, so a caller can go on
// from there.
TEST(StrCopyN, CopiesAtMostNMinusOneAndTerminates) {
  const struct {
    const char* src;
    size_t n;
    const char* copied;
    size_t consumed;
  } cases[] = {
      {"abcdef", 4, "abc", 3}, {"ab", 4, "ab", 2}, {"abc", 4, "abc", 3}, {"abc", 1, "", 0}};
  for (const auto& c : cases) {
    char dst[8];
    std::memset(dst, 'x', sizeof dst);
    const char* rest = StrCopyN(dst, c.src, c.n);
    EXPECT_STREQ(dst, c.copied);
    EXPECT_EQ(rest, c.src + c.consumed);
  }
  const char* src = "abc";
  // A null destination or a size of 0 writes nothing, not even a terminator, and returns the
  // source unmoved.
  EXPECT_EQ(StrCopyN(nullptr, src, 4), src);
  char dst[4] = "zz";
  EXPECT_EQ(StrCopyN(dst, src, 0), src);
  EXPECT_STREQ(dst, "zz");
}

TEST(WideRoutines, CopyLengthAndBoundedAppend) {
  char16_t dst[8];
  // Unlike StrCopyN, the wide form counts characters without the terminator: 3 copies three and
  // writes a fourth unit.
  WStrCopyN(dst, u"abcdef", 3);
  EXPECT_EQ(std::u16string(dst), u"abc");
  // WStrCopy takes the size of the whole buffer instead: 8 units hold seven characters and the
  // terminator.
  WStrCopy(dst, u"0123456789", sizeof dst / sizeof dst[0]);
  EXPECT_EQ(std::u16string(dst), u"0123456");
  EXPECT_EQ(WStrLen(nullptr), 0u);
  EXPECT_EQ(WStrLen(u"abc"), 3u);

  char16_t buf[6] = u"ab";
  // On success the result points at the place where the added text starts, here after "ab".
  EXPECT_EQ(WStrCat(buf, 6, u"cd"), buf + 2);
  EXPECT_EQ(std::u16string(buf), u"abcd");
  // Four characters, two more and the terminator need 7 units of 6. The append is refused whole
  // rather than cut, and the buffer keeps its text.
  EXPECT_EQ(WStrCat(buf, 6, u"ef"), nullptr);  // would not fit with its terminator
  EXPECT_EQ(std::u16string(buf), u"abcd");
  EXPECT_EQ(WStrCat(nullptr, 6, u"x"), nullptr);
}

TEST(Paths, JoinAndTrailingSeparator) {
  const struct {
    const char* a;
    const char* b;
    const char* joined;
  } cases[] = {{"data", "menu.ini", "data\\menu.ini"},
               {"data/", "x", "data/x"},
               {"data\\", "x", "data\\x"},
               {"", "x", "x"},
               {"a", "/b", "a\\/b"}};
  // A backslash is added unless the first part is empty or already ends in either kind of
  // separator. A separator at the start of the second part is kept, hence "a\/b".
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.a, c.b), c.joined);
  EXPECT_EQ(JoinPathW(u"data", u"menu.ini"), u"data\\menu.ini");
  // An empty path stays empty, since a lone separator would turn it into the root.
  EXPECT_EQ(AddTrailingSeparator("", '/'), "");
  EXPECT_EQ(AddTrailingSeparator("a", '/'), "a/");
  EXPECT_EQ(AddTrailingSeparatorW(u"a\\", u'/'), u"a\\");
}

TEST(FormatText, CutsAndTerminates) {
  char small[5];
  // The result is the number of characters stored, 4, and not the 9 that the whole text would
  // need, as snprintf would return.
  EXPECT_EQ(FormatText(small, sizeof small, "%d-%s", 12, "abcdef"), 4);
  EXPECT_STREQ(small, "12-a");
  char exact[6];
  EXPECT_EQ(FormatText(exact, sizeof exact, "%s", "hello"), 5);
  EXPECT_STREQ(exact, "hello");
}

TEST(TextBuf, AppendsUntilFullAndStaysTerminated) {
  gTextBuf<8> buf;
  buf.AppendFormat("%s", "abc");
  buf.AppendFormat("%d", 42);
  EXPECT_STREQ(buf.c_str(), "abc42");
  EXPECT_EQ(buf.pos, 5);
  // Capacity 8 leaves room for seven characters. Five are in use, so two of the four fit, and pos
  // stops at 7, on the terminator.
  buf.AppendFormat("%s", "xyzw");
  EXPECT_STREQ(buf.c_str(), "abc42xy");
  EXPECT_EQ(buf.pos, 7);
  buf.AppendFormat("more");  // full: nothing is written past the capacity
  EXPECT_STREQ(buf.c_str(), "abc42xy");
  EXPECT_EQ(buf.pos, 7);
  buf.Clear();
  EXPECT_STREQ(buf.c_str(), "");
}

TEST(Strings, CopiesAreIndependentAndNeverNull) {
  gString empty;
  EXPECT_STREQ(empty.c_str(), "");
  gString a("data");
  gString b(a);
  b.Append("\\menu");
  EXPECT_STREQ(a.c_str(), "data");
  EXPECT_STREQ(b.c_str(), "data\\menu");
  EXPECT_NE(a.c_str(), b.c_str());
  // Assigning a string to itself must not free the text before it has been copied.
  a.Assign(a);
  EXPECT_STREQ(a.c_str(), "data");
  EXPECT_STREQ(gString::Concat(a, b).c_str(), "datadata\\menu");
  gString null(static_cast<const char*>(nullptr));
  EXPECT_STREQ(null.c_str(), "");
  EXPECT_STREQ(IntToString(-12).c_str(), "-12");
}

// A conversion that fails leaves the old text in place, while an empty input is a success and
// clears it.
TEST(Strings, WideAndNarrowConversionKeepsOldTextOnFailure) {
  gWString w;
  ASSERT_TRUE(w.AssignUTF8("Zo\xC3\xAB \xF0\x9F\x98\x80"));  // e-diaeresis and U+1F600
  EXPECT_EQ(std::u16string(w.view()), u"Zo\u00EB \U0001F600");
  EXPECT_FALSE(w.AssignUTF8("bad \xC3"));
  EXPECT_EQ(std::u16string(w.view()), u"Zo\u00EB \U0001F600");
  ASSERT_TRUE(w.AssignUTF8(""));
  EXPECT_TRUE(w.empty());

  gString s("keep");
  // A high surrogate followed by the terminator has no second half, so there is no character to
  // convert.
  const char16_t lone[] = {u'a', 0xD800, 0};
  EXPECT_FALSE(s.AssignWideText(lone));
  EXPECT_STREQ(s.c_str(), "keep");
  ASSERT_TRUE(s.AssignWide(gWString(u"\u0416\U0001F600")));
  EXPECT_STREQ(s.c_str(), "\xD0\x96\xF0\x9F\x98\x80");
  ASSERT_TRUE(s.AssignWideText(u""));
  EXPECT_TRUE(s.empty());
}

TEST(Strings, WideCopiesStopAt65535) {
  std::u16string longText(70000, u'x');
  gWString w(longText.c_str());
  EXPECT_EQ(w.size(), kMaxWideCopy);
  gCString c;
  // Unlike gString, gCString can hold null: it starts that way and returns to it when null is
  // assigned.
  EXPECT_EQ(c.get(), nullptr);
  std::string longNarrow(70000, 'y');
  c.Assign(longNarrow.c_str());
  EXPECT_EQ(std::strlen(c.get()), kMaxCStringCopy);
  c.Assign(nullptr);
  EXPECT_EQ(c.get(), nullptr);
}

// Leading blanks and one sign are accepted, and parsing stops at the first character that is not a
// digit. Values wrap modulo 2^32: 4294967297 is 2^32 + 1 and gives 1.
TEST(TextToInt, ParsesLikeAtoiAndWrapsOnOverflow) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"42", 42},
               {"  -17xyz", -17},
               {"+5", 5},
               {"", 0},
               {"abc", 0},
               {nullptr, 0},
               {"2147483647", INT_MAX},
               {"-2147483648", INT_MIN},
               {"2147483648", INT_MIN},  // wraps instead of overflowing
               {"4294967297", 1}};
  for (const auto& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << (c.text ? c.text : "null");
}

TEST(Color, SetRGBAClipsHighValuesOnly) {
  gColor c;
  c.SetRGBA(300, 0, 128, 255);
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 128);
  EXPECT_EQ(c.ARGB(), 0xFFFF0080u);
  // 256 is above the range and is clipped to 255, whereas -1 becomes 255 only because its low byte
  // is 0xFF.
  c.SetRGBA(-1, 256, 1, 0);
  EXPECT_EQ(c.r, 255);  // the low byte of -1: not raised at the low end
  EXPECT_EQ(c.g, 255);
  unsigned char bytes[4];
  std::memcpy(bytes, &c, 4);
  EXPECT_EQ(bytes[0], c.b);  // memory order blue, green, red, alpha
  EXPECT_EQ(bytes[3], c.a);
}

// Capacity runs 1, 2, 4, 4, 8 over five pushes. At checks against the count and not the capacity,
// so index 5 reads as null although there is room for it.
TEST(Containers, ArrayGrowsByDoublingAndReadsOutOfRangeAsZero) {
  gArray<int*> array;
  int values[5];
  int capacities[5];
  for (int i = 0; i < 5; ++i) {
    array.Push(&values[i]);
    capacities[i] = array.capacity;
  }
  EXPECT_EQ(capacities[0], 1);
  EXPECT_EQ(capacities[1], 2);
  EXPECT_EQ(capacities[2], 4);
  EXPECT_EQ(capacities[4], 8);
  EXPECT_EQ(array.At(3), &values[3]);
  EXPECT_EQ(array.At(5), nullptr);
  EXPECT_EQ(array.At(-1), nullptr);
  array.Reserve(2);  // smaller than the capacity: nothing changes
  EXPECT_EQ(array.capacity, 8);
  array.Free();
  EXPECT_EQ(array.count, 0);
  EXPECT_EQ(array.data, nullptr);
}

struct Counted {
  explicit Counted(int* counter) : counter(counter) {}
  virtual ~Counted() { ++*counter; }
  int* counter;
};

TEST(Containers, ListOwnsItemsInOrder) {
  int destroyed = 0;
  {
    gSList<Counted> list;
    for (int i = 0; i < 3; ++i) list.PushBack(new Counted(&destroyed));
    int n = 0;
    for (auto* node = list.Head(); node; node = node->next) ++n;
    EXPECT_EQ(n, 3);
    list.DeleteObjects();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(destroyed, 3);
    // Left in the list on purpose: its destructor has to delete this one, which takes the count
    // from 3 to 4.
    list.PushBack(new Counted(&destroyed));
  }
  EXPECT_EQ(destroyed, 4);

  gBuffer buffer;
  ASSERT_TRUE(buffer.Allocate(16));
  EXPECT_EQ(buffer.count, 16u);
  buffer.Free();
  EXPECT_EQ(buffer.data, nullptr);
  EXPECT_EQ(buffer.count, 0u);
}

}  // namespace
