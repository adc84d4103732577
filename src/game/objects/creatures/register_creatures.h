#pragma once

namespace Map {

// Joins the creatures (simple and moving creatures, butterflies, creature
// obstacles and the white wolf) to the object factory's type table
// (start-up).
void RegisterCreatureClasses();

}  // namespace Map
