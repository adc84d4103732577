#pragma once

namespace Map {

// Joins the hydra, the merman, Rollo, the trolls and their cloud, the stone
// masks and the Unfaced to the object factory's rows by class name.
void RegisterRolloClasses();

}  // namespace Map
