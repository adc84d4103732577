/*
 * Keeps one table of points per scored action and turns added points into a running score with
 * events. The table is a heap object held by gScoreValues: LoadScoreValues creates and fills it,
 * DestroyScoreValues frees it, and GetScoreValues gives null outside that span. ScoreCounter does
 * not look at the table; the points are passed in, and Add clamps the sum before it picks an
 * event.
 */
#include "game/rules/progress/scores.h"

#include <cstdint>
#include <memory>

#include "engine/core/files/ini_cache.h"
#include "game/rules/game_event.h"

namespace {

// A key's position is its action's index in ScoreValues::values, so inserting or reordering a
// string shifts the points of other actions.
constexpr const char* kKeys[kScoreValueCount] = {
    "collected_resource",
    "removed_resource_obstacles",
    "building_repaired",
    "mine_built",
    "building_upgraded",
    "roadcrack_repaired",
    "bridge_repaired",
    "stoneL_removed",
    "stoneXL_removed",
    "stoneXXL_removed",
    "evil_root_destroyed",
    "evil_stone_removed",
    "feather_picked",
    "berries_picked",
    "dry_tree_fallen",
    "wolf_driven_away",
    "evil_flower_driven_away",
    "spider_driven_away",
    "skeleton_driven_away",
    "ghost_driven_away",
    "necro_driven_away",
    "white_wolf_feeded",
    "resource_at_the_end",
    "three_stars_bonus",
    "two_stars_bonus",
    "one_star_bonus",
    "one_second_bonus",
    "lakebridge_repaired",
    "frozenpath_repaired",
    "resources_exchanged",
    "snowball_removed",
    "drummer_burns",
    "troll_feeded",
    "mushroom_picked",
    "cave_searched",
    "witch_flew_away",
    "heart_picked",
    "yeti_driven_away",
    "statue_repaired",
    "totem_repaired",
    "windelem_driven_away",
    "stoneelem_driven_away",
    "waterelem_driven_away",
    "fireelem_driven_away",
    "smalldragon_driven_away",
    "scorpion_driven_away",
    "grif_driven_away",
    "fire_complete",
    "arm_repaired",
    "stoneman_repaired",
    "well_repaired",
    "bonusrespawn_use",
    "defeat_dragon",
    "brother_cast",
    "bigspider_away",
    "soul_free",
};

std::unique_ptr<ScoreValues> gScoreValues;

}  // namespace

const char* ScoreValueKey(int index) {
  return index >= 0 && index < kScoreValueCount ? kKeys[index] : nullptr;
}

void ScoreValues::Load() {
  for (int i = 0; i < kScoreValueCount; ++i)
    values[i] = GetIniInt(kScoreValuesFile, "Main", kKeys[i], 0);
}

int ScoreValues::Get(int index) const {
  return index >= 0 && index < kScoreValueCount ? values[index] : 0;
}

ScoreValues* GetScoreValues() {
  return gScoreValues.get();
}

// The old table is freed here, so a pointer kept from an earlier call dangles afterwards.
ScoreValues* LoadScoreValues() {
  gScoreValues = std::make_unique<ScoreValues>();
  gScoreValues->Load();
  return gScoreValues.get();
}

void DestroyScoreValues() {
  gScoreValues.reset();
}

void ScoreCounter::Add(int points) {
  // In 64 bits, so that no sum of two ints wraps around.
  int64_t sum = static_cast<int64_t>(score) + points;
  if (sum > kMaxLevelScore) sum = kMaxLevelScore;
  // Together with the cap above, this keeps the narrowing cast exact.
  if (sum < INT32_MIN) sum = INT32_MIN;
  score = static_cast<int32_t>(sum);
  // Tested from the top down, since 10,000 would also pass the lower tests. Example: 4,900 + 200
  // gives 5,100 and sends the 5,000 event; 10 more points send it again.
  if (score >= 10000)
    SendGameEvent(GameEvent(kEventScore10000));
  else if (score >= 5000)
    SendGameEvent(GameEvent(kEventScore5000));
  else if (score >= 3000)
    SendGameEvent(GameEvent(kEventScore3000));
}

int ScoreCounter::AddCollected(int kind, int amount) {
  if (kind >= 0 && kind < 4) collected[kind] += amount;
  return amount;
}
