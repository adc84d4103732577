#pragma once

namespace Map {

// Joins the obstacles workers clear together (the big ice, the ice man and
// the ice stone, the big spider, the snowball) to the object factory's type
// table (start-up).
void RegisterTogetherClasses();

}  // namespace Map
