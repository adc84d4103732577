// The engine's widget keywords: each makes its class, in any ASCII case,
// through the layout loader.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/screen_layout.h"
#include "engine/ui/widget_factory.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "engine/ui/widgets/progress2.h"
#include "widget_fixture.h"

namespace {

using widget_test::WidgetTest;

// Each keyword goes through a full round: a one-section layout names it as the type, the loader
// builds the child under the test screen, and its type name and font are compared.
TEST_F(WidgetTest, EngineKeywordsMakeTheirWidgets) {
  RegisterEngineWidgets();
  const struct {
    const char* keyword;
    const char* typeName;
  } cases[] = {
      {"sprite", "sprite"},    {"IEBUTTON", "ieButton"},
      {"text", "text"},        {"Label", "label"},
      {"switch", "switch"},    {"progress", "progress"},
      {"progress2", "switch"}, {"switchSelect", "switchselect"},
      {"ieedit", "ieEdit"},    {"CheckBox", "checkBox"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    Put("layout.ini", std::string("[child]\ntype=") + c.keyword + "\nstage=1\n");
    UIWnd* child = LoadChildWindow(&screen_, "layout.ini", "child", 0);
    ASSERT_NE(child, nullptr);
    EXPECT_STREQ(child->GetTypeName(), c.typeName);
    EXPECT_EQ(child->font, screen_.font);
    // Removal also destroys the child, so the pointer is dead from here on.
    screen_.RemoveChild(child);
  }
  // The factory's slider is horizontal.
  UIWnd* slider = CreateWidgetByType("progress2");
  // The type name cannot tell this class from a plain switch, as both report "switch"; the checked
  // cast does, and it guards the static_cast below.
  ASSERT_NE(dynamic_cast<UIProgress2*>(slider), nullptr);
  EXPECT_FALSE(static_cast<UIProgress2*>(slider)->vertical);
  // Created without a parent, so the test must delete it.
  delete slider;
  // Spellings differ from the table ("ieButton" against "IEBUTTON"), so removal must ignore case
  // too.
  for (const char* keyword : {"sprite", "ieButton", "text", "label", "switch", "progress",
                              "progress2", "switchselect", "ieEdit", "checkBox"}) {
    EXPECT_TRUE(UnregisterWidgetType(keyword)) << keyword;
  }
}

}  // namespace
