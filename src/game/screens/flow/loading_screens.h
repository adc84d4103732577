#pragma once
// The two screens that cut long work into one step per logic update, so the
// program keeps drawing while it loads: the application loading screen runs
// the nine start-up stages after the logos, the level loading screen builds
// a level step by step behind a hint and a keyframed animation that follows
// the progress. Both fade in, load, wait (for a key when "PressAnyKey" is
// there, else for their wait time) and fade out before they open the next
// screen. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/period_timer.h"
#include "engine/ui/core/menu_with_fade.h"

class N_Animation;

namespace Menu {

inline constexpr char kApplicationLoadingFile[] = "data/menu/applicationLoading.ini";
inline constexpr char kLevelLoadingFile[] = "data/menu/levelLoading.ini";
inline constexpr char kLoadingHintsFile[] = "data/menu/LoadingHints/hints.ini";

class UILoadingMenu : public Core::UIMenuWithFade {
 public:
  static constexpr int kLoading = 0, kWaiting = 1, kLeaving = 2;

  // Once faded in: one loading step per update, then the wait.
  int Update(int dt) override;
  // While waiting any key or mouse button leaves (with "menu_click").
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // The end of the fade-out opens the next screen.
  int OnClick(UIWnd* sender) override;

  // "PressAnyKey" shown when there is one, else the wait timer runs.
  virtual void OnLoadingDone();
  // The fade-out starts.
  virtual void Leave();
  // The next screen; this one is gone afterwards.
  virtual void OnLeft() {}
  // One loading step; true when loading is complete.
  virtual bool LoadStep() = 0;

  int32_t phase = kLoading;
  int32_t stepsDone = 0;
  int32_t stepTotal = 0;
  cPeriodTimer waitTimer;
};

// After the logos: the nine start-up stages, the bar filling with them, then
// the main menu.
class UIGameLoading : public UILoadingMenu {
 public:
  static constexpr int kStages = 9;

  void Load(const char* iniFile, const char* section) override;
  // One stage per update once faded in: the fade-in's 500 ms put the
  // screen on the display first, with no frame needed to tell it.
  bool LoadStep() override;
  void OnLeft() override;
};

// A level built behind a hint, its animation at the share of steps done.
class UILevelLoading : public UILoadingMenu {
 public:
  UILevelLoading(int hint, int level, int label);
  ~UILevelLoading() override;

  void Load(const char* iniFile, const char* section) override;
  int Draw() override;
  // The first call prepares the level (its files and step count); each
  // later one is a load step.
  bool LoadStep() override;
  void OnLeft() override;
  // The animation's time, seconds.
  float AnimationTime() const { return animTime; }
  bool HasAnimation() const { return animation != nullptr; }

  uint8_t preparePending = 1;
  int32_t hint = 0, level = 0, label = 0;
  std::unique_ptr<N_Animation> animation;
  std::string animFile, animFolder;
  float animTime = 0.0f;
};

// The hint under the level loading: "#HINT" and its number.
class UILoadingHint : public UIWnd {
 public:
  explicit UILoadingHint(int number) : hint(number) {}
  static UILoadingHint* Create(int number);
  void Load(const char* iniFile, const char* section) override;

  int32_t hint = 0;
};

}  // namespace Menu
