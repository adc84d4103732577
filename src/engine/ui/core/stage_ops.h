#pragma once
// The texture operation values of a DrawState stage that the widgets of this
// folder draw with.
#include <cstdint>

namespace Core {

inline constexpr uint8_t kOpDisable = 1, kOpTexture = 2, kOpVertex = 3, kOpModulate = 4;

}  // namespace Core
