#pragma once
// What the game view asks of its neighbours, as narrow interfaces: the level
// model (actions, the step, its state and result; the level's model is
// adapted to it, tests give their own), the in-level HUD (its blocking flags
// and result windows), the workers' reach for the tips, and the screen flow
// above the view. A neighbour that offers none is treated as absent. Main
// thread only.
#include <cstdint>
#include <vector>

#include "engine/core/base/int_pair.h"
#include "engine/ui/ui_wnd.h"
#include "game/levels/model/game_model.h"
#include "game/map/map_draw_context.h"
#include "game/rules/progress/scores.h"

namespace Game {

// The level states and step results the view tells apart are the model's
// (game/levels/model/game_model.h), and so is the user action record.
class IViewModel {
 public:
  virtual ~IViewModel() = default;
  virtual void ApplyAction(const UserAction& action) = 0;
  // One logic step; kStepNothing, kStepLevelWon or kStepShowResult.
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
  // A story dialog plays over the level, or has ended.
  virtual void SetStoryShown(bool) {}
  virtual void ShowAchievements() = 0;
  // The letterbox pause hides the achievement pop-ups until ShowAchievements.
  virtual void HideAchievements() {}
  virtual void SlideTimePanel(bool up) = 0;
  virtual void ShowStatistics(int level, int levelMax, const char* player,
                              const LevelStatistics& result) = 0;
  virtual void ShowLoseScreen(const char* player) = 0;
  // The green dot of the task's row, where a task flare lands; false (the
  // point unchanged) when no row shows the task.
  virtual bool GetTaskAnchor(int32_t taskId, IntPair* dot) = 0;
  // The cursor shape of the map object under the pointer (0: none).
  virtual void SetCursorNumber(int cursor) = 0;
  // Where the HUD draws over the map now, in screen pixels (what a text on
  // the map keeps clear of); none by default.
  virtual void CoveredBoxes(std::vector<ScreenBox>* /*boxes*/) const {}
};

// The workers controller's answer whether some worker can reach the object.
class IViewWorkers {
 public:
  virtual ~IViewWorkers() = default;
  virtual bool IsReachable(int32_t objectId) = 0;
};

// The story window the view owns and draws over everything: a window of the
// screens that plays the numbered story dialogs (hidden while none plays).
class IViewStoryWindow {
 public:
  virtual ~IViewStoryWindow() = default;
  virtual UIWnd* Window() = 0;
  virtual void OpenDialog(int n) = 0;
  // The dialog opened less than `ms` ago (by the window's own steps).
  virtual bool OpenedWithin(int32_t ms) const = 0;
  // A press would move the dialog on. Its last part, which nothing moves on
  // and which closes the window at its end, shows the level (the dialog's
  // board has gone): the pointer and its presses there are the level's.
  virtual bool TakesPresses() const { return true; }
};

// What the view hands to the screen flow above it: the ways out of and back
// into a level, and the maker of its story window. The flow installs them at
// start-up (SetViewFlow); one not installed does nothing (a view without a
// story window plays no dialogs).
struct ViewFlow {
  // A level again at once, every load step in one go (the developers' road).
  void (*startLevelDirect)() = nullptr;
  // A level again behind its loading screen.
  void (*showLevelLoading)() = nullptr;
  // The level's tasks are all done.
  void (*levelCompleted)(int level) = nullptr;
  // The player closed the result window of a finished level.
  void (*leaveFinishedLevel)(bool won, int level) = nullptr;
  // The view owns what it returns, as a child window.
  IViewStoryWindow* (*makeStoryWindow)() = nullptr;
};
void SetViewFlow(const ViewFlow& flow);
const ViewFlow& GetViewFlow();

}  // namespace Game

namespace Game {

// The level's model as the view drives it.
class cModelForView : public IViewModel {
 public:
  explicit cModelForView(cGameModel& model) : model_(model) {}
  void ApplyAction(const UserAction& action) override { model_.ApplyAction(action); }
  int Step(int dt) override { return model_.Step(dt); }
  int State() const override { return model_.state; }
  bool AcceptsInput() const override { return model_.AcceptsInput(); }
  void SetViewPaused(bool paused) override { model_.SetViewPaused(paused); }
  void HoverLeave(IntPair point) override { model_.HoverLeave(point); }
  const LevelStatistics& Result() const override { return model_.result; }
  int Level() const override { return model_.level; }

 private:
  cGameModel& model_;
};

}  // namespace Game
