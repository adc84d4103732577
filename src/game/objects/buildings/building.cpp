/*
 * Drives a building through its states, from broken or unbuilt through work to standing. Orders
 * enter through EvaluateOrder, which starts an operation; AssignWorker turns the workers' arrival
 * into a working state, OnOperationDone ends it, and Update settles a done state into built once
 * the joy script is over. SetState is where a change takes effect on level, events, icons,
 * animation and sound. Loading writes state_ directly, and AfterLoad then runs SetState with its
 * flag true to bring looks and listeners in line.
 */
#include "game/objects/buildings/building.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "engine/anim/fx/simple_pyro.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/map/map_names.h"
#include "game/objects/persons/person.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"

namespace Map {

namespace {

constexpr const char* kRepairDust = "RepairDust_big";
constexpr int32_t kEditorKeyTablet = '1';

bool IsWorkersBusy(int32_t state) {
  return state == kBuildingBeingBuilt || state == kBuildingUpgrading || state == kBuildingRepairing;
}

bool IsJoyOrBuilt(int32_t state) {
  return state == kBuildingBuilt || state == kBuildingUpgradeDone || state == kBuildingBuildDone;
}

}  // namespace

cBuilding::cBuilding() {
  SetFlag(kFlagClickable, true);
}

cBuilding::~cBuilding() = default;

// ---------------------------------------------------------------------------
// Helpers

int32_t cBuilding::OperationDuration(int kind) const {
  // A higher speed factor shortens the work: a time of 10000 at 1.5 gives 6666, the fraction cut
  // off.
  return TruncToInt(static_cast<float>(operationTimes.GetTime(kind)) / operationTimes.speedFactor);
}

void cBuilding::SetEffect(int slot, const char* name) {
  // Other slots are ignored; an effect already in the slot is replaced.
  if (slot == 0 || slot == 1) effects[slot].reset(new FxManager::cSimplePyro(name));
}

void cBuilding::ShowChild(const char* subType, bool show) {
  // A missing child is passed over, so callers may name icons that this building does not have.
  if (cObject* child = FindChildBySubType(subType)) child->SetHidden(!show);
}

IBuildingStatusIcon* cBuilding::StatusIcon(const char* subType) const {
  cObject* child = FindChildBySubType(subType);
  return child ? child->As<IBuildingStatusIcon>() : nullptr;
}

void cBuilding::UpdateFocusMarker() {
  // This only ever hides the marker, once no work is left for the building.
  if (!IsWorkerOperation()) ShowChild("focusMarker", false);
}

// ---------------------------------------------------------------------------
// State machine

void cBuilding::SetState(int32_t newState, bool flag) {
  const int32_t old = state_;
  // The new state is stored before the hooks run, because the display name and the focus marker
  // are worked out from state_.
  state_ = newState;

  // A repair is over only when the building stands again: broken anew in the
  // middle of its repair (event 188) it reports nothing.
  if (old == kBuildingRepairing && newState == kBuildingBuilt) {
    OnRepairDone();
    ShowChild("UpgradeTrumpets", true);
  } else if (newState == kBuildingUpgrading) {
    // The angle makes one full turn within kSwellMs, from -60 to 300 degrees; DrawBuilding takes
    // its sine for the size.
    swell.Start(kSwellMs, -std::numbers::pi_v<float> / 3.0f,
                5.0f * std::numbers::pi_v<float> / 3.0f);
    swell.Restart();
    swellAmplitude = kSwellAmplitude;
    OnUpgradeStarted();
  } else if (old == kBuildingUpgrading && newState == kBuildingUpgradeDone) {
    swell.timer.SetFlags(cPeriodTimer::kFinished, true);
    // The level rises here, when the work is done and not when it is ordered, so work taken back
    // midway leaves it unchanged.
    Upgrade(flag);
    ShowChild("UpgradeTrumpets", true);
  } else if (old == kBuildingUpgradeDone && newState == kBuildingBuilt) {
    // Reached from Update when the joy of the upgrade has ended.
    OnUpgradeSettled();
  } else if (old == kBuildingBuilt && newState == kBuildingBuilt && flag) {
    // Built to built with the flag is what AfterLoad produces for a building loaded as standing;
    // it announces itself as built at load.
    OnBuildDone(flag);
  } else if (old == kBuildingBeingBuilt && newState == kBuildingBuildDone) {
    OnBuildDone(false);
    ShowChild("UpgradeTrumpets", true);
  } else if (old == kBuildingBuildDone && newState == kBuildingBuilt) {
    OnLevelChanged(flag);
  }

  ShowChild("brokenicon", newState == kBuildingBroken || newState == kBuildingUnbuilt);
  // With upgradeLevelMax at 3, levels 0 to 2 show the icon and level 3 does not.
  ShowChild("upgradeicon", newState == kBuildingBuilt && upgradeLevel < upgradeLevelMax);

  switch (newState) {
    case kBuildingBroken:
      NotifyStateEvent(flag);
      // Animation 6 is the broken look, 7 the unbuilt one and 0 the standing one; OnOrderTakenBack
      // uses the same numbers.
      SetCurrentAnimation(6, false);
      StopEffect(0);
      break;
    case kBuildingBuilt:
    case kBuildingBuildDone:
      SetCurrentAnimation(0, false);
      // The joy script started here is what Update waits for before it settles the building as
      // built.
      if (newState == kBuildingBuildDone && !flag) PlayWorkerJoy(kJoyMs, false);
      StopEffect(0);
      break;
    case kBuildingUnbuilt:
      SetCurrentAnimation(7, false);
      StopEffect(0);
      break;
    case kBuildingBeingBuilt:
    case kBuildingUpgrading:
    case kBuildingRepairing:
      HideStatusIcons();
      // Effect 0 is the dust that LoadExtras set up; the other states stop it again.
      PlaceEffect(0);
      break;
    default:
      // The upgrade-done state comes here and keeps its current animation.
      StopEffect(0);
      break;
  }

  if (IsWorkersBusy(newState)) {
    const int kind = newState == kBuildingBeingBuilt  ? kOperationBuild
                     : newState == kBuildingUpgrading ? UpgradeKind()
                                                      : kOperationRepair;
    // The same duration goes to the event's listeners and to the sound.
    const int32_t duration = OperationDuration(kind);
    GameEvent started(kEventProgressWorkStarted);
    started.objectId = GetId();
    started.otherId = GetId();
    started.value1 = duration;
    SendGameEvent(started);
    sounds.Play(kSoundWorkStarts, GetIntPosition().x, duration, 1.0f);
  }
  UpdateStatusIcons();
}

void cBuilding::UpdateStatusIcons() {
  ResourceStore* store = GetResourceStore();
  const auto mark = [&](const char* icon, int kind) {
    // Without a resource store nothing counts as affordable. Only the icon that fits the state is
    // marked.
    if (IBuildingStatusIcon* status = StatusIcon(icon))
      status->ShowUnavailable(!store || !CanAffordOperation(kind));
  };
  if (state_ == kBuildingBroken)
    mark("brokenicon", kOperationRepair);
  else if (state_ == kBuildingUnbuilt)
    mark("brokenicon", kOperationBuild);
  else if (state_ == kBuildingBuilt && upgradeLevel < upgradeLevelMax)
    mark("upgradeicon", UpgradeKind());
}

void cBuilding::HideStatusIcons() {
  // Called when work is ordered or begins; the two icons come back through SetState or
  // OnOrderTakenBack.
  for (const char* child : {"upgradeHint", "hint", "brokenicon", "upgradeicon"})
    ShowChild(child, false);
}

void cBuilding::NotifyStateEvent(bool flag) {
  GameEvent event(kEventBuildingState);
  const IntPair at = GetIntPosition();
  event.x = at.x;
  event.y = at.y;
  // 1 marks a building that was loaded broken, 0 one that broke during play.
  event.value1 = flag ? 1 : 0;
  SendGameEvent(event);
}

void cBuilding::OnRepairDone() {
  UpdateDisplayName();
  SendObjectEvent(GameEvent(kEventActionCompleted));
  RevealFogArea(0, 0);
  // A building that blocked the way while broken stops doing so once repaired.
  if (IsObstacle()) SetObstacle(false);
  UpdateFocusMarker();
}

void cBuilding::Upgrade(bool silent) {
  // The level goes up first, since the name and the event both report the new one: the first
  // upgrade sends 1. Overrides add their own effect and call this for the counting.
  ++upgradeLevel;
  UpdateDisplayName();
  GameEvent upgraded(kEventBuildingUpgraded);
  upgraded.value1 = silent ? 1 : 0;
  upgraded.value2 = upgradeLevel;
  SendObjectEvent(upgraded);
  if (!silent) PlayWorkerJoy(kJoyMs, false);
  UpdateFocusMarker();
}

void cBuilding::OnBuildDone(bool atLoad) {
  UpdateDisplayName();
  GameEvent built(kEventBuildingBuilt);
  built.value1 = atLoad ? 1 : 0;
  SendObjectEvent(built);
  RevealFogArea(0, 0);
  UpdateFocusMarker();
}

void cBuilding::UpdateDisplayName() {
  const char16_t* name = cSubjectObject::GetDisplayName();
  displayText_ = name ? name : u"";
  const size_t capacity = kDisplayTextCapacity - 1;
  // Broken, unbuilt and never upgradable buildings show the bare name, cut to the capacity.
  if (state_ == kBuildingBroken || state_ == kBuildingUnbuilt || upgradeLevelMax <= 0) {
    if (displayText_.size() > capacity) displayText_.resize(capacity);
    return;
  }
  std::u16string suffix = u" ";
  // The player sees levels counted from one, so upgradeLevel 0 reads as 1. With a capacity of 31,
  // a name of 30 characters and a suffix of 2, the name is cut to 29.
  for (const char c : std::to_string(upgradeLevel + 1)) suffix.push_back(static_cast<char16_t>(c));
  // A long name gives way to the level, which the player needs to see.
  if (displayText_.size() + suffix.size() > capacity)
    displayText_.resize(capacity > suffix.size() ? capacity - suffix.size() : 0);
  displayText_ += suffix;
}

// ---------------------------------------------------------------------------
// Orders

bool cBuilding::CanUpgrade(bool checkCost) {
  // Two ceilings apply, the general one and the building's own; the lower wins.
  if (state_ != kBuildingBuilt || upgradeLevel >= kMaxUpgrades || upgradeLevel >= upgradeLevelMax ||
      upgradeLevelMax <= 0)
    return false;
  return !checkCost || CanAffordOperation(UpgradeKind());
}

bool cBuilding::IsBreakable() {
  // An operation in any stage but idle keeps the building from counting as breakable.
  return isBreak && state_ == kBuildingBuilt && operation.state == Game::PersonOperation::kIdle;
}

bool cBuilding::IsWorkerOperation() {
  return state_ == kBuildingBroken || state_ == kBuildingUnbuilt || upgradeLevel < upgradeLevelMax;
}

bool cBuilding::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  // Only repair and building are priced here. A standing building answers yes with the cost
  // untouched; a class that wants to show its upgrade cost overrides this.
  int kind = kOperationNone;
  if (state_ == kBuildingBroken) kind = kOperationRepair;
  if (state_ == kBuildingUnbuilt) kind = kOperationBuild;
  if (kind == kOperationNone) return true;
  cost = operationTimes.GetCost(kind);
  return CanAffordOperation(kind);
}

int cBuilding::StartRepairOrBuild(int kind) {
  // The cost is checked before icons are hidden or the operation begins, so a refusal (1) leaves
  // the building as it was; 0 means work was ordered.
  if (!CanAffordOperation(kind)) return 1;
  HideStatusIcons();
  operation.SetAnimationKinds(2, 7, 2);
  StartOperation(kind);
  return 0;
}

int cBuilding::EvaluateOrder(bool byPlayer) {
  const int result = cSubjectObject::EvaluateOrder(byPlayer);
  if (!byPlayer) return result;
  const int32_t x = GetIntPosition().x;
  // Nothing is left to order, so the player hears the sound whatever the base answered.
  if (upgradeLevel >= upgradeLevelMax && state_ == kBuildingBuilt) {
    sounds.Play(kSoundFullyUpgraded, x, 0, 1.0f);
    return result;
  }
  // Only 2 leaves room for an order here; any other answer of the base is final.
  if (result != 2) return result;
  if (state_ == kBuildingBroken) return StartRepairOrBuild(kOperationRepair);
  if (state_ == kBuildingUnbuilt) return StartRepairOrBuild(kOperationBuild);
  // Broken and unbuilt are dealt with above, so a click on the building itself counts as a click
  // on its upgrade icon.
  if (RequestIconOperation(-1, kNameUpgradeLevel, true)) return 0;
  if (state_ == kBuildingBuilt) sounds.Play(kSoundFullyUpgraded, x, 0, 1.0f);
  return result;
}

bool cBuilding::RequestIconOperation(int32_t, NameId iconSubType, bool byPlayer) {
  if (!byPlayer || iconSubType != kNameUpgradeLevel) return false;
  // The base's version is named on purpose: the virtual call would lead back through EvaluateOrder
  // to this method without end. It is asked again because an icon may be clicked directly.
  if (cSubjectObject::EvaluateOrder(true) != 2) return false;
  // Asked without the cost first: a building that cannot be upgraded at all says no without a sign
  // or an event, while one that is merely too dear goes on to explain itself below.
  if (!CanUpgrade(false)) return false;
  const IntPair at = GetIntPosition();
  if (CanUpgrade(true)) {
    HideStatusIcons();
    operation.SetAnimationKinds(2, 7, 2);
    StartOperation(UpgradeKind());
    GameEvent ordered(kEventUpgradeOrdered);
    ordered.objectId = GetId();
    ordered.tag = GetTag();
    ordered.x = at.x;
    ordered.y = at.y;
    SendGameEvent(ordered);
    return true;
  }
  // The path comes first, so an upgrade both out of reach and too dear reports only the missing
  // path.
  if (!HasPathForWorkers(true, false)) {
    GameEvent noPath(kEventNoPath);
    noPath.objectId = GetId();
    noPath.x = at.x;
    noPath.y = at.y;
    SendGameEvent(noPath);
  } else if (!CanAffordOperation(UpgradeKind())) {
    GameEvent poor(kEventNoResourcesForUpgrade);
    poor.objectId = GetId();
    SendGameEvent(poor);
  }
  RestartSign(false);
  ShowSign(true);
  OnOrderRefused();
  return false;
}

void cBuilding::OnOrderRefused() {
  // A fully upgraded building answers a click with its own sound instead.
  // One still to build or repair shows the refusal like any object, even
  // when it has no upgrade levels at all.
  if (state_ != kBuildingBuilt || upgradeLevel < upgradeLevelMax) cSubjectObject::OnOrderRefused();
}

void cBuilding::OnOrderTakenBack() {
  // Taken back while its workers were at it, the building stands as before
  // the work, quietly: nothing was built, repaired or upgraded.
  const int32_t before = state_ == kBuildingRepairing    ? kBuildingBroken
                         : state_ == kBuildingBeingBuilt ? kBuildingUnbuilt
                         : state_ == kBuildingUpgrading  ? kBuildingBuilt
                                                         : state_;
  if (before != state_) {
    // Written directly, because SetState would announce the change, such as a newly broken
    // building.
    state_ = before;
    swell.timer.SetFlags(cPeriodTimer::kFinished, true);
    SetCurrentAnimation(before == kBuildingBroken ? 6 : before == kBuildingUnbuilt ? 7 : 0, false);
    StopEffect(0);
    UpdateStatusIcons();
  }
  // This stands outside the test above because an order taken back before the workers arrived
  // changed no state, yet had already hidden the icons.
  ShowChild("brokenicon", state_ == kBuildingBroken || state_ == kBuildingUnbuilt);
  ShowChild("upgradeicon", state_ == kBuildingBuilt && upgradeLevel < upgradeLevelMax);
}

bool cBuilding::AssignWorker(int32_t workerId) {
  if (cSubjectObject::AssignWorker(workerId)) {
    // A worker of the operation changes nothing until the operation counts as arrived; only then
    // does the state move on.
    if (workerId == -1 || operation.state != Game::PersonOperation::kArrived) return false;
    if (state_ == kBuildingBroken) {
      SetState(kBuildingRepairing, false);
    } else if (state_ == kBuildingUnbuilt) {
      // A broken or unbuilt building has just one kind of work open to it, so the state decides;
      // the operation's kind matters only for a standing one.
      SetState(kBuildingBeingBuilt, false);
    } else if (operation.kind == kOperationUpgrade || operation.kind == kOperationUpgrade2) {
      SetState(kBuildingUpgrading, false);
    } else {
      return false;
    }
    return true;
  }
  // Not one of the operation's workers: a person coming home goes inside.
  if (cMap* map = GetMap())
    if (auto* person = dynamic_cast<cPerson*>(map->FindById(workerId)))
      if (person->homeId == GetId()) {
        person->inHome = true;
        person->Appear(false);
      }
  return false;
}

bool cBuilding::OnOperationDone() {
  // The base closes the operation before the state changes. Building and upgrading pass through a
  // done state with its joy, while a repair goes straight to built.
  cSubjectObject::OnOperationDone();
  if (state_ == kBuildingBeingBuilt)
    SetState(kBuildingBuildDone, false);
  else if (state_ == kBuildingUpgrading)
    SetState(kBuildingUpgradeDone, false);
  else if (state_ == kBuildingRepairing)
    SetState(kBuildingBuilt, false);
  return true;
}

// ---------------------------------------------------------------------------
// Hints

void cBuilding::GetHintKeys(const char*& get, const char*& willGet, const char*& action) {
  get = "#OBJECT_HINT_GET";
  willGet = "#OBJECT_HINT_WILLGET";
  // Stays null for a building that stands at its top level.
  action = nullptr;
  if (state_ == kBuildingUnbuilt)
    action = "#OBJECT_HINT_BUILD";
  else if (state_ == kBuildingBroken)
    action = "#OBJECT_HINT_REPAIR";
  else if (upgradeLevel < upgradeLevelMax)
    action = "#OBJECT_HINT_UPGRADE";
}

const char* cBuilding::GetWaitingHint() {
  if (state_ == kBuildingBroken) return "#OBJECT_HINT_BROKEN";
  if (state_ == kBuildingUnbuilt) return "#OBJECT_HINT_NOTBUILD";
  // No hint is an empty string here, while GetCantStartHint uses null for it.
  return "";
}

const char* cBuilding::GetCantStartHint() {
  // The base's reason goes before the building's own.
  if (const char* key = cSubjectObject::GetCantStartHint()) return key;
  switch (state_) {
    case kBuildingBeingBuilt:
      return "#OBJECT_HINT_BUILDING";
    case kBuildingRepairing:
      return "#OBJECT_HINT_REPAIR";
    case kBuildingUpgrading:
      return "#OBJECT_HINT_UPGRADING";
    default:
      break;
  }
  // Gathering from the building leaves state_ alone, so it can be told only from the operation.
  if (operation.state == Game::PersonOperation::kWorking && operation.kind == kOperationGetResource)
    return "#OBJECT_HINT_HARVEST";
  return nullptr;
}

// ---------------------------------------------------------------------------
// Scripts and joy

void cBuilding::LoadAnimScript(bool reload) {
  if (reload) StopScripts();
  const char* name = GetSubTypeName();
  if (!name || !*name) return;
  // The script file is looked up by subtype; with no entry the scripts stay as they are.
  const std::string file = GetIniString(kBuildingsIni, name, "animScript", "");
  if (!file.empty()) LoadScripts(file.c_str());
}

void cBuilding::StopScripts() {
  for (cAnimScript& script : scripts) script.Stop();
}

void cBuilding::LoadScripts(const char* file) {
  // Scripts and names run in parallel, so script indexes must keep the order of kScriptNames.
  for (int i = 0; i < kScriptCount; ++i) scripts[i].Load(file, kScriptNames[i]);
}

bool cBuilding::IsReadyIdle() {
  return state_ == kBuildingBuilt && scripts[kScriptJoy].Timer().IsFinished();
}

void cBuilding::PlayWorkerJoy(int32_t period, bool silent) {
  if (silent) StopWorkerOperation();
  // Starting the joy also sets how long a done state lasts, as Update watches this script's timer.
  scripts[kScriptJoy].Play(period, kScriptNames[kScriptJoy]);
  if (!silent) PlaySound("WorkerJoy");
}

void* cBuilding::FindInterface(NameId interfaceId) {
  if (interfaceId == IModelBuilding::kInterface) return static_cast<IModelBuilding*>(this);
  return cSubjectObject::FindInterface(interfaceId);
}

void cBuilding::StopWorkerOperation() {
  scripts[kScriptWork].Finish();
}

// ---------------------------------------------------------------------------
// Events, selection, editor

void cBuilding::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  // A change in the store can make the pending work affordable or not, so the mark on the icon is
  // refreshed.
  if (event.id == kEventStoreChanged) UpdateStatusIcons();
  // The event reaches every subscribed building; only the one it names breaks.
  if (event.id == kEventEvilSmokeCast && event.objectId == GetId())
    SetState(kBuildingBroken, false);
}

void cBuilding::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  for (int id : {kEventSourceHarvested, kEventStoreChanged, kEventEvilSmokeCast})
    events.Subscribe(id, this);
}

bool cBuilding::OnSelect(int32_t argument) {
  // A building being worked on cannot be selected.
  if (IsWorkersBusy(state_)) return false;
  for (const char* icon : {"brokenicon", "upgradeicon"})
    if (IBuildingStatusIcon* status = StatusIcon(icon)) status->Activate();
  return cSubjectObject::OnSelect(argument);
}

void cBuilding::OnDeselect(int32_t argument) {
  cSubjectObject::OnDeselect(argument);
  ShowChild("upgradeHint", false);
  for (const char* icon : {"brokenicon", "upgradeicon"})
    if (IBuildingStatusIcon* status = StatusIcon(icon)) status->Deactivate();
}

void cBuilding::SetBlinking(bool on) {
  cSubjectObject::SetBlinking(on);
  // The icons are objects of their own and would not blink along by themselves.
  for (const char* icon : {"brokenicon", "upgradeicon"})
    if (cObject* child = FindChildBySubType(icon)) child->SetBlinking(on);
}

void cBuilding::OnEditorKey(IntPair point, int32_t key) {
  cSubjectObject::OnEditorKey(point, key);
  if (key == kEditorKeyTablet) {
    const IntPair at = GetIntPosition();
    upgradeTabletOffset = {point.x - at.x, point.y - at.y};
  }
}

// ---------------------------------------------------------------------------
// Steps

void cBuilding::IdleUpdate(int32_t dt) {
  // Only animations and scripts move here. No operation, swell or state advances, so a done state
  // waits for the next Update even if its joy ends now.
  Animate(dt);
  if (IsJoyOrBuilt(state_))
    for (int i = kScriptWork; i <= kScriptWork3; ++i) scripts[i].Update(dt);
  scripts[kScriptJoy].Update(dt);
}

bool cBuilding::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  if (IsJoyOrBuilt(state_))
    for (int i = kScriptWork; i <= kScriptWork3; ++i) scripts[i].Update(dt);
  swell.Update(dt);
  scripts[kScriptIdle].Update(dt);
  scripts[kScriptJoy].Update(dt);
  sounds.Update(dt);
  // Tested after the joy script has moved, so the building settles in the same step in which the
  // joy ends.
  if ((state_ == kBuildingBuildDone || state_ == kBuildingUpgradeDone) &&
      scripts[kScriptJoy].Timer().IsFinished())
    SetState(kBuildingBuilt, false);
  return IsDeleted();
}

// ---------------------------------------------------------------------------
// Drawing

void cBuilding::DrawScripts(const MapDrawContext& context, int first, int last, bool back) {
  const ScreenPoint at{ClampedSum(RoundToInt(x_), context.dx),
                       ClampedSum(RoundToInt(y_), context.dy)};
  const bool overlay = IsHighlighted();
  for (int i = first; i <= last; ++i) {
    if (back)
      scripts[i].DrawBack(at, overlay, overlayDrawState_, overlayColour_);
    else
      scripts[i].DrawFront(at, overlay, overlayDrawState_, overlayColour_);
  }
}

void cBuilding::DrawReveal(const MapDrawContext& context) {
  // Clamped so that the dividing row below stays within the sprite.
  const float p = std::clamp(operation.workTimer.GetProgress(), 0.0f, 1.0f);
  const IntPair delta = GetAnimationDelta(currentAnimation_);
  const int32_t cx = ClampedSum(RoundToInt(x_), context.dx, delta.x);
  const int32_t cy = ClampedSum(RoundToInt(y_), context.dy, delta.y);
  const auto part = [&](int slot, bool top) {
    Core::cAnimation& look = GetAnimation(slot);
    CSprite* sprite = look.GetSprite();
    if (!sprite) return;
    // Loaded first, because the size is read next.
    sprite->EnsureLoaded();
    const int32_t w = sprite->GetWidth(), h = sprite->GetHeight();
    // The new look rises from the ground: with a height of 200 and a quarter of the work done the
    // split is at row 150, so rows 0 to 149 show the old look and the lowest 50 the new one.
    const int32_t split = TruncToInt(static_cast<float>(h) * (1.0f - p));
    const int32_t y0 = top ? 0 : split;
    const int32_t rows = top ? split : h - split;
    // One part has no rows at the very start or end of the work.
    if (rows <= 0 || w <= 0) return;
    DrawSpriteScaled(cx - w / 2, cy - h / 2 + y0, w, rows, sprite, 0, y0, w, rows,
                     look.Timer().current);
  };
  part(7, true);
  part(0, false);
}

void cBuilding::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  DrawBuilding(context);
  DrawEffectsAndSigns(context);
}

void cBuilding::DrawBuilding(const MapDrawContext& context) {
  switch (state_) {
    case kBuildingUpgrading: {
      MapDrawContext swollen = context;
      // The building never shrinks below its normal size: at an amplitude of 1.2 a sine of 1 gives
      // 1.2, while a sine of 0.5 gives 0.6 and is raised to 1.
      const float s = std::max(1.0f, swellAmplitude * std::sin(swell.value));
      swollen.scaleX *= s;
      swollen.scaleY *= s;
      cObject::Draw(swollen);
      break;
    }
    case kBuildingUnbuilt:
      cObject::Draw(context);
      break;
    case kBuildingBeingBuilt:
    case kBuildingRepairing:
      DrawReveal(context);
      break;
    default: {
      const bool scriptsShown = state_ != kBuildingBroken && state_ != kBuildingRepairing;
      // Back parts go behind the building and front parts over it, with the joy outermost on both
      // sides. A broken building shows no work scripts.
      DrawScripts(context, kScriptJoy, kScriptJoy, true);
      if (scriptsShown) DrawWorkScripts(context, true);
      cObject::Draw(context);
      if (scriptsShown) DrawWorkScripts(context, false);
      DrawScripts(context, kScriptJoy, kScriptJoy, false);
      break;
    }
  }
}

void cBuilding::DrawEffectsAndSigns(const MapDrawContext& context) {
  // The signs go over the work's dust and a mine's smoke.
  for (OwnedEffect& effect : effects)
    if (effect) effect->Draw();
  DrawSigns({ClampedSum(RoundToInt(x_), context.dx, boundX_),
             ClampedSum(RoundToInt(y_), context.dy, boundY_)});
}

// ---------------------------------------------------------------------------
// Loading and saving

void cBuilding::LoadExtras() {
  // SetState places this effect when work begins, so it has to exist before AfterLoad runs.
  SetEffect(0, kRepairDust);
  LoadAnimScript(false);
  sounds.Load(kBuildingSoundsIni, GetSoundSetKey());
}

void cBuilding::ApplyLoadedRecord(int32_t level, int32_t state) {
  // The loaded level replays its upgrades silently, so that every class
  // counts what each level adds; a level beyond the three possible is data
  // gone wrong.
  upgradeLevel = 0;
  // A level of -1 replays nothing, and one above the limit replays kMaxUpgrades times.
  const int32_t levels = std::clamp(level, 0, kMaxUpgrades);
  for (int32_t i = 0; i < levels; ++i) Upgrade(true);
  // Set after the replay, without announcing it; AfterLoad applies it and works out the display
  // name again.
  state_ = state == kBuildingNotLoaded ? kBuildingBuilt : state;
}

bool cBuilding::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  const auto read = [&](const char* key) { return GetIniInt(file, section, key, 0); };
  isBreak = read("isBreak") != 0;
  upgradeLevelMax = read("upgradeLevelMax");
  upgradeTabletOffset = {read("upgradeTabletDeltaX"), read("upgradeTabletDeltaY")};
  // The replay runs before LoadOwnIni, so an Upgrade override cannot count on its class's own keys
  // here.
  ApplyLoadedRecord(read("upgradeLevel"), read("state"));
  LoadOwnIni(file, section);
  LoadExtras();
  return true;
}

bool cBuilding::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // Values not used here still have to be read to keep the rest in place; SaveBinary writes zeros
  // for them.
  reader.ReadInt();
  reader.ReadInt();
  isBreak = reader.ReadInt() != 0;
  const int32_t level = reader.ReadInt();
  upgradeLevelMax = reader.ReadInt();
  reader.ReadInt();
  upgradeTabletOffset.x = reader.ReadInt();
  upgradeTabletOffset.y = reader.ReadInt();
  const int32_t state = reader.ReadInt();
  // Checked before the replay, so a record cut short does not set off upgrades.
  if (!reader.Ok()) return false;
  ApplyLoadedRecord(level, state);
  if (!LoadOwnBinary(reader) || !reader.Ok()) return false;
  LoadExtras();
  return true;
}

int32_t cBuilding::SavedState() const {
  // A building never loaded is written as the state it would load as.
  return state_ == kBuildingNotLoaded ? kBuildingBuilt : state_;
}

void cBuilding::SaveToIni(const char* file) {
  if (!file || !*file) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  if (!*section) return;
  const auto write = [&](const char* key, int value) {
    SetIniInt(file, section, key, value, false);
  };
  write("isBreak", isBreak ? 1 : 0);
  write("upgradeLevel", upgradeLevel);
  write("upgradeLevelMax", upgradeLevelMax);
  write("upgradeTabletDeltaX", upgradeTabletOffset.x);
  write("upgradeTabletDeltaY", upgradeTabletOffset.y);
  write("state", SavedState());
  SetIniString(file, section, "animScript", scripts[kScriptIdle].File().c_str(), false);
  SetIniString(file, section, "childScript", kBuildingIconsIni, false);
  SaveOwnIni(file, section);
}

void cBuilding::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  // The order mirrors LoadBinary value for value; a class's own values follow.
  for (int32_t value : {0, 0, isBreak ? 1 : 0, upgradeLevel, upgradeLevelMax, 0,
                        upgradeTabletOffset.x, upgradeTabletOffset.y, SavedState()})
    writer.WriteInt(value);
  SaveOwnBinary(writer);
}

void cBuilding::AfterLoad() {
  UpdateDisplayName();
  // Setting the state it already has, with the flag true, lets listeners tell a loaded building
  // from one changed in play.
  SetState(state_, true);
  cSubjectObject::AfterLoad();
}

}  // namespace Map
