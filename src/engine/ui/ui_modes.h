#pragma once
// Two process-wide developer switches of the window framework, both off at
// start: the bounds display (every window draws its outline) and the edit
// mode (keys go to every child for the layout editor). The typed words
// "uibound" (bounds) and "uiedit" (both together) toggle them through the
// application shell once UILinkApplicationShell has run.
bool UIIsBoundsMode();
void UISetBoundsMode(bool on);
bool UIIsEditMode();
void UISetEditMode(bool on);

// Registers the framework with the application shell for the typed words.
void UILinkApplicationShell();
