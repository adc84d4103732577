/*
 * Runs the result window of a won level as a chain of states that Update advances: the fade-in, a
 * pause, then the level, resources, time and total counts. One counter serves the pause and the
 * counts, so each change of state starts it anew for the next. The first three changes also launch
 * the stars, which then fly on their own timers. Load must come before SetResults, which works on
 * the children made there. SkipToEnd jumps to the final picture, and a pressed button goes through
 * OnClick to Close, which tells the listener.
 */
#include "game/screens/hud/level_statistics.h"

#include <cmath>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/sprites/sprite_registry.h"
#include "engine/ui/screen_layout.h"
#include "game/rules/game_sounds.h"
#include "platform/window/input_codes.h"

namespace Interface {

namespace {

constexpr const char* kStatisticsChildren[] = {"StatisticsOK",   "StatisticsRestart",
                                               "LevelScore",     "LevelScoreNum",
                                               "ResourcesScore", "ResourcesScoreNum",
                                               "TimeScore",      "TimeScoreNum",
                                               "TotalScore",     "TotalScoreNum",
                                               "PlayerName",     "Title",
                                               "Back",           "Effect"};
constexpr char kOk[] = "StatisticsOK";
constexpr char kRestart[] = "StatisticsRestart";
constexpr char kSealSound[] = "StatisticsSeal";
constexpr uint32_t kKeyEnter = 13;

// The counter's step: arrived when the distance is one step at most. The
// sums of float steps drift by a hair, which must not cost a 41st step.
bool StepCounter(cApproachFloat& counter) {
  // With 40 steps a target of 1000 moves by 25: at 975 one step is left, so this call sets 1000
  // exactly and the whole number shown cannot end at 999. A target of 0 arrives on the first call.
  if (std::fabs(counter.current - counter.target) <= std::fabs(counter.step) * 1.001f) {
    counter.current = counter.target;
    return true;
  }
  return counter.Step();
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Nearest(float v) {
  return static_cast<int>(std::lround(v));
}

bool NamedExactly(const UIWnd* window, const char* name) {
  return window && window->GetName() == name;
}

}  // namespace

StatisticsStar::StatisticsStar()
    : trail(std::make_unique<FxManager::cSimplePyro>("StarTrail")),
      hit(std::make_unique<FxManager::cSimplePyro>("StarHit")) {}

StatisticsStar::~StatisticsStar() {
  ReleaseSprite(sprite);
}

// The four ramps share one duration, so Update can take the end of y as the landing of the whole
// star. The start and end points must be set before this call.
void StatisticsStar::Launch(int ms) {
  x.Start(ms, static_cast<float>(startX), static_cast<float>(endX));
  y.Start(ms, static_cast<float>(startY), static_cast<float>(endY));
  scale.Start(ms, 3.0f, 1.0f);
  angle.Start(ms, 0.0f, kTurns);
  for (cRampTimer* ramp : {&x, &y, &scale, &angle}) ramp->Restart();
  state = kFlying;
  trail->Start();
}

bool StatisticsStar::Update(int dt, bool sound) {
  bool ended = false;
  if (state == kFlying) {
    scale.UpdateOnce(dt);
    x.UpdateOnce(dt);
    if (y.UpdateOnce(dt)) {
      if (sound) PlayGameSound(kSealSound);
      hitTimer.StartPeriod(kHitMs);
      state = kLanded;
      trail->Stop(false);
      hit->Start();
    }
  } else if (state == kLanded && hitTimer.Update(dt)) {
    // Reached at the earliest one step after the landing, so the landing step takes nothing off
    // the shake's time.
    state = kAtRest;
    ended = true;
  }
  // Done in every state, so that stopped effects can still play out after the star has come to
  // rest.
  angle.UpdateOnce(dt);
  for (FxManager::cSimplePyro* effect : {trail.get(), hit.get()}) {
    effect->SetPosition(static_cast<float>(Nearest(x.value)), static_cast<float>(Nearest(y.value)));
    effect->Update(static_cast<float>(dt));
  }
  return ended;
}

// Leaves the ramps as they are: a star that should rest at its end point must be stepped there
// first, as SkipToEnd does.
void StatisticsStar::Rest() {
  state = kAtRest;
  trail->Stop(false);
  hit->Stop(false);
}

void StatisticsStar::Draw(int shakeX, int shakeY) const {
  trail->Draw();
  hit->Draw();
  if (!sprite || state == kIdle) return;
  const int w = sprite->GetWidth(), h = sprite->GetHeight();
  // The half size is cut to whole pixels before scaling: a width of 65 gives 32, and 96 at scale
  // 3.
  const float hw = static_cast<float>(Nearest((w / 2) * scale.value));
  const float hh = static_cast<float>(Nearest((h / 2) * scale.value));
  const float c = std::cos(angle.value), s = std::sin(angle.value);
  const float cx = static_cast<float>(Nearest(x.value) + shakeX);
  const float cy = static_cast<float>(Nearest(y.value) + shakeY);
  const FPoint corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  FPoint p[4];
  // Turns each corner about the centre, then moves it to the star's place. At a quarter turn (c =
  // 0, s = 1) the offset (10, 0) becomes (0, -10).
  for (int i = 0; i < 4; ++i) {
    p[i] = {corners[i].x * c + corners[i].y * s + cx, corners[i].y * c - corners[i].x * s + cy};
  }
  // Same corner order as above. The outermost edge of the picture is left out: a sprite 64 wide is
  // used from 1 to 63.
  const FPoint q[4] = {{1.0f, 1.0f},
                       {static_cast<float>(w - 1), 1.0f},
                       {static_cast<float>(w - 1), static_cast<float>(h - 1)},
                       {1.0f, static_cast<float>(h - 1)}};
  const uint32_t colours[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  const uint32_t speculars[4] = {};
  grDrawSpriteQuad(DrawState::Init(2, 2, 1, kBlendAlpha), p, sprite, q, colours, speculars, 0);
}

UILevelStatistics::UILevelStatistics() {
  for (auto& star : stars) star = std::make_unique<StatisticsStar>();
}

UILevelStatistics::~UILevelStatistics() {
  if (countSound) sndRelease(countSound);
}

void UILevelStatistics::Load(const char* iniFile, const char* sectionName) {
  UIWnd::Load(iniFile, sectionName);
  for (const char* name : kStatisticsChildren) LoadChildWindow(this, iniFile, name, 1);
  const std::string sprite = GetIniString(iniFile, "Stars", "sprite", "");
  // Each star holds its own reference to the shared sprite, and an earlier one is given back
  // first, so a repeated Load leaks none.
  for (auto& star : stars) {
    ReleaseSprite(star->sprite);
    star->sprite = sprite.empty() ? nullptr : GetSprite(sprite.c_str());
  }
  if (!countSound) countSound = GetStatisticsCountSound();
  SetName("Statistics");
}

// Also the reset for a repeated showing: the state, the stars and the pending button are set anew.
// The result is copied, so the caller need not keep it.
void UILevelStatistics::SetResults(const char* player, const LevelStatistics& result) {
  SetHidden(false);
  if (UIWnd* name = FindChild("PlayerName")) name->SetTextUtf8(player ? player : "");
  results = result;
  fadeIn.Start(kFadeMs, 0.0f, 255.0f);
  fadeIn.Restart();
  state = kFadeIn;
  // The score windows stay hidden until ShowPair reaches them; the four named below show from the
  // start of the fade.
  for (int i = 0; i < GetChildCount(); ++i) {
    UIWnd* child = PeekChild(i);
    child->Reset();
    child->SetHidden(true);
  }
  if (UIWnd* effect = FindChild("Effect"); effect && result.won) {
    effect->Start(0, 1, 0);
    effect->Start(1, 1, 0);
  }
  for (const char* name : {"Title", kOk, kRestart, "Back"}) {
    if (UIWnd* child = FindChild(name)) {
      child->SetHidden(false);
      child->SetAlpha(255);
    }
  }
  const char* file = iniFile.c_str();
  const int startX = GetIniInt(file, "Stars", "startX", 0);
  const int startY = GetIniInt(file, "Stars", "startY", 0);
  const int endX = GetIniInt(file, "Stars", "x", 0), endY = GetIniInt(file, "Stars", "y", 0);
  const int deltaX = GetIniInt(file, "Stars", "deltaX", 0);
  // The window has three stars: more earned show three.
  starCount = result.stars < 0 ? 0 : result.stars > kStars ? kStars : result.stars;
  // The stars leave from one point and land in a row: x 300 with deltaX 60 gives 300, 360 and 420.
  // Unearned ones are made idle too, so no picture is left from an earlier result.
  for (int i = 0; i < kStars; ++i) {
    StatisticsStar& star = *stars[i];
    star.state = StatisticsStar::kIdle;
    star.startX = startX;
    star.startY = startY;
    star.endX = endX + i * deltaX;
    star.endY = endY;
  }
  pendingButton = nullptr;
}

// The step is a fixed share of the target, so a large score takes as many steps as a small one.
void UILevelStatistics::StartCount(float target) {
  counter.current = 0.0f;
  counter.target = target;
  counter.step = std::fabs(target) / cApproachFloat::kSteps;
}

void UILevelStatistics::SetNumber(const char* number, int value) {
  if (UIWnd* window = FindChild(number)) window->SetTextF("%d", value < 0 ? 0 : value);
}

// The counter moves once a call whatever dt is, so the length of a count depends on how often
// Update runs.
bool UILevelStatistics::Count(const char* number) {
  const bool arrived = StepCounter(counter);
  SetNumber(number, static_cast<int>(counter.current));
  // Started again whenever it has run out, which keeps the ticking going through the count. It
  // sounds from the middle of the number: x 200 and width 50 give 225.
  if (counter.target > 0.0f && countSound && !sndIsPlaying(countSound)) {
    const UIWnd* window = FindChild(number);
    PlaySoundObject(countSound, window ? window->x + window->xs / 2 : kNoSoundPosition, 1.0f);
  }
  return arrived;
}

void UILevelStatistics::ShowPair(const char* label, const char* number) {
  for (const char* name : {number, label}) {
    if (UIWnd* child = FindChild(name)) {
      child->SetHidden(false);
      child->SetAlpha(255);
    }
  }
}

// Update asks for stars 0, 1 and 2 in any case; those not earned are dropped here and stay idle.
void UILevelStatistics::Launch(int star) {
  if (star < starCount) stars[star]->Launch(kStarFlightMs);
}

int UILevelStatistics::Update(int dt) {
  if (IsHidden()) return 0;
  switch (state) {
    case kFadeIn: {
      const bool ended = fadeIn.UpdateOnce(dt);
      const int alpha = ended ? 255 : static_cast<int>(fadeIn.value);
      // White with the alpha in the top byte: 127 gives 0x7FFFFFFF. Hidden children are coloured
      // too, so they are at full alpha when their turn comes.
      for (int i = 0; i < GetChildCount(); ++i)
        PeekChild(i)->SetColor(static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu);
      if (ended) {
        ShowPair("PlayerName", "PlayerName");
        // A target of -1 makes the counter a plain wait: it takes the usual number of steps and
        // kPause writes no number. With 0 the pause would end on its first step.
        StartCount(-1.0f);
        state = kPause;
        Launch(0);
      }
      break;
    }
    case kPause:
      if (StepCounter(counter)) {
        ShowPair("LevelScore", "LevelScoreNum");
        StartCount(static_cast<float>(results.levelScore));
        state = kLevelScore;
        Launch(1);
      }
      break;
    case kLevelScore:
      if (Count("LevelScoreNum")) {
        ShowPair("ResourcesScore", "ResourcesScoreNum");
        StartCount(static_cast<float>(results.resourceBonus));
        state = kResourcesScore;
        Launch(2);
      }
      break;
    case kResourcesScore:
      if (Count("ResourcesScoreNum")) {
        ShowPair("TimeScore", "TimeScoreNum");
        StartCount(results.timeBonus > 0 ? static_cast<float>(results.timeBonus) : -1.0f);
        state = kTimeScore;
      }
      break;
    case kTimeScore:
      // Without a time bonus the first test holds and Count is not called: 0 is written at once
      // and the total follows.
      if (results.timeBonus <= 0 || Count("TimeScoreNum")) {
        if (results.timeBonus <= 0) SetNumber("TimeScoreNum", 0);
        ShowPair("TotalScore", "TotalScoreNum");
        StartCount(
            static_cast<float>(results.levelScore + results.resourceBonus + results.timeBonus));
        state = kTotal;
      }
      break;
    case kTotal:
      if (Count("TotalScoreNum")) state = kCounted;
      break;
    default:
      break;
  }
  // After the switch, so a star launched in this call already flies for dt. Stars still in the air
  // when the count ends go on to land.
  for (auto& star : stars) star->Update(dt, true);
  return UIWnd::Update(dt);
}

bool UILevelStatistics::SkipToEnd() {
  if (state == kFadeIn || state == kCounted || state == kSkipped || state == kClosing) return false;
  ShowPair("PlayerName", "PlayerName");
  ShowPair("LevelScore", "LevelScoreNum");
  ShowPair("ResourcesScore", "ResourcesScoreNum");
  ShowPair("TimeScore", "TimeScoreNum");
  ShowPair("TotalScore", "TotalScoreNum");
  SetNumber("LevelScoreNum", results.levelScore);
  SetNumber("ResourcesScoreNum", results.resourceBonus);
  SetNumber("TimeScoreNum", results.timeBonus);
  SetNumber("TotalScoreNum", results.levelScore + results.resourceBonus + results.timeBonus);
  for (int i = 0; i < starCount; ++i) {
    StatisticsStar& star = *stars[i];
    if (star.state == StatisticsStar::kAtRest) continue;
    // One step as long as the flight takes the ramps to their ends, which gives the final place,
    // size and angle. Rest then cuts off the shake and the burst that this landing started.
    star.Launch(25);
    star.Update(25, false);
    star.Rest();
  }
  state = kCounted;
  return true;
}

void UILevelStatistics::Close() {
  state = kClosing;
  if (UIWnd* effect = FindChild("Effect")) effect->Start(0, 1, 0);
  for (const char* name : {kOk, kRestart}) {
    if (UIWnd* button = FindChild(name)) button->SetState(kWndStateNormal);
  }
  // The window is hidden before the listener hears of the click, so a listener that shows it again
  // is not undone here. Without a pressed button or a listener it stays on screen in kClosing.
  if (pendingButton && listener) {
    SetHidden(true);
    listener->OnClick(pendingButton);
  }
}

int UILevelStatistics::OnKeyDown(uint32_t key, int64_t lParam) {
  if (IsHidden()) return 0;
  // Tested before the skip below, so the Enter that skips only skips, and a second one presses the
  // button. SkipToEnd leaves kCounted; only this method turns that into kSkipped.
  if (key == kKeyEnter && state == kSkipped) {
    UIWnd* ok = FindChild(kOk);
    if (ok && !ok->IsHidden()) {
      ok->state = kWndStatePress;
      OnClick(ok);
      return 0;
    }
  }
  if (SkipToEnd()) state = kSkipped;
  return UIWnd::OnKeyDown(key, lParam);
}

int UILevelStatistics::OnKeyUp(uint32_t key, int64_t lParam) {
  if (IsHidden()) return 0;
  return UIWnd::OnKeyUp(key, lParam);
}

int UILevelStatistics::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (IsHidden()) return 0;
  const int px = platform::PointX(lParam), py = platform::PointY(lParam);
  UIWnd* under = nullptr;
  for (const char* name : {kOk, kRestart}) {
    UIWnd* button = FindChild(name);
    if (!button) continue;
    // The first button hit wins, and the other loses its active or pressed look.
    if (!under && button->HitTest(px, py)) {
      under = button;
    } else if (button->state == kWndStateActive || button->state == kWndStatePress) {
      button->SetState(kWndStateNormal);
    }
  }
  activeChild = -1;
  for (int i = 0; under && i < GetChildCount(); ++i) {
    if (PeekChild(i) == under) activeChild = i;
  }
  if (under && under->state == kWndStateNormal) under->SetState(kWndStateActive);
  return UIWnd::OnMouseMove(wParam, lParam);
}

int UILevelStatistics::OnClick(UIWnd* sender) {
  if (state == kFadeIn) return 0;
  const bool ok = NamedExactly(sender, kOk) && (state == kCounted || state == kSkipped);
  const bool restart = NamedExactly(sender, kRestart);
  if (ok || restart) {
    pendingButton = sender;
    Close();
    return 1;
  }
  // Too early for this button: the click is swallowed here instead of going to the base window.
  if (NamedExactly(sender, kOk)) return 0;
  return UIWnd::OnClick(sender);
}

int UILevelStatistics::Draw() {
  if (IsHidden()) return 0;
  const int result = UIWnd::Draw();
  for (auto& star : stars) {
    const bool landed = star->state == StatisticsStar::kLanded;
    // Drawn from the generator per frame and only for landed stars, so the shake follows the frame
    // rate, not dt.
    const int dx = landed ? NextShake() : 0, dy = landed ? NextShake() : 0;
    star->Draw(dx, dy);
  }
  return result;
}

// Bits 16 to 30 of the state give v from 0 to 32767, mapped to -5..5. From 12345 the first v is
// 7584, which scales to 2.31, rounds to 2 and returns -3.
int UILevelStatistics::NextShake() {
  shakeState = shakeState * 214013u + 2531011u;
  const int v = static_cast<int>((shakeState >> 16) & 0x7FFF);
  return Nearest(v / 32767.0f * 10.0f) - 5;
}

}  // namespace Interface
