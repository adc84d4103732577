#pragma once
// The arm door (type "brokenPath", subType "armdoor"): a gate on a road
// that its arm opens. It is never clicked. Opening plays animation 0
// forwards (state 1) and clears its obstacle rectangle; open (state 2), it
// waits "closeTimeout" ms (0 or less: it never closes) and is then free to
// close (state 3); it closes (state 4, animation 0 backwards, obstacle
// again, the arm told) only once no worker it let through is still to cross
// it and no fire handed to the well is still burning (events 202 and 203
// counted). When all the level's tasks are done (event 6) it opens for good.
// After the level it animates at twice the speed. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_text.h"
#include "game/objects/gates/crossing_tracker.h"
#include "game/objects/subject_object.h"

namespace Map {

class cArmDoor : public cSubjectObject, public IPersonGate {
 public:
  enum State : int32_t { kClosed = 0, kOpening = 1, kOpen = 2, kFreeToClose = 3, kClosing = 4 };

  cArmDoor();

  void OnEvent(const GameEvent& event) override;
  // The worked-on object's record or keys, the sounds, then "closeTimeout",
  // "effectName", "effectOffsetX" and "effectOffsetY".
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  void IdleUpdate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  // The worked-on object's link and worker type, then the effect.
  void AfterLoad() override;
  void RegisterInModel(GameEventManager& events) override;
  void* FindInterface(NameId interfaceId) override;

  // --- IPersonGate ---
  void AddOutgoingPerson(int32_t personId) override { crossing.AddOutgoing(personId); }
  void AddReturningPerson(int32_t personId) override { crossing.AddReturning(personId); }

  // --- Added operations ---
  virtual void SetCloseTimeout(int32_t ms) { closeTimeout = ms; }
  virtual int32_t GetCloseTimeout() { return closeTimeout; }
  // Opens a closed door (nothing in any other state); -1: no arm.
  virtual void OpenByArm(int32_t armId);
  virtual bool IsOpen() { return doorState == kFreeToClose; }

  FixedText<100> effectName;
  int32_t effectOffsetX = 0;
  int32_t effectOffsetY = 0;
  int32_t doorState = kClosed;
  int32_t closeTimeout = 0;
  int32_t fireCount = 0;
  cPeriodTimer openTimer;
  cPeriodTimer animTimer;
  ObjectSoundSet doorSounds;
  int32_t openedBy = -1;
  bool stayOpen = false;
  CrossingTracker crossing;

 private:
  // Animation 0 from its start, forwards or backwards, and animTimer over
  // its length.
  void PlayDoorAnimation(bool reverse);
  void StartClosing();
  void OpenForGood();
  // Frame `frame` of animation 0 at the truncated position, with the
  // highlight overlay.
  void DrawDoorFrame(const MapDrawContext& context, int32_t frame);

  // The time-out ended while the door was still opening.
  bool closeDue_ = false;
};

}  // namespace Map
