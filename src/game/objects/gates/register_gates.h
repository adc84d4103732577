#pragma once

namespace Map {

// Joins the gates and caves (arms and arm doors, appearing obstacles, cave
// blocks and covers) to the object factory.
void RegisterGatesClasses();

}  // namespace Map
