// The static text and the label: wrapping at blanks, soft hyphens and the
// "<>" marker, the placement and step of the lines, and the label's lazy
// layout by its divider.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/graphics/graphics.h"
#include "engine/ui/widgets/text_static.h"
#include "engine/ui/widgets/wnd_label.h"
#include "widget_fixture.h"

namespace {

using widget_test::kLineHeight;
using widget_test::WidgetTest;
using Lines = std::vector<std::u16string>;

// In the test font 'A' is 10 pixels wide and the space 5, so "AAAA" is a
// word of 40 pixels.
TEST_F(WidgetTest, WrapsAtBlanksSoftHyphensAndMarkers) {
  CGraphFont* font = screen_.font;
  const std::u16string fifteen(15, u'A');
  struct Case {
    std::u16string text;
    int width;
    float scale;
    Lines lines;
  };
  const Case cases[] = {
      // Two words and a blank make 85 pixels: the third word goes below.
      {u"AAAA AAAA AAAA", 100, 1, {u"AAAA AAAA", u"AAAA"}},
      {u"AAAA AAAA AAAA", 85, 1, {u"AAAA AAAA", u"AAAA"}},
      {u"AAAA AAAA AAAA", 84, 1, {u"AAAA", u"AAAA", u"AAAA"}},
      {u"AAAA AAAA", 100, 2, {u"AAAA", u"AAAA"}},
      // A word wider than the box stands alone.
      {u"AA " + fifteen + u" AA", 100, 1, {u"AA", fifteen, u"AA"}},
      {fifteen, 100, 1, {fifteen}},
      // The marker breaks without measuring; the blanks after it go.
      {u"AA<>BB", 100, 1, {u"AA", u"BB"}},
      {u"AA<>   BB<>", 100, 1, {u"AA", u"BB"}},
      {u"AAAA AAAA AAAA<>B", 0, 1, {u"AAAA AAAA AAAA", u"B"}},
      {u"AAAA AAAA AAAA", -5, 1, {u"AAAA AAAA AAAA"}},
      // A soft hyphen is a place to break; it measures nothing and is not
      // drawn, so the next line may begin with it.
      {u"AAAA\u00ADAAAA\u00ADAAAA", 85, 1, {u"AAAA\u00ADAAAA", u"\u00ADAAAA"}},
      {u"AAAAAAAA\u00ADAAAAAAAA", 100, 1, {u"AAAAAAAA", u"\u00ADAAAAAAAA"}},
      {u"", 100, 1, {}},
      {u"   ", 100, 1, {u"   "}},
      // The no-break space joins the words around it.
      {u"AAAA\u00A0AAAA AA", 85, 1, {u"AAAA\u00A0AAAA", u"AA"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.size() << " units, width " << c.width);
    EXPECT_EQ(WrapTextToWidth(font, c.text.c_str(), c.width, c.scale), c.lines);
  }
  EXPECT_EQ(WrapTextToWidth(font, nullptr, 100, 1), Lines{});
  // Without a font nothing measures: only the markers break.
  EXPECT_EQ(WrapTextToWidth(nullptr, u"AAAA AAAA<>B", 1, 1), (Lines{u"AAAA AAAA", u"B"}));
}

// Records the lines the static text hands to its line draw.
class LoggedText : public UITextStatic {
 public:
  struct Drawn {
    std::u16string line;
    int x, y;
    bool operator==(const Drawn&) const = default;
  };
  void DrawTextLine(const std::u16string& line, int lineX, int lineY) override {
    drawn.push_back({line, lineX, lineY});
    UITextStatic::DrawTextLine(line, lineX, lineY);
  }
  std::vector<Drawn> drawn;
};

// A text of three 40-pixel words at (100, 50), 100 x 200: two lines.
TEST_F(WidgetTest, StaticTextLinesFollowTheAlignmentsAndTheLineStep) {
  using D = LoggedText::Drawn;
  struct Case {
    const char* keys;
    std::vector<D> drawn;
  };
  const Case cases[] = {
      {"xalign=-1\nyalign=-1", {{u"AAAA AAAA", 100, 50}, {u"AAAA", 100, 70}}},
      {"xalign=0\nyalign=0", {{u"AAAA AAAA", 150, 130}, {u"AAAA", 150, 150}}},
      {"xalign=1\nyalign=1", {{u"AAAA AAAA", 200, 210}, {u"AAAA", 200, 230}}},
      // The step is the line height times yFont; a spacing within 0.02 of 1
      // is ignored, any other takes the place of yFont.
      {"xalign=-1\nyalign=-1\nyFont=1.5\nspacing=1.01",
       {{u"AAAA AAAA", 100, 50}, {u"AAAA", 100, 80}}},
      {"xalign=-1\nyalign=-1\nyFont=3\nspacing=1.5", {{u"AAAA AAAA", 100, 50}, {u"AAAA", 100, 80}}},
      {"xalign=-1\nyalign=-1\nyFont=1.26", {{u"AAAA AAAA", 100, 50}, {u"AAAA", 100, 75}}},
      // Scaled across, the words fill the box sooner.
      {"xalign=-1\nyalign=-1\nxFont=2",
       {{u"AAAA", 100, 50}, {u"AAAA", 100, 70}, {u"AAAA", 100, 90}}},
      // Bad scales mean 1.
      {"xalign=-1\nyalign=-1\nxFont=0\nyFont=-2\nspacing=nonsense",
       {{u"AAAA AAAA", 100, 50}, {u"AAAA", 100, 70}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto* w = Load<LoggedText>(
        std::string("[w]\nx=100\ny=50\nxs=100\nys=200\nname=AAAA AAAA AAAA\n") + c.keys + "\n");
    ASSERT_TRUE(grBeginFrame());
    EXPECT_EQ(w->Draw(), 0);
    grEndFrame(nullptr, nullptr);
    EXPECT_EQ(w->drawn, c.drawn);
    EXPECT_STREQ(w->GetTypeName(), "text");
    screen_.RemoveChild(w);
  }
}

TEST_F(WidgetTest, StaticTextWithoutAFontOrWhileHiddenDrawsNoLines) {
  auto* w = Load<LoggedText>("[w]\nxs=100\nys=50\nname=AAAA\n");
  ASSERT_TRUE(grBeginFrame());
  w->SetHidden(true);
  w->Draw();
  EXPECT_TRUE(w->drawn.empty());
  w->SetHidden(false);
  ReleaseFont(w->font);
  w->font = nullptr;
  w->Draw();
  grEndFrame(nullptr, nullptr);
  EXPECT_TRUE(w->drawn.empty());
}

// Counts the layouts and records the lines drawn.
class LoggedLabel : public UIWndLabel {
 public:
  int Layout() override {
    ++layouts;
    return UIWndLabel::Layout();
  }
  void DrawLine(int index, const std::u16string& line) override {
    drawn.push_back(std::to_string(index) + ":" + std::string(line.begin(), line.end()));
  }
  int layouts = 0;
  std::vector<std::string> drawn;
};

TEST_F(WidgetTest, LabelLaysOutLazilyOnTheFirstDrawAfterChanges) {
  auto* w = new LoggedLabel;
  w->SetName("w");
  w->SetText(u"AAAA");  // no font yet: laid out to nothing
  EXPECT_EQ(w->layouts, 1);
  EXPECT_TRUE(w->lines.empty());
  screen_.AddChild(w);  // takes the screen's font
  w->xs = 100;
  w->ys = 40;
  ASSERT_TRUE(grBeginFrame());
  w->Draw();
  EXPECT_EQ(w->layouts, 2);
  EXPECT_EQ(w->lines, Lines{u"AAAA"});
  EXPECT_EQ(w->drawn, std::vector<std::string>{"0:AAAA"});
  w->Draw();  // nothing changed: no layout
  EXPECT_EQ(w->layouts, 2);
  w->MoveBy(5, 0);  // a new place
  w->Draw();
  EXPECT_EQ(w->layouts, 3);
  w->SetText(u"BB");  // a new text lays out at once
  EXPECT_EQ(w->layouts, 4);
  EXPECT_EQ(w->lines, Lines{u"BB"});
  w->SetDivider(std::make_unique<cTextDivider>());
  EXPECT_TRUE(w->dirty);
  w->Draw();
  EXPECT_EQ(w->layouts, 5);
  grEndFrame(nullptr, nullptr);
  EXPECT_STREQ(w->GetTypeName(), "label");
}

// A child whose draw asks to stop keeps the label from drawing nothing.
TEST_F(WidgetTest, LabelDrawsItsLinesWhateverItsChildrenAnswer) {
  auto* w = Load<LoggedLabel>("[w]\nxs=100\nys=40\nname=AAAA\n");
  ui_test::AddLogChild(w, "child", 0, 0, 10, 10)->drawResult = 1;
  ASSERT_TRUE(grBeginFrame());
  EXPECT_EQ(w->Draw(), 0);
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(w->drawn, std::vector<std::string>{"0:AAAA"});
}

TEST_F(WidgetTest, LabelWithoutASizeOrTextShowsNoLines) {
  auto* w = Load<LoggedLabel>("[w]\nxs=100\nys=40\nname=AAAA\n");
  w->CheckLayout();  // the first draw with the screen's font
  ASSERT_EQ(w->lines, Lines{u"AAAA"});
  w->SetText(u"");
  EXPECT_TRUE(w->lines.empty());
  EXPECT_EQ(w->Layout(), 1);
  w->SetText(u"AAAA");
  EXPECT_EQ(w->lines, Lines{u"AAAA"});
  w->ys = 0;
  w->CheckLayout();
  EXPECT_TRUE(w->lines.empty());
  // Without a divider the label shows nothing either.
  w->ys = 40;
  w->SetDivider(nullptr);
  w->CheckLayout();
  EXPECT_TRUE(w->lines.empty());
}

// A label 100 x 60 with one line of 40 pixels at scale 1, line height 20.
TEST_F(WidgetTest, LabelPlacesItsBlockByTheAlignments) {
  struct Case {
    int xalign, yalign;
    float textX, textY;
  };
  const Case cases[] = {
      {-1, -1, 2, 0}, {0, 0, 50, 20}, {1, 1, 98, 40}, {0, 1, 50, 40}, {-1, 0, 2, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xalign << " " << c.yalign);
    auto* w = Load<UIWndLabel>("[w]\nxs=100\nys=60\nname=AAAA\nxalign=" + std::to_string(c.xalign) +
                               "\nyalign=" + std::to_string(c.yalign) + "\n");
    w->CheckLayout();
    ASSERT_EQ(w->lines, Lines{u"AAAA"});
    EXPECT_FLOAT_EQ(w->labelScale, 1.0f);
    EXPECT_FLOAT_EQ(w->lineHeight, static_cast<float>(kLineHeight));
    EXPECT_FLOAT_EQ(w->textX, c.textX);
    EXPECT_FLOAT_EQ(w->textY, c.textY);
    EXPECT_TRUE(w->wrap);
    screen_.RemoveChild(w);
  }
}

TEST_F(WidgetTest, LabelShrinksATextThatDoesNotFit) {
  auto* w = Load<UIWndLabel>("[w]\nxs=100\nys=20\nname=AAAA AAAA AAAA AAAA\nwrap=0\n");
  EXPECT_FALSE(w->wrap);
  w->CheckLayout();
  ASSERT_EQ(w->lines.size(), 1u);
  EXPECT_LT(w->labelScale, 1.0f);
  EXPECT_FLOAT_EQ(w->lineHeight, kLineHeight * w->labelScale);
  // The interface answers from the label's fields.
  cTextContainerInterface& box = *w;
  EXPECT_EQ(std::u16string(box.GetText()), u"AAAA AAAA AAAA AAAA");
  EXPECT_EQ(box.GetWidth(), 100);
  EXPECT_EQ(box.GetHeight(), 20);
  EXPECT_EQ(box.GetMargin(), 2);
  EXPECT_EQ(box.GetFont(), w->font);
}

}  // namespace
