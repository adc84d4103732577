/*
 * Ties class names to maker functions, so that the screen icons can be made by name, and sets the
 * maker of the hint window.
 */
#include "game/screens/icons/register_screen_icons.h"

#include "game/map/load/object_types.h"
#include "game/screens/icons/hint_markers.h"
#include "game/screens/icons/hint_window.h"
#include "game/screens/icons/object_info.h"
#include "game/screens/icons/operation_bar.h"
#include "game/screens/icons/upgrade_level.h"
#include "game/screens/icons/upgrade_trumpets.h"

namespace Icon {

void RegisterScreenIconClasses() {
  RegisterObjectClass("Icon::cObjectHintMarker", &MakeObjectOfClass<cObjectHintMarker>);
  RegisterObjectClass("Icon::cFocusMarker", &MakeObjectOfClass<cFocusMarker>);
  RegisterObjectClass("Icon::cOperationBar", &MakeObjectOfClass<cOperationBar>);
  // The two hint icons register their own Make, which hands the factory's hint window to the new
  // icon; the others use the general maker.
  RegisterObjectClass("Icon::cObjectInfo", &cObjectInfo::Make);
  RegisterObjectClass("Icon::cUpgradeInfo", &cUpgradeInfo::Make);
  RegisterObjectClass("Icon::cUpgradeLevel", &MakeObjectOfClass<cUpgradeLevel>);
  RegisterObjectClass("Icon::cUpgradeTrumpets", &MakeObjectOfClass<cUpgradeTrumpets>);
  SetObjectHintWindowMaker(&MakeHintWindow);
}

}  // namespace Icon
