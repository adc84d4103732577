#pragma once
// Map::cSeid (type "seid"): a sacred stone drawn with keyframed animations,
// one .anm2 file per state ("newAnim0" idle, "newAnim1" activating,
// "newAnim2" active, images in "animationDirectory"). The workers work on
// it with axes (operation kind 2); when their work ends it is activated:
// the "SeidActivation" effect, events 27 and 39 (the bonus controller counts
// the activated seids), the sound "Seid"; the activation plays once, then
// the active animation loops. A state without an animation draws nothing
// and never ends, so a seid activating without one stays activating.
// The node "Hover" of the shown animation lights up while the seid is
// highlighted in a full-opacity draw. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/keyframe/animation_node.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cSeid : public cSubjectObject {
 public:
  enum State : int32_t { kIdle = 0, kActivating = 1, kActive = 2 };
  static constexpr int kStates = 3;
  // Texts from the map files keep at most this many bytes.
  static constexpr size_t kNameBytes = 100;

  // The worked-on object's record or keys, then "state",
  // "animationDirectory" and the three "newAnim"; the animations loaded and
  // the state's made current.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  void AfterLoad() override;
  // 0 .. 2: that state's animation from its start; other indexes change
  // nothing. The object's own slots are never drawn.
  void SetCurrentAnimation(int32_t index, bool randomStart) override;
  // The animation's clock (the activation's end makes the seid active),
  // then the worked-on object's step.
  bool Animate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  // Only while idle.
  int EvaluateOrder(bool byPlayer) override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // The worked-on object's end of work, then the activation.
  bool OnOperationDone() override;

  // The animation shown now, or null.
  N_Animation* CurrentAnimation() const { return stateAnimations[shown].get(); }
  int32_t Shown() const { return shown; }

  int32_t state = kIdle;
  ObjectSoundSet seidSounds;
  std::array<std::unique_ptr<N_Animation>, kStates> stateAnimations;
  std::array<std::string, kStates> newAnim;
  std::string animationDirectory;
  float animTime = 0.0f;  // seconds into the shown animation

 private:
  // The names cut, the animations loaded, the effect made, the state's
  // animation current.
  void LoadOwn();
  void Activate();

  int32_t shown = 0;
};

}  // namespace Map
