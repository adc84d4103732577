#pragma once
// The keywords of the engine's own widgets, for the widget registry
// (widget_factory.h): "sprite", "ieButton", "text", "label", "switch",
// "checkBox", "progress", "progress2" (a horizontal slider until its
// "vertical" key is read), "switchselect" and "ieEdit". The game's start-up registers them
// before the core widget set and its own screen widgets, which may take a
// keyword over.
void RegisterEngineWidgets();
