#pragma once
// Joins the effect classes (map effects, the evil smoke, flying messages,
// the path guide) to their rows of the object type table, and installs the
// maker of the effects other objects spawn (SpawnMapEffect). Spawned effect
// ids start again from "eff0": the game's start calls it once per run.

namespace Map {

void RegisterEffectClasses();

}  // namespace Map
