#pragma once
// The one timer all simple creatures share for their sounds: a creature that
// begins an action plays its sound only while the timer is finished, so that
// a meadow full of animals is heard about once every 15 seconds, not all at
// once. The level model keeps it running after the map's passes; it is not
// reset between levels. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"

namespace Map {

inline constexpr int32_t kCreatureSoundPeriodMs = 15000;

// Created finished.
cPeriodTimer& CreatureSoundTimer();

// The model's step: a finished timer restarts with 15000 ms, then it
// advances by dt.
void StepCreatureSoundTimer(int32_t dt);

}  // namespace Map
