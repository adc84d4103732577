/*
 * Pairs six class-name strings with one MakeObjectOfClass instance each, which is how this
 * folder's captives and mushroom quest become known to the object factory.
 */
#include "game/objects/level/captives/register_captives.h"

#include "game/map/load/object_types.h"
#include "game/objects/level/captives/autumn_chains.h"
#include "game/objects/level/captives/mushrooms.h"
#include "game/objects/level/captives/summer_cage.h"
#include "game/objects/level/captives/winter_ice.h"

namespace Map {

// The compiler checks the class in the template argument but not the string beside it, so renaming
// a class means changing both.
void RegisterCaptivesClasses() {
  RegisterObjectClass("Map::cSummerCage", &MakeObjectOfClass<cSummerCage>);
  RegisterObjectClass("Map::cWinterIce", &MakeObjectOfClass<cWinterIce>);
  RegisterObjectClass("Map::cAutumnChains", &MakeObjectOfClass<cAutumnChains>);
  RegisterObjectClass("Map::cAutumnRock", &MakeObjectOfClass<cAutumnRock>);
  RegisterObjectClass("Map::cMushroom", &MakeObjectOfClass<cMushroom>);
  RegisterObjectClass("Map::cRedhood", &MakeObjectOfClass<cRedhood>);
}

}  // namespace Map
