#pragma once
// The keywords of the core widget set, for the widget registry
// (widget_factory.h): "box", "table" (layouts), "frame", "frameExt",
// "frameV" (nine-slice frames), "fade", "colorText", "typingText", "hint"
// and "iconWithNumber". The game's start-up registers them after the
// engine's widgets and before its own screen widgets. The animated, effect,
// keyframed and scrolling windows of the set register their keywords where
// they are built.
void RegisterCoreWidgets();
// The keywords RegisterCoreWidgets registers, ending with a null.
extern const char* const kCoreWidgetKeywords[];
