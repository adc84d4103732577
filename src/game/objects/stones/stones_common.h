#pragma once
// What the stone family shares: the worked-on stones (props, evil stones,
// stone men, totems, seids, brother totems) all take operation kind 2
// (Person_Repair_Time and its cost), take their child icons from the
// obstacles' icon list and explain the work with the spend hint only.
#include <cstdint>
#include <string>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"

namespace Map::stones {

// The child-icon list of every stone.
inline constexpr char kIconsFile[] = "data/obstacles/icons.ini";
// The cross-fade of a build or a break: 36 alpha off every seventh of the
// work time.
inline constexpr int32_t kFadeStep = 36;
inline constexpr int32_t kFadeSteps = 7;

// The work time of the kind: its time divided by the speed factor (the
// Fast_Operations bonus halves it), truncated to whole milliseconds.
int32_t WorkTime(const cSubjectObject& subject, int kind);

// An alpha kept to 0..255 whatever the fade or glow arithmetic gives.
int32_t ClampAlpha(int64_t alpha);

// The player's order on a stone: the worked-on object's answer unless it is
// 2 (nothing against it) for a player's order; then 1 when the store cannot
// pay the kind, else the workers' animation kinds (walk 2, `work`, walk 2)
// and the operation started (0).
int StartStoneOrder(cSubjectObject& subject, int baseAnswer, bool byPlayer, int kind, int work);

// Event 50 for an arrived worker: the object as sender and target, the
// work time in value1 and `type` in the type field.
void SendWorkStarted(const cSubjectObject& subject, int32_t workTime, NameId type);

// A text from a map file cut to at most `bytes` bytes on a character
// boundary.
std::string CutText(const std::string& text, size_t bytes);

// The flicker's period: 200 .. 500 ms from the logged stream.
int32_t FlickerPeriod();

// Animation slots of the workers at the stones.
inline constexpr int kBuildAnimation = 7;
inline constexpr int kAxeAnimation = 9;

// How the fog opens around a finished stone.
inline constexpr int32_t kFogRevealMs = 2000;
inline constexpr int32_t kFogRevealDelayMs = 50;

}  // namespace Map::stones
