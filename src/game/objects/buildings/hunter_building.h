#pragma once
// The hunter's hut: houses one special person (a warrior, exorcist or
// cracksman, named by "hunter"), spawned when the hut is repaired or when it
// stands built as the level loads. A hut built during play spawns no one.
// Main thread only.
#include <cstdint>

#include "game/map/map_text.h"
#include "game/objects/buildings/building.h"

namespace Map {

class cHunterBuilding : public cBuilding {
 public:
  int GetBuildingKind() override { return 1; }
  void OnRepairDone() override;
  void OnBuildDone(bool atLoad) override;

  // The hut's person at the hut's position, with the hut as its home; its
  // id is kept (unchanged when nothing was spawned).
  void SpawnHunter();

  FixedText<100> hunter;
  int32_t hunterId = -1;

 protected:
  void LoadOwnIni(const char* file, const char* section) override;
  bool LoadOwnBinary(BinReader& reader) override;
  void SaveOwnIni(const char* file, const char* section) override;
  void SaveOwnBinary(BinWriter& writer) override;
};

}  // namespace Map
