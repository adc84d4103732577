/*
 * Registers a creation function for the icon classes, each under its qualified name, the key that
 * ties it to the type table.
 */
#include "game/objects/icons/register_icons.h"

#include "game/map/load/object_types.h"
#include "game/objects/icons/highlighter.h"
#include "game/objects/icons/icon.h"

namespace Map {

void RegisterIconClasses() {
  RegisterObjectClass("Map::cIcon", &MakeObjectOfClass<cIcon>);
  RegisterObjectClass("Map::cFloatingIcon", &MakeObjectOfClass<cFloatingIcon>);
  RegisterObjectClass("Map::cHighlighter", &MakeObjectOfClass<cHighlighter>);
}

}  // namespace Map
