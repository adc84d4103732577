// The widget keywords as the game's start-up registers them: the engine's
// widgets, then the core set. Each keyword makes its class, in any letter
// case; anything else makes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/core/box_layout.h"
#include "engine/ui/core/color_text.h"
#include "engine/ui/core/core_widgets.h"
#include "engine/ui/core/fade.h"
#include "engine/ui/core/frames.h"
#include "engine/ui/core/hint.h"
#include "engine/ui/core/icon_with_number.h"
#include "engine/ui/core/table_layout.h"
#include "engine/ui/core/typing_text.h"
#include "engine/ui/widget_factory.h"
#include "engine/ui/widgets/edit_ie.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "engine/ui/widgets/progress.h"
#include "engine/ui/widgets/progress2.h"
#include "engine/ui/widgets/switch_select.h"
#include "engine/ui/widgets/wnd_label.h"

namespace {

// Compares the exact dynamic type, so an object of a class derived from T fails where a
// dynamic_cast would pass. The window must not be null: typeid of a dereferenced null pointer
// throws std::bad_typeid.
template <class T>
bool Is(UIWnd* w) {
  return typeid(*w) == typeid(T);
}

TEST(CoreWidgetFactory, EveryKeywordOfBothSetsMakesItsClass) {
  RegisterEngineWidgets();
  RegisterCoreWidgets();
  struct Case {
    const char* keyword;
    // An instantiation of Is, which lets rows for different classes share one table.
    std::function<bool(UIWnd*)> is;
  };
  const Case cases[] = {
      {"sprite", Is<UIWndSprite>},
      {"ieButton", Is<UIWndButtonIE>},
      {"text", Is<UITextStatic>},
      {"label", Is<UIWndLabel>},
      {"switch", Is<UISwitchBase>},
      {"progress", Is<UIProgress>},
      {"progress2", Is<UIProgress2>},
      {"switchselect", Is<UISwitchSelect>},
      {"ieEdit", Is<UIEditIE>},
      {"box", Is<Core::UIBoxLayout>},
      {"BOX", Is<Core::UIBoxLayout>},
      {"Box", Is<Core::UIBoxLayout>},
      {"hint", Is<Core::UIHint>},
      {"colorText", Is<Core::UIColorText>},
      {"typingText", Is<Core::UITypingText>},
      {"fade", Is<Core::UIFade>},
      {"frame", Is<Core::UIFrame>},
      {"frameExt", Is<Core::UIFrameExt>},
      {"FRAMEV", Is<Core::UIFrameV>},
      {"table", Is<Core::UITableLayout>},
      {"iconWithNumber", Is<Core::UIIconWithNumber>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    // The caller owns the new widget, so the unique_ptr deletes it at the end of each pass.
    std::unique_ptr<UIWnd> w(CreateWidgetByType(c.keyword));
    // Has to stop the test on null, because the check below dereferences the pointer.
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(c.is(w.get()));
  }
  // Keywords that only begin with a known one, and those of later windows,
  // make nothing here.
  for (const char* keyword : {"boxes", "frameX", "fad", "anim", "scrollWnd", "", "caustic"}) {
    // The temporary unique_ptr also frees a widget made by mistake, so a failure here leaks
    // nothing and the remaining keywords are still tried.
    EXPECT_EQ(std::unique_ptr<UIWnd>(CreateWidgetByType(keyword)), nullptr) << keyword;
  }
  int registered = 0;
  // The keyword list ends with a null pointer, which stops the loop.
  for (const char* const* k = kCoreWidgetKeywords; *k; ++k, ++registered) {
    EXPECT_TRUE(IsWidgetTypeRegistered(*k)) << *k;
  }
  // Ten are the distinct core keywords in the table above, with the three spellings of box counted
  // once. A new core keyword needs this number raised and a row of its own, since this loop checks
  // only registration, not the class made.
  EXPECT_EQ(registered, 10);
}

}  // namespace
