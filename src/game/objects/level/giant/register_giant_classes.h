#pragma once

namespace Map {

// Joins the giant, the tentacles, the mega bridge with its handrail and the
// builders scene to the object factory's rows by class name.
void RegisterGiantClasses();

}  // namespace Map
