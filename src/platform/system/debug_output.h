#pragma once
namespace platform {
// Where the engine's debugger-output lines go: standard error, which a
// debugger or a terminal shows. A CR LF line end is written as LF.
void DebugOutput(const char* text);
}  // namespace platform
