#pragma once
// The look the start takes between its steps.

// Whether the start should stop where it stands: a request to end the game
// (a quit signal) waits, taken by the main loop's first look at the messages,
// which closes the game in order. The start's and the loading's steps look
// between them, so that the close comes within a step of the request
// however long the start takes. A display lost meanwhile ends the game
// here (its end does not return).
bool appStartInterrupted();
