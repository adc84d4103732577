#pragma once
// The icons of the hints of this folder's objects.

namespace Map::fire {

inline constexpr char kIconsIni[] = "data/bonus/icons.ini";

}  // namespace Map::fire
