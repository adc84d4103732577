#pragma once
// Icon::cUpgradeLevel (type "icon", subType "upgradeLevel"): the level
// marks over a building, one to three on a small tablet, or over the barn
// one mark per free worker. While the building can be upgraded and a worker
// can reach it, a click on the marks orders the upgrade (through the
// parent, event 33) and selecting them shows the upgrade hint. The level
// follows the building's upgrades (event 29), taken again every step.
// Held by its parent's id. Main thread only.
#include <cstdint>

#include "engine/core/base/int_pair.h"
#include "game/objects/icons/icon.h"

namespace Map {
class cBuilding;
}

namespace Icon {

class cUpgradeLevel : public Map::cIcon {
 public:
  // Offsets of the marks from the tablet's point, by level (0..2; higher
  // levels use the last row) and mark.
  static IntPair MarkOffset(int32_t level, int32_t mark);
  // The barn's marks stand this far apart.
  static constexpr int32_t kBarnMarkStep = 32;

  // Hidden, not clickable.
  cUpgradeLevel();

  // The base keys, then "isForBarn" (0 default).
  bool LoadFromIni(const char* file, const char* section) override;
  // The parent's upgrade (event 29) takes the level again.
  void OnEvent(const GameEvent& event) override;
  // The base link, the level, shown for good.
  void AfterLoad() override;
  // The level; while upgradable the click box follows the last mark. The
  // base icon's timers. Never removed: false.
  bool Update(int32_t dt) override;
  // The marks (nothing while the building is being built, broken or
  // repaired, or when the parent is no building).
  void Draw(const MapDrawContext& context) override;
  // The player's click on an upgradable building: event 33 to it.
  bool RequestOperation(bool byPlayer) override;
  // Shows the parent's upgrade hint while upgradable; always taken.
  bool OnSelect(int32_t argument) override;
  void OnDeselect(int32_t argument) override;
  Map::ObjectPtr Clone() const override;

  int32_t Level() const { return level_; }
  bool IsForBarn() const { return isForBarn_; }
  // The building exists, may be upgraded (cost aside) and a worker can
  // reach it.
  bool IsUpgradable() const;

 protected:
  cUpgradeLevel(const cUpgradeLevel& source) = default;
  Map::cBuilding* ParentBuilding() const;
  // The barn: its workers less one; another building: its upgrade level.
  void TakeLevel();
  void DrawBarnMarks(const MapDrawContext& context);
  void DrawBuildingMarks(const MapDrawContext& context, Map::cBuilding& building);

  int32_t level_ = 0;
  bool isForBarn_ = false;
};

}  // namespace Icon
