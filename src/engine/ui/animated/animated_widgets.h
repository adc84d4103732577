#pragma once
// The keywords of the animated, effect and scrolling windows of the core
// widget set, for the widget registry (widget_factory.h): "anim",
// "arrowsMarker", "rollingSprite", "rotatingGlow", "wavingWnd",
// "floatButton", "glowButton", "particleWnd", "scrollWnd", "wndMouse", and
// the keyframed animation windows "newAnim", "newAnimBtn" and "newAnimScroll".
// The game's start-up registers them right after the core widgets.
void RegisterAnimatedWidgets();
// The keywords RegisterAnimatedWidgets registers, ending with a null.
extern const char* const kAnimatedWidgetKeywords[];
