#pragma once
// The names the model's controllers look objects up by.
#include "engine/core/base/name_id.h"

namespace Game::model {

inline constexpr NameId kBuilding = NameIdOf("building");
inline constexpr NameId kWorkerKind = NameIdOf("Worker");

}  // namespace Game::model
