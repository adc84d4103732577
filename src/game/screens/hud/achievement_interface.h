#pragma once
// The HUD's achievement pop-ups (the panel "AchievementInterface"): when
// the player reaches an achievement, a pad with its text rises from the
// bottom edge, stays two seconds and sinks; a click on it sends it away at
// once (event 120). The panel queues the pads and shows them one after
// another; while it is hidden (the view's letterbox pauses) no pad is added
// and the queued ones stand still. Pads come from the section "Achieve" of
// data/interface/achievementsInterface.ini. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/anim/period_timer.h"
#include "engine/ui/ui_wnd.h"
#include "game/rules/game_event.h"

namespace Interface {

inline constexpr char kAchievementsInterfaceFile[] = "data/interface/achievementsInterface.ini";

// One pad: its `Message` (the achievement's text) and its `Pad` picture,
// both placed from the pad.
class UIAchPad : public UIWnd {
 public:
  enum PadState { kIdle = 0, kRising = 1, kStaying = 2, kSinking = 3, kDone = 4 };
  static constexpr int kRiseMs = 500, kStayMs = 2000, kSinkMs = 500;
  static constexpr int kScreenBottom = 768;
  // The pad's bottom stands this far above the screen's bottom edge.
  static constexpr int kMargin = 11;

  void Load(const char* iniFile, const char* section) override;
  // Starts rising from just below the screen.
  void Rise();
  // A left or right click on the pad while it rises or stays: event 120,
  // and it sinks at once.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // Rises, stays, sinks; 1 once it is done.
  int Update(int dt) override;

  cPeriodTimer timer;
  int32_t padState = kIdle;

 private:
  // The pad's top at `shown` (0 below the screen, 1 fully up).
  void PlaceAt(float shown);
};

class UIAchievementInterface : public UIWnd, public Game::cObserver {
 public:
  static constexpr char kGetSound[] = "AchievementGet";

  ~UIAchievementInterface() override;

  // The base keys; the panel names itself "AchievementInterface".
  void Load(const char* iniFile, const char* section) override;
  // Queues a pad with the text; the first in the queue plays
  // "AchievementGet". Nothing while the panel is hidden.
  void AddPad(const char16_t* text);
  // The pad on screen's points; none without one.
  bool HitTest(int px, int py) override;
  // To the pad on screen.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // Only the pad on screen moves; when it is done the next one comes (and
  // sounds). Nothing while hidden.
  int Update(int dt) override;
  int Draw() override;
  // The HUD hands the level's events on; the pop-ups need none.
  void OnEvent(const GameEvent&) override {}

  UIAchPad* Front() const { return pads.empty() ? nullptr : pads.front(); }

  // The queue: the first pad is on screen, the others wait. Owned.
  std::vector<UIAchPad*> pads;
};

// Pops reached achievements up in the HUD's panel (when the HUD exists and
// the panel shows); installed with the HUD.
void PopUpAchievement(const char16_t* text);

}  // namespace Interface
