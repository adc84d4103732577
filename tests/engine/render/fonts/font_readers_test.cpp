// The two font data readers: texture-font descriptions and sprite-font
// metrics, including damaged and truncated files.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/fonts/font_description.h"
#include "engine/render/fonts/font_metrics.h"

namespace {

// Parses a document the test expects to be valid. A failure is recorded with the text but does not
// stop the test, so the result is still returned and later checks run on whatever the reader
// filled in.
FontDescription Describe(const std::string& xml) {
  FontDescription d;
  EXPECT_EQ(ReadFontDescription(xml.data(), xml.size(), "t.fxml", &d), FontDescriptionError::kNone)
      << xml;
  return d;
}

// The second page is a "page" element and the second glyph a "q" element, unlike their siblings
// "t" and "s": the reader goes by position under textures and symbols, not by the child's tag
// name.
TEST(FontDescriptionReader, ReadsAttributesPagesAndSymbols) {
  const FontDescription d = Describe(
      R"(<?xml version="1.0"?><font name="Big" number="2" biggest="66" states="true")"
      R"( lineSpacing="21" spacing="2"><textures><t name="a.png" width="64" height="32"/>)"
      R"(<!-- c --><page name="b.png"/></textures><symbols>)"
      R"(<s code="65" tex="0" x="1" y="2" left="3" width="10" right="-1" height="20" yOffset="4"/>)"
      R"(<q code="66" tex="1" width="7"/></symbols></font>)");
  EXPECT_EQ(d.name, "Big");
  EXPECT_EQ(d.number, 2);
  EXPECT_TRUE(d.states);
  EXPECT_EQ(d.lineSpacing, 21);
  EXPECT_EQ(d.spacing, 2);
  ASSERT_EQ(d.pages.size(), 2u);
  EXPECT_EQ(d.pages[0].imageName, "a.png");
  EXPECT_EQ(d.pages[0].width, 64);
  EXPECT_EQ(d.pages[1].imageName, "b.png");
  // The glyph table is indexed by code, so biggest="66" gives slots 0 to 66, 67 in all.
  ASSERT_EQ(d.glyphs.size(), 67u);
  const FontGlyph& a = d.glyphs[65];
  EXPECT_EQ(a.x, 1);
  EXPECT_EQ(a.y, 2);
  EXPECT_EQ(a.left, 3);
  EXPECT_EQ(a.width, 10);
  EXPECT_EQ(a.right, -1);
  EXPECT_EQ(a.height, 20);
  EXPECT_EQ(a.yOffset, 4);
  EXPECT_EQ(d.glyphs[66].page, 1);
  EXPECT_EQ(d.glyphs[66].width, 7);
  // A code inside the table that the document never mentions keeps a zero width.
  EXPECT_EQ(d.glyphs[64].width, 0);
}

TEST(FontDescriptionReader, SkipsCodesAndPagesOutsideTheTables) {
  const FontDescription d =
      Describe(R"(<font biggest="70"><textures><t name="a.png"/></textures><symbols>)"
               R"(<s code="-1" width="5"/><s code="71" width="5"/><s code="65" tex="1" width="5"/>)"
               R"(<s code="66" tex="-1" width="5"/><s code="70" width="9"/></symbols></font>)");
  // With biggest 70 and a single page, codes -1 and 71 and pages 1 and -1 are out of range. Code
  // 70, the last slot, is still accepted.
  ASSERT_EQ(d.glyphs.size(), 71u);
  EXPECT_EQ(d.glyphs[65].width, 0);
  EXPECT_EQ(d.glyphs[66].width, 0);
  EXPECT_EQ(d.glyphs[70].width, 9);

  // The table is capped at codes 0 to 65,535, so a huge value cannot drive the allocation. A
  // negative one leaves no slots, not even for code 0.
  EXPECT_EQ(Describe(R"(<font biggest="2000000000"/>)").glyphs.size(), 65536u);
  EXPECT_TRUE(
      Describe(R"(<font biggest="-5"><symbols><s code="0"/></symbols></font>)").glyphs.empty());
}

TEST(FontDescriptionReader, FailsWithoutAFontElement) {
  for (const std::string& bad : {std::string(), std::string("<fonts/>"), std::string("<font"),
                                 std::string("\xEF\xBB\xBF"), std::string("not xml")}) {
    FontDescription d;
    // A stale value shows that the reader clears its output even when it fails.
    d.name = "old";
    EXPECT_EQ(ReadFontDescription(bad.data(), bad.size(), "t.fxml", &d),
              FontDescriptionError::kNoFontElement)
        << bad;
    EXPECT_TRUE(d.name.empty());
  }
  // A document cut short fails whole.
  const std::string cut = R"(<font biggest="66"><symbols><s code="65" width="3"/><s co)";
  FontDescription d;
  // The glyph for code 65 is complete before the cut, yet the result is an error rather than a
  // partial font.
  EXPECT_EQ(ReadFontDescription(cut.data(), cut.size(), "t.fxml", &d),
            FontDescriptionError::kNoFontElement);
}

FontMetrics Measure(const std::string& text) {
  FontMetrics m;
  EXPECT_TRUE(ReadFontMetrics(text.data(), text.size(), "t.fh", &m)) << text;
  return m;
}

TEST(FontMetricsReader, ReadsTheLineTable) {
  struct Line {
    const char* line;
    int code;
    int x, y, width;
    float left, right;
  };
  // A row of four numbers is code, x, y, width; one of six puts left before the width and right
  // after it, so "66 30 5 1 12 2" has left 1, width 12, right 2.
  const Line lines[] = {
      {"65 10 0 12", 65, 10, 0, 12, 0, 0},
      {"66 30 5 1 12 2", 66, 30, 5, 12, 1, 2},
      {"67 50 0 1.5 12.5 -0.5", 67, 50, 0, 12, 1.5f, -0.5f},  // 12.5 rounds to even
      {"68 60 0 13.5", 68, 60, 0, 14, 0, 0},
      {"69 90 0 11", 69, 0, 0, 0, 0, 0},    // 90 + 11 is past the image: dropped
      {"70 89 0 11", 70, 89, 0, 11, 0, 0},  // ends exactly at the image's edge
  };
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    std::string text = std::string("100 20\n") + std::to_string(std::size(lines)) + eol;
    for (const Line& l : lines) text += std::string(l.line) + eol;
    const FontMetrics m = Measure(text);
    SCOPED_TRACE(testing::PrintToString(std::string(eol)));
    EXPECT_EQ(m.imageWidth, 100);
    EXPECT_EQ(m.lineHeight, 20);
    // -1 marks a header without a third number.
    EXPECT_EQ(m.lineHeightOverride, -1);
    // The largest code, 70, sets the size here, not the count of 6. Both tables are indexed by
    // code.
    ASSERT_EQ(m.metrics.size(), 71u);
    ASSERT_EQ(m.positions.size(), 71u);
    for (const Line& l : lines) {
      SCOPED_TRACE(l.line);
      EXPECT_EQ(m.positions[l.code].x, l.x);
      EXPECT_EQ(m.positions[l.code].y, l.y);
      EXPECT_EQ(m.metrics[l.code].width, l.width);
      EXPECT_FLOAT_EQ(m.metrics[l.code].left, l.left);
      EXPECT_FLOAT_EQ(m.metrics[l.code].right, l.right);
    }
    EXPECT_EQ(m.largestY, 5);
  }
}

TEST(FontMetricsReader, RemapsCodePage1251AndReadsTheOverride) {
  // A remapped glyph is stored under both codes: 200 also at 1048, 168 at 1025. The glyph of 255
  // ends at 40 + 600 = 640, past the 512-wide image, but its code still sizes the table.
  const FontMetrics m = Measure("512 24 30\n3\n200 4 0 10\n168 20 0 9\n255 40 0 600\n");
  EXPECT_EQ(m.lineHeightOverride, 30);
  ASSERT_EQ(m.metrics.size(), 1104u);  // 255 + 848 is the largest code
  EXPECT_EQ(m.metrics[1048].width, 10);
  EXPECT_EQ(m.positions[1048].x, 4);
  EXPECT_EQ(m.metrics[200].width, 10);
  EXPECT_EQ(m.metrics[1025].width, 9);
  EXPECT_EQ(m.metrics[1103].width, 0);  // dropped glyphs are dropped at both codes
}

TEST(FontMetricsReader, TableSizeFollowsTheCountAndCodesStayInRange) {
  // The count alone sizes the table; codes outside 0-65,535 are skipped.
  const FontMetrics m = Measure("100 20\n5\n-3 0 0 5\n70000 0 0 5\n2 0 0 5\n");
  // Slots run from 0 to the larger of the count and the highest accepted code: a count of 5 gives
  // 6, while code 65535 gives 65,536 despite a count of 1.
  EXPECT_EQ(m.metrics.size(), 6u);
  EXPECT_EQ(m.metrics[2].width, 5);
  EXPECT_EQ(Measure("100 20\n1\n65535 0 0 5\n").metrics.size(), 65536u);
  // A huge count ends with the bytes.
  EXPECT_EQ(Measure("100 20\n2000000000\n65 0 0 5\n").metrics.size(), 65536u);
  // A negative count reads no rows, since code 65 would have made 66 slots; slot 0 remains.
  EXPECT_EQ(Measure("100 20\n-4\n65 0 0 5\n").metrics.size(), 1u);
}

TEST(FontMetricsReader, TruncatedAndDamagedFilesReadCleanly) {
  const std::string full = "100 20\n3\n65 10 0 1 12 2\n66 30 5 12\n67 40 0 9\n";
  // Starts at one byte because an empty file is the one length that fails.
  for (size_t cut = 1; cut < full.size(); ++cut) {
    FontMetrics m;
    EXPECT_TRUE(ReadFontMetrics(full.data(), cut, "t.fh", &m));
    EXPECT_EQ(m.metrics.size(), m.positions.size());
    EXPECT_GE(m.metrics.size(), 1u);
  }
  FontMetrics m;
  EXPECT_FALSE(ReadFontMetrics(full.data(), 0, "t.fh", &m));
  EXPECT_TRUE(m.metrics.empty());
  const FontMetrics junk = Measure("x\n\n\n--.--\n99999999999999999999 -\n1e40 1e40\n");
  EXPECT_EQ(junk.metrics.size(), junk.positions.size());
  const FontMetrics huge = Measure("100 20\n1\n65 0 0 99999999999999999999999999999999999999999\n");
  // The oversized width drops the glyph, but its slot exists and reads zero.
  EXPECT_EQ(huge.metrics[65].width, 0);
}

TEST(FontMetricsReader, CountsStatePages) {
  FontMetrics m;
  m.lineHeight = 20;
  m.largestY = 5;
  // Image height over lineHeight + largestY, rounded to nearest: 50 / 25 = 2. The result is at
  // least 1, also when the divisor is zero.
  EXPECT_EQ(FontStatePageCount(50, m), 2);
  EXPECT_EQ(FontStatePageCount(62, m), 2);  // 2.48
  EXPECT_EQ(FontStatePageCount(63, m), 3);  // 2.52
  EXPECT_EQ(FontStatePageCount(0, m), 1);
  m.lineHeight = 0;
  m.largestY = 0;
  EXPECT_EQ(FontStatePageCount(50, m), 1);
}

}  // namespace
