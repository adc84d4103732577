#pragma once
// Random placement of flying effects, from the game's visual random stream
// (never logged, not part of replays).
#include "engine/anim/game_services.h"

namespace FxManager {

// The next visual random value 0 .. 32767 scaled to [0, range).
inline float VisualRandomUpTo(float range) {
  return static_cast<float>(GameVisualRandom()) * range / 32768.0f;
}

}  // namespace FxManager
