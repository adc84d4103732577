#pragma once
// The HUD's bonus panel (the panel "BonusInterface"): the level's bonus
// charge as a bar with a button for every bonus the level offers, standing
// on the bar at the charge it costs. A button lights up when its bonus can
// be used, a click on a lit button sends the bonus's activation event to the
// bonus controller, a running bonus counts its run down on its button, and
// a hint box names the bonus under the pointer. The panel polls the level's
// bonus controller every step; it hears no events.
//
// The panel's place comes from the HUD's file; its bar, board and buttons
// from data/interface/bonuses.ini, made at each level start and removed when
// the level closes; the hint box from data/interface/bonushints.ini. Main
// thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/fx/simple_pyro.h"
#include "engine/anim/period_timer.h"
#include "engine/ui/ui_wnd.h"
#include "game/rules/level_files.h"
#include "game/screens/hud/hud_root.h"

namespace Interface {

inline constexpr char kBonusesFile[] = "data/interface/bonuses.ini";
inline constexpr char kBonusHintsFile[] = "data/interface/bonushints.ini";

// The event a click on a bonus's button sends (by bonus index), and whether
// its button shows the activation (the others happen at once).
int BonusActivationEvent(int index);
bool BonusActivationShown(int index);

// The hint box: the bonus's name over its button, fading in and out.
class UIBonusInfo : public UIWnd {
 public:
  static constexpr int kFadeMs = 500;
  // Below this alpha a finished fade leaves the box hidden.
  static constexpr float kHiddenAlpha = 10.0f;

  // The box's own keys, its `Text` (placed from the box) and `Frame` (placed
  // as it stands; the box takes its size).
  void Load(const char* iniFile, const char* section) override;
  // The hint of the bonus's section of data/interface/bonushints.ini (its
  // key `name` is a text key): centred over x with its bottom 10 pixels
  // above y, never closer than 5 pixels to the left edge, fading in from
  // nothing. Nothing when the bonus has no hint.
  void ShowFor(const char* bonusName, int px, int py);
  // Fades out: from full over 500 ms, or, while still fading in, from where
  // the fade-in got back over the time it took. Nothing while it fades out
  // or is hidden.
  void Hide();
  // Hidden at once, no fade.
  void HideNow();
  int Update(int dt) override;

  bool Fading() const { return !fadeTimer.IsFinished(); }

  cPeriodTimer fadeTimer;
  float alpha = 255.0f, fadeFrom = 0.0f, fadeTo = 0.0f, fadeRate = 0.0f;

 private:
  void StartFade(float from, float to, int ms);
  // The box and its children take the alpha (full while no fade runs).
  void ApplyAlpha();
};

// One bonus's button: its back, its picture and its light (anim2, anim0 and
// anim1 of the bonus's section), the light's frames counting a running
// bonus down.
class UIBonusOnLevel : public UIWnd {
 public:
  static constexpr float kPressedScale = 0.9f;
  static constexpr int kHoverAlpha = 128;

  // The shared keys of the section "ActiveBonus", then the bonus's own
  // section (`section`, the bonus's name, which the button takes): its three
  // animations and its `radius`. The button is as large as anim2's frame.
  void Load(const char* iniFile, const char* section) override;
  // Lighting up starts the "BonusAvailable" effect and sound at the button
  // and sends event 23; going out only puts the light out.
  void SetAvailable(bool flag);
  // A click started the bonus: the light's animation restarts, the button
  // stands at full size and "BonusActivate" sounds.
  void ShowActivation();
  // The effects, the run shown on the light (its last frame reached starts
  // the "BonusEnd" effect once), then the children.
  int Update(int dt) override;
  int Draw() override;
  // Inside the circle of `radius` around a point 5 pixels above the centre.
  bool HitTest(int px, int py) override;
  // The left button (or Enter) presses the button; a lit one shrinks.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // Releasing a pressed button reports its click, lit or not.
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  // Any state but pressed gives the button its full size.
  void SetState(int newState) override;

  int CentreX() const { return x + xs / 2; }
  int CentreY() const { return y + ys / 2; }

  int32_t bonusIndex = kBonusKindCount;
  Core::cAnimation anim1, anim0, anim2;
  int32_t radius = 0;
  std::unique_ptr<FxManager::cSimplePyro> availableFx, endFx;
  uint8_t available = 0;
  // The light's frame the run reached last; its frame count while idle.
  int32_t lastFrame = 0;
  float scaleX = 1.0f, scaleY = 1.0f;
};

class UIBonusInterface : public UIWnd, public IHudLevelPanel {
 public:
  // Each button stands in a cell of this width on the bar.
  static constexpr int kCell = 54;
  static constexpr int kSlideMs = 300, kSlideDistance = 60;
  // The panel's top strip takes no points.
  static constexpr int kHitTop = 25;

  // The hint box (hidden); the panel's own place comes from the HUD's file.
  void Load(const char* iniFile, const char* section) override;
  // A level starts: a button for every bonus the level offers (none for
  // TimeStop in the NoTime mode), smallest WaitPeriod first, the bar and
  // the board, the buttons placed on the bar; the panel slides up into
  // place. Hidden when the level offers no bonus.
  void Reset() override;
  // The level closes: the buttons, the bar and the board go.
  void Clear();
  void OnLevelStart() override { Reset(); }
  void OnLevelClose() override { Clear(); }

  // The bar's fill, the buttons' light, the slide, then the children.
  int Update(int dt) override;
  int Draw() override;
  // Inside the panel below its top strip (edges included).
  bool HitTest(int px, int py) override;
  // The button under the pointer becomes active and gets the hint.
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // A button's click starts its bonus when it is charged and not running;
  // every click goes on to the listener.
  int OnClick(UIWnd* sender) override;
  // Normal or ignore closes the hint.
  void SetState(int newState) override;

  int ButtonCount() const { return static_cast<int>(buttons.size()); }
  UIBonusOnLevel* Button(int slot) const;
  // The button of the bonus index, or null.
  UIBonusOnLevel* ButtonOf(int index) const;

  // The charge covers the bonus, it is not running, and the level has a
  // charge at all (a BonusMaxTime of 0 lights nothing).
  static bool Charged(int index);
  // The bonus's WaitPeriod over the level's BonusMaxTime (0 without a
  // balance or a charge period).
  static float ChargeFraction(int index);

  UIBonusInfo* info = nullptr;
  // The level's buttons, smallest WaitPeriod first (the panel's children).
  std::vector<UIBonusOnLevel*> buttons;
  cPeriodTimer slideTimer;
  // Where the panel stands once slid in.
  int32_t homeY = 0;

 private:
  void RefreshAvailability();
  void UpdateBar();
};

}  // namespace Interface
