#pragma once
// Names that the rules compare by name ID, fixed when the program is built.
// Other fixed names are written in place as NameIdOf("...") constants by the
// code that compares them.
#include "engine/core/base/name_id.h"

// Person kinds.
inline constexpr NameId kNameWorker = NameIdOf("Worker");
inline constexpr NameId kNameWarrior = NameIdOf("Warrior");
inline constexpr NameId kNameExorcist = NameIdOf("Exorcist");
inline constexpr NameId kNameCracksman = NameIdOf("Cracksman");
// An animation slot named "null" is empty.
inline constexpr NameId kNameNull = NameIdOf("null");
