/*
 * Trades a paid cost for a fixed reward and keeps the merchant moving between trades.
 * EvaluateOrder checks the payment and starts the operation, AssignWorker hands over the cargo on
 * arrival, and OnOperationDone decides whether he can trade again. The idle animation runs apart
 * from this: AfterLoad starts its timer, and Animate then alternates between the idle loop and a
 * gesture.
 */
#include "game/objects/gathering/money_changer.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_math.h"
#include "game/objects/gathering/gathering_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace Map {

namespace {

constexpr char kTradeSound[] = "MerchantTrade";

// Loops of the idle animation as ms, held to the int range.
int32_t LoopsOf(int32_t period, int loops) {
  // The product is formed in 64 bits: a period of 1000000000 ms times 5 would overflow an int, but
  // here it is clamped to 2147483647.
  return ClampedSum(int64_t{period} * loops);
}

}  // namespace

bool cMoneyChanger::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  reward.ReadIni(file, section);
  isOnlyOneExchange = GetIniInt(file, section, "isOnlyOneExchange", 0) != 0;
  return true;
}

bool cMoneyChanger::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // The reward comes before the flag, as SaveBinary writes them.
  reward.ReadBin(reader);
  isOnlyOneExchange = reader.ReadInt() != 0;
  return reader.Ok();
}

void cMoneyChanger::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  ResourceValue::WriteIni(file, section, reward.kind, reward.amount);
  SetIniInt(file, section, "isOnlyOneExchange", isOnlyOneExchange ? 1 : 0, false);
  gathering::WriteChildScript(file, section);
}

void cMoneyChanger::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  reward.WriteBin(writer);
  writer.WriteInt(isOnlyOneExchange ? 1 : 0);
}

const char* cMoneyChanger::GetChildScriptFile() {
  return gathering::kIconsIni;
}

void cMoneyChanger::AfterLoad() {
  // The link too: without it his worker type would stay the plain Worker
  // whatever his section names.
  cSubjectObject::AfterLoad();
  // The draw is 0 to 5, so a 2000 ms loop gives a pause of 0 to 10000 ms. A pause of whole loops
  // lets a gesture begin where the loop ends.
  idleTimer.StartPeriod(LoopsOf(GetAnimation(kSlotIdle).GetPeriod(), Random::get(kPauseLoops)));
}

bool cMoneyChanger::Animate(int32_t dt) {
  if (idleTimer.Update(dt)) {
    if (GetCurrentAnimation() != kSlotIdle) {
      SetCurrentAnimation(kSlotIdle, false);
      // The argument `true` selects the visual stream. Without it each pause would take a number
      // from the logged stream, and the frames drawn would influence the game's own draws.
      idleTimer.StartPeriod(
          LoopsOf(GetAnimation(kSlotIdle).GetPeriod(), Random::get(kPauseLoops, true)));
    } else {
      // Draws of 0 to 49 choose gesture A and 50 to 99 gesture B, an even chance. The gesture
      // plays for one period, after which the branch above returns to the idle loop.
      const int gesture = Random::get(100, true) < 50 ? kSlotGestureA : kSlotGestureB;
      SetCurrentAnimation(gesture, false);
      idleTimer.StartPeriod(GetAnimation(gesture).GetPeriod());
    }
  }
  return cSubjectObject::Animate(dt);
}

bool cMoneyChanger::HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                             ResourceAmounts&) {
  // The kind is an index into the amounts, so a merchant without a reward must skip this. The gain
  // is filled in even when the cost below can't be had.
  if (reward.kind != kResourceNone) gain[reward.kind] = reward.amount;
  return GetOperationCost(kOperationGetResource, cost, false);
}

void cMoneyChanger::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = spend = third = nullptr;
}

int cMoneyChanger::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationGetResource)) return 1;
  // The delivery flag and the animation kinds are set before the operation starts, so they are in
  // place for its workers.
  operation.deliverAll = true;
  operation.SetAnimationKinds(3, 14, 3);
  StartOperation(kOperationGetResource);
  return 0;
}

bool cMoneyChanger::AssignWorker(int32_t workerId) {
  // A worker the base does not accept gets no cargo and causes neither the event nor the sound.
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  if (reward.kind != kResourceNone) operation.SetWorkersCargo(reward.kind, reward.amount);
  GameEvent traded(kEventResourcesExchanged);
  const IntPair at = GetIntPosition();
  traded.x = at.x;
  traded.y = at.y;
  SendGameEvent(traded);
  PlaySound(kTradeSound);
  return true;
}

bool cMoneyChanger::OnOperationDone() {
  // The flag is set before the base handler runs, so that handler already finds him finished.
  // Without isOnlyOneExchange he stays open to further orders.
  if (isOnlyOneExchange) SetFinished(true);
  return cSubjectObject::OnOperationDone();
}

}  // namespace Map
