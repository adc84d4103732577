#pragma once

namespace Map {

// Joins the witches of levels 1, 8, 33, 37 and 47 to the object factory's
// rows by class name.
void RegisterWitchClasses();

}  // namespace Map
