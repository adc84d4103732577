// The edit field: typing at the caret, the capacity and the width limit,
// characters the font cannot show, surrogate pairs, the editing keys, the
// caret kept inside the text, its place by alignment, and Enter as a click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/widgets/edit_ie.h"
#include "widget_fixture.h"

namespace {

using platform::kKeyBack;
using platform::kKeyDelete;
using platform::kKeyEnd;
using platform::kKeyHome;
using platform::kKeyLeft;
using platform::kKeyRight;
using widget_test::kHigh;
using widget_test::kLow;
using widget_test::WidgetTest;

// One step of a session: a character ('c') or a key down ('k').
struct Step {
  char kind;
  uint32_t code;
  int result;
};

struct Session {
  const char* what;
  std::u16string start;
  int caret;
  std::vector<Step> steps;
  std::u16string text;
  int finalCaret;
};

// A field 200 wide (twenty 'A's), capacity 10: at most 9 units.
TEST_F(WidgetTest, EditFieldTypingAndKeys) {
  const Session sessions[] = {
      {"typing", u"", 0, {{'c', 'A', 1}, {'c', 'B', 1}, {'c', 'A', 1}}, u"ABA", 3},
      {"at the caret", u"AA", 1, {{'c', 'B', 1}}, u"ABA", 2},
      {"control codes and DEL", u"", 0, {{'c', 13, 0}, {'c', 31, 0}, {'c', 127, 0}}, u"", 0},
      {"no glyph", u"A", 1, {{'c', 'z', 0}, {'c', 0x416, 0}}, u"A", 1},
      {"capacity", u"AAAAAAAA", 8, {{'c', 'B', 1}, {'c', 'B', 0}}, u"AAAAAAAAB", 9},
      {"Backspace",
       u"ABA",
       2,
       {{'k', kKeyBack, 1}, {'k', kKeyBack, 1}, {'k', kKeyBack, 0}},
       u"A",
       0},
      {"Delete",
       u"ABA",
       1,
       {{'k', kKeyDelete, 1}, {'k', kKeyDelete, 1}, {'k', kKeyDelete, 0}},
       u"A",
       1},
      {"Home End Left Right",
       u"ABA",
       1,
       {{'k', kKeyHome, 1},
        {'k', kKeyLeft, 1},
        {'k', kKeyEnd, 1},
        {'k', kKeyRight, 1},
        {'k', kKeyLeft, 1},
        {'k', 'X', 0}},
       u"ABA",
       2},
      // A pair goes in whole, and the keys move over it and remove it whole.
      {"pair typed",
       u"AB",
       1,
       {{'c', kHigh, 0}, {'c', kLow, 1}},
       u"A\xD83D\xDE00"
       u"B",
       3},
      {"pair given whole", u"", 0, {{'c', 0x1F600, 1}}, u"\xD83D\xDE00", 2},
      {"lone halves",
       u"",
       0,
       {{'c', kLow, 0}, {'c', kHigh, 0}, {'c', 'A', 1}, {'c', kLow, 0}},
       u"A",
       1},
      {"pair moves",
       u"A\xD83D\xDE00"
       u"B",
       1,
       {{'k', kKeyRight, 1}, {'c', 'A', 1}, {'k', kKeyLeft, 1}, {'k', kKeyLeft, 1}},
       u"A\xD83D\xDE00"
       u"AB",
       1},
      {"pair removed",
       u"A\xD83D\xDE00"
       u"B",
       3,
       {{'k', kKeyBack, 1}, {'c', 0x1F600, 1}, {'k', kKeyLeft, 1}, {'k', kKeyDelete, 1}},
       u"AB",
       1},
      {"pair past the capacity", u"AAAAAAAA", 8, {{'c', kHigh, 0}, {'c', kLow, 0}}, u"AAAAAAAA", 8},
      {"beyond U+10FFFF", u"", 0, {{'c', 0x110000, 0}}, u"", 0},
  };
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.what);
    auto* w = Load<UIEditIE>("[w]\nxs=200\nys=24\nstrsize=10\n");
    w->SetText(s.start.c_str());
    w->caret = static_cast<int16_t>(s.caret);
    for (size_t i = 0; i < s.steps.size(); ++i) {
      const Step& step = s.steps[i];
      const int result = step.kind == 'c' ? w->OnChar(step.code, 0) : w->OnKeyDown(step.code, 0);
      EXPECT_EQ(result, step.result) << "step " << i;
    }
    EXPECT_EQ(w->Text(), s.text);
    EXPECT_EQ(w->caret, s.finalCaret);
    screen_.RemoveChild(w);
  }
}

TEST_F(WidgetTest, EditFieldRefusesWhatWouldFillItsWidth) {
  // 50 pixels: four 'A's (40) fit, a fifth would make the text as wide as
  // the field.
  auto* w = Load<UIEditIE>("[w]\nxs=50\nys=24\n");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w->OnChar('A', 0), 1);
  EXPECT_EQ(w->OnChar('A', 0), 0);
  EXPECT_EQ(w->Text(), u"AAAA");
  EXPECT_EQ(w->OnChar(' ', 0), 1);  // 45
  EXPECT_EQ(w->OnChar(' ', 0), 0);  // 50
  // No font, no typing.
  ReleaseFont(w->font);
  w->font = nullptr;
  EXPECT_EQ(w->OnKeyDown(kKeyHome, 0), 1);
  EXPECT_EQ(w->OnChar('A', 0), 0);
}

// The text replaced from outside, and the caret set through SetValue, never
// put the caret outside the text.
TEST_F(WidgetTest, EditFieldCaretStaysInsideTheText) {
  auto* w = Load<UIEditIE>("[w]\nxs=200\nys=24\n");
  w->SetText(u"AAAAAA");
  w->OnKeyDown(kKeyEnd, 0);
  w->SetText(u"BB");
  EXPECT_EQ(w->OnChar('A', 0), 1);
  EXPECT_EQ(w->Text(), u"BBA");
  EXPECT_EQ(w->caret, 3);
  struct Case {
    float value;
    int stored, used;
  };
  const Case cases[] = {{1.4f, 1, 1}, {1.6f, 2, 2}, {-5, -5, 0}, {5000, 1024, 3}, {2.5f, 3, 3}};
  for (const Case& c : cases) {
    w->SetValue(c.value);
    EXPECT_EQ(w->caret, c.stored) << c.value;
    EXPECT_EQ(w->ClampedCaret(), c.used) << c.value;
  }
  w->SetValue(-5);
  EXPECT_EQ(w->OnKeyDown(kKeyBack, 0), 0);
  EXPECT_EQ(w->OnKeyDown(kKeyDelete, 0), 1);  // the caret counts from 0
  EXPECT_EQ(w->Text(), u"BA");
  // Never between the halves of a pair.
  w->SetText(u"A\xD83D\xDE00");
  w->caret = 2;
  EXPECT_EQ(w->ClampedCaret(), 1);
  EXPECT_EQ(w->OnChar('B', 0), 1);
  EXPECT_EQ(w->Text(), u"AB\xD83D\xDE00");
}

TEST_F(WidgetTest, EditFieldKeysOfItsSection) {
  struct Case {
    const char* keys;
    uint32_t colour;
    int strsize;
  };
  const Case cases[] = {
      {"", 0xFFFFFFFF, 1024},
      {"CursorR=16\nCursorG=32\nCursorB=48\nCursorA=128\nstrsize=10", 0x80102030, 10},
      {"CursorR=300\nCursorA=-1\nstrsize=0", 0x00FFFFFF, 1024},
      {"strsize=1025", 0xFFFFFFFF, 1024},
      {"strsize=-3", 0xFFFFFFFF, 1024},
      {"strsize=1", 0xFFFFFFFF, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto* w = Load<UIEditIE>(std::string("[w]\n") + c.keys + "\n");
    EXPECT_EQ(w->cursorColour, c.colour);
    EXPECT_EQ(w->strsize, c.strsize);
    EXPECT_STREQ(w->GetTypeName(), "ieEdit");
    screen_.RemoveChild(w);
  }
}

// "ABA" (30 pixels) with the caret after "AB" (20) in a field at x 100, 200
// wide.
TEST_F(WidgetTest, EditFieldCaretFollowsTheTextAlignment) {
  const struct { int xalign, x; } cases[] = {{-1, 120}, {0, 205}, {1, 290}};
  for (const auto& c : cases) {
    auto* w =
        Load<UIEditIE>("[w]\nx=100\nxs=200\nys=24\nxalign=" + std::to_string(c.xalign) + "\n");
    w->SetText(u"ABA");
    w->caret = 2;
    EXPECT_EQ(w->CaretX(), c.x) << c.xalign;
    screen_.RemoveChild(w);
  }
}

TEST_F(WidgetTest, EditFieldReportsEnterAsAClick) {
  auto* w = Load<UIEditIE>("[w]\nxs=200\nys=24\n");
  EXPECT_EQ(w->OnKeyUp(platform::kKeyReturn, 0), 1);
  EXPECT_EQ(w->OnKeyUp('A', 0), 0);
  EXPECT_EQ(screen_.clicks, std::vector<std::string>{"w"});
  UISetEditMode(true);
  EXPECT_EQ(w->OnKeyUp(platform::kKeyReturn, 0), 7);
  EXPECT_EQ(screen_.clicks.size(), 1u);
  // Key downs still edit in edit mode.
  w->SetText(u"AB");
  w->caret = 2;
  EXPECT_EQ(w->OnKeyDown(kKeyBack, 0), 1);
  EXPECT_EQ(w->Text(), u"A");
}

}  // namespace
