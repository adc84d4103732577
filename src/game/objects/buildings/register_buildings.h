#pragma once
// Joins the building classes to their rows of the object type table.

namespace Map {

void RegisterBuildingClasses();

}  // namespace Map
