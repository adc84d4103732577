#pragma once

namespace Map {

// Joins the level structures (gate wall, doors, fountain, ...) to the object
// factory's rows by class name.
void RegisterLevelObjectClasses();

}  // namespace Map
