#pragma once
// Joins the icon classes (icons over objects, floating icons, highlighters)
// to their rows of the object type table.

namespace Map {

void RegisterIconClasses();

}  // namespace Map
