#pragma once
// The level screen: the window the screen flow makes current while a level
// runs. It holds the in-level HUD as a child and the tutorial tips, routes
// input to its control (game_view_control.h), steps the model through it,
// draws the map under the HUD with the tips and the cinematic bars, and
// hears the game events of the view. It owns the story window: while a
// dialog plays, only that window steps and takes input, and it is drawn
// over everything. The screen flow above makes that window and takes the
// level on when it is left (view_links.h). Main thread only.
#include <memory>

#include "engine/ui/ui_wnd.h"
#include "game/levels/level_controllers.h"
#include "game/levels/view/game_view_control.h"
#include "game/levels/view/tips.h"
#include "game/levels/view/view_links.h"

namespace Game {

class cGameView : public UIWnd, public ILevelView {
 public:
  cGameView();
  ~cGameView() override;

  // --- ILevelView ---
  UIWnd* Window() override { return this; }
  // The model as the view drives it (absent when it offers no IViewModel).
  void SetModel(ILevelModel* model) override;
  void SetInterface(UIWnd* hud) override;
  void ChooseTips(int level) override { SetupTips(level); }
  void RecordUserAction(int kind, int x, int y, int objectId) override;

  // The tips first, then the view's own reactions.
  void OnEvent(const GameEvent& event) override;
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  int OnClick(UIWnd* sender) override;
  int Update(int dt) override;
  int Draw() override;

  // With the profile's tips option on and the level's tips not seen (or
  // Game_Tips_Always), the level's tip sequence runs; without the option,
  // or once the clock tip was shown, it is left out.
  void SetupTips(int level);

  cGameViewControl& Control() { return control_; }
  // The story window, a child of the view (hidden while no dialog plays);
  // null when the flow makes none.
  IViewStoryWindow* QuestWindow() const { return questWnd_; }
  cTips& Tips() { return tips_; }

 private:
  cGameViewControl control_;
  cTips tips_;
  std::unique_ptr<IViewModel> adapted_;
  UIWnd* hud_ = nullptr;
  IViewStoryWindow* questWnd_ = nullptr;
  // A shown story window takes the steps alone, and the input while a
  // press would move its dialog on.
  bool QuestShown() const;
  bool QuestTakesInput() const;
};

// The level build's maker of the view, with the linked workers controller
// and operations queue (installed at start-up, after the workers').
void InstallGameView();

}  // namespace Game
