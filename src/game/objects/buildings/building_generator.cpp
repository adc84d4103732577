/*
 * Pays out a building's resource on every minute tick while it works, and gives the ore, gold and
 * food variants their own animations. The yield is looked up by upgrade level in levelValues, kept
 * in resource.amount and multiplied by factor at payout, while the store is told separately how
 * much the expected income rises. Finished builds, repairs and upgrades call the base class first
 * and then OnProductionChanged, where each variant restarts the scripts its level has unlocked.
 * Gold and food then alternate pauses and actions from timers in Update.
 */
#include "game/objects/buildings/building_generator.h"

#include <string>
#include <utility>

#include "engine/anim/fx/simple_pyro.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"

namespace Map {

namespace {

constexpr float kFastGenFactor = 2.0f;
constexpr int32_t kIdleBaseMs = 5000;
constexpr int32_t kIdleSpreadMs = 5000;

// The two joy states count as working, so a minute tick that falls during the celebration still
// pays out.
bool Produces(int32_t state) {
  return state == kBuildingBuilt || state == kBuildingUpgradeDone || state == kBuildingBuildDone;
}

}  // namespace

cBuildingGenerator::cBuildingGenerator() = default;
cBuildingGenerator::~cBuildingGenerator() = default;

// A level outside the table yields 0, so callers may ask for upgradeLevel + 1 without checking the
// range first.
int32_t cBuildingGenerator::LevelValue(int32_t level) const {
  return level >= 0 && level < kResourceKindCount ? levelValues[level] : 0;
}

int32_t cBuildingGenerator::DrawIdleTime() {
  return kIdleBaseMs + Random::getPeriod(0, kIdleSpreadMs);
}

// The amount is a change to the income, not a new total; without a store nothing is recorded.
void cBuildingGenerator::AddIncome(int32_t amount) {
  if (ResourceStore* store = GetResourceStore()) store->AddIncome(resource.kind, amount);
}

void cBuildingGenerator::Produce() {
  // The factor is applied only here and resource.amount keeps the plain yield: 15 with factor 2
  // pays 30, and 15 again once the bonus ends. Fractions are dropped.
  const int32_t amount = TruncToInt(static_cast<float>(resource.amount) * factor);
  if (ResourceStore* store = GetResourceStore()) store->Add(resource.kind, amount, true, 0, 0);
  GameEvent produced(kEventProducerProduced);
  const IntPair at = GetIntPosition();
  produced.x = at.x;
  produced.y = at.y;
  produced.kind = resource.kind;
  produced.amount = amount;
  SendGameEvent(produced);
}

void cBuildingGenerator::OnEvent(const GameEvent& event) {
  cBuilding::OnEvent(event);
  switch (event.id) {
    case kEventMinuteTick:
      if (Produces(state_)) Produce();
      break;
    case kEventActivateFastGenBonus:
      // Set rather than multiplied, so a second activation during a running bonus leaves the
      // factor at 2.
      factor = kFastGenFactor;
      if (bonusEffect) bonusEffect->Start();
      break;
    case kEventFastGenBonusEnded:
      factor = 1.0f;
      if (bonusEffect) bonusEffect->Stop(false);
      break;
    default:
      break;
  }
}

void cBuildingGenerator::RegisterInModel(GameEventManager& events) {
  cBuilding::RegisterInModel(events);
  // These ids must match the cases in OnEvent; the base class subscribes to its own.
  for (int id : {kEventMinuteTick, kEventActivateFastGenBonus, kEventFastGenBonusEnded})
    events.Subscribe(id, this);
}

bool cBuildingGenerator::Update(int32_t dt) {
  // The bonus effect advances and is drawn only in the built state, so it stands still during
  // work, while the factor stays in force.
  if (state_ == kBuildingBuilt && bonusEffect) bonusEffect->Update(static_cast<float>(dt));
  return cBuilding::Update(dt);
}

void cBuildingGenerator::Draw(const MapDrawContext& context) {
  cBuilding::Draw(context);
  if (state_ == kBuildingBuilt && bonusEffect && context.target) {
    const IntPair at = GetIntPosition();
    bonusEffect->PlaceEmitters(at.x, at.y);
    bonusEffect->Draw();
  }
}

void cBuildingGenerator::AfterLoad() {
  cBuilding::AfterLoad();
  // The yield is derived again from the final level, replacing the amount read from the file.
  resource.amount = LevelValue(upgradeLevel);
  if (state_ == kBuildingBuilt) OnProductionChanged();
}

bool cBuildingGenerator::HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                                  ResourceAmounts& hint) {
  // A broken or unbuilt building offers repair or build work, which the base class prices.
  // Otherwise gain is the present yield, and cost and hint describe the next upgrade: at level 1
  // the hint is levelValues[2].
  if (state_ == kBuildingBroken || state_ == kBuildingUnbuilt)
    return cBuilding::HasResourcesForOperation(gain, cost, hint);
  if (state_ == kBuildingBuilt) gain[resource.kind] = resource.amount;
  // At the top level there is nothing to pay for, so the answer is true and cost and hint stay as
  // passed in.
  if (upgradeLevel >= upgradeLevelMax) return true;
  cost = operationTimes.GetCost(UpgradeKind());
  hint[resource.kind] = LevelValue(upgradeLevel + 1);
  return CanAffordOperation(UpgradeKind());
}

void cBuildingGenerator::OnRepairDone() {
  // The whole yield of the level is added, not a difference as in Upgrade.
  AddIncome(LevelValue(upgradeLevel));
  cBuilding::OnRepairDone();
  OnProductionChanged();
}

void cBuildingGenerator::Upgrade(bool silent) {
  // Taken before the base call, while upgradeLevel is still the old level. With values 10 and 15
  // the income rises by 5 and the next tick pays 15.
  const int32_t next = LevelValue(upgradeLevel + 1);
  // While the map loads, the level is replayed before the values are read
  // and before the building counts its income once (OnBuildDone).
  if (state_ != kBuildingNotLoaded) AddIncome(next - LevelValue(upgradeLevel));
  resource.amount = next;
  cBuilding::Upgrade(silent);
  OnProductionChanged();
}

void cBuildingGenerator::OnBuildDone(bool atLoad) {
  AddIncome(LevelValue(upgradeLevel));
  cBuilding::OnBuildDone(atLoad);
  OnProductionChanged();
}

void cBuildingGenerator::OnLevelChanged(bool) {
  OnProductionChanged();
}

void cBuildingGenerator::LoadOwnIni(const char* file, const char* section) {
  resource.ReadIni(file, section);
  levelValues.ReadIni(file, section);
}

// Fields are read in the order SaveOwnBinary writes them; changing one side alone would misread
// the stream.
bool cBuildingGenerator::LoadOwnBinary(BinReader& reader) {
  resource.ReadBin(reader);
  levelValues.ReadBin(reader);
  return reader.Ok();
}

void cBuildingGenerator::SaveOwnIni(const char* file, const char* section) {
  ResourceValue::WriteIni(file, section, resource.kind, resource.amount);
  levelValues.WriteIni(file, section);
}

void cBuildingGenerator::SaveOwnBinary(BinWriter& writer) {
  resource.WriteBin(writer);
  levelValues.WriteBin(writer);
}

void cBuildingGenerator::LoadExtras() {
  cBuilding::LoadExtras();
  bonusEffect = std::make_unique<FxManager::cSimplePyro>("Bonus2X");
}

// ---------------------------------------------------------------------------
// Ore

void cOreGenerator::LoadExtras() {
  cBuildingGenerator::LoadExtras();
  // Slot 1 is used because slot 0 belongs to the building's own look.
  SetEffect(1, "OreGeneratorSmoke");
}

void cOreGenerator::SetState(int32_t state, bool flag) {
  // Must run before the base call, while state_ is still the old state. Smoke is remembered only
  // on entering work from a non-working state; a move between two work states keeps the earlier
  // answer, since the smoke is already stopped by then.
  const auto worked = [](int32_t s) {
    return s == kBuildingBeingBuilt || s == kBuildingUpgrading || s == kBuildingRepairing;
  };
  if (!worked(state)) {
    smokedBeforeWork_ = false;
  } else if (!worked(state_)) {
    smokedBeforeWork_ = effects[1] && !effects[1]->IsFinished(false);
  }
  cBuildingGenerator::SetState(state, flag);
  if (worked(state)) StopEffect(1);
}

void cOreGenerator::OnOrderTakenBack() {
  cBuildingGenerator::OnOrderTakenBack();
  // The exchange clears the flag, so a repeated call does not place the smoke again.
  if (std::exchange(smokedBeforeWork_, false)) PlaceEffect(1);
}

void cOreGenerator::OnProductionChanged() {
  scripts[kScriptWork].Play(0, kScriptNames[kScriptWork]);
  scripts[kScriptIdle].Play(0, kScriptNames[kScriptIdle]);
  PlaceEffect(1);
  // Level 0 runs the idle and first worker scripts, level 1 adds the second, and level 2 or higher
  // the third.
  if (upgradeLevel >= 1) scripts[kScriptWork2].Play(0, kScriptNames[kScriptWork2]);
  if (upgradeLevel >= 2) scripts[kScriptWork3].Play(0, kScriptNames[kScriptWork3]);
}

// ---------------------------------------------------------------------------
// Gold

void cGoldGenerator::LoadScripts(const char* file) {
  // The base version is not called, so the Idle and WorkerJoy sections are not loaded for this
  // building.
  for (int i = kScriptWork; i <= kScriptWork3; ++i) scripts[i].Load(file, kScriptNames[i]);
}

void cGoldGenerator::OnProductionChanged() {
  scripts[kScriptWork].Play(0, kScriptNames[kScriptWork]);
  if (upgradeLevel >= 1) scripts[kScriptWork2].Play(0, kScriptNames[kScriptWork2]);
  // The third script is not played directly; this restarts its timer, and Update decides when it
  // plays.
  if (upgradeLevel >= 2) channelTimer.StartPeriod(channelTimer.period);
}

bool cGoldGenerator::Update(int32_t dt) {
  // Each expiry switches between a pause of at least five seconds and one run of the script, timed
  // by the script's own period.
  if (channelTimer.Update(dt)) {
    if (channelPlaying) {
      scripts[kScriptWork3].Finish();
      channelPlaying = false;
      channelTimer.StartPeriod(DrawIdleTime());
    } else {
      scripts[kScriptWork3].Play(0, kScriptNames[kScriptWork3]);
      channelPlaying = true;
      channelTimer.StartPeriod(scripts[kScriptWork3].Timer().period);
    }
  }
  return cBuildingGenerator::Update(dt);
}

// ---------------------------------------------------------------------------
// Food

namespace {

constexpr const char* kFoodIdle[cFoodGenerator::kChannels] = {"Idle1", "Idle2", "Idle3"};
constexpr const char* kFoodActions[cFoodGenerator::kChannels][2] = {
    {"Action11", "Action12"}, {"Action21", "Action22"}, {"Action31", "Action32"}};
// The viking takes the timer and flag slot after the last channel. Its script lies outside
// scripts[], so it has to be loaded, stopped, updated and drawn separately.
constexpr int kViking = cFoodGenerator::kChannels;

}  // namespace

void cFoodGenerator::StopScripts() {
  cBuildingGenerator::StopScripts();
  viking.Stop();
}

void cFoodGenerator::LoadScripts(const char* file) {
  // One script object holds three sections per channel, an idle and two actions, and Play picks
  // one by name.
  for (int n = 0; n < kChannels; ++n) {
    cAnimScript& channel = scripts[kScriptWork + n];
    channel.Load(file, kFoodIdle[n]);
    channel.Load(file, kFoodActions[n][0]);
    channel.Load(file, kFoodActions[n][1]);
  }
  viking.Load(file, "Viking");
}

// Sets only the flag and the timer; the caller has to start the idle animation itself.
void cFoodGenerator::StartIdle(int channel) {
  channelPlaying[channel] = false;
  channelTimers[channel].StartPeriod(DrawIdleTime());
}

void cFoodGenerator::OnProductionChanged() {
  scripts[kScriptWork].Play(0, kFoodIdle[0]);
  StartIdle(0);
  StartIdle(kViking);
  for (int n = 1; n < kChannels; ++n) {
    // Channels unlock in order, so the first locked one ends the loop: level 1 runs channels 0 and
    // 1.
    if (upgradeLevel < n) break;
    scripts[kScriptWork + n].Play(0, kFoodIdle[n]);
    StartIdle(n);
  }
}

bool cFoodGenerator::Update(int32_t dt) {
  for (int n = 0; n < kChannels; ++n) {
    if (!channelTimers[n].Update(dt)) continue;
    cAnimScript& channel = scripts[kScriptWork + n];
    if (channelPlaying[n]) {
      channel.Play(0, kFoodIdle[n]);
      StartIdle(n);
    } else {
      // One of the channel's two actions is picked at random; the timer then takes the period of
      // the one just started, so it must be read after Play.
      channel.Play(0, kFoodActions[n][Random::get(2)]);
      channelPlaying[n] = true;
      channelTimers[n].StartPeriod(channel.Timer().period);
    }
  }
  if (channelTimers[kViking].Update(dt)) {
    if (channelPlaying[kViking]) {
      // Unlike the channels, the viking has no idle section to return to, so its script is simply
      // finished until the next turn.
      viking.Finish();
      StartIdle(kViking);
    } else {
      viking.Play(0, "Viking");
      channelPlaying[kViking] = true;
      channelTimers[kViking].StartPeriod(viking.Timer().period);
    }
  }
  if (Produces(state_)) viking.Update(dt);
  return cBuildingGenerator::Update(dt);
}

void cFoodGenerator::DrawWorkScripts(const MapDrawContext& context, bool back) {
  // The base scripts are drawn first, so the viking appears over them within the same back or
  // front layer.
  cBuildingGenerator::DrawWorkScripts(context, back);
  if (state_ != kBuildingBuilt && state_ != kBuildingBuildDone) return;
  const ScreenPoint at{ClampedSum(RoundToInt(x_), context.dx),
                       ClampedSum(RoundToInt(y_), context.dy)};
  if (back)
    viking.DrawBack(at, IsHighlighted(), overlayDrawState_, overlayColour_);
  else
    viking.DrawFront(at, IsHighlighted(), overlayDrawState_, overlayColour_);
}

}  // namespace Map
