#pragma once

namespace Map {

// Joins the fires, the burning house and the well to the object factory.
void RegisterFireClasses();

}  // namespace Map
