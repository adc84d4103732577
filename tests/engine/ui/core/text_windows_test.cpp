// The core text windows: the colour text's lines and their places, its
// colour and fade-in; the typing text's timing and its single report; the
// hint in each of its states; the icon's number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/graphics/graphics.h"
#include "engine/ui/core/color_text.h"
#include "engine/ui/core/hint.h"
#include "engine/ui/core/icon_with_number.h"
#include "engine/ui/core/typing_text.h"
#include "engine/ui/widgets/widget_fixture.h"

namespace {

using Core::UIColorText;
using Core::UIHint;
using Core::UITypingText;

// A line as a text window handed it to its line draw.
struct Drawn {
  std::u16string line;
  int x, y;
  bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << std::string(d.line.begin(), d.line.end()) << " at (" << d.x << ", " << d.y << ")";
}

// Records the lines T draws.
template <class T>
class Logged : public T {
 public:
  void DrawTextLine(const std::u16string& line, int lineX, int lineY) override {
    drawn.push_back({line, lineX, lineY});
    T::DrawTextLine(line, lineX, lineY);
  }
  // The lines of one draw.
  std::vector<Drawn> DrawLines() {
    drawn.clear();
    EXPECT_TRUE(grBeginFrame());
    EXPECT_EQ(this->Draw(), 0);
    grEndFrame(nullptr, nullptr);
    return drawn;
  }
  std::vector<Drawn> drawn;
};

class TextWindowTest : public widget_test::WidgetTest {};

// In the test font 'A' is 10 pixels wide, the space 5 and a line 20 high.
TEST_F(TextWindowTest, ColourTextWrapsAndAlignsItsLines) {
  const std::u16string fifteen(15, u'A');
  struct Case {
    std::string keys;
    std::vector<Drawn> lines;
  };
  const Case cases[] = {
      // Two words of 40 and a blank make 85 pixels; the third goes below.
      {"xs=100\nys=100\nxalign=-1\nyalign=-1\nname=AAAA AAAA AAAA",
       {{u"AAAA AAAA", 10, 50}, {u"AAAA", 10, 70}}},
      // A word wider than the box stands alone.
      {"xs=100\nys=100\nxalign=-1\nyalign=-1\nname=AA " + std::string(15, 'A'),
       {{u"AA", 10, 50}, {fifteen, 10, 70}}},
      // "<>" breaks even in a wide window; no width, no wrapping.
      {"xs=500\nys=100\nxalign=-1\nyalign=-1\nname=AA<>AA", {{u"AA", 10, 50}, {u"AA", 10, 70}}},
      {"xs=0\nys=100\nxalign=-1\nyalign=-1\nname=AAAA AAAA AAAA", {{u"AAAA AAAA AAAA", 10, 50}}},
      // Centred: three lines of 20 in 100 begin 20 below the top; the
      // horizontal start is the middle, the right edge, or the left.
      {"xs=100\nys=100\nxalign=0\nyalign=0\nname=AAAA AAAA<>A<>B",
       {{u"AAAA AAAA", 60, 70}, {u"A", 60, 90}, {u"B", 60, 110}}},
      {"xs=100\nys=100\nxalign=1\nyalign=1\nname=A<>B", {{u"A", 110, 110}, {u"B", 110, 130}}},
      // The line height is the font's times "spacing".
      {"xs=100\nys=100\nxalign=-1\nyalign=-1\nspacing=1.5\nname=A<>B",
       {{u"A", 10, 50}, {u"B", 10, 80}}},
      // A box of no height still lays out, centred on its top.
      {"xs=100\nys=0\nxalign=-1\nyalign=0\nname=A<>B", {{u"A", 10, 30}, {u"B", 10, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto* w = Load<Logged<UIColorText>>("[w]\nx=10\ny=50\n" + c.keys + "\n");
    EXPECT_EQ(w->DrawLines(), c.lines);
    EXPECT_STREQ(w->GetTypeName(), "text");
    screen_.RemoveChild(w);
  }
}

TEST_F(TextWindowTest, ColourTextColourAndItsFadeIn) {
  struct Case {
    const char* keys;
    uint32_t colour;
  };
  const Case cases[] = {
      {"", 0xFFFFFFFF},
      {"r=1", 0xFF010000},
      {"r=10\ng=20\nb=30\na=128", 0x800A141E},
      {"a=0\nb=255", 0xFF0000FF},
  };
  for (const Case& c : cases) {
    auto* w = Load<UIColorText>(std::string("[w]\n") + c.keys + "\n");
    EXPECT_EQ(w->colour, c.colour) << c.keys;
    EXPECT_EQ(w->phase, UIColorText::kShown);
    screen_.RemoveChild(w);
  }

  // Waits 100 ms (nothing drawn), fades in over 300 ms, then stays.
  auto* w =
      Load<Logged<UIColorText>>("[w]\nxs=100\nys=40\na=200\nbeforeAppearPeriod=100\nname=A\n");
  EXPECT_EQ(w->phase, UIColorText::kWaiting);
  EXPECT_TRUE(w->DrawLines().empty());
  for (int i = 0; i < 4; ++i) w->Update(25);
  EXPECT_EQ(w->phase, UIColorText::kFadingIn);
  EXPECT_EQ(w->DrawnColour() >> 24, 0u);
  for (int i = 0; i < 6; ++i) w->Update(25);
  EXPECT_EQ(w->DrawnColour() >> 24, 100u);  // 200 x 150 / 300
  EXPECT_EQ(w->DrawLines().size(), 1u);
  for (int i = 0; i < 6; ++i) w->Update(25);
  EXPECT_EQ(w->phase, UIColorText::kShown);
  EXPECT_EQ(w->DrawnColour(), w->colour);
  // Start waits again with its own delay; without one the text shows.
  w->SetHidden(true);
  EXPECT_EQ(w->Start(50, 0, 0), 0);
  EXPECT_FALSE(w->IsHidden());
  EXPECT_EQ(w->phase, UIColorText::kWaiting);
  w->Start(0, 0, 0);
  EXPECT_EQ(w->phase, UIColorText::kShown);
}

TEST_F(TextWindowTest, TypingTextTypesOnResetAndReportsOnce) {
  auto* w = Load<UITypingText>("[w]\nxs=200\nys=40\nname=AAAAABBBBB\nperiod=50\ntimeout=1000\n");
  EXPECT_EQ(w->fullText, u"AAAAABBBBB");
  EXPECT_EQ(w->Text(), u"");
  for (int i = 0; i < 10; ++i) w->Update(25);
  EXPECT_EQ(w->Text(), u"");  // not before Reset
  w->Reset();
  std::vector<int> lengths;
  int reportStep = -1;
  for (int step = 1; step <= 120; ++step) {
    if (w->Update(25)) {
      EXPECT_EQ(reportStep, -1) << "a second report";
      reportStep = step;
    }
    lengths.push_back(static_cast<int>(w->Text().size()));
  }
  // A character every 50 ms: the last at 500 ms. The next typing period
  // (550 ms) finds the end and starts the timeout, which completes 1000 ms
  // of updates later counting that step's own.
  EXPECT_EQ(lengths[1], 1);
  EXPECT_EQ(lengths[18], 9);
  EXPECT_EQ(lengths[19], 10);
  EXPECT_EQ(reportStep, 61);
  EXPECT_EQ(screen_.clicks, std::vector<std::string>{"w"});
}

TEST_F(TextWindowTest, TypingTextStartShowsEverythingAndCancelsTheReport) {
  auto* w = Load<UITypingText>("[w]\nxs=200\nys=40\nname=AAAAABBBBB\nperiod=50\ntimeout=100\n");
  w->Reset();
  for (int i = 0; i < 6; ++i) w->Update(25);
  EXPECT_EQ(w->Text(), u"AAA");
  w->SetHidden(true);
  EXPECT_EQ(w->Start(0, 0, 0), 0);
  EXPECT_EQ(w->Text(), u"AAAAABBBBB");
  EXPECT_FALSE(w->IsHidden());
  for (int i = 0; i < 100; ++i) EXPECT_EQ(w->Update(25), 0);
  EXPECT_TRUE(screen_.clicks.empty());
  // Without a listener it types to the end and stays silent.
  UITypingText alone;
  alone.fullText = u"AB";
  alone.typingTimer.SetPeriod(25);
  alone.timeoutTimer.SetPeriod(25);
  alone.Reset();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(alone.Update(25), 0);
  EXPECT_EQ(alone.Text(), u"AB");
}

// A hint with a 100 ms wait and 200 ms fades.
TEST_F(TextWindowTest, HintShowsAndHidesInEveryState) {
  auto* hint = Load<Logged<UIHint>>("[tip]\nxs=100\nys=20\nperiod=200\ntimeout=100\n", "tip");
  EXPECT_EQ(hint->GetName(), "Hint");
  auto alpha = [&] { return static_cast<int>(hint->colour >> 24); };
  auto steps = [&](int n) {
    for (int i = 0; i < n; ++i) hint->Update(25);
  };
  EXPECT_EQ(hint->hintState, UIHint::kHidden);
  EXPECT_TRUE(hint->DrawLines().empty());
  hint->Hide();  // nothing to hide
  EXPECT_EQ(hint->hintState, UIHint::kHidden);

  hint->Show(u"A");
  EXPECT_EQ(hint->hintState, UIHint::kAppearing);
  steps(2);
  EXPECT_EQ(alpha(), 0);  // waiting: present, transparent
  EXPECT_EQ(hint->DrawLines().size(), 1u);
  steps(2);  // the wait ends: the fade-in starts
  steps(1);
  EXPECT_EQ(alpha(), 32);  // 25 / 200 of the way
  steps(7);
  EXPECT_EQ(hint->hintState, UIHint::kShown);
  EXPECT_EQ(alpha(), 255);
  hint->Show(u"B");  // only a hidden hint shows
  EXPECT_EQ(hint->Text(), u"A");

  hint->Hide();
  EXPECT_EQ(hint->hintState, UIHint::kFadingOut);
  steps(1);
  EXPECT_EQ(alpha(), 223);
  hint->Show(u"B");
  hint->Hide();
  EXPECT_EQ(hint->Text(), u"A");
  steps(7);
  EXPECT_EQ(hint->hintState, UIHint::kHidden);
  EXPECT_TRUE(hint->DrawLines().empty());

  // Hidden while still waiting: full alpha at once, then the whole fade.
  hint->Show(u"B");
  steps(1);
  hint->Hide();
  steps(1);
  EXPECT_EQ(alpha(), 223);
  steps(7);
  EXPECT_EQ(hint->hintState, UIHint::kHidden);
  // Hidden halfway into the fade-in: out over what is left of it.
  hint->Show(u"A");
  steps(4 + 4);
  hint->Hide();
  EXPECT_EQ(hint->fadeTimer.period, 100);
  steps(4);
  EXPECT_EQ(hint->hintState, UIHint::kHidden);
}

TEST_F(TextWindowTest, IconNumberWidensTheIconAndSelectsItsChildren) {
  PutImage("data/icon.png", 40, 40);
  auto* icon = Load<Core::UIIconWithNumber>(
      "[w]\nnormal=data/icon.png\nstage=1\nnumberX=0\nnumberY=3\nr=255\n");
  icon->state = kWndStateNormal;
  EXPECT_EQ(icon->numberColour, 0xFFFF0000u);
  EXPECT_EQ(icon->numberY, 3);
  EXPECT_EQ(icon->xs, 40);
  icon->SetText(u"AAAAA");  // 50 pixels
  EXPECT_EQ(icon->Start(0, 0, 0), 0);
  EXPECT_EQ(icon->xs, 50);
  icon->numberX = 20;  // 40 + 20 leaves room for 50
  icon->xs = 40;
  icon->Start(0, 0, 0);
  EXPECT_EQ(icon->xs, 40);
  EXPECT_STREQ(icon->GetTypeName(), "sprite");

  // The child under the pointer becomes active and hears of the move twice.
  ui_test::AddLogChild(icon, "a", 0, 0, 10, 10);
  ui_test::AddLogChild(icon, "b", 20, 0, 10, 10);
  icon->activeChild = 1;
  ui_test::gLog.clear();
  icon->OnMouseMove(0, widget_test::At(5, 5));
  EXPECT_EQ(icon->activeChild, 0);
  EXPECT_EQ(ui_test::gLog, (std::vector<std::string>{"move a", "move a"}));
}

}  // namespace
