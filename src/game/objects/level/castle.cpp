/*
 * Takes a castle through two works, a repair and a rebuilding. The state goes up by one when a
 * work starts in AssignWorker and again when it ends in OnOperationDone, and SetState picks the
 * look and the next operation. OnEvent counts the roses that hold back the second work. fadeTimer,
 * fadeAlpha and fadeStep have two uses: during a work they step an alpha down, and after it they
 * hold the glow's starting level and its signed change. Draw reads them through FadeAlpha and
 * GlowAlpha.
 */
#include "game/objects/level/castle.h"

#include <algorithm>

#include "engine/core/base/utf.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/localisation.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/level/level_objects_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/data_values.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"
#include "game/rules/text_helpers.h"

namespace Map {

using level_objects::kIconsIni;
using level_objects::kRosesGoods;
using level_objects::kWalk;
using level_objects::kWalkWithBag;

namespace {

constexpr char kSoundKey[] = "castle";
constexpr char kMaxRosesKey[] = "max_roses_count";
constexpr char kRosesHintKey[] = "#CASTLE_NEEDS_ROSES";
constexpr char kCastleRepairDust[] = "RepairDust_verybig";
constexpr int kBuild = 7;

}  // namespace

cCastle::cCastle() {
  SetFlag(kFlagClickable, true);
  // Stopped until a work starts it in AssignWorker; a ruin has nothing to fade.
  fadeTimer.Stop();
}

bool cCastle::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  soundSet.Load(kObstacleSoundsFile, kSoundKey);
  // maxRoses directly follows the base class's record, in the order SaveBinary writes it. The
  // sounds are not in the record and come from their own file.
  maxRoses = reader.ReadInt();
  return reader.Ok();
}

void cCastle::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(maxRoses);
}

bool cCastle::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  soundSet.Load(kObstacleSoundsFile, kSoundKey);
  maxRoses = ReadDataCount(file, section, kMaxRosesKey, kDefaultMaxRoses);
  return true;
}

void cCastle::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniInt(file, GetTagName(), kMaxRosesKey, maxRoses, false);
  SetIniString(file, GetTagName(), "childScript", kIconsIni, false);
}

const char* cCastle::GetChildScriptFile() {
  return kIconsIni;
}

void cCastle::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventRosesCargoHome, this);
}

void cCastle::UpdateRosesText() {
  rosesText.clear();
  // Returning here keeps the count below at 1 or more: with 3 wanted and 1 home it is 2.
  if (!WaitsForRoses()) return;
  // The translation is never a format: the count fills its first %d only,
  // in the text of the count's form.
  rosesText = TranslateCount(kRosesHintKey, maxRoses - rosesDelivered);
  // The limit is in bytes, so the cut length comes from UTF8CutLength; a bare resize could split a
  // character of several bytes.
  rosesText.resize(UTF8CutLength(rosesText, kRosesTextBytes));
}

void cCastle::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  if (event.id != kEventRosesCargoHome) return;
  // Counted in every state: roses home before the repair count too.
  rosesDelivered = ClampedSum(rosesDelivered, 1);
  UpdateRosesText();
}

void cCastle::AfterLoad() {
  state = kRuin;
  operationKind = kOperationRepair;
  SetCurrentAnimation(kAnimRuin, false);
  // The text needs maxRoses, which the loaders have set by now. Without this call the hint would
  // be empty until the first roses came home.
  UpdateRosesText();
  cSubjectObject::AfterLoad();
}

void cCastle::CallWorkers() {
  cSubjectObject::CallWorkers();
  if (state == kRepaired) operation.SetWorkersCarryEffect(static_cast<int>(GetNameId(kRosesGoods)));
}

bool cCastle::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  // Outside the two waiting states there is no work to pay for, so nothing is missing and cost is
  // left as it was.
  if (state != kRuin && state != kRepaired) return true;
  return GetOperationCost(operationKind, cost, false);
}

void cCastle::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  spend = "#OBJECT_HINT_SPEND";
}

const char* cCastle::GetWaitingHint() {
  // The pointer leads into rosesText and holds until the next UpdateRosesText. Null means that the
  // castle is not waiting for roses.
  return state == kRepaired && WaitsForRoses() ? rosesText.c_str() : nullptr;
}

const char* cCastle::GetCantStartHint() {
  const char* hint = cSubjectObject::GetCantStartHint();
  // A hint from the base class goes first; the repair hint fills in just while the operation is
  // working.
  if (hint && *hint) return hint;
  return operation.state == Game::PersonOperation::kWorking ? "#OBJECT_HINT_REPAIR" : hint;
}

int cCastle::EvaluateOrder(bool byPlayer) {
  // Tested before the base class is asked, so missing roses give 1 whoever orders and the base
  // class never sees the order.
  if (state == kRepaired && WaitsForRoses()) return 1;
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(operationKind)) return 1;
  // The first kind is the walk to the castle, with the bag when roses are carried for the
  // rebuilding.
  operation.SetAnimationKinds(state == kRepaired ? kWalkWithBag : kWalk, kBuild, kWalk);
  // Accepted only when the operation really started.
  return StartOperation(operationKind) ? 0 : 1;
}

bool cCastle::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // This one time feeds the progress event, the dust, the sound and the fade, so that they end
  // together.
  const int32_t time = WorkTime(operationKind);
  GameEvent started(kEventProgressWorkStarted);
  started.objectId = started.otherId = GetId();
  started.value1 = time;
  SendGameEvent(started);
  const IntPair at = GetIntPosition();
  SpawnMapEffect(kCastleRepairDust, ClampedSum(GetLayer(), 1), time, at);
  soundSet.Play(0, at.x, time, 1.0f);
  // Goes from 0 to 1 or from 2 to 3. SetState has no case for these, so the old look stays
  // current, as Draw needs for the cross-fade.
  SetState(state + 1);
  // Whole division: 7000 ms gives a step each 1000 ms, while 5000 ms gives 714, so that seven
  // steps take 4998 ms and end just before the work.
  fadeTimer.StartPeriod(time / 7);
  fadeAlpha = 255;
  fadeStep = kFadeStep;
  return true;
}

void cCastle::OnOrderTakenBack() {
  // In other states no work is under way, and stopping fadeTimer would freeze the glow of a
  // rebuilt castle.
  if (state != kRepairing && state != kRebuilding) return;
  SetState(state == kRepairing ? kRuin : kRepaired);
  fadeTimer.Stop();
  fadeAlpha = 255;
}

bool cCastle::OnOperationDone() {
  OnDeselect(0);
  // Goes from 1 to 2 or from 3 to 4, which also sets the next operation or starts the glow.
  SetState(state + 1);
  return cSubjectObject::OnOperationDone();
}

void cCastle::SetState(int32_t next) {
  state = next;
  switch (next) {
    case kRuin:
      operationKind = kOperationRepair;
      SetCurrentAnimation(kAnimRuin, false);
      break;
    case kRepaired:
      operationKind = kOperationUpgrade;
      SetCurrentAnimation(kAnimRepaired, false);
      break;
    case kRebuilt:
      SetCurrentAnimation(kAnimRebuilt, false);
      SetObstacle(false);
      SetFinished(true);
      // The first glow rises from dark to a high level.
      fadeTimer.StartPeriod(Random::getPeriod(200, 500));
      // From here on fadeStep is the change over a whole period, no longer an amount taken off at
      // each step.
      fadeAlpha = 0;
      fadeStep = Random::getPeriod(200, 255);
      SendObjectEvent(GameEvent(kEventActionCompleted));
      break;
    default:
      break;
  }
}

void cCastle::DrawNextGlow() {
  // Period first, then the level: replays of the logged stream keep this order.
  fadeAlpha = ClampedSum(fadeAlpha, fadeStep);
  fadeTimer.StartPeriod(Random::getPeriod(200, 500));
  const int32_t target =
      fadeAlpha <= 200 ? Random::getPeriod(245, 255) : Random::getPeriod(164, 199);
  fadeStep = target - fadeAlpha;
}

bool cCastle::Update(int32_t dt) {
  soundSet.Update(dt);
  const bool deleted = cSubjectObject::Update(dt);
  if (fadeTimer.Update(dt)) {
    if (state == kRepairing || state == kRebuilding) {
      fadeAlpha -= fadeStep;
      // The fade repeats one fixed period, while the glow draws a new one each time. In kRepaired
      // neither branch applies, so a period left over from the repair ends without effect.
      fadeTimer.Restart();
    } else if (state == kRebuilt) {
      DrawNextGlow();
    }
  }
  return deleted;
}

int32_t cCastle::FadeAlpha() const {
  // Seven steps of 36 from 255 end at 3, an eighth at -33 when the work is
  // reported late: never drawn as a wrapped byte.
  return std::clamp(fadeAlpha, 0, 255);
}

int32_t cCastle::GlowAlpha() const {
  // A timer without a period counts as progress 0, which gives the starting level. Halfway from
  // 230 with a step of -50 the alpha is 205.
  const float progress = fadeTimer.period > 0 ? fadeTimer.GetProgress() : 0.0f;
  const int32_t alpha =
      TruncToInt(static_cast<float>(fadeAlpha) + static_cast<float>(fadeStep) * progress);
  return std::clamp(alpha, 0, 255);
}

void cCastle::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  MapDrawContext own = context;
  const int32_t slot = GetCurrentAnimation();
  switch (state) {
    case kRepairing:
    case kRebuilding:
      own.alpha = FadeAlpha();
      DrawAnimation(own, GetAnimation(slot), {});
      own.alpha = 255 - FadeAlpha();
      // Relies on the next look having the next slot number: ruin 0, repaired 1, rebuilt 2. The
      // two alphas add up to 255, for example 219 and 36 after the first step.
      DrawAnimation(own, GetAnimation(slot + 1), {});
      break;
    case kRebuilt:
      DrawAnimation(own, GetAnimation(slot), {});
      // Set after the castle itself is drawn, so that the flicker touches the light layer and not
      // the building.
      own.alpha = GlowAlpha();
      DrawAnimation(own, GetAnimation(kAnimGlow), GetAnimationDelta(kAnimGlow));
      break;
    default:
      DrawAnimation(own, GetAnimation(slot), {});
      break;
  }
  DrawSigns({ClampedSum(TruncToInt(x_), context.dx), ClampedSum(TruncToInt(y_), context.dy)});
}

}  // namespace Map
