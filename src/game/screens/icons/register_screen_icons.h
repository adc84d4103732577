#pragma once
// Joins the icon classes of the game screens to the map object factory's
// type rows by their class names and installs the maker of the factory's
// hint window; called once at start-up, before the first factory is made.
namespace Icon {

void RegisterScreenIconClasses();

}  // namespace Icon
