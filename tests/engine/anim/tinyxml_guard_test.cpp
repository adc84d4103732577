// The nesting and attribute guard in front of TinyXML: it must read every
// document the way TinyXML's parser does (checked against the tree TinyXML
// builds), and end the text where the limits are passed.
#include "engine/anim/tinyxml_guard.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace {

// Two readings of the same bytes: scan is what the guard counted on its own pass, tree is what
// TinyXML built from the text the guard returned. Where the two differ, the guard has followed the
// markup differently from the parser.
struct Parsed {
  TinyXmlScan scan;
  TinyXmlTree tree;
  bool error = false;
};

Parsed Parse(const std::string& bytes, const TinyXmlLimits& limits = {}) {
  Parsed out;
  // The guard runs first and the parser sees only its result, so a cut made here also shows in the
  // tree.
  const std::string text = PrepareTinyXmlText(bytes.data(), bytes.size(), limits, &out.scan);
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  out.error = document.Error();
  // The tree is measured here because document is local and its nodes are destroyed on return.
  out.tree = MeasureTinyXmlTree(document);
  return out;
}

TEST(TinyXmlGuard, FollowsTheParser) {
  // Each document as TinyXML reads it: elements and depth reached.
  const struct {
    const char* name;
    // A \x escape takes in every hex digit that follows it, so the next character in these
    // literals must not be 0-9 or a-f; here it is '<', '/', 'x' or another escape.
    std::string text;
    // A top-level element has depth 1: the plain row holds a, b, c and d, and d sits at depth 3.
    int elements, depth;
  } cases[] = {
      {"plain", "<a><b x=\"1\"/><c><d/></c></a>", 4, 3},
      {"declaration, comment and unknown", "<?xml version=\"1.0\"?><!-- <x> --><!DOCTYPE a><a/>", 1,
       1},
      {"CDATA holds no elements", "<a><![CDATA[<b><c>]]><d/></a>", 2, 2},
      {"quoted values hold '>' and '</'", "<a x='>' y=\"</a>\"><b/></a>", 2, 2},
      {"unquoted values", "<a x=1 y=two/><b/>", 2, 1},
      {"end tag with spaces", "<a><b></b  ></a ><c/>", 3, 2},
      {"mismatched end tag stops", "<a><b></a><c/>", 2, 2},
      {"end tag longer than the name stops", "<a><b></bb><c/></a>", 2, 2},
      {"hex entity swallows up to its ';'", "<a>&#xZZ<b><c>x;<d/></a>", 2, 2},
      {"bad hex entity stops", "<a>&#xZZ;<b/></a>", 1, 1},
      {"decimal entity", "<a x=\"&#12;&amp;\">&#<b>#3;<c/></a>", 2, 2},
      {"entity swallows the closing quote", "<a x=\"&#x\" y=\"x;\"><b/></a>", 2, 2},
      {"byte-order mark: lead bytes swallow '<'", "\xEF\xBB\xBF<a>\xC3<b>\xE2<c>z<d/></a>", 2, 2},
      {"declared UTF-8 does the same", "<?xml encoding=\"UTF-8\"?><a>\xC3<b><d/></a>", 2, 2},
      {"no declared encoding is UTF-8", "<?xml?><a>\xC3<b><d/></a>", 2, 2},
      {"declared legacy encoding steps bytes", "<?xml encoding=\"cp1251\"?><a>\xC3<b/></a>", 2, 2},
      {"declaration inside an element changes nothing", "<a><?xml encoding=\"UTF-8\"?>\xC3<b/></a>",
       2, 2},
      {"text ends the document", "<a/>text<b/>", 1, 1},
      {"end tag at the top is unknown", "</x><a/>", 1, 1},
      {"text before a last '<' stops", "<a>text<", 1, 1},
      {"cut in an attribute", "<a><b x=\"1", 2, 2},
      {"names with odd bytes", "<_a:b.c-d \x80x=\"1\"><\x7F/></_a:b.c-d>", 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed p = Parse(c.text);
    // No row may reach the default limits, otherwise the counts below would cover only part of the
    // text.
    EXPECT_FALSE(p.scan.cut);
    EXPECT_EQ(p.tree.elements, c.elements);
    EXPECT_EQ(p.tree.depth, c.depth);
    // The table is checked against the tree and the tree against the scan, so a failure tells
    // whether the expectation or the guard differs from TinyXML.
    EXPECT_EQ(p.scan.elements, p.tree.elements);
    EXPECT_EQ(p.scan.depth, p.tree.depth);
  }
}

TEST(TinyXmlGuard, EndsTheTextAtTheLimits) {
  // The rows show the order of the two values: depth, then attributes. Four nested elements pass
  // and a fifth is cut; three attributes pass and a fourth is cut.
  const TinyXmlLimits limits{4, 3};
  const struct {
    const char* name;
    std::string text;
    bool cut;
    // Counts of what is left in the tree after a cut. With four attributes on a, the tree keeps a
    // with three of them and never gets b.
    int elements, depth, attributes;
  } cases[] = {
      {"deep enough", "<a><a><a><a/></a></a></a>", false, 4, 4, 0},
      {"one level too deep", "<a><a><a><a><a/></a></a></a></a>", true, 4, 4, 0},
      {"comments do not nest", "<a><!--<a><a><a><a>--><a/></a>", false, 2, 2, 0},
      {"enough attributes", "<a x='' y='' z=''/>", false, 1, 1, 3},
      {"one attribute too many", "<a x='' y='' z='' w=''/><b/>", true, 1, 1, 3},
      {"an encoding with entities is not followed", "<?xml encoding='&#85;TF-8'?><a/>", true, 0, 0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed p = Parse(c.text, limits);
    EXPECT_EQ(p.scan.cut, c.cut);
    EXPECT_EQ(p.tree.elements, c.elements);
    EXPECT_EQ(p.tree.depth, c.depth);
    EXPECT_EQ(p.tree.attributes, c.attributes);
    // TinyXML reports the end it was given (a lone declaration is no error).
    if (c.elements > 0) {
      EXPECT_EQ(p.error, c.cut);
    }
  }
}

TEST(TinyXmlGuard, TextEndsAtTheFirstZeroByte) {
  // The explicit length, 4 + 1 + 4 = 9, keeps the zero byte and the second element; built from the
  // literal alone, the string would stop after the first.
  const std::string bytes("<a/>\0<b/>", 9);
  TinyXmlScan scan;
  const std::string text = PrepareTinyXmlText(bytes.data(), bytes.size(), {}, &scan);
  EXPECT_STREQ(text.c_str(), "<a/>");
  EXPECT_GE(text.size(), 8u);  // zero bytes after the terminator
  EXPECT_EQ(scan.elements, 1);
  // A null pointer gives empty text even with a length of 5.
  EXPECT_STREQ(PrepareTinyXmlText(nullptr, 5).c_str(), "");
}

}  // namespace
