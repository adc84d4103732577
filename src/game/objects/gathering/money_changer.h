#pragma once
// The merchant (type "moneyChanger"): the player pays what the gathering
// (kind 1) costs, the workers come to him together, trade, and carry his
// reward ("resource", "resourceValue") home into the store; again and
// again, or once with "isOnlyOneExchange". He idles in a loop with an
// occasional gesture; the first pause comes from the logged stream, the
// later pauses and the gestures from the visual one, so they never touch a
// replay. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/resource_values.h"

namespace Map {

class cMoneyChanger : public cSubjectObject {
 public:
  // Animation slots: the idle loop and two gestures.
  static constexpr int kSlotIdle = 0;
  static constexpr int kSlotGestureA = 1;
  static constexpr int kSlotGestureB = 2;
  // The idle pause is 0 to this many loops less one.
  static constexpr int kPauseLoops = 6;

  // The worked-on object's record or keys, then the reward and
  // isOnlyOneExchange.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // The idle pause and gestures, then the worked-on object's animate.
  bool Animate(int32_t dt) override;
  // The worked-on object's link, then the first idle pause.
  void AfterLoad() override;
  bool TakesWorkersTogether() override { return true; }
  bool IsTrader() override { return true; }
  bool IsWorkerOperation() override { return true; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // The exchange is made as the trader arrives.
  bool WorkHasTakenEffect() override { return true; }
  bool OnOperationDone() override;
  int EvaluateOrder(bool byPlayer) override;

  cPeriodTimer idleTimer;
  ResourceValue reward;
  bool isOnlyOneExchange = false;
};

}  // namespace Map
