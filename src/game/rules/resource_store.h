#pragma once
// What the player owns during a level: workers, food, ore and gold. Every
// payment and every gain goes through the store: operations pay their cost
// when requested and get it back when cancelled, workers deliver their cargo,
// producers add their output, the Gift bonus a present, warehouses raise the
// capacity. Amounts are clamped to the level's maxima, and every change is
// announced on the game event bus (dropped while there is none):
//   74  AddIncome                  kind, amount 0
//   75  every change               (nothing)
//   76  Add, AddAll                kind, amount added (not clamped), x, y,
//                                  value1 gathered flag
//   77  SpendAll, Subtract         kind, amount taken, value1 1
//   115 Add, AddAll                value1 extraCapacity (all goods are full)
//   116 Add, AddAll                kind that is full
// The HUD and the objects read the public fields directly. One store per
// level, from build stage 0 to the level's teardown. Main thread only.
#include <cstdint>
#include <optional>

#include "game/rules/resource_values.h"

class ResourceStore {
 public:
  ResourceAmounts amounts;  // 0 at creation
  ResourceAmounts income;   // shown after each amount as "(+n)"
  // Per kind, 1 at creation; 0 for a kind the level may not harvest (a bonus
  // of that kind cannot be picked).
  int32_t harvestEnabled[kResourceKindCount] = {1, 1, 1, 1};
  // Added to the maxima of Food, Ore and Gold, not to the Worker's.
  int32_t extraCapacity = 0;

  // The level's [ResourcesMax] (its balance reads a 0 in the file as 30).
  // Without them there is no maximum and nothing is clamped.
  void SetLevelMax(const ResourceAmounts& resourcesMax) { levelMax_ = resourcesMax; }
  void ClearLevelMax() { levelMax_.reset(); }

  // The amount of the kind grows by `amount` (which may be negative; a kind
  // outside 0..3 changes nothing). With level maxima it is then lowered to the
  // kind's maximum; unless the kind is the Worker, event 116 goes out for each
  // good (Food, Ore, Gold in order) that is at its maximum, full before or
  // not, and event 115 when all three are. Then events 75 and 76.
  // `gathered` is true when a worker delivers or a producer makes the goods,
  // false for start amounts, refunds and gifts.
  void Add(int kind, int amount, bool gathered, int x, int y);
  void AddGathered(int kind, int amount, int x, int y) { Add(kind, amount, true, x, y); }
  // Add (not gathered) for each kind in order whose amount is at least 1.
  void AddAll(const ResourceAmounts& amounts, int x, int y);
  // For each kind in order whose cost is at least 1: the amount drops by the
  // cost, not below 0; events 75, then 77. With the developer flag
  // Game_Many_Resources nothing is taken and nothing sent.
  void SpendAll(const ResourceAmounts& cost);
  // The same for one kind, whatever the amount's sign.
  void Subtract(int kind, int amount);
  // The kind's income grows by the amount (which may be negative); event 74.
  void AddIncome(int kind, int amount);
  // Sets (does not add to) the extra capacity; with Game_Many_Resources then
  // adds 500 of each good.
  void SetExtraCapacity(int value);
  // The level's maximum of the kind (plus extraCapacity for goods); -1
  // without level maxima; extraCapacity alone for a kind outside 0..3.
  int GetMax(int kind) const;

  // Level start for Food, Ore and Gold: with Game_Many_Resources each gets
  // 500; otherwise each gets its start amount when that is above 0, and a
  // kind whose harvest value is 0 may not be harvested. The Worker amount
  // counts the persons spawned later.
  void FillAtLevelStart(const ResourceAmounts& start, const ResourceAmounts& harvest);

 private:
  void Take(int kind, int amount);

  std::optional<ResourceAmounts> levelMax_;
};

// The level's store: null while no level exists.
ResourceStore* GetResourceStore();
// Creates the level's store (replacing any earlier one) and returns it.
ResourceStore* CreateResourceStore();
void DestroyResourceStore();
