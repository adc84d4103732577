#pragma once
// The global map: a wide scrolling picture with one button per level, a star
// counter, arrows where the map goes on, and an information panel that
// follows the pointer over the level buttons (over a locked bonus button
// too, telling the stars its gate needs). Story levels open one after
// another, the bonus levels when the player's star total passes their gates;
// a bonus level opened since the last visit is revealed by a short scripted
// sequence (the map scrolls to it, an effect flies to it, it opens). Play,
// or the chosen button clicked again within 300 ms, leaves through the flow.
// Its layout is data/menu/UILevelMenu.ini with 52 "lvl" sections. Main
// thread only.
#include <cstdint>
#include <memory>

#include "engine/anim/period_timer.h"
#include "engine/ui/core/menu_with_fade.h"

namespace FxManager {
class cBezierPyro;
}

namespace Menu {

inline constexpr char kLevelMenuFile[] = "data/menu/UILevelMenu.ini";
inline constexpr char kLevelButtonFile[] = "data/interface/UILevelMenuButton.ini";
inline constexpr char kBonusButtonFile[] = "data/interface/UILevelMenuBonusButton.ini";
inline constexpr char kTotemInfoFile[] = "data/menu/globalTotemInfo.ini";
inline constexpr int kStarBarScale = 150;

// The stars a button's level needs: 30, 60, 90, 120, 147 for the buttons 46
// to 50, 0 for every other.
int StarGate(int label);

// The label of the first button of the global map that starts `level`, so
// that a level opened without the map is named as the map names it; 0 when
// no button starts it.
int FindLevelLabel(int level);

// One linear float ramp over a millisecond timer.
struct FloatRamp {
  cPeriodTimer timer;
  float value = 0.0f, start = 0.0f, end = 0.0f, speed = 0.0f;
  // From `from` to `to` over ms (at least 1).
  void Go(float from, float to, int ms);
  // Back to `to` from where it stands, over the time the running ramp ran.
  void Reverse(float to);
  // True when the ramp ended in this step.
  bool Step(int dt);
  bool Running() const { return !timer.IsFinished(); }
};

class UILevelMenuButton : public UIWnd {
 public:
  enum Scale { kNormal = 0, kPressing, kPressed, kReleasing, kHoverIn, kHovered, kLeaving };

  UILevelMenuButton();
  void Load(const char* iniFile, const char* section) override;
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // (select, look, 0): look 1 locked, 2 open, 0 the selection by `select`.
  int Start(int select, int look, int unused) override;
  void UpdateSelection() override;
  int Update(int dt) override;
  // Scaled about its centre; a locked button is drawn too.
  int Draw() override;
  // Inside the circle of its radius about its centre.
  bool HitTest(int px, int py) override;
  void SetState(int newState) override;

  void SetLevel(int levelNumber, int labelNumber);
  bool Locked() const { return IsHidden(); }

  int32_t scaleState = kNormal;
  FloatRamp scale;
  int32_t level = 0, label = 0;
  int64_t radiusSquared = 0;
  int32_t stars = 0;

 private:
  void ScaleTo(int newState, float to, bool reverse, int ms);
  UIWnd* Button() const { return FindChild("Button"); }
};

class UIGlobalMapTotemInfo : public UIWnd {
 public:
  UIGlobalMapTotemInfo();
  void Load(const char* iniFile, const char* section) override;
  int OnKeyDown(uint32_t, int64_t) override { return 0; }
  int OnKeyUp(uint32_t, int64_t) override { return 0; }
  int OnMouseMove(uint64_t, int64_t) override { return 0; }
  int Update(int dt) override;
  int Draw() override;

  void Show(int label, int score, int seconds, int px, int py);
  void FadeOut();

  int32_t label = 0, score = 0, time = 0;
  FloatRamp alpha;
};

class UILevelMenu : public Core::UIMenuWithFade {
 public:
  enum Unlock { kNoUnlock = 0, kScrolling = 1, kFlying = 2, kAppearing = 3 };

  struct Arrow {
    cPeriodTimer timer;
    float value = 0.0f, start = 0.0f, end = 0.0f, speed = 0.0f, amplitude = 0.0f;
    int32_t state = 0;  // 0 hidden, 1 sliding in, 2 shown and bobbing, 3 sliding out
    void SlideIn();
    void SlideOut();
    void Step(int dt);
    int Offset() const;
  };

  UILevelMenu();
  ~UILevelMenu() override;
  // The screen from its file; a missing file, map or "Menu" button is
  // logged (Escape still leads back).
  void Load(const char* iniFile, const char* section) override;
  // Nothing during the unlock; Escape while shown goes back to the main
  // menu as "Menu" does; else the ordinary handling.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  int OnClick(UIWnd* sender) override;
  int Update(int dt) override;
  int Draw() override;
  void OnFadeOutDone() override;

  // Play: the selected button's level becomes the profile's, the fade-out
  // starts. Nothing without a selection or while not shown.
  void StartSelectedLevel();
  UILevelMenuButton* Selected() const { return selected; }
  UILevelMenuButton* FindButton(int label) const;

  UIGlobalMapTotemInfo* info = nullptr;
  UILevelMenuButton* selected = nullptr;
  // A second click on the selected button within kDoubleClickMs starts its
  // level. Timed by the clicks' own times when the window gave them (at a
  // slow frame pace a frame's steps may pass the whole span between two
  // presses made 100 ms apart), else by this timer of the map's steps.
  cPeriodTimer doubleClick;
  uint64_t selectedAtMs = 0;  // the selecting click's time; 0: none
  int32_t pointerX = 512, pointerY = 384;
  Arrow left, right;
  uint8_t levelChosen = 0;
  int32_t unlockDistance = 0;
  int32_t unlockPhase = kNoUnlock;
  cPeriodTimer unlockTimer;
  std::unique_ptr<FxManager::cBezierPyro> unlockEffect;
  UILevelMenuButton* unlocking = nullptr;
  int32_t buttonStarTotal = 0;

 private:
  UIWnd* Frame() const { return FindChild("ScrollFrame"); }
  // The frame's content moved across; false when it could not move.
  bool ScrollFrame(int dx);
  int CentreDistance(const UIWnd* button) const;
  void UpdateArrows();
  void PlaceArrows();
  void ShowInfo(UILevelMenuButton* button);
  void Select(UILevelMenuButton* button);
  // The click being handled comes within the double click's span of the
  // one that selected the button.
  bool SecondClick() const;
  // Its flight over, the unlock's glow rests on the new button's middle,
  // wherever the map has scrolled the button since.
  void KeepGlowOnButton();
  UIWnd* hovered = nullptr;
};

}  // namespace Menu
