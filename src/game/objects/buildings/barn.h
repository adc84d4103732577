#pragma once
// The barn: the workers' home, where new workers appear and to which they
// return. Each upgrade brings one more worker (spawned at the worker point
// of the level's first barn); a worker walking in while nothing waits in
// the operations queue makes the barn sound. Barns do not break. Main
// thread only.
#include <cstdint>

#include "game/map/map_interfaces.h"
#include "game/objects/buildings/building.h"

namespace Map {

class cBarn : public cBuilding, public IPersonHome {
 public:
  static constexpr int32_t kEditorKeyWorkerPoint = 32;  // space

  cBarn();

  void AfterLoad() override;
  void OnEditorKey(IntPair point, int32_t key) override;
  void DebugDraw(const MapDrawContext& context) override;
  int GetBuildingKind() override { return 1; }
  int IsWorkerHome() override { return 1; }
  int GetResourceIndex() override { return kResourceWorker; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  bool AssignWorker(int32_t workerId) override;
  void Upgrade(bool silent) override;

  void* FindInterface(NameId interfaceId) override;
  IntPair GetWorkerOffset() const override { return workerOffset; }

  // Where new workers appear: the barn's position (whole pixels) plus the
  // worker offset.
  IntPair GetWorkerPoint() const;

  IntPair iconsOffset;   // moves the "barnWorkers" and "upgradeLevel" icons
  IntPair workerOffset;  // the worker point, relative to the barn

 protected:
  void LoadOwnIni(const char* file, const char* section) override;
  bool LoadOwnBinary(BinReader& reader) override;
  void SaveOwnIni(const char* file, const char* section) override;
  void SaveOwnBinary(BinWriter& writer) override;
};

}  // namespace Map
