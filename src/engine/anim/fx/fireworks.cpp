/*
 * Plays a timed show of rockets flying between random points. Load fills the rocket list, Start
 * launches rocket 0, and from then on Update drives the rest, so it must go on being called while
 * the show is stopping for it to reach idle. One rocket index and one pass counter hold the
 * progress; Stop zeroes both, and Start relies on that.
 */
#include "engine/anim/fx/fireworks.h"

#include "engine/anim/anim_math.h"
#include "engine/anim/fx/visual_random.h"
#include "engine/anim/game_services.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound.h"
#include "engine/core/sound/sound_calls.h"

namespace FxManager {
namespace {

constexpr char kRocketEffect[] = "FireWork";
constexpr char kBoomSound[] = "FireWorksBoom";
constexpr float kScreenW = 1024.0f, kScreenH = 768.0f;
constexpr float kBand = 275.0f;  // height of the launch and the burst bands

}  // namespace

cFireWorks::cFireWorks() {
  boomTimer_.Stop();
}

cFireWorks::~cFireWorks() = default;

void cFireWorks::Load(const char* file, const char* section) {
  boundX_ = GetIniFloat(file, section, "boundX", 0.0f);
  boundY_ = GetIniFloat(file, section, "boundY", 0.0f);
  int32_t count = GetIniInt(file, section, "rocketsCount", 0);
  iterations_ = GetIniInt(file, section, "iterationsCount", 0);
  delay_ = GetIniFloat(file, section, "delay", 0.0f);
  elapsed_ = 0.0f;
  passes_ = 0;
  current_ = 0;
  state_ = kIdle;
  if (count > kMaxRockets) {
    LogPrintf("fireworks: %d rockets in %s [%s]; only %d are made\n", count, file ? file : "",
              section ? section : "", kMaxRockets);
    count = kMaxRockets;
  }
  // A zero or negative count makes no rocket; Update then ends the show at its first due launch.
  for (int32_t i = 0; i < count; ++i)
    rockets_.push_back(std::make_unique<cBezierPyro>(kRocketEffect));
}

void cFireWorks::Start() {
  // A show that is stopping passes this test, since Stop has zeroed both counters: it can be
  // started again while old particles still die out.
  if (current_ > 0 || passes_ > 0 || state_ == kRunning) return;
  elapsed_ = 0.0f;
  state_ = kRunning;
  LaunchRocket(0);
  boomTimer_.StartPeriod(kBoomDelayMs);
}

void cFireWorks::Stop(bool immediate) {
  for (const auto& rocket : rockets_) rocket->Stop(immediate);
  boomTimer_.SetFlags(cPeriodTimer::kFinished, true);
  state_ = immediate ? kIdle : kStopping;
  elapsed_ = 0.0f;
  passes_ = 0;
  current_ = 0;
}

bool cFireWorks::Update(float dt) {
  elapsed_ += dt;
  boomTimer_.Update(TruncToInt(dt * 1000.0f));
  bool allIdle = true;
  for (const auto& rocket : rockets_) {
    rocket->Update(dt);
    if (!rocket->IsFinished(true)) allIdle = false;
  }
  if (state_ == kStopping && allIdle) state_ = kIdle;
  if (state_ != kRunning) return false;
  if (elapsed_ < delay_) return true;
  if (rockets_.empty()) {
    // No rocket to take turns: the show is over at once.
    Stop(false);
    return true;
  }
  current_ = (current_ + 1) % static_cast<int32_t>(rockets_.size());
  if (current_ == 0) ++passes_;
  // With 6 rockets and 3 iterations, Start and Update make 18 launches; the next due one wraps
  // current_ to 0, raises passes_ to 3 and stops the show instead. With 0 iterations only rocket 0
  // from Start flies.
  if (passes_ >= iterations_) {
    Stop(false);
    return true;
  }
  if (boomTimer_.IsFinished()) {
    // Never restarted: from its first completion every launch booms.
    PlayBoom(*rockets_[static_cast<size_t>(current_)]);
    boomTimer_.Stop();
  }
  LaunchRocket(current_);
  // Time past the delay is dropped, not carried over, so one call launches at most one rocket:
  // with a delay of 0.4 and steps of 0.25 the launches come 0.5 apart.
  elapsed_ = 0.0f;
  return true;
}

void cFireWorks::PlayBoom(const cBezierPyro& rocket) const {
  const float x = rocket.GetPosition().x;
  // Only an x that fits int32_t may be truncated; NaN fails the comparisons and so gets the
  // unpanned sound too.
  if (x >= -2147483648.0f && x < 2147483648.0f) {
    sndPlayEx(kBoomSound, kSoundGroupSounds, 1.0f, GameSoundPan(TruncToInt(x)), -1.0f);
  } else {
    sndPlay(kBoomSound, kSoundGroupSounds);
  }
}

void cFireWorks::LaunchRocket(int32_t index) {
  // Start asks for rocket 0 without checking that one exists.
  if (index < 0 || index >= static_cast<int32_t>(rockets_.size())) return;
  const float spanX = kScreenW - 2.0f * boundX_;
  BezierRecord path[3];
  const float startY = kScreenH - boundY_ - VisualRandomUpTo(kBand);
  const float startX = boundX_ + VisualRandomUpTo(spanX);
  const float endY = boundY_ + VisualRandomUpTo(kBand);
  const float endX = boundX_ + VisualRandomUpTo(spanX);
  path[0].x = startX;
  path[0].y = startY;
  // Up to the burst point over the first half of the flight; there for the
  // second half, while the particles burst.
  path[1] = {endX + 0.4f * (startX - endX), endY, endX, endY};
  path[2] = {endX, endY, endX, endY};
  cBezierPyro& rocket = *rockets_[static_cast<size_t>(index)];
  rocket.SetPath(path, 3);
  rocket.SetDuration(kFlightMs);
  rocket.Start();
}

void cFireWorks::Draw() {
  if (state_ == kIdle) return;
  for (const auto& rocket : rockets_) rocket->Draw();
}

}  // namespace FxManager
