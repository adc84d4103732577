#pragma once
// The warehouse: raises the store's capacity for Food, Ore and Gold by 5 per
// level (5, 10, 15, 20) and tells the game model by how much to shorten the
// game minute at its level (event 91). The capacity is set, not added: with
// several warehouses the last one that applied decides, and a broken
// warehouse keeps what it gave. Main thread only.
#include <cstdint>

#include "game/objects/buildings/building.h"

namespace Map {

class cWarehouse : public cBuilding {
 public:
  static constexpr int32_t kCapacityPerLevel = 5;
  static constexpr int kReduceLevels = 3;

  void OnRepairDone() override;
  void Upgrade(bool silent) override;
  void OnBuildDone(bool atLoad) override;
  void OnLevelChanged(bool flag) override;

  // Event 91 with the minute reduction of the level, then the store's extra
  // capacity.
  virtual void ApplyCapacity();
  // The reduction of the current level (0 above level 2).
  int32_t MinuteReduce() const;

  int32_t minuteReduce[kReduceLevels] = {};

 protected:
  void LoadOwnIni(const char* file, const char* section) override;
  bool LoadOwnBinary(BinReader& reader) override;
  void SaveOwnIni(const char* file, const char* section) override;
  void SaveOwnBinary(BinWriter& writer) override;
};

}  // namespace Map
