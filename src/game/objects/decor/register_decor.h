#pragma once

namespace Map {

// Joins the decor's classes (gophers, bats, the background, the frost,
// trees, reflections, the magic tree, rain, snow, caustic light, flies) to
// the object factory's type table (start-up). The flying witch has no type
// word: the game model adds it through AddFlyingWitch (backdrop.h).
void RegisterDecorClasses();

}  // namespace Map
