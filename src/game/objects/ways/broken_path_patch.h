#pragma once
// Map::cBrokenPathPatch, a piece of the workers' way that is broken until the
// player has it repaired: a road crack, a bridge, a ladder, a rope, a
// teleporter, a statue base. While broken it is an obstacle in the path grid
// and takes the repair order (operation kind 2); the workers' arrival starts
// a dust effect and a cross-fade from the broken look (slot 1) to the
// repaired one (slot 0), 36 alpha every seventh of the work time; the end of
// the work clears the obstacle, posts event 27 and either keeps the repaired
// look ("isDrawAfterRepair") or deletes the piece.
//
// Persons walking over the piece rise or sink along an arch across its
// bounding box (GetHeightAt), turned by "angle" + "imageAngle". A rotated
// piece is drawn turned about its position. A story may reveal a hidden piece
// with a fade-in (IPathReveal). Ladders, ropes and teleporters are plain
// pieces: persons find them by subType. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/map_interfaces.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

// The child-icon list of the pieces and the dry tree.
inline constexpr char kBrokenPathChildScript[] = "data/obstacles/icons.ini";
// Alpha taken off the broken look at each seventh of the repair.
inline constexpr int32_t kRepairFadeStep = 36;
inline constexpr int32_t kRepairFadeSteps = 7;

// The lift of a person at point p on an arch of height parameter `height`
// over the segment of half length `half` through `centre` at `angle`
// (radians; 0 runs left to right): 2 x height x t x (1 - t), t the position
// along the segment (0 at its left end, 1 at its right, not clamped). 0 for
// a segment of no length.
float ArchHeightAt(IntPair centre, int32_t half, float angle, int32_t height, IntPair p);

// The repair order of the pieces and the dry tree, given the worked-on
// object's answer: a player's order that nothing stands against starts
// operation kind 2 (walk, work as the object's "personVisibleState", walk
// back) when the store covers it (0), else is refused (1); any other answer
// passes on.
int StartRepairOrder(cSubjectObject& subject, int baseAnswer, bool byPlayer);
// The worked-on object's reason, or the repair hint while the work runs.
const char* RepairCantStartHint(const cSubjectObject& subject, const char* baseKey);
// The arch overlay: a line of `height` up (or down) from the position and
// dots along the segment of half length boundXS at `angle`, each raised by
// the object's height there.
void DrawArchOverlay(cObject& object, const MapDrawContext& context, float angle, int32_t height,
                     bool up);

class cBrokenPathPatch : public cSubjectObject, public IPathReveal {
 public:
  cBrokenPathPatch();

  // --- cObject operations ---
  // The worked-on object's record or keys, then the piece's fields, then the
  // hidden state applied and the repair sounds loaded (under the subType).
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  // The worked-on object's keys, the piece's and the child-icon list.
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override { return kBrokenPathChildScript; }
  // The arch; 0 with a set flag or no "heightMax".
  float GetHeightAt(IntPair point, int32_t flag) override;
  // The fade step and the reveal, then the worked-on object's.
  bool Animate(int32_t dt) override;
  // The worked-on object's step, the end of the repair, the sounds.
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  // Broken or intact as loaded (obstacle, look, children), then the
  // vertical mirror.
  void AfterLoad() override;
  // The arch over the bounding box with the bounds overlay.
  void DebugDraw(const MapDrawContext& context) override;
  void* FindInterface(NameId interfaceId) override;

  // --- cSubjectObject operations ---
  // Not once repaired.
  bool OnSelect(int32_t argument) override;
  bool IsWorkerOperation() override { return isBroken; }
  // While broken: whether the store covers the repair, writing its cost (or
  // what is missing); true once repaired.
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  // The worked-on object's reason; while the work runs, the repair hint.
  const char* GetCantStartHint() override;
  // The repair show for an arrived worker: event 50, the dust, the fade,
  // the sound.
  bool AssignWorker(int32_t workerId) override;
  // The repair taken back: the broken look is back whole.
  void OnOrderTakenBack() override;
  // The player's order starts the repair when the store covers it.
  int EvaluateOrder(bool byPlayer) override;

  // --- IPathReveal ---
  void Reveal(int32_t periodMs) override;

  // --- The piece's own operations ---
  virtual bool IsBroken() { return isBroken; }
  // Broken: the broken look and the obstacle. Repaired (by the workers'
  // work): the obstacle goes, event 27, the fog area, the repaired look or
  // the piece deleted, no more clicks.
  void SetBroken(bool broken, bool byWork);
  // Mirrors every animation slot vertically.
  void SetFlipY(bool flip);
  // The work time of the repair (the Fast_Operations bonus halves it).
  int32_t RepairTime() const;

  bool isBroken = false;
  bool isHidden = false;
  bool isDrawAfterRepair = false;
  float angle = 0.0f;       // radians
  float imageAngle = 0.0f;  // added to angle for the arch only
  int32_t heightMax = 0;    // 0: no arch
  bool isConvex = true;     // a map.ini section without the key is concave
  cPeriodTimer fadeTimer;
  int32_t fadeStep = 0;
  int32_t fadeAlpha = 255;  // of the broken look
  bool isFlipY = false;
  ObjectSoundSet repairSounds;
  cPeriodTimer revealTimer;

 protected:
  // The dust effect of the repair.
  virtual const char* RepairDustEffect() const { return "RepairDust_small"; }

 private:
  // The piece turned by `angle` about its position.
  void DrawRotated(const MapDrawContext& context, int32_t alpha);
};

}  // namespace Map
