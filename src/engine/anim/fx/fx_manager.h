#pragma once
// The game-wide particle shows and their start-up: the effect manager loads
// the particle kit, builds the effect registry from data/fx/pyroeffects.ini,
// and makes the fireworks (data/fx/effects.ini [fireWorks]) and the five task
// flares once; the game updates, draws, starts and stops them and finally
// frees them, before graphics end.
//
// Main thread only. Times are seconds.
#include "engine/anim/fx/fireworks.h"
#include "engine/anim/fx/task_effect.h"
#include "engine/render/draw/draw_calls.h"  // FPoint

namespace FxManager {

inline constexpr const char* kEffectsFile = "data/fx/effects.ini";
inline constexpr const char* kFireWorksSection = "fireWorks";

// The shows' owner (static state only). Its destructor frees them.
class cFxManager {
 public:
  ~cFxManager();
  // Null before InitEffects and after DoneEffects.
  static cFireWorks* FireWorks();
  static cTaskEffect* TaskEffect();
};

// Loads the kit, starts its seeds over, builds the registry anew and makes
// the fireworks and the task flares (replacing earlier ones).
void InitEffects();
// The fireworks' and the flares' steps, for what exists.
void UpdateEffects(float dt);
// Every flare steps dt seconds at the flares' pace; false while any flies,
// true otherwise (also without flares).
bool UpdateTaskFlares(float dt);
void DrawTaskFlares();
void DrawFireWorks();
// Sends an idle flare from a point of the game view to a task row's anchor;
// dropped when all five fly.
void LaunchTaskFlare(FPoint from, FPoint to);
// Frees the fireworks, the flares and the registry's descriptions (whose
// files hold kit textures, which must go before graphics end).
void DoneEffects();

}  // namespace FxManager
