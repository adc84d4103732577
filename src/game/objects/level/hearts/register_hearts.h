#pragma once

namespace Map {

// Joins the heart holders (bat, jumping and cage hearts, the key caves, the
// chest and the ice heart) to the object factory's "heart" rows by class
// name.
void RegisterHeartsClasses();

}  // namespace Map
