/*
 * Shows how far a building is upgraded, or how many workers are free at the barn, and lets the
 * player order the next upgrade from the marks. Update takes the level afresh each step and moves
 * the click box, while Draw places the marks from the same offsets. Selection and orders both pass
 * through IsUpgradable, which asks the parent building and the workers' controller at that moment.
 * The parent is found by id each time and may be null.
 */
#include "game/screens/icons/upgrade_level.h"

#include <algorithm>

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/objects/buildings/building.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/person_operation.h"

namespace Icon {

namespace {

constexpr const char* kUpgradeHint = "upgradeHint";
// The plain worker's person type.
constexpr uint32_t kWorkerType = 0;

bool HidesMarks(int32_t state) {
  return state == Map::kBuildingUnbuilt || state == Map::kBuildingBeingBuilt ||
         state == Map::kBuildingBroken || state == Map::kBuildingRepairing;
}

}  // namespace

// Gives the place of one mark relative to the tablet. Row 1 puts its marks at (-5, -5) and (11,
// -4); row 2 at (-8, -6), (2, -5) and (12, -4). A level of -1 uses row 0.
IntPair cUpgradeLevel::MarkOffset(int32_t level, int32_t mark) {
  // A barn with many workers or a building past its third level would read
  // beyond the three rows: they keep to the last.
  const int32_t row = std::clamp(level, 0, 2);
  const int32_t i = std::clamp(mark, 0, 2);
  switch (row) {
    case 0:
      return {2, -5};
    case 1:
      return {16 * i - 5, i - 5};
    default:
      return {10 * i - 8, i - 6};
  }
}

cUpgradeLevel::cUpgradeLevel() {
  SetFlag(Map::kFlagClickable, false);
  SetFlag(Map::kFlagHidden, true);
}

Map::ObjectPtr cUpgradeLevel::Clone() const {
  Map::ObjectPtr copy(new cUpgradeLevel(*this));
  copy->SetFlag(Map::kFlagHeapOwned, true);
  return copy;
}

bool cUpgradeLevel::LoadFromIni(const char* file, const char* section) {
  const bool loaded = cIcon::LoadFromIni(file, section);
  // Read even when the base reports failure; the result returned is the base's alone.
  isForBarn_ = GetIniInt(file, section, "isForBarn", 0) != 0;
  return loaded;
}

Map::cBuilding* cUpgradeLevel::ParentBuilding() const {
  const cMap* map = GetMap();
  if (!map || parentId_ == -1) return nullptr;
  return dynamic_cast<Map::cBuilding*>(map->FindById(parentId_));
}

void cUpgradeLevel::TakeLevel() {
  if (isForBarn_) {
    Game::IPersonOperationWorkers* workers = Game::GetPersonOperationWorkers();
    // The level counts from 0, so three workers give level 2, and no workers or no controller give
    // -1.
    level_ = workers ? workers->CountPersons(kWorkerType, false) - 1 : -1;
    return;
  }
  const Map::cBuilding* building = ParentBuilding();
  level_ = building ? building->upgradeLevel : 0;
}

bool cUpgradeLevel::IsUpgradable() const {
  Map::cBuilding* building = ParentBuilding();
  Game::IPersonOperationWorkers* workers = Game::GetPersonOperationWorkers();
  // The order matters: the null tests guard the calls, and the path to the building is asked for
  // only if it can be upgraded at all.
  return building && workers && building->CanUpgrade(false) &&
         workers->IsReachable(building->GetId(), true, kWorkerType, false);
}

void cUpgradeLevel::OnEvent(const GameEvent& event) {
  if (event.id == kEventBuildingUpgraded && parentId_ != -1 && event.objectId == parentId_) {
    TakeLevel();
    return;
  }
  cIcon::OnEvent(event);
}

void cUpgradeLevel::AfterLoad() {
  cIcon::AfterLoad();
  // Follows the base's own step because the level is read through the parent id and the map. The
  // constructor left the icon hidden, so it is shown here.
  TakeLevel();
  SetFlag(Map::kFlagHidden, false);
}

bool cUpgradeLevel::Update(int32_t dt) {
  TakeLevel();
  if (IsUpgradable()) {
    const IntPair box = GetBoundOffset();
    // Only x moves; y keeps its loaded value. A building at level 1 gets x 11, the place of its
    // second mark. The barn passes its worker count as the mark, which MarkOffset limits to 2.
    SetBoundOffset({MarkOffset(level_, isForBarn_ ? level_ + 1 : level_).x, box.y});
  }
  return cIcon::Update(dt);
}

void cUpgradeLevel::DrawBarnMarks(const MapDrawContext& context) {
  Game::IPersonOperationWorkers* workers = Game::GetPersonOperationWorkers();
  const int32_t free = workers ? workers->CountPersons(kWorkerType, true) : 0;
  const IntPair at = GetIntPosition();
  const int32_t x = Map::ClampedSum(at.x, context.dx), y = Map::ClampedSum(at.y, context.dy);
  Core::cAnimation& mark = GetAnimation(0);
  for (int32_t i = 0; i < free; ++i) {
    // Centres the row on the icon: three free workers give x - 32, x and x + 32, two give x - 16
    // and x + 16. The sum is made in 64 bits so that a large count or position cannot overflow
    // before it is clamped.
    const int64_t markX = int64_t{x} - 16 * int64_t{free} + 16 + int64_t{kBarnMarkStep} * i;
    mark.DrawScaledXY({Map::ClampedSum(markX, 0), y}, context.alpha, 1.0f, 1.0f);
  }
}

void cUpgradeLevel::DrawBuildingMarks(const MapDrawContext& context, Map::cBuilding& building) {
  const int32_t x =
      Map::ClampedSum(Map::RoundToInt(GetX() + building.upgradeTabletOffset.x), context.dx);
  const int32_t y =
      Map::ClampedSum(Map::RoundToInt(GetY() + building.upgradeTabletOffset.y), context.dy);
  GetAnimation(1).DrawScaledXY({x, y}, context.alpha, 1.0f, 1.0f);
  if (level_ < 0) return;
  // Level 0 draws one mark, and level 2 and above draw three. The offsets still take the unclamped
  // level, as MarkOffset limits it itself.
  const int32_t count = std::min(level_, 2) + 1;
  // The third row draws its top mark last.
  static constexpr int32_t kOrder[3][3] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 1}};
  Core::cAnimation& mark = GetAnimation(0);
  for (int32_t n = 0; n < count; ++n) {
    const int32_t i = kOrder[count - 1][n];
    const IntPair offset = MarkOffset(level_, i);
    mark.DrawScaledXY({Map::ClampedSum(x, offset.x), Map::ClampedSum(y, offset.y)}, context.alpha,
                      1.0f, 1.0f);
  }
}

void cUpgradeLevel::Draw(const MapDrawContext& context) {
  if (!context.target || IsHidden()) return;
  Map::cBuilding* building = ParentBuilding();
  // The barn's marks need the parent building as well, and vanish in the same states.
  if (!building || HidesMarks(building->GetState())) return;
  if (isForBarn_)
    DrawBarnMarks(context);
  else
    DrawBuildingMarks(context, *building);
}

bool cUpgradeLevel::RequestOperation(bool byPlayer) {
  // Checked again at the click, since the worker's path or the building's state may have changed
  // since the last step.
  if (!byPlayer || !IsUpgradable()) return false;
  return cIcon::RequestOperation(byPlayer);
}

bool cUpgradeLevel::OnSelect(int32_t) {
  if (IsUpgradable()) {
    if (Map::cBuilding* building = ParentBuilding()) {
      // The hint is a child of the building, not of this icon, so it is found by its subtype. Its
      // SetHidden starts the show delay.
      if (Map::cObject* hint = building->FindChildBySubType(kUpgradeHint)) hint->SetHidden(false);
    }
  }
  return true;
}

void cUpgradeLevel::OnDeselect(int32_t) {
  // Does not ask IsUpgradable: a hint opened earlier must still close when the upgrade has since
  // begun or become impossible.
  if (Map::cBuilding* building = ParentBuilding()) {
    if (Map::cObject* hint = building->FindChildBySubType(kUpgradeHint)) hint->SetHidden(true);
  }
}

}  // namespace Icon
