/*
 * Changes the level's stock and tells the event bus about it. Gains run through Add and payments
 * through Take, so clamping and the order of events are settled in these two. The maxima are
 * optional and read through GetMax, which adds extraCapacity on each call, so a new capacity
 * counts from the next Add on.
 */
#include "game/rules/resource_store.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "game/rules/developer_flags.h"
#include "game/rules/game_event.h"

namespace {

constexpr int kManyResources = 500;

std::unique_ptr<ResourceStore> gStore;

// Amounts, incomes and maxima come from data files and may be huge: sums
// stay at the ends of the int range instead of wrapping round.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void SendKindEvent(int id, int kind, int amount, int value1) {
  GameEvent event(id);
  event.kind = kind;
  event.amount = amount;
  event.value1 = value1;
  SendGameEvent(event);
}

}  // namespace

// The last event reports the amount asked for, not what fitted: with a maximum of 40, adding 10 to
// 35 leaves 40 and reports 10.
void ResourceStore::Add(int kind, int amount, bool gathered, int x, int y) {
  amounts[kind] = Saturated(int64_t{amounts[kind]} + amount);
  if (levelMax_) {
    const int max = GetMax(kind);
    if (amounts[kind] > max) amounts[kind] = max;
    if (kind != kResourceWorker) {
      int full = 0;
      for (int good = kResourceFood; good <= kResourceGold; ++good) {
        // The good just added was cut to its maximum above, so equality is enough to find it full.
        if (amounts[good] != GetMax(good)) continue;
        ++full;
        SendKindEvent(kEventResourceFull, good, 0, 0);
      }
      if (full == ResourceAmounts::GetGoodsKindCount()) {
        GameEvent event(kEventAllResourcesFull);
        event.value1 = extraCapacity;
        SendGameEvent(event);
      }
    }
  }
  SendGameEvent(GameEvent(kEventStoreChanged));
  GameEvent added(kEventResourcesAdded);
  added.kind = kind;
  added.amount = amount;
  added.x = x;
  added.y = y;
  added.value1 = gathered ? 1 : 0;
  SendGameEvent(added);
}

void ResourceStore::AddAll(const ResourceAmounts& add, int x, int y) {
  for (int kind = 0; kind < kResourceKindCount; ++kind)
    if (add[kind] >= 1) Add(kind, add[kind], false, x, y);
}

// The stock is cut at 0 before either event goes out, so observers that read it see the final
// amount. Taking 5 from 3 leaves 0 and reports 5.
void ResourceStore::Take(int kind, int amount) {
  amounts[kind] = Saturated(int64_t{amounts[kind]} - amount);
  if (amounts[kind] < 0) amounts[kind] = 0;
  SendGameEvent(GameEvent(kEventStoreChanged));
  SendKindEvent(kEventResourcesSpent, kind, amount, 1);
}

void ResourceStore::SpendAll(const ResourceAmounts& cost) {
  if (IsDeveloperFlagSet(Game_Many_Resources)) return;
  for (int kind = 0; kind < kResourceKindCount; ++kind)
    if (cost[kind] >= 1) Take(kind, cost[kind]);
}

void ResourceStore::Subtract(int kind, int amount) {
  if (IsDeveloperFlagSet(Game_Many_Resources)) return;
  Take(kind, amount);
}

void ResourceStore::AddIncome(int kind, int amount) {
  income[kind] = Saturated(int64_t{income[kind]} + amount);
  SendKindEvent(kEventIncomeChanged, kind, 0, 0);
}

void ResourceStore::SetExtraCapacity(int value) {
  // Stored first, because the Adds below clamp against it through GetMax.
  extraCapacity = value;
  if (!IsDeveloperFlagSet(Game_Many_Resources)) return;
  for (int good = kResourceFood; good <= kResourceGold; ++good)
    Add(good, kManyResources, false, 0, 0);
}

int ResourceStore::GetMax(int kind) const {
  // Add tests levelMax_ itself, so this -1 is never used as a cap there.
  if (!levelMax_) return -1;
  if (kind < 0 || kind >= kResourceKindCount) return extraCapacity;
  if (kind == kResourceWorker) return (*levelMax_)[kind];
  return Saturated(int64_t{(*levelMax_)[kind]} + extraCapacity);
}

// Start amounts go through Add, so the level maxima cap them only when set beforehand.
// harvestEnabled is cleared here but not set back to 1, which relies on a newly created store.
void ResourceStore::FillAtLevelStart(const ResourceAmounts& start, const ResourceAmounts& harvest) {
  const bool many = IsDeveloperFlagSet(Game_Many_Resources);
  for (int good = kResourceFood; good <= kResourceGold; ++good) {
    if (many) {
      Add(good, kManyResources, false, 0, 0);
      continue;
    }
    if (start[good] > 0) Add(good, start[good], false, 0, 0);
    if (harvest[good] == 0) harvestEnabled[good] = 0;
  }
}

ResourceStore* GetResourceStore() {
  return gStore.get();
}

// The new store starts without maxima; pointers to an earlier one dangle after the call.
ResourceStore* CreateResourceStore() {
  gStore = std::make_unique<ResourceStore>();
  return gStore.get();
}

void DestroyResourceStore() {
  gStore.reset();
}
