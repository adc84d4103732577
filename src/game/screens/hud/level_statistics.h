#pragma once
// The window that closes a won level (the HUD's child "Statistics"): it
// fades in over the level, shows the player's name, then counts the level,
// resources and time scores and the total up from 0 one after another (a
// second each, ticking), while up to three stars fly in, spin, land with a
// seal sound and shake, and fireworks play behind. "StatisticsOK" goes on,
// "StatisticsRestart" replays the level; a key or click during the count
// shows the final numbers at once. The pressed button goes to the HUD root.
// Its layout is data/interface/statistics.ini. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/anim/fx/simple_pyro.h"
#include "engine/anim/interpolators.h"
#include "engine/anim/period_timer.h"
#include "engine/core/sound/sound.h"
#include "engine/ui/ui_wnd.h"
#include "game/rules/progress/scores.h"

class CSprite;

namespace Interface {

inline constexpr char kStatisticsFile[] = "data/interface/statistics.ini";

// One flying star.
struct StatisticsStar {
  static constexpr int kIdle = 0, kFlying = 1, kLanded = 2, kAtRest = 3;
  static constexpr float kTurns = 18.849556f;  // three full turns
  static constexpr int kHitMs = 200;

  StatisticsStar();
  ~StatisticsStar();
  StatisticsStar(const StatisticsStar&) = delete;
  StatisticsStar& operator=(const StatisticsStar&) = delete;

  // From the start to the end point over `ms` (negative: backwards), three
  // times its size down to its own, turning three times; the trail starts.
  void Launch(int ms);
  // One step: the flight, landing with the seal sound (when `sound`), the
  // shake; the effects follow. True when the shake ended in this step.
  bool Update(int dt, bool sound);
  // The effects, then the turned star (shaken while landed by the offsets).
  void Draw(int shakeX, int shakeY) const;
  // At rest at once, the effects left to die out.
  void Rest();

  int32_t state = kIdle;
  CSprite* sprite = nullptr;  // one reference held
  int32_t startX = 0, startY = 0, endX = 0, endY = 0;
  cRampTimer x, y, scale, angle;
  cPeriodTimer hitTimer;
  std::unique_ptr<FxManager::cSimplePyro> trail;
  std::unique_ptr<FxManager::cSimplePyro> hit;
};

class UILevelStatistics : public UIWnd {
 public:
  static constexpr int kFadeIn = 0, kPause = 2, kLevelScore = 3, kResourcesScore = 4,
                       kTimeScore = 5, kTotal = 6, kCounted = 7, kSkipped = 8, kClosing = 10;
  static constexpr int kFadeMs = 1000, kStarFlightMs = 500, kStars = 3;

  UILevelStatistics();
  ~UILevelStatistics() override;

  // The window's keys, its children (moved by its place), three stars with
  // the sprite of [Stars] "sprite", the count sound; named "Statistics".
  void Load(const char* iniFile, const char* section) override;
  // Enter after a skip presses "StatisticsOK"; any other key or button
  // during the pause or a count skips to the end. Nothing while hidden.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // "StatisticsOK" once counted, "StatisticsRestart" after the fade-in:
  // the window closes and tells its listener.
  int OnClick(UIWnd* sender) override;
  int Update(int dt) override;
  int Draw() override;

  // The level's result: shown, fading in, counting from the start.
  void SetResults(const char* player, const LevelStatistics& result);
  // Every number at its end and every earned star at rest, silently; false
  // when there was nothing to skip (fading in, counted or closing).
  bool SkipToEnd();
  void Close();
  // The stars to show: the result's, held to 0..3.
  int StarCount() const { return starCount; }
  StatisticsStar& Star(int i) { return *stars[i]; }

  int32_t state = kFadeIn;
  LevelStatistics results;
  std::unique_ptr<StatisticsStar> stars[kStars];
  int32_t starCount = 0;
  cRampTimer fadeIn;
  cApproachFloat counter;
  UIWnd* pendingButton = nullptr;
  SoundHandle countSound;
  // The draw-only generator of the landed stars' shake: pictures only, so
  // it is neither the logged stream nor the visual one.
  uint32_t shakeState = 12345;

 private:
  void StartCount(float target);
  // The counter's step into the number window; true on arrival.
  bool Count(const char* number);
  void ShowPair(const char* label, const char* number);
  void SetNumber(const char* number, int value);
  void Launch(int star);
  int NextShake();
};

}  // namespace Interface
