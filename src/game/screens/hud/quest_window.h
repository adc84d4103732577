#pragma once
// The story window of a level: a dialog plays as a keyframed animation over
// the game view, one track after another. When a track ends and another
// follows, "PressAnyKey" blinks until the player presses a key or clicks
// (keys in the first 1.5 s after the opening do nothing); after the last
// track the window hides itself and tells its listener (the game view) with
// a click whose sender is the window. A dialog with nothing to play closes
// at once in the same way, so the level never waits on it.
//
// The game view owns the window ("QuestWnd"), made hidden with the view,
// and opens dialog n on game event 20. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/interpolators.h"
#include "engine/anim/period_timer.h"
#include "engine/ui/ui_wnd.h"
#include "game/levels/view/view_links.h"

class N_Animation;

namespace Interface {

inline constexpr char kIngameDialogsFile[] = "data/menu/ingameDialogs.ini";
inline constexpr char kQuestWindowName[] = "QuestWnd";

class UIQuestWnd : public UIWnd, public Game::IViewStoryWindow {
 public:
  static constexpr int kOpenMs = 1500;
  static constexpr int kPulseMs = 2000;
  static constexpr float kPulseAmplitude = 255.0f;
  static constexpr uint32_t kUnseeded = 125423;

  // No animation; the seed of the animations' random spreads from the
  // engine clock.
  UIQuestWnd();
  ~UIQuestWnd() override;
  // The window made, loaded from ingameDialogs.ini "Main" and hidden.
  static UIQuestWnd* Create();

  // The window keys, "PressAnyKey" (placed on the window), the name.
  void Load(const char* iniFile, const char* section) override;
  // Shows the window with dialog n (section "dialog<n>": animationDirectory,
  // anim) from its track "1", the spreads drawn from the seed, which moves
  // on. Without anything to play the window closes at once.
  void OpenDialog(int n) override;
  UIWnd* Window() override { return this; }
  bool OpenedWithin(int32_t ms) const override {
    return !openTimer.IsFinished() && openTimer.current < ms;
  }
  // Waiting for a key, or playing a part that a key moves on from.
  bool TakesPresses() const override { return waitingForKey || HasNextTrack(); }
  // After the first 1.5 s: the next track, when there is one. Then the
  // children.
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  // Selects the child under the pointer, nothing more.
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // While shown: the track's time; its end waits for a key, holding the
  // track's last frame, or, after the last, closes the window; the sign
  // blinks while waiting.
  int Update(int dt) override;
  // While shown: the animation at the screen's centre, the sign while
  // waiting.
  int Draw() override;
  // Hidden, the listener told, the animation gone.
  void Close();

  cPeriodTimer openTimer;
  cRampTimer pulse;
  float amplitude = 0.0f;
  std::unique_ptr<N_Animation> animation;
  // The names are kept whole, however long.
  std::string animFile, animDirectory;
  uint32_t seed = kUnseeded;
  float time = 0.0f;
  uint8_t waitingForKey = 0;

 private:
  // The end of the part that plays: the track's, or the whole animation's.
  float PartEnd();
  bool HasNextTrack() const;
};

}  // namespace Interface
