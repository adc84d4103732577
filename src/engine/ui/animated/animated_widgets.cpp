/*
 * Ties the ini keywords of the animated widgets to their classes in the widget factory, and lists
 * the same keywords as plain data.
 */
#include "engine/ui/animated/animated_widgets.h"

#include "engine/ui/animated/anim_wnd.h"
#include "engine/ui/animated/arrows_marker.h"
#include "engine/ui/animated/effect_buttons.h"
#include "engine/ui/animated/new_anim_scroll.h"
#include "engine/ui/animated/new_anim_switch.h"
#include "engine/ui/animated/new_anim_wnd.h"
#include "engine/ui/animated/particle_wnd.h"
#include "engine/ui/animated/rolling_sprite.h"
#include "engine/ui/animated/rotating_glow.h"
#include "engine/ui/animated/scroll_wnd.h"
#include "engine/ui/animated/waving_wnd.h"
#include "engine/ui/widget_factory.h"

// Holds the same keywords, in the same order, as the calls in RegisterAnimatedWidgets; nothing
// links the two, so a new widget has to be added to both. The closing null marks the end for code
// that walks the array without a count.
const char* const kAnimatedWidgetKeywords[] = {
    "anim",        "arrowsMarker", "rollingSprite", "rotatingGlow", "wavingWnd",
    "floatButton", "glowButton",   "particleWnd",   "scrollWnd",    "wndMouse",
    "newAnim",     "newAnimBtn",   "newAnimScroll", nullptr};

// Needs to run before the factory is asked for a widget by one of these keywords.
void RegisterAnimatedWidgets() {
  RegisterWidgetClass<Core::UIAnimWnd>("anim");
  RegisterWidgetClass<Core::UIArrowsMarker>("arrowsMarker");
  RegisterWidgetClass<Core::UIRollingSprite>("rollingSprite");
  RegisterWidgetClass<Core::UIRotatingGlow>("rotatingGlow");
  RegisterWidgetClass<Core::UIWavingWnd>("wavingWnd");
  RegisterWidgetClass<Core::UIFloatingButton>("floatButton");
  RegisterWidgetClass<Core::UIGlowButton>("glowButton");
  RegisterWidgetClass<Core::UIParticleWnd>("particleWnd");
  RegisterWidgetClass<Core::UIScrollWnd>("scrollWnd");
  RegisterWidgetClass<Core::UIWndWithMouseTest>("wndMouse");
  RegisterWidgetClass<Core::UINewAnimWnd>("newAnim");
  RegisterWidgetClass<Core::UINewAnimSwitch>("newAnimBtn");
  RegisterWidgetClass<Core::UINewAnimScroll>("newAnimScroll");
}
