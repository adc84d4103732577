// Text layers: the run-wide text container and its translations, the line
// layout against a font whose every character is 10 pixels wide and whose
// lines are 20 high (FixedWidthFont), the placement of lines in a box, and drawing a box on
// the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/anim/keyframe/text_box.h"
#include "engine/anim/keyframe/text_container.h"
#include "engine/anim/keyframe/text_layout.h"
#include "engine/render/draw/draw_state.h"
#include "engine/render/draw/transform.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/render/fonts/graph_font.h"
#include "engine/render/graphics/graphics.h"
#include "font_fixtures.h"
#include "graphics_fixture.h"
#include "keyframe_fixtures.h"

// Lines as failures show them.
void PrintTo(const TextBoxLine& line, std::ostream* out) {
  *out << "{" << std::string(line.text.begin(), line.text.end()) << " " << line.x << "," << line.y
       << " s" << line.scale << "}";
}

namespace {

using keyframe_test::KeyframeTest;
using Lines = std::vector<std::u16string>;

using font_fixtures::FixedWidthFont;

using TextContainer = KeyframeTest;

// The ini file is in place before the container is first asked for an id, so no earlier read can
// have missed it. HELLO, CYR, EMPTY, OTHER, MISSING and lower-case hello then take the indexes 0
// to 5 in the order they are added.
TEST_F(TextContainer, IdsGetOneIndexEachAndTheirComicsTranslation) {
  ASSERT_TRUE(testing_support::WriteFile(
      "data/translation.ini",
      "[Other]\nOTHER=elsewhere\n[Comics]\nHELLO=Hello\nEMPTY=\nCYR=\xd0\x94\xd0\xb0\n"));
  CGlobalTextContainer* texts = CGlobalTextContainer::Current();
  const int32_t hello = texts->FindOrAdd("HELLO");
  EXPECT_EQ(hello, 0);
  EXPECT_EQ(texts->FindOrAdd("HELLO"), hello);
  EXPECT_EQ(std::u16string(texts->GetText(hello)), u"Hello");
  // The file holds CYR as the four UTF-8 bytes d0 94 d0 b0, which come back as two UTF-16 units.
  EXPECT_EQ(std::u16string(texts->GetText(texts->FindOrAdd("CYR"))), u"\u0414\u0430");
  // Missing, empty or in another section: an entry without text.
  for (const char* id : {"EMPTY", "OTHER", "MISSING"}) {
    const int32_t index = texts->FindOrAdd(id);
    EXPECT_GE(index, 0) << id;
    EXPECT_EQ(texts->GetText(index), nullptr) << id;
  }
  // Ids compare byte for byte; the ini file's keys do not.
  const int32_t lower = texts->FindOrAdd("hello");
  EXPECT_NE(lower, hello);
  EXPECT_EQ(std::u16string(texts->GetText(lower)), u"Hello");
  EXPECT_EQ(texts->Count(), 6);
  // Refused ids return -1 and use up no index: after these three calls the next entry made still
  // gets 6.
  EXPECT_EQ(texts->FindOrAdd(""), -1);
  EXPECT_EQ(texts->FindOrAdd(nullptr), -1);
  EXPECT_EQ(texts->Add(""), -1);
  EXPECT_EQ(texts->GetText(-1), nullptr);
  // With six entries the last valid index is 5, so 6 is the first one past the end.
  EXPECT_EQ(texts->GetText(6), nullptr);
  // Add always makes a new entry.
  EXPECT_EQ(texts->Add("HELLO"), 6);
  // Clearing also ends the indexes handed out before: 0 was "Hello" and now gives null, so an
  // index must not be kept across a Clear.
  texts->Clear();
  EXPECT_EQ(texts->Count(), 0);
  EXPECT_EQ(texts->GetText(hello), nullptr);
}

// Indexes follow the order of addition while lookups search the sorted ids,
// bytes compared as unsigned.
TEST_F(TextContainer, LookupsFindEveryIdWhateverTheOrderOfAddition) {
  std::vector<std::string> ids;
  // 7919 and 1000 share no factor, so the 60 numbers all differ (0, 919, 838, ...). A repeated id
  // would get its earlier index back and break the comparison with i below.
  for (int i = 0; i < 60; ++i) ids.push_back("ID" + std::to_string(i * 7919 % 1000));
  // An id starting with a byte above 0x7F sorts after the ASCII ones when bytes are unsigned and
  // before them when signed. Z and ZZ add a pair where one id is a prefix of the other.
  ids.push_back("\xc3\xa9t\xc3\xa9");
  ids.push_back("Z");
  ids.push_back("ZZ");
  // The fixed seed makes the order the same on every run with a given standard library, so a
  // failure can be repeated.
  std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
  CGlobalTextContainer* texts = CGlobalTextContainer::Current();
  // The first pass adds each id while the sorted order is still growing; the second must only find
  // them. The count afterwards shows that neither pass made a double.
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(texts->FindOrAdd(ids[i].c_str()), int32_t(i));
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(texts->FindOrAdd(ids[i].c_str()), int32_t(i));
  EXPECT_EQ(texts->Count(), static_cast<int32_t>(ids.size()));
}

TEST_F(TextContainer, TheRunWideContainerStaysCurrent) {
  CGlobalTextContainer* runWide = CGlobalTextContainer::Current();
  {
    // A local container numbers its own entries from 0. Neither making nor destroying it may
    // change which one is current, and its "X" must not show up in the run-wide count.
    CGlobalTextContainer local;
    EXPECT_EQ(CGlobalTextContainer::Current(), runWide);
    EXPECT_EQ(local.FindOrAdd("X"), 0);
    EXPECT_EQ(local.FileName(), "data\\translation.ini");
  }
  EXPECT_EQ(CGlobalTextContainer::Current(), runWide);
  EXPECT_EQ(runWide->Count(), 0);
}

// Leading spaces and a trailing one are dropped, and a run between words shrinks to a single space
// that stays with the word before it, so line widths include that space.
TEST(TextWords, SplitAtSpacesKeepingOneEach) {
  EXPECT_EQ(SplitTextWords(u"one  two three "), (Lines{u"one ", u"two ", u"three"}));
  EXPECT_EQ(SplitTextWords(u"  lone"), (Lines{u"lone"}));
  EXPECT_EQ(SplitTextWords(u"   "), Lines{});
  EXPECT_EQ(SplitTextWords(nullptr), Lines{});
  const char16_t* text = u"abcabd";
  // The match begun at the first "ab" fails on the "c", and the search has to start again to reach
  // offset 3. Unlike strstr, an empty needle finds nothing.
  EXPECT_EQ(FindWideSubstring(text, u"abd"), text + 3);
  EXPECT_EQ(FindWideSubstring(text, u"abx"), nullptr);
  EXPECT_EQ(FindWideSubstring(text, u""), nullptr);
  EXPECT_EQ(FindWideSubstring(u"ab", u"abc"), nullptr);
  EXPECT_EQ(FindWideSubstring(nullptr, u"a"), nullptr);
  FixedWidthFont font;
  EXPECT_EQ(FontTextWidth(&font, u"abc"), 30);
  EXPECT_EQ(FontLineHeight(&font), 20);
  EXPECT_EQ(FontTextWidth(nullptr, u"abc"), 0);
  EXPECT_EQ(FontLineHeight(nullptr), 0);
}

// One input with the results of both functions. They differ mostly at "<>" marks, which
// FitTextLines measures as ordinary characters and LayoutText treats as paragraph breaks.
struct LayoutCase {
  const char* name;
  const char16_t* text;
  float bw, bh, startScale, lineCountFactor;
  Lines fitLines;  // FitTextLines
  float fitScale;
  bool fits;
  Lines lines;  // LayoutText
  float scale;
};

// Widths are 10 per character, spaces included: "one two three" is 130, so a box 100 wide breaks
// it after "one two " (80). In the too low cases three lines of 20 need 60, and a height of 30
// allows half of that. "abcdefghij<>x" counts 13 characters with its mark, hence 50 / 130.
TEST(TextLayout, LaysOutTheTable) {
  // clang-format off
  const LayoutCase cases[] = {
      // name, text, bw, bh, starting scale, line count factor,
      // FitTextLines: lines, scale, fits; LayoutText: lines, scale
      {"one line", u"one two three", 200, 100, 1, 1,
       {u"one two three"}, 1, true, {u"one two three"}, 1},
      {"two even lines", u"one two three", 100, 100, 1, 1,
       {u"one two ", u"three"}, 1, true, {u"one two ", u"three"}, 1},
      {"a starting scale below 1 never fits", u"one two three", 200, 100, 0.5f, 1,
       {u"one two three"}, 0.5f, false, {u"one two three"}, 0.5f},
      // Too low for the lines: fitted at half size, then spread over
      // sqrt(130 x 30 / (20 x 60)) lines (1) and shrunk to the width.
      {"too low", u"one two three", 60, 30, 1, 1,
       {u"one ", u"two ", u"three"}, 0.5f, false, {u"one two three"}, 60.0f / 130},
      // A line count factor of 4 asks for sqrt(13) lines: 3.
      {"too low, more lines", u"one two three", 60, 30, 1, 4,
       {u"one ", u"two ", u"three"}, 0.5f, false, {u"one ", u"two ", u"three"}, 0.5f},
      {"one word too wide", u"abcdefghij", 50, 100, 1, 1,
       {u"abcdefghij"}, 0.5f, false, {u"abcdefghij"}, 0.5f},
      // Paragraphs keep the starting scale whatever they fit at.
      {"marked break", u"ab<>cd", 200, 100, 1, 1,
       {u"ab<>cd"}, 1, true, {u"ab", u"cd"}, 1},
      {"double mark", u"ab<><>cd", 200, 100, 2, 1,
       {u"ab<><>cd"}, 2, true, {u"ab", u"cd"}, 2},
      {"marks at the ends", u"<>ab<>", 200, 100, 1, 1,
       {u"<>ab<>"}, 1, true, {u"ab"}, 1},
      {"a paragraph too wide", u"abcdefghij<>x", 50, 100, 1, 1,
       {u"abcdefghij<>x"}, 50.0f / 130, false, {u"abcdefghij", u"x"}, 1},
      {"empty", u"", 100, 100, 1, 1, {}, 1, false, {}, 1},
      {"no width", u"abc", 0, 100, 1, 1, {}, 1, false, {}, 1},
      {"no height", u"abc", 100, 0.000001f, 1, 1, {}, 1, false, {}, 1},
  };
  // clang-format on
  FixedWidthFont font;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The stale line and the -1 show that the results are written over, not added to, even where
    // the expected list is empty.
    Lines lines{u"stale"};
    float scale = -1;
    EXPECT_EQ(FitTextLines(c.text, &lines, &scale, &font, c.bw, c.bh, c.startScale), c.fits);
    EXPECT_EQ(lines, c.fitLines);
    EXPECT_NEAR(scale, c.fitScale, 1e-5f);
    lines = {u"stale"};
    LayoutText(c.text, &lines, &scale, &font, c.bw, c.bh, c.startScale, c.lineCountFactor);
    EXPECT_EQ(lines, c.lines);
    EXPECT_NEAR(scale, c.scale, 1e-5f);
  }

  // Nothing to measure with: nothing written, or no lines.
  Lines lines{u"stale"};
  float scale = -1;
  EXPECT_FALSE(FitTextLines(u"abc", &lines, &scale, nullptr, 100, 100, 1));
  EXPECT_EQ(lines, Lines{u"stale"});
  EXPECT_EQ(scale, -1);
  // Without a font LayoutText still empties the lines and sets the scale to 1, while FitTextLines
  // above leaves both as they were.
  LayoutText(u"abc", &lines, &scale, nullptr, 100, 100, 1, 1);
  EXPECT_EQ(lines, Lines{});
  EXPECT_EQ(scale, 1);
}

// Fonts without height or width give odd quotients, never a fault.
TEST(TextLayout, DegenerateFontsLayOutWithoutFaults) {
  // Each font takes away one measure only, so a division by the height and one by the width are
  // tried apart from each other.
  class Flat : public FixedWidthFont {
   public:
    int16_t GetHeight() override { return 0; }
  } flat;
  class Thin : public FixedWidthFont {
   public:
    float GetTextWidthW(const char16_t*, int32_t) override { return 0; }
  } thin;
  // The casts give both pointers one type, which the braced list needs for its element type to be
  // deduced.
  for (CGraphFont* font : {static_cast<CGraphFont*>(&flat), static_cast<CGraphFont*>(&thin)}) {
    Lines lines;
    float scale = 0;
    // No results are checked, since reaching the end is the test. The calls cover plain words,
    // marked paragraphs, and boxes with and without wrapping.
    LayoutText(u"one two three four", &lines, &scale, font, 100, 50, 1, 1);
    LayoutText(u"a<>b", &lines, &scale, font, 100, 50, 1, 1);
    PlaceTextBox(font, u"one two", 100, 50, 1, 0, 0, true, 0.5f, 1);
    PlaceTextBox(font, u"one two", 100, 50, 1, 0, 0, false, 0.5f, 1);
  }
}

// Positions are relative to the middle of the box: in a box of 100, left and top are -50 and right
// is 50. x is the point a line is aligned on, and y is its top edge.
struct PlaceCase {
  const char* name;
  const char16_t* text;
  float bw, bh, scale;
  int32_t alignH, alignV;
  bool wrap;
  float reveal;
  std::vector<TextBoxLine> lines;
};

// Three lines are 60 high, so they start at 50 - 60 = -10 at the bottom and at -30 in the middle.
// Reveal is a share of the characters of all lines: 0.75 of 8 is 6, the first line's 4 and 2 of
// the next, and unrevealed lines stay as empty ones. A single line takes the smaller of the two
// ratios: 5 / 20 = 0.25 rather than 50 / 100, and its y of -2.5 is cut to -2.
TEST(TextBox, PlacesTheTable) {
  // clang-format off
  const PlaceCase cases[] = {
      // name, text, bw, bh, scale, alignH, alignV, wrap, reveal: lines
      {"bottom", u"aa<>bb<>cc", 100, 100, 1, 0, 1, true, 1,
       {{u"aa", 0, -10, 1}, {u"bb", 0, 10, 1}, {u"cc", 0, 30, 1}}},
      {"top, left", u"aa<>bb<>cc", 100, 100, 1, -1, -1, true, 1,
       {{u"aa", -50, -50, 1}, {u"bb", -50, -30, 1}, {u"cc", -50, -10, 1}}},
      {"middle, right", u"aa<>bb<>cc", 100, 100, 1, 1, 0, true, 1,
       {{u"aa", 50, -30, 1}, {u"bb", 50, -10, 1}, {u"cc", 50, 10, 1}}},
      {"lines advance by the scale", u"aa<>bb", 100, 100, 2, 0, -1, true, 1,
       {{u"aa", 0, -50, 2}, {u"bb", 0, -10, 2}}},
      {"half revealed", u"abcd<>efgh", 100, 100, 1, 0, 0, true, 0.5f,
       {{u"abcd", 0, -20, 1}, {u"", 0, 0, 1}}},
      {"partly revealed line", u"abcd<>efgh", 100, 100, 1, 0, 0, true, 0.75f,
       {{u"abcd", 0, -20, 1}, {u"ef", 0, 0, 1}}},
      {"nothing revealed", u"abcd", 100, 100, 1, 0, 0, true, -1,
       {{u"", 0, -10, 1}}},
      {"one line fits", u"a<>b", 100, 100, 1, 0, 0, false, 1,
       {{u"a<>b", 0, -10, 1}}},
      {"one line shrunk to the width", u"abcdefghij", 50, 100, 1, 0, 1, false, 1,
       {{u"abcdefghij", 0, 40, 0.5f}}},
      {"one line shrunk to the height", u"abcdefghij", 50, 5, 1, 0, 0, false, 0.3f,
       {{u"abc", 0, -2, 0.25f}}},
      {"one line at the top", u"ab", 100, 100, 2, -1, -1, false, 1,
       {{u"ab", -50, -50, 2}}},
      {"no area", u"ab", 0, 100, 1, 0, 0, false, 1, {}},
  };
  // clang-format on
  FixedWidthFont font;
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Lines are compared exactly, without a tolerance, which works because the scales in the table
    // (0.25, 0.5, 1 and 2) have exact binary values.
    EXPECT_EQ(
        PlaceTextBox(&font, c.text, c.bw, c.bh, c.scale, c.alignH, c.alignV, c.wrap, c.reveal, 1),
        c.lines);
  }
  EXPECT_TRUE(PlaceTextBox(nullptr, u"ab", 100, 100, 1, 0, 0, true, 1, 1).empty());
  EXPECT_TRUE(PlaceTextBox(&font, nullptr, 100, 100, 1, 0, 0, true, 1, 1).empty());
}

class TextBoxDraw : public KeyframeTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render_test::StartRecordingGraphics(render_test::Layers::kFonts));
    ASSERT_TRUE(font_fixtures::WriteBlockFonts());
    font_ = GetFont("data/fonts/blocks.fxml", nullptr, nullptr);
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override {
    // The font's reference goes back first, while the managers and the device still exist; the
    // base class then destroys the singletons, and the graphics stop last.
    ReleaseFont(font_);
    KeyframeTest::TearDown();
    render_test::StopGraphics();
  }

  // Triangles drawn for the box (two per glyph shown).
  uint64_t Triangles(const char16_t* text, bool wrap, float reveal) {
    // The cast relies on SetUp having started the recording graphics. The device's count keeps
    // running from call to call, so the result is a difference.
    auto* device = static_cast<platform::RecordingDevice*>(grDevice());
    const uint64_t before = device->counts.primitives;
    EXPECT_TRUE(grBeginFrame());
    DrawTextBox(font_, text, 300, 200, 400, 100, 1, DrawState::Init(4, 4, 1, kBlendAlpha),
                0xFFFFFFFF, 0, 0, wrap, 0.5f, reveal, 1);
    // The draw must take off every transform it put on, or whatever is drawn next would be moved
    // with it.
    EXPECT_EQ(grTransformDepth(), 0);
    grEndFrame(nullptr, nullptr);
    // Read after the frame has ended, so that triangles held back until then are counted too.
    return device->counts.primitives - before;
  }

  CGraphFont* font_ = nullptr;
};

TEST_F(TextBoxDraw, DrawsTheRevealedGlyphsAndRestoresTheTransform) {
  // Four glyphs make 8 triangles and half of them 4. The "<>" mark is neither drawn nor counted as
  // text, so 0.75 of "AB<>BA" is 3 glyphs, or 6 triangles.
  EXPECT_EQ(Triangles(u"ABAB", false, 1), 8u);
  EXPECT_EQ(Triangles(u"ABAB", false, 0.5f), 4u);
  EXPECT_EQ(Triangles(u"AB<>BA", true, 1), 8u);
  EXPECT_EQ(Triangles(u"AB<>BA", true, 0.75f), 6u);
  EXPECT_EQ(Triangles(u"", true, 1), 0u);
}

}  // namespace
