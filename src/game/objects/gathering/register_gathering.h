#pragma once

namespace Map {

// Joins the gathered objects (berry and food bushes, fishing places, ice
// masks and roses, rose bushes, the money changer) to the object factory.
void RegisterGatheringClasses();

}  // namespace Map
