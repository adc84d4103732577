#pragma once
// A mine: a building with a limited stock that workers empty trip by trip.
// An order sends workers inside (they are not drawn while they work); when
// the work time ends the mine counts one trip's value as mined and the
// workers carry it home, where it reaches the store. Once the stock is used
// up the mine shows its empty look and takes no more orders. What was mined
// is not saved: a reloaded level starts every mine full. A board over the
// mine shows the work's progress and the resource; Ore and Gold mines have
// their own board picture, dust and sounds, others none. Main thread only.
#include <cstdint>

#include "game/objects/buildings/building.h"

namespace Map {

class cBuildingMine : public cBuilding {
 public:
  // Animation slots of the board.
  static constexpr int kSlotBoard = 10;
  static constexpr int kSlotBar = 11;
  static constexpr int kSlotResource = 12;
  static constexpr int kSlotBoardEmpty = 13;
  static constexpr int32_t kBobMs = 2000;

  cBuildingMine();

  bool Animate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  int GetBuildingKind() override { return 2; }
  bool IsWorkerOperation() override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& get, const char*& willGet, const char*& action) override;
  bool AssignWorker(int32_t workerId) override;
  // The trip taken back: its effect stops; the bar shows again once built.
  void OnOrderTakenBack() override;
  int EvaluateOrder(bool byPlayer) override;
  void SetState(int32_t state, bool flag) override;
  void Upgrade(bool) override {}
  void OnLevelChanged(bool) override {}
  const char* GetSoundSetKey() override;

  int GetResourceKind() const { return resource.kind; }
  int GetProducedKind() override { return resource.kind; }
  bool IsEmpty() const { return mined >= resourceMax; }

  // The kind and what it makes per minute at the current level (a
  // producer) or what one trip brings (a mine).
  ResourceValue resource;
  int32_t resourceMax = 0;
  int32_t mined = 0;
  cRampTimer bob;
  float bobAmplitude = 2.0f;

 protected:
  void LoadOwnIni(const char* file, const char* section) override;
  bool LoadOwnBinary(BinReader& reader) override;
  void SaveOwnIni(const char* file, const char* section) override;
  void SaveOwnBinary(BinWriter& writer) override;
  void LoadExtras() override;

 private:
  void DrawBoard(const MapDrawContext& context);
  bool HasBoard() const { return resource.kind == kResourceOre || resource.kind == kResourceGold; }
  // One trip has ended: the stock shrinks and the level hears of it.
  void CountTrip();
};

}  // namespace Map
