#pragma once

namespace Map {

// Joins the stones' classes (the prop, the evil stone, the stone man, the
// totem, the seid, the brother totem) to the object factory's type table
// (start-up).
void RegisterStonesClasses();

}  // namespace Map
