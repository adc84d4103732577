#pragma once
// Score points per scored action (data/scores.ini [Main]), the level's
// running score with its threshold events, and the record of a level's
// outcome. The level model decides which event scores which action. Main
// thread only.
#include <cstdint>

inline constexpr int kScoreValueCount = 56;
inline constexpr int kMaxLevelScore = 999999;
inline constexpr char kScoreValuesFile[] = "data/scores.ini";

// The [Main] key of a scored action ("collected_resource" for 0 ..
// "soul_free" for 55); null outside 0..55.
const char* ScoreValueKey(int index);

// The points of each scored action.
struct ScoreValues {
  int32_t values[kScoreValueCount] = {};

  // Reads every value anew: a missing file or key gives 0 points.
  void Load();
  // 0 for an index outside 0..55.
  int Get(int index) const;
};

// The game-wide table: null until the game data is loaded.
ScoreValues* GetScoreValues();
// Creates the table (replacing any earlier one) and loads it.
ScoreValues* LoadScoreValues();
void DestroyScoreValues();

// The level's running score.
struct ScoreCounter {
  int32_t collected[4] = {};  // amounts collected by resource kind
  int32_t score = 0;          // never above 999,999

  // Adds the points (a negative amount lowers the score, without a lower
  // bound), then sends the event of the highest threshold the score stands
  // at: 119 from 10,000, 118 from 5,000, 117 from 3,000, none below. The
  // event goes out after every add, so observers that want the crossing keep
  // their own state.
  void Add(int points);
  // Adds to the collected amount of the kind (a kind outside 0..3 changes
  // nothing); returns the amount.
  int AddCollected(int kind, int amount);
};

// What the level model gathers about a level's outcome.
struct LevelStatistics {
  uint8_t won = 0;
  int32_t resourceBonus = 0;
  int32_t timeBonus = 0;
  int32_t levelScore = 0;
  int32_t stars = 0;                   // 0..3
  int32_t elapsed = 0;                 // ms of level time used
  int32_t storeAtEnd[4] = {};          // the store's amounts by kind at the end
  int32_t kindSeen[4] = {0, 1, 1, 1};  // each set by an addition of its kind

  void Init() { *this = LevelStatistics(); }
};
