// The text divider against a font whose every character is 10 pixels wide
// (the soft hyphen 0) and whose lines are 20 pixels high.
#include "engine/render/fonts/text_divider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/font_fixtures.h"
#include "engine/render/fonts/graph_font.h"

namespace {

using font_fixtures::FixedWidthFont;

class DividerBox : public cTextContainerInterface {
 public:
  DividerBox(const char16_t* text, int16_t width, int16_t height, bool wrap)
      : text_(text), width_(width), height_(height), wrap_(wrap) {}
  const char16_t* GetText() override { return text_; }
  CGraphFont* GetFont() override { return &font_; }
  float GetScale() override { return scale_; }
  void SetScale(float scale) override { scale_ = scale; }
  std::vector<std::u16string>& GetLines() override { return lines_; }
  int16_t GetWidth() override { return width_; }
  int32_t GetMargin() override { return 10; }
  int16_t GetHeight() override { return height_; }
  bool GetWrap() override { return wrap_; }

  FixedWidthFont font_;
  const char16_t* text_;
  int16_t width_, height_;
  bool wrap_;
  float scale_ = 1;
  std::vector<std::u16string> lines_{u"stale"};
};

struct DivideCase {
  const char* name;
  const char16_t* text;
  int16_t available;  // the box is 20 wider (two margins of 10)
  int16_t height;
  bool wrap;
  std::vector<std::u16string> lines;
  float scale;
};

TEST(TextDivider, DividesTheTable) {
  const DivideCase cases[] = {
      {"wrap off, twice too wide, <> kept",
       u"abcdefghij<>klmnopqr",
       100,
       100,
       false,
       {u"abcdefghij<>klmnopqr"},
       0.5f},
      {"wrap off, fits", u"abc def", 100, 100, false, {u"abc def"}, 1},
      {"<> without spaces", u"one<>two", 200, 100, true, {u"one", u"two"}, 1},
      {"<> between spaces", u"one <> two", 200, 100, true, {u"one", u"two"}, 1},
      {"double break", u"one <><> two", 200, 100, true, {u"one", u"", u"two"}, 1},
      {"trailing break", u"one two<>", 200, 100, true, {u"one two", u""}, 1},
      {"leading break", u"<>one two", 200, 100, true, {u"", u"one two"}, 1},
      // 40 + (10 + 50) = 100: 5 pixels left stay on the line, 4 do not.
      {"5 pixels to spare", u"aaaa aaaaa", 105, 100, true, {u"aaaa aaaaa"}, 1},
      {"4 pixels to spare", u"aaaa aaaaa", 104, 100, true, {u"aaaa", u"aaaaa"}, 1},
      {"over-wide word shrinks, not split",
       u"abcdefghijklmnop ab",
       100,
       100,
       true,
       {u"abcdefghijklmnop", u"ab"},
       0.625f},
      // Three lines at scale 1 in a box of two: the scale steps down until
      // three words share a line.
      {"three lines into two",
       u"aaaa bbbb cccc dddd eeee",
       100,
       40,
       true,
       {u"aaaa bbbb cccc", u"dddd eeee"},
       0.66f},
      {"soft hyphen breaks", u"abc\u00ADdef ghi", 200, 100, true, {u"abc", u"def ghi"}, 1},
      {"height 0 ends at the smallest scale",
       u"aaaa bbbb",
       100,
       0,
       true,
       {u"aaaa bbbb"},
       kSmallestTextScale},
      // Nothing fits a line of no width: every word on a line of its own.
      {"no available width ends at the smallest scale",
       u"aaaa bbbb",
       0,
       100,
       true,
       {u"aaaa", u"bbbb"},
       kSmallestTextScale},
      {"negative available width",
       u"aaaa bbbb",
       -30,
       100,
       true,
       {u"aaaa", u"bbbb"},
       kSmallestTextScale},
      {"only spaces", u"   ", 100, 100, true, {}, 1},
      {"empty text", u"", 100, 100, true, {}, 1},
      {"null text", nullptr, 100, 100, true, {}, 1},
  };
  for (const DivideCase& c : cases) {
    SCOPED_TRACE(c.name);
    DividerBox box(c.text, static_cast<int16_t>(c.available + 20), c.height, c.wrap);
    cTextDivider().Divide(&box);
    EXPECT_EQ(box.lines_, c.lines);
    EXPECT_NEAR(box.scale_, c.scale, 1e-4);
  }
}

TEST(TextDivider, SplitsWordsAndCountsBreaks) {
  struct SplitCase {
    const char16_t* text;
    std::vector<std::u16string> words;
    int32_t breaks;
  };
  const SplitCase cases[] = {
      {u"a<>b", {u"a", u"<>", u"b"}, 1},
      {u"  a   b ", {u"a", u"b"}, 0},
      {u"a <> b<><>", {u"a", u"<>", u"b", u"<>", u"<>"}, 3},
      {u"a\u00ADb", {u"a", u"<>", u"b"}, 1},
      // After a space the soft hyphen stays, invisible, in front of the next word.
      {u"a \u00ADb", {u"a", u"<>", u"\u00ADb"}, 1},
      {u"a<b>", {u"a<b>"}, 0},
      {u"<", {u"<"}, 0},
      {nullptr, {}, 0},
  };
  for (const SplitCase& c : cases) {
    std::vector<std::u16string> words{u"kept"};
    int32_t breaks = -1;
    SplitWords(c.text, words, &breaks);
    words.erase(words.begin());
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(breaks, c.breaks);
  }
  EXPECT_TRUE(IsBreakToken(u"<>"));
  EXPECT_FALSE(IsBreakToken(u"<> "));
}

}  // namespace
