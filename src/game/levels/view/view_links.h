#pragma once
// What the game view asks of its neighbours, as narrow interfaces: the level
// model (actions, the step, its state and result), the in-level HUD (its
// blocking flags and result windows) and the workers' reach for the tips.
// The classes that provide them implement these next to their own
// interfaces; a neighbour that does not is treated as absent. Main thread
// only.
#include <cstdint>

#include "engine/core/int_pair.h"
#include "game/rules/progress/scores.h"

namespace Game {

// The user actions of the model, by kind.
enum ViewActionKind : int32_t {
  kViewActionStart = 1,
  kViewActionOrder = 2,
  kViewActionClickNothing = 4,
  kViewActionHoverEnter = 5,
  kViewActionHoverLeave = 6,
  kViewActionCheatWin = 7,
  kViewActionLeave = 9,
  kViewActionCheatLose = 10,
  kViewActionBook = 11,
  kViewActionCheatAchievement = 12,
};

// One input of the player, as the view logs it and hands it to the model.
struct ViewAction {
  int32_t kind = 0;
  int32_t time = 0;  // the view's clock in ms when applied
  int32_t x = 0;
  int32_t y = 0;
  int32_t objectId = -1;
  uint8_t flag = 0;  // the left button (orders), the open state (book)
};

// The level states the view tells apart.
inline constexpr int kModelStateReady = 1;
inline constexpr int kModelStateRunning = 2;
// The step results.
inline constexpr int kModelStepWon = 1;
inline constexpr int kModelStepShowResult = 2;

class IViewModel {
 public:
  virtual ~IViewModel() = default;
  virtual void ApplyAction(const ViewAction& action) = 0;
  // One logic step; 0, kModelStepWon or kModelStepShowResult.
  virtual int Step(int dt) = 0;
  virtual int State() const = 0;
  // Map clicks are taken (states 1 and 2 with input enabled).
  virtual bool AcceptsInput() const = 0;
  // The cinematic bars hold the first worker's event back.
  virtual void SetViewPaused(bool paused) = 0;
  // Every selected object is deselected.
  virtual void HoverLeave(IntPair point) = 0;
  virtual const LevelStatistics& Result() const = 0;
  virtual int Level() const = 0;
};

class IViewHud {
 public:
  virtual ~IViewHud() = default;
  virtual bool IsBookOpen() const = 0;
  virtual bool IsGameMenuOpen() const = 0;
  virtual bool IsResultOpen() const = 0;
  virtual void OpenGameMenu() = 0;
  virtual void ShowLevelUp() = 0;
  virtual void SetMessageVisible(bool visible) = 0;
  virtual void ShowAchievements() = 0;
  virtual void SlideTimePanel(bool up) = 0;
  virtual void ShowStatistics(int level, int levelMax, const char* player,
                              const LevelStatistics& result) = 0;
  virtual void ShowLoseScreen(const char* player) = 0;
};

// The workers controller's answer whether some worker can reach the object.
class IViewWorkers {
 public:
  virtual ~IViewWorkers() = default;
  virtual bool IsReachable(int32_t objectId) = 0;
};

}  // namespace Game
