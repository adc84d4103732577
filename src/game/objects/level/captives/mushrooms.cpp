/*
 * Carries a picked mushroom from the worker's order to the Redhood's count. When the mushroom's
 * operation stops, its Update clears the level's obstacles and sends an event with the picker's
 * id. The Redhood hears it and sends that picker to herself through a free record, or queues him
 * while all are busy. His arrival comes in through AssignWorker, a stopped record counts in
 * Delivered, and her hint text follows the count.
 */
#include "game/objects/level/captives/mushrooms.h"

#include "engine/core/base/utf.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/localisation.h"
#include "engine/core/files/log.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/level/captives/captives_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"
#include "game/rules/text_helpers.h"

namespace Map {

using captives::kStay;
using captives::kWalk;
using captives::kWalkWithBag;

namespace {

constexpr char kBonusIcons[] = "data/bonus/icons.ini";
constexpr char kCollecting[] = "ResourceCollecting";
constexpr char kNeedsKey[] = "#REDHOOD_NEEDS_MUSHROOMS";
constexpr char kThanksKey[] = "#REDHOOD_THANKS";
// The obstacles the mushroom's level opens with each pick.
constexpr const char* kClearedTags[] = {"WoodStone61", "Food17", "Ore1"};
constexpr int kChop = 12;
constexpr int kTrade = 16;

}  // namespace

// ---------------------------------------------------------------------------
// The mushroom

void cMushroom::LoadSounds() {
  soundSet.Load(kObstacleSoundsFile, soundKey.c_str());
}

bool cMushroom::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  // The key must be in place before LoadSounds, which uses it to choose the sound set.
  soundKey.Set(GetIniString(file, section, "soundKey", ""));
  LoadSounds();
  return true;
}

bool cMushroom::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // Read in the order SaveBinary writes: the base object's data, then the key. A failed read
  // returns before any sounds are loaded.
  soundKey.Set(reader.ReadString());
  if (!reader.Ok()) return false;
  LoadSounds();
  return true;
}

void cMushroom::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteString(soundKey.c_str());
}

void cMushroom::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "childScript", kBonusIcons, false);
  SetIniString(file, GetTagName(), "soundKey", soundKey.c_str(), false);
}

const char* cMushroom::GetChildScriptFile() {
  return kBonusIcons;
}

bool cMushroom::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  return GetOperationCost(kOperationGetResource, cost, false);
}

void cMushroom::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  // A pick that costs nothing gets no spend line.
  spend = operationTimes.GetCost(kOperationGetResource).CountPositive() > 0 ? "#OBJECT_HINT_SPEND"
                                                                            : nullptr;
  third = nullptr;
}

int cMushroom::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationGetResource)) return 1;
  operation.SetAnimationKinds(kWalk, kChop, kStay);
  return StartOperation(kOperationGetResource) ? 0 : 1;
}

bool cMushroom::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // The worker carries the effect of the mushroom's own subtype.
  operation.SetWorkersCarryEffect(static_cast<int>(GetSubType()));
  const IntPair at = GetIntPosition();
  soundSet.Play(0, at.x, WorkTime(kOperationGetResource), 1.0f);
  SpawnMapEffect(kCollecting, ClampedSum(GetLayer(), 1), -1, at);
  // Kept for Update, which names this worker in the picked event so that the Redhood knows whom to
  // send for.
  pickerId = workerId;
  return true;
}

bool cMushroom::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  soundSet.Update(dt);
  // Everything below happens in a step that finds the work stopped; in other steps only the base
  // object and the sounds advance.
  if (operation.state != Game::PersonOperation::kStopped) return IsDeleted();
  for (const char* tag : kClearedTags) {
    GameEvent clear(kEventClearObstacle);
    clear.tag = GetNameId(tag);
    SendGameEvent(clear);
  }
  GameEvent picked(kEventMushroomPicked);
  picked.objectId = GetId();
  picked.otherId = pickerId;
  picked.type = GetType();
  picked.subType = GetSubType();
  const IntPair at = GetIntPosition();
  picked.x = at.x;
  picked.y = at.y;
  SendGameEvent(picked);
  // The mushroom stays for kRemovalMs after the pick, but it stops being an obstacle and counts as
  // finished at once.
  removalTimer.StartPeriod(kRemovalMs);
  SetFinished(true);
  SetObstacle(false);
  return IsDeleted();
}

// ---------------------------------------------------------------------------
// The Redhood

cRedhood::cRedhood() {
  // Rests until AfterLoad sets the first idle pause.
  animTimer.Stop();
}

void cRedhood::LoadSounds() {
  soundSet.Load(kObstacleSoundsFile, GetSubTypeName());
}

bool cRedhood::LoadFromIni(const char* file, const char* section) {
  // The base load goes first, because LoadSounds chooses the set by the subtype's name.
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  LoadSounds();
  return true;
}

bool cRedhood::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  LoadSounds();
  return true;
}

void cRedhood::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "childScript", kBonusIcons, false);
}

const char* cRedhood::GetChildScriptFile() {
  return kBonusIcons;
}

void cRedhood::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventMushroomPicked, this);
}

void cRedhood::SetNeedsText() {
  // The translation is never a format: the count fills its first %d only,
  // in the text of the count's form.
  hintText = TranslateCount(kNeedsKey, kWanted - delivered);
  // The cut length comes from UTF8CutLength, not straight from kHintBytes, as a cut at a fixed
  // byte could split a character.
  hintText.resize(UTF8CutLength(hintText, kHintBytes));
}

void cRedhood::AfterLoad() {
  // An idle period of 1000 ms and a draw of 8 keep her in the plain look for 8 seconds.
  animTimer.StartPeriod(GetAnimation(kAnimIdle).GetPeriod() * Random::getPeriod(6, 10));
  cSubjectObject::AfterLoad();
  SetNeedsText();
}

void cRedhood::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  switch (event.id) {
    case kEventMushroomPicked:
      Receive(event.otherId);
      break;
    case kEventWorkerReleased:
    case kEventWorkerSent:
      // A bearer called away: his record is free again.
      for (Game::PersonOperation& record : records)
        if (record.state != Game::PersonOperation::kIdle && record.HasWorker(event.objectId))
          record.Cancel();
      break;
    default:
      break;
  }
}

// Her records are separate from the inherited operation, so they are abandoned here, and the
// queued picks go with them.
void cRedhood::EndWorkOnLeaving() {
  cSubjectObject::EndWorkOnLeaving();
  for (Game::PersonOperation& record : records) record.Abandon();
  waiting.clear();
}

// Each comparison adds 0 or 1. Only kIdle counts as free, so a record that has just stopped is
// still busy.
int cRedhood::BusyRecords() const {
  int busy = 0;
  for (const Game::PersonOperation& record : records)
    busy += record.state != Game::PersonOperation::kIdle;
  return busy;
}

// True means a free record was found and the pick is dealt with, even when the picker could not be
// sent. False means that all records are busy and the caller may queue the pick.
bool cRedhood::StartReceiving(int32_t pickerId) {
  for (Game::PersonOperation& record : records) {
    if (record.state != Game::PersonOperation::kIdle) continue;
    // Only a bearer with goods walks home; the others wait where they are.
    record.deliverAll = false;
    record.SetAnimationKinds(kWalkWithBag, kTrade, kStay);
    // The empty amounts make the handover free of cost.
    record.Request(pickerId, kOperationGetResource, kFallbackReceiveMs, ResourceAmounts{});
    record.AssignWorker(this);
    // A picker who cannot be sent (gone, no way) must not hold the record
    // for ever.
    if (record.workers.Empty()) {
      LogPrintf("Redhood %s: the picker %d cannot be sent to her; the mushroom is not counted",
                GetTagName(), pickerId);
      record.Cancel();
    }
    return true;
  }
  return false;
}

// A pick takes a free record first, then a place in the queue; with kMaxWaiting already queued it
// is logged and lost.
void cRedhood::Receive(int32_t pickerId) {
  if (StartReceiving(pickerId)) return;
  if (waiting.size() >= kMaxWaiting) {
    LogPrintf("Redhood %s: %zu picks already wait; the pick of %d is dropped", GetTagName(),
              waiting.size(), pickerId);
    return;
  }
  waiting.push_back(pickerId);
}

// The base method is not called, since arrivals here belong to her records. The search stops at
// the first record that knows the worker, so one arrival serves one record; an unknown worker is
// refused without sound or animation.
bool cRedhood::AssignWorker(int32_t workerId) {
  if (workerId == -1) return false;
  bool taken = false;
  for (Game::PersonOperation& record : records)
    if (record.OnWorkerArrived(workerId)) {
      taken = true;
      break;
    }
  if (!taken) return false;
  soundSet.Play(0, GetIntPosition().x, 0, 1.0f);
  animTimer.StartPeriod(GetAnimation(kAnimReceiving).GetPeriod());
  SetCurrentAnimation(kAnimReceiving, false);
  return true;
}

// If kWanted were 3, the first two deliveries would show 2 and then 1 still needed, the third
// would bring the thanks with animation and sound, and a fourth only the thanks text.
void cRedhood::Delivered() {
  hintText.clear();
  delivered = ClampedSum(delivered, 1);
  if (delivered < kWanted) {
    SetNeedsText();
    return;
  }
  if (delivered == kWanted) {
    const int32_t thanks = GetAnimation(kAnimThanks).GetPeriod();
    animTimer.StartPeriod(thanks);
    SetCurrentAnimation(kAnimThanks, false);
    soundSet.Play(1, GetIntPosition().x, thanks, 1.0f);
  }
  hintText = Translate(kThanksKey, "");
  hintText.resize(UTF8CutLength(hintText, kHintBytes));
}

bool cRedhood::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  soundSet.Update(dt);
  for (Game::PersonOperation& record : records) {
    record.Update(dt);
    // Counted in the same step the record stops, before the queue below is looked at.
    if (record.state == Game::PersonOperation::kStopped) Delivered();
  }
  // Waiting picks take the records freed.
  while (!waiting.empty() && BusyRecords() < kRecords) {
    const int32_t picker = waiting.front();
    // Removed before the attempt, so the loop ends even if no queued picker can be sent. The
    // result below needs no check, because the loop condition has just found a free record.
    waiting.erase(waiting.begin());
    StartReceiving(picker);
  }
  if (animTimer.Update(dt)) {
    // Whatever look has ended other than plain idle, be it the variant, receiving or thanks, leads
    // back to plain idle with a newly drawn pause.
    if (GetCurrentAnimation() == kAnimIdle) {
      animTimer.StartPeriod(GetAnimation(kAnimIdleVariant).GetPeriod());
      SetCurrentAnimation(kAnimIdleVariant, false);
    } else {
      animTimer.StartPeriod(GetAnimation(kAnimIdle).GetPeriod() * Random::getPeriod(6, 10));
      SetCurrentAnimation(kAnimIdle, false);
    }
  }
  return IsDeleted();
}

}  // namespace Map
