/*
 * Binds the engine's widget classes to their layout keywords through the factory. It has to run
 * before a layout is built from these keywords, and before any layer that means to take one of
 * them over, because the later registration wins.
 */
#include "engine/ui/widgets/engine_widgets.h"

#include "engine/ui/widget_factory.h"
#include "engine/ui/widgets/check_box.h"
#include "engine/ui/widgets/edit_ie.h"
#include "engine/ui/widgets/progress.h"
#include "engine/ui/widgets/progress2.h"
#include "engine/ui/widgets/switch_select.h"
#include "engine/ui/widgets/text_static.h"
#include "engine/ui/widgets/wnd_label.h"

void RegisterEngineWidgets() {
  // The results are ignored: a non-empty literal and a creator made from a lambda are never
  // refused.
  RegisterWidgetClass<UIWndSprite>("sprite");
  RegisterWidgetClass<UIWndButtonIE>("ieButton");
  RegisterWidgetClass<UITextStatic>("text");
  RegisterWidgetClass<UIWndLabel>("label");
  RegisterWidgetClass<UISwitchBase>("switch");
  RegisterWidgetClass<UICheckBox>("checkBox");
  RegisterWidgetClass<UIProgress>("progress");
  RegisterWidgetClass<UIProgress2>("progress2");
  RegisterWidgetClass<UISwitchSelect>("switchselect");
  RegisterWidgetClass<UIEditIE>("ieEdit");
}
