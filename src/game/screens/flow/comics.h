#pragma once
// The comics screen: a chapter of the story told in pages of one keyframed
// animation, its play tracks "track1", "track2", ... Each page plays at its
// own pace but for at least 8 seconds, the next follows by itself, and
// after the last the screen fades to black and the flow goes on: comics 0
// and 1 to the level loading, 7 to the win screen, the others to the level
// menu. "Prev" and "Next" turn the pages (each shows its unavailable look
// where there is no page to turn to), "Skip" and Esc end the comics at once.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/ui_wnd.h"

class N_Animation;

namespace Menu {

inline constexpr char kComicsFile[] = "data/menu/comics.ini";
inline constexpr int kComicsCount = 8;

class UIComics : public UIWnd {
 public:
  static constexpr int kFadingIn = 0, kPlaying = 1, kFadingOut = 2;
  // A page lasts at least this long (seconds).
  static constexpr float kShortestPage = 8.0f;
  static constexpr int kFadeMs = 1000;
  // The looks of "Prev" and "Next" (their Start kinds).
  static constexpr int kButtonUnavailable = 4, kButtonAvailable = 5;

  explicit UIComics(int number);
  ~UIComics() override;
  // The comics screen current, loaded from comics.ini "Main"; false when
  // there is no root window to hold it.
  static bool Create(int number);

  // The window keys, the fade from black, "Prev", "Next", "Skip", then the
  // animation of section "Comics<n>" (animationDirectory, anim) and page 1.
  void Load(const char* iniFile, const char* section) override;
  // While playing: Esc ends the comics on its last page; every key plays
  // the click. Then the children.
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // "Prev", "Next", "Skip" (and "Play"), and the fade's two ends.
  int OnClick(UIWnd* sender) override;
  // Done: the next screen (this one goes). Playing: the page's time runs,
  // the next page follows the end of one, the comics ends after the last.
  int Update(int dt) override;
  // The animation at the page's time with its sound keys since the last
  // draw, the buttons and the fade over it.
  int Draw() override;

  // Shows page p when its track exists: the sounds stopped, the track
  // selected from its start, the buttons' looks. False (nothing changed)
  // otherwise.
  bool ShowPage(int p);
  bool HasPage(int p) const;
  // How fast the page's time runs: pages shorter than 8 s are slowed to
  // last 8 s. 0 for a page that does not last at all.
  float PageSpeed();
  // The fade to black starts, the sounds stop.
  void EndComics();

  int32_t state = kFadingIn;
  int32_t page = 0;
  int32_t number = 0;
  uint8_t done = 0;
  std::unique_ptr<N_Animation> animation;
  // The names are kept whole, however long.
  std::string animFile, animFolder;
  float time = 0.0f;
  float soundTime = -1.0f;
};

}  // namespace Menu
