#pragma once
// The arm (type "arm"): the lever of an arm door, named by the door's tag in
// "doortag". Broken at first (state 0), workers repair it (kind 2); the
// repair's end reports the arm's action (event 27, value1 1, no object id)
// and opens the door. A working arm (state 1) is pulled by a worker (kind 1)
// to open the door again; while the door is open (state 2) the arm takes no
// order, until the door starts closing and calls OnDoorClosed. Selecting the
// arm makes its door blink. An arm whose tag names no door still runs its
// work, without events or door. The door is held by id. Main thread only.
#include <cstdint>

#include "game/map/map_text.h"
#include "game/objects/subject_object.h"

namespace Map {

class cArmDoor;

class cArm : public cSubjectObject {
 public:
  enum State : int32_t { kBroken = 0, kReady = 1, kDoorOpen = 2 };
  // Animation slots.
  static constexpr int kAnimDone = 1;
  static constexpr int kAnimPulled = 3;

  // The worked-on object's record or keys, the sounds, then the state and
  // "doortag"; from the map.ini form the animation of the state.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  bool Update(int32_t dt) override;
  // The worked-on object's link and worker type, the door by its tag, then
  // the first animation.
  void AfterLoad() override;
  bool OnSelect(int32_t argument) override;
  void OnDeselect(int32_t argument) override;
  bool IsWorkerOperation() override { return true; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // Pulled, its door opens; a repair under way changes nothing yet.
  bool WorkHasTakenEffect() override { return armState != kBroken; }
  bool OnOperationDone() override;
  int EvaluateOrder(bool byPlayer) override;

  // --- Added operations ---
  virtual bool IsArmBroken() { return armState == kBroken; }
  virtual void SetArmBroken(bool broken) { armState = broken ? kBroken : kReady; }
  virtual const char* GetDoorTag() { return doortag.c_str(); }
  // Replaces the tag and looks the door up again.
  virtual void SetDoorTag(const char* tag);
  // The door starts closing: an arm that opened it takes orders again.
  virtual void OnDoorClosed();

  // The door of the tag, or null.
  cArmDoor* FindDoor() const;

  FixedText<100> doortag;
  int32_t armState = kBroken;
  ObjectSoundSet armSounds;
  int32_t doorId = -1;

 private:
  void FindDoorByTag();
  void FinishArmOperation();
};

}  // namespace Map
