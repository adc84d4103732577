#pragma once

namespace Map {

// Joins the captives (the summer cage, the winter ice, the autumn chains and
// rocks) and the mushroom quest (mushrooms, the Redhood) to the object
// factory's rows by class name.
void RegisterCaptivesClasses();

}  // namespace Map
