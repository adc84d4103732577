/*
 * Ties each keyword of the core set to the window class created for it. The keywords stand twice,
 * in the list and in the registrations, so adding or removing one means changing both places.
 */
#include "engine/ui/core/core_widgets.h"

#include "engine/ui/core/box_layout.h"
#include "engine/ui/core/color_text.h"
#include "engine/ui/core/fade.h"
#include "engine/ui/core/frames.h"
#include "engine/ui/core/hint.h"
#include "engine/ui/core/icon_with_number.h"
#include "engine/ui/core/table_layout.h"
#include "engine/ui/core/typing_text.h"
#include "engine/ui/widget_factory.h"

// The list carries no count: a loop over it stops at the null, which therefore has to stay last.
const char* const kCoreWidgetKeywords[] = {"box",   "hint",           "colorText", "typingText",
                                           "fade",  "frame",          "frameExt",  "frameV",
                                           "table", "iconWithNumber", nullptr};

void RegisterCoreWidgets() {
  RegisterWidgetClass<Core::UIBoxLayout>("box");
  RegisterWidgetClass<Core::UIHint>("hint");
  RegisterWidgetClass<Core::UIColorText>("colorText");
  RegisterWidgetClass<Core::UITypingText>("typingText");
  RegisterWidgetClass<Core::UIFade>("fade");
  RegisterWidgetClass<Core::UIFrame>("frame");
  RegisterWidgetClass<Core::UIFrameExt>("frameExt");
  RegisterWidgetClass<Core::UIFrameV>("frameV");
  RegisterWidgetClass<Core::UITableLayout>("table");
  RegisterWidgetClass<Core::UIIconWithNumber>("iconWithNumber");
}
