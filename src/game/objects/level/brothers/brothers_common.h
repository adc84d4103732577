#pragma once
// The animation slot of a walking figure in this folder.

namespace Map::brothers {

inline constexpr int kMove = 2;

}  // namespace Map::brothers
