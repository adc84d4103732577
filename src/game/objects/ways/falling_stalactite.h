#pragma once
// Map::cFallingStalactite, a stalactite that hangs unseen over a road until a
// level event drops it: the drums' lava (event 96 with the stalactite's tag)
// or, 1000 ms after it, the removal (event 25) or pick-up (event 80) of the
// object its "DeletingBonus" names. It falls with a strong shake; one with a
// "DeletingBonus" then lies on the road as a broken piece the workers repair,
// one without falls aside and blocks nothing. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/map_text.h"
#include "game/objects/ways/broken_path_patch.h"

namespace Map {

class cFallingStalactite : public cBrokenPathPatch {
 public:
  enum FallState : int32_t {
    kWaiting = 0,
    kFalling = 1,
    kOnRoad = 2,
    kRepairing = 3,
    kAside = 4,
  };
  static constexpr int32_t kDropDelayMs = 1000;

  void OnEvent(const GameEvent& event) override;
  // The piece's record or keys, then "DeletingBonus".
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  // The end of the drop delay or of the fall, then the piece's step.
  bool Update(int32_t dt) override;
  // The piece's, then hidden and not clickable.
  void AfterLoad() override;
  // The worked-on object's subscriptions, then 80, 96 and 25.
  void RegisterInModel(GameEventManager& events) override;
  bool AssignWorker(int32_t workerId) override;
  // The repair taken back: it lies on the road again.
  void OnOrderTakenBack() override;

  // Shows the stalactite falling (its animation 0) and shakes the map.
  void Fall();
  // An empty name changes nothing.
  void SetDeletingBonus(const char* name);

  int32_t fallState = kWaiting;
  cPeriodTimer fallTimer;
  NameId deletingBonusId = 0;
  FixedText<100> deletingBonus;
};

}  // namespace Map
