#pragma once
// Joins the bonus family's classes to their rows of the object type table.

namespace Map {

void RegisterBonusClasses();

}  // namespace Map
