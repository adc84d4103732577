#pragma once
// The engine's message boxes. Both go through the platform's one message-box
// hook, so tests can answer them.

// Box types and answers, as the engine's callers pass and test them.
inline constexpr unsigned kMessageBoxOk = 0;
inline constexpr unsigned kMessageBoxOkCancel = 1;
inline constexpr int kMessageBoxAnswerOk = 1;
inline constexpr int kMessageBoxAnswerCancel = 2;

// Shows `text` under `caption` (both UTF-8; a text that is not valid UTF-8
// shows as "?"). Returns kMessageBoxAnswerOk or kMessageBoxAnswerCancel.
int appMessageBox(const char* text, const char* caption, unsigned type);

// An OK/Cancel box. The button label is not used. The callback, when given,
// receives 0 for OK and 1 for Cancel.
void appPrompt(const char* caption, const char* text, const char* buttonLabel, int unused,
               void (*callback)(int answer));
