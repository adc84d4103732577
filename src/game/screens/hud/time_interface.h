#pragma once
// The HUD's time bar and score counter (the panel "TimeInterface"): three
// coloured bars drain as the level time runs out, two claws mark where the
// gold and silver marks are lost, an ice bar freezes over while the TimeStop
// bonus runs, a minute bar shows the game minute, and the level score counts
// up on a number. The bar slides out to the left during the view's cinematic
// pauses and fills up over the first seconds of a level. Colour changes are
// announced with events 8 to 12. In the NoTime mode only the minute bar and
// the score remain. Made once with the HUD; its children come from
// data/interface/gameTime.ini. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/fx/simple_pyro.h"
#include "engine/anim/interpolators.h"
#include "engine/anim/period_timer.h"
#include "engine/ui/ui_wnd.h"
#include "game/rules/game_event.h"

namespace Interface {

inline constexpr char kGameTimeFile[] = "data/interface/gameTime.ini";

class UIGameTimeInterface : public UIWnd, public Game::cObserver {
 public:
  static constexpr int kSlideMs = 300, kSlideStep = 6, kSlideDistance = 66;
  static constexpr int kFillMs = 4000, kIceFillMs = 2000, kIceBreakMs = 600;
  static constexpr int kScoreHiddenMs = 300, kScoreFadeMs = 500;
  static constexpr int kPulseMs = 1000;
  // The effect slots, in their draw order.
  enum Effect {
    kFxFill = 0,
    kFxIceFillUp = 3,
    kFxIce = 4,
    kFxIceBreak = 5,
    kFxClawAppear = 6,
    kFxCount = 7
  };

  UIGameTimeInterface();
  ~UIGameTimeInterface() override;

  // The children and effects of the panel's file; the panel's own place
  // comes from the HUD's file.
  void Load(const char* iniFile, const char* section) override;
  // Inputs: dt ms. The score, its appearing, the slide, the fill-up or the
  // level time on the bars, the ice, the effects, the minute bar, the pulse,
  // then the children.
  int Update(int dt) override;
  // The children, then the effects.
  int Draw() override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // Events 140 and 142 (the ice) and 91 (the minute was shortened).
  void OnEvent(const GameEvent& event) override;

  // A level starts: the bars slide in and fill up (not in NoTime), the claws
  // take the level's gold and silver fractions, the score starts from 0 and
  // appears, and the panel joins the level's events 91, 140 and 142.
  void StartLevel();
  // The player started the level (event 73): the fill-up ends at once.
  void OnLevelStarted();
  // The view's cinematic pause begins (out to the left) or ends (back in).
  void SlideUp();
  void SlideDown();
  // The remaining fraction on the bars in a colour phase 0..5 (the medal);
  // entering a phase from the one before it runs its entry (events 8..12).
  void SetTimeBar(float value, int newPhase);
  // The pulse's alpha: sin(value) x amplitude + 127, truncated.
  int PulseAlpha() const;

  UIWnd* Child(const char* name) const { return FindChild(name); }

  std::vector<UIWnd*> slideWindows;
  // Where each slide window stands when the bar is in.
  std::vector<int> slideHomeX;
  cPeriodTimer slideTimer;
  int32_t slideStep = kSlideStep;
  UIWnd* minuteBar = nullptr;
  int32_t minuteStripWidth = 0;
  float shownScore = 0.0f, targetScore = 0.0f, scoreStep = 0.0f;
  cPeriodTimer fillTimer;
  cPeriodTimer iceFillTimer;
  cPeriodTimer iceBreakTimer;
  cRampTimer pulse;
  float pulseAmplitude = 127.0f;
  std::unique_ptr<FxManager::cSimplePyro> effects[kFxCount];
  uint8_t fillSoundPlayed = 0;
  int32_t phase = 0;
  int32_t scoreAppearState = 0;
  cPeriodTimer scoreAppearTimer;
  // Events 91 of the running level: the first cuts the minute to 90 %.
  int32_t minuteCuts = 0;
  bool noTime = false;

 private:
  void Slide(int step);
  void UpdateScore(int dt);
  void UpdateTimeBar(int dt);
  void UpdateIce(int dt);
  void PlaceEffect(int slot, float px, float py);
  void StartEffect(int slot);
  void StopEffect(int slot, bool immediate);
  void ShowBar(const char* name, bool shown);
  void SetBarValue(const char* name, float value);
  void SetBarAlpha(const char* name, int alpha);
  void PlaceMinuteClaws();
};

}  // namespace Interface
