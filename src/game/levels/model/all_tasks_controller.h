#pragma once
// Game::cAllTaskCompletedController plays the short closing scene between the
// last task done and the level's result: the workers leave the barn at once,
// and 3500 ms later everybody walks to the object tagged "Exit1" while the
// buildings stop their work animations and the map takes no more clicks. An
// evil smoke that vanishes (event 7) can start the walk to the object its tag
// names at any time. Without an "Exit1" object the workers come out and stay.
//
// One per level, made in build stage 2 and subscribed in stage 5; the game
// model steps it while it is active and reads its end delay. Main thread
// only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "engine/core/base/name_id.h"
#include "game/levels/level_controllers.h"

namespace Game {

class cAllTaskCompletedController : public IAllTasksController {
 public:
  static constexpr int32_t kExitWalkDelayMs = 3500;
  static constexpr int32_t kDefaultEndDelayMs = 5000;
  static constexpr const char* kExitTag = "Exit1";

  // --- IAllTasksController ---
  // Events 6, 7, 2, 13 and 66 (the last three are ignored).
  void SubscribeEvents(GameEventManager& events) override;
  void SetLevel(int number) override { level = number; }

  // 6: Start; 7: SendAllToExit with the event's tag.
  void OnEvent(const GameEvent& event) override;
  // One logic step while active. Input: dt ms. State: the exit timer; its end
  // starts the walk to the exit.
  void Update(int32_t dt);

  // The exit timer starts when "Exit1" exists; the workers come out of the
  // barn; the queue is emptied; active.
  void Start();
  // The queue emptied, every person walking to the object of the tag (and
  // idle workers no longer sent home), the barn's worker counter hidden, the
  // buildings' work animations stopped, the model's input disabled.
  void SendAllToExit(NameId tag);
  void SendAllWorkersOut();
  void ClearQueue();

  bool IsActive() const { return active != 0; }
  // The time from all tasks done to the level's win.
  int32_t EndDelay() const { return endDelay; }

  uint8_t active = 0;
  cPeriodTimer exitTimer;
  int32_t endDelay = kDefaultEndDelayMs;
  NameId exitTag = 0;
  int level = 0;
};

// The level's all-tasks controller (null while no level or another runs).
cAllTaskCompletedController* GetLevelAllTasksController();

}  // namespace Game
