#pragma once
// Joins the elemental brothers, their walls, the dome, the ice house and the
// dragon to the object factory's type table by class name.
namespace Map {

void RegisterBrothersClasses();

}  // namespace Map
