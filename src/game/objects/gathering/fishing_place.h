#pragma once
// A fishing place (type "FishingPlace"): a worker fishes there and carries
// the catch ("gatherValue" Food) home; the fish come back after
// "growingPeriod" ms, until the catches reach the stock ("resourceMax"),
// after which the place is used up and no longer drawn. It is drawn with a
// keyframed animation ("newAnim" in "animationDirectory") whose node
// "fishing1" shows while fish are there and "fishing0" while they come
// back; the child of the shown node named after it with an "H" lights up
// while the place is highlighted. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"

namespace Map {

class cFishingPlace : public cSubjectObject {
 public:
  enum State : int32_t {
    kFish = 0,
    kFishing = 1,
    kComingBack = 2,
    kUsedUp = 3,
  };
  // Texts from the map files keep at most this many bytes.
  static constexpr size_t kNameBytes = 99;

  // The worked-on object's record or keys, then resourceMax, growingPeriod,
  // gatherValue, animationDirectory and newAnim; then the animation.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // 4 (under way) unless fish are there.
  int32_t GetOperationState() override;
  // The animation's clock, then the worked-on object's.
  bool Animate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void AfterLoad() override;
  // Refused unless fish are there.
  bool RequestOperation(bool byPlayer) override;
  // Shown while the fish come back.
  void GetProgress(int32_t& shown, float& fraction, int32_t& extra) override;
  bool IsWorkerOperation() override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // The fishing taken back: the fish are there again.
  void OnOrderTakenBack() override;
  int EvaluateOrder(bool byPlayer) override;

  // The node shown now, or null.
  const N_Animation* CurrentNode() const { return currentNode_; }

  int32_t state = kFish;
  cPeriodTimer stateTimer;
  int32_t resourceKind = kResourceNone;
  int32_t gatherValue = 0;
  int32_t growingPeriod = 10000;
  int32_t resourceMax = 0;
  int32_t gathered = 0;
  std::unique_ptr<N_Animation> animation;
  std::string newAnim;
  std::string animationDirectory;
  float clock = 0.0f;  // seconds into the shown node

 private:
  // The names given, cut to kNameBytes; the animation loaded from them.
  void LoadOwn(const char* directory, const char* file);
  // Hides the node shown now and shows the named one instead (its
  // highlighted child stays hidden).
  void ShowNode(const char* name);
  // The shown node's name and "H".
  std::string HighlightName() const;

  N_Animation* currentNode_ = nullptr;  // in `animation`
};

}  // namespace Map
