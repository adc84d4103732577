#pragma once
// Map::cDryTree, a dead tree across a road. It blocks the workers until the
// player has it cut (operation kind 2, workers chopping); then it falls
// (animation 2), stops being an obstacle, lies across the road for good
// (animation 3) with new bounds, and lays a branches object beside it.
// Persons walking over the trunk rise along a low arch (10 pixels at its
// middle). Main thread only.
#include <cstdint>

#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

inline constexpr char kDryTreeBranchesFile[] = "data/maps/tiles/drytree/branches.ini";
// Workers always chop the tree, whatever its section says.
inline constexpr int32_t kDryTreeWorkKind = 12;

class cDryTree : public cSubjectObject {
 public:
  enum Look : int32_t { kStanding = 0, kCut = 1, kFalling = 2, kLying = 3 };

  // The worked-on object's record or keys, then the sounds (under the
  // subType: 0 the cutting, 1 the fall).
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // The arch over the bounds, never turned; 0 with a set flag.
  float GetHeightAt(IntPair point, int32_t flag) override;
  // While it falls only the fall plays; the fall's end lays the tree down.
  bool Animate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void AfterLoad() override;
  void DebugDraw(const MapDrawContext& context) override;

  bool IsWorkerOperation() override { return true; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetCantStartHint() override;
  // The cutting: event 50, the cut animation stretched over the work time,
  // the sound.
  bool AssignWorker(int32_t workerId) override;
  // The chopping taken back: the tree stands untouched.
  void OnOrderTakenBack() override;
  // The fall starts.
  bool OnOperationDone() override;
  int EvaluateOrder(bool byPlayer) override;

  virtual bool IsBroken() { return true; }
  // The end of the fall: lying, event 27, no obstacle, no clicks, finished,
  // the trunk's bounds and the branches beside it.
  void Fell();

  int32_t archHeight = 20;
  ObjectSoundSet repairSounds;
};

}  // namespace Map
