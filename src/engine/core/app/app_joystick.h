#pragma once
// The joystick as keys: buttons 1 to 4 and the two axes become key messages to
// the engine window.
#include <cstdint>

// Opens the first joystick that answers; false (id stays -1) when none.
bool appJoystickOpen();
// One poll: buttons that changed and axes that crossed into or out of a
// direction become key-down / key-up messages through the window procedure.
void appJoystickPoll();
// Messages for one axis. Offsets are divided by 32 rounding towards minus
// infinity: below 0 is negative, 0..31 neutral, 32 and up positive.
void appJoystickAxisToKeys(int32_t previousOffset, int32_t currentOffset, uint32_t negativeKey,
                           uint32_t positiveKey);
