#pragma once
// The game view's rules without its window: pointer moves and clicks into
// the model's user actions, the scripted delay and the cinematic bars, and
// the model's step once per logic step while no tip shows. The view
// (game_view.h) draws and routes window input here; headless tests drive it
// directly. A missing HUD counts as one with every panel closed that takes
// no point, so a level plays before the HUD exists. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/anim/period_timer.h"
#include "engine/core/base/int_pair.h"
#include "game/levels/view/view_links.h"
#include "game/rules/game_event.h"

class UIWnd;
namespace Map {
class cObject;
}

namespace Game {

class cTips;

// OnKeyDown's answer when the key goes on to the window's base handling.
inline constexpr int kViewPassKey = -1;
inline constexpr uint32_t kKeyEscape = 27;
// Update's answer when the level was left (the view is going).
inline constexpr int kViewLevelLeft = -1;
inline constexpr int kBarsSlideMs = 500;

class cGameViewControl {
 public:
  cGameViewControl();

  void SetModel(IViewModel* model) { model_ = model; }
  IViewModel* Model() const { return model_; }
  // The HUD's window (for hit tests) and its panels; either may be null.
  void SetHud(UIWnd* window, IViewHud* hud) {
    hudWindow_ = window;
    hud_ = hud;
  }
  void SetTips(cTips* tips) { tips_ = tips; }
  // Where the HUD draws over the map now (nothing without a HUD).
  void HudCover(std::vector<ScreenBox>* boxes) const {
    if (hud_) hud_->CoveredBoxes(boxes);
  }
  // The HUD hears that a story dialog plays over the level, or has ended.
  void SetStoryShown(bool shown) {
    if (hud_) hud_->SetStoryShown(shown);
  }

  // Inputs: the packed pointer. State: hoveredId, the cursor; actions 5 and
  // 6 go to the model: the object a press at the point would reach is
  // hovered, or none. Result 0.
  int OnMouseMove(uint64_t wParam, int64_t lParam);
  // Keys and mouse buttons 1 (left) and 2 (right) with the packed pointer.
  // State: the start action, orders (action 2), clicks on nothing (action
  // 4), the cheat words, the click timer, event 113; a tip that takes no
  // click on its object closes on a press on an object outside its panel,
  // and the press goes on to the object. Result 0 or 1, or kViewPassKey for
  // the window's base handling.
  int OnKeyDown(uint32_t code, int64_t lParam);
  // Inputs: dt ms. State: the clock, the scripted delay, the bars, the
  // click timer (event 114), the model's step while no tip shows and no
  // HUD panel blocks. Output: the step's result (0 when it did not step),
  // or kViewLevelLeft when the closed result window left the level.
  int Update(int dt);
  // The view's own reactions (after the tips had the event).
  void OnEvent(const GameEvent& event);

  // Stamps the action with the clock, logs it with Game_Log_On_Playback and
  // hands it to the model.
  void ApplyAction(UserAction action);
  // What a left click at the point reaches: the topmost clickable map
  // object there, or null on bare ground and where a HUD panel takes the
  // point.
  Map::cObject* ObjectForClick(IntPair point) const;
  // The model may step: no HUD panel blocks and the book is closed.
  bool CanStep() const;
  // A mouse button pressed mid-play: the level runs and takes map input.
  bool IsMidPlayClick(uint32_t code) const;
  // The HUD's book (its blocking) hides the task flares.
  bool HudBlocksFlares() const { return HudBookOpen(); }
  // The scripted delay runs or bars show: map input does nothing.
  bool BlocksInput() const { return !delayTimer.IsFinished() || barsState != 0; }
  void StartBars(int duration, bool keep);
  void EndBars(int delay);
  // Stores the result in the profile, opens the HUD's result window and,
  // with Game_Write_Statistics, writes statistics.ini.
  void ShowLevelResult();
  // The progress of a won level is written back; action 9.
  void LeaveLevel();

  // The milliseconds of view updates: the actions' time.
  int32_t clock = 0;
  cPeriodTimer delayTimer;
  cPeriodTimer barsTimer;
  int32_t barsState = 0;  // 0 none, 1 closing, 2 closed, 3 opening
  uint8_t resultShown = 0;
  uint8_t storeProgress = 0;
  int32_t hoveredId = -1;
  // Where the pointer rested when it last entered an object.
  IntPair hoverPoint{};
  uint8_t bookOpen = 0;
  cPeriodTimer clickTimer;
  // The cursor shape of the hovered object (0: none).
  int32_t cursor = 0;

 private:
  bool HudTakesPoint(IntPair point) const;
  bool HudBookOpen() const { return hud_ && hud_->IsBookOpen(); }
  bool HudResultOpen() const { return hud_ && hud_->IsResultOpen(); }
  bool TipShown() const;
  bool TipRequiresClick() const;
  void RestartClickTimer();
  int ClickOnMap(uint32_t code, IntPair point);
  // A press at the point would reach the object there: no tip shows, the
  // tip waits for a click on this object, or it takes no click on its
  // object and the point lies outside its panel.
  bool PressReaches(const Map::cObject& object, IntPair point) const;
  // State: hoveredId, the cursor; action 6 to the model when the hovered
  // object no longer takes clicks.
  void LetGoOfUnclickableHover();

  IViewModel* model_ = nullptr;
  UIWnd* hudWindow_ = nullptr;
  IViewHud* hud_ = nullptr;
  cTips* tips_ = nullptr;
};

}  // namespace Game
