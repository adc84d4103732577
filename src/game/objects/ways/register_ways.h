#pragma once

namespace Map {

// Joins the classes of the workers' ways (broken paths and bridges, the
// falling stalactite, the dry tree, eagle transport, the wind hole) to the
// object factory's type table (start-up).
void RegisterWaysClasses();

}  // namespace Map
