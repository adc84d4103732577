#pragma once
// The tutorial tips of the first levels: fifteen numbered tip windows from
// data/tips/tips.ini, shown when an event of the level's tip sequence
// arrives, some with an arrow that points at a map object and bobs along its
// direction. While a tip shows the view does not step the model, so the
// level time stands still; a tip that must be closed by a click on its
// object lets only that click through to the map. The tips belong to the
// game view, which hands them every event before its own handling. Main
// thread only.
#include <cstdint>
#include <initializer_list>

#include "engine/anim/animation.h"
#include "engine/anim/period_timer.h"
#include "engine/core/base/int_pair.h"
#include "engine/core/base/name_id.h"
#include "engine/ui/ui_wnd.h"
#include "game/rules/game_event.h"

namespace Game {

inline constexpr int kTipCount = 15;
inline constexpr int kNoTip = 15;
// The clock tip, shown once per player when the gold time has passed.
inline constexpr int kClockTip = 14;
inline constexpr char kTipsFile[] = "data/tips/tips.ini";

// The tag whose object tip n points at; 0 for none or n outside 0..14.
NameId GetTipTarget(int tip);

// The arrow's angle: one wrap into 0..360 degrees, kept in radians; the
// arrow is mirrored for 46..224 degrees (of the unwrapped value).
struct TipArrow {
  float angle = 0.0f;
  bool mirrored = false;
  void SetAngle(int degrees);
};

class cTips : public UIWnd, public cObserver {
 public:
  cTips();
  ~cTips() override;

  // Builds the window of tip n from the ini file.
  void LoadTip(int n);
  // Closes a shown tip, then (while enabled) shows tip n with the arrow
  // beside the target object (by tag; 0: none) moved by (dx, dy); event 21.
  void ShowTip(int n, NameId target, int dx, int dy);
  // Event 22 with the tip's number and whether tips were switched off.
  void CloseTip();
  // Event 14: the shown tip goes without its close event.
  void RemoveTip();

  // The tip sequences (see tips.cpp); nothing while disabled.
  void OnEvent(const GameEvent& event) override;
  // Mouse buttons: a click in the panel goes to the button under it; a tip
  // that needs no click on its target closes on any click; one that does
  // closes on a click on its target, which is then not taken (it reaches the
  // map). Enter closes a tip that shows its OK button.
  int OnKeyDown(uint32_t code, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  int OnClick(UIWnd* sender) override;
  int Update(int dt) override;
  int Draw() override;

  bool IsShown() const { return state != kNoTip; }
  // A tip shows and was shown less than `ms` ago (by the tips' steps).
  bool ShownWithin(int32_t ms) const { return IsShown() && shownMs < ms; }
  // The shown tip must be closed by a click on its target.
  bool RequiresClick() const { return IsShown() && mustClick; }
  NameId Target() const { return IsShown() ? GetTipTarget(state) : 0; }
  // A tip shows and its panel covers the point (a press there is the
  // panel's).
  bool PanelContains(IntPair point) const;

  cPeriodTimer bob;  // 2000 ms, repeating: the arrow's bobbing phase
  float amplitude = 30.0f;
  uint8_t mustClick = 0;
  int32_t state = kNoTip;
  uint8_t shown[kTipCount] = {};
  int32_t tipLevel = 0;
  uint8_t arrowOn = 0;
  int32_t arrowX = 0, arrowY = 0;
  TipArrow arrow;
  Core::cAnimation arrowAnimation;
  uint8_t enabled = 1;
  // How long the shown tip has been up (it stops counting past a minute).
  int32_t shownMs = 0;

 private:
  void RunSequence(const GameEvent& event);
  // Shows the tip at once when not shown yet; true when it was shown now.
  bool ShowOnce(int n);
  // The same, when its target exists and some worker can reach it.
  bool ShowIfReachable(int n);
  // The first of the tips not shown yet, when reachable; the later ones wait.
  void ShowInTurn(std::initializer_list<int> tips);
  void ClearWindow();
};

}  // namespace Game
