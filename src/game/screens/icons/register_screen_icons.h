#pragma once
// Joins the icon classes of the game screens to the map object factory's
// type rows by their class names; called once at start-up.
namespace Icon {

void RegisterScreenIconClasses();

}  // namespace Icon
