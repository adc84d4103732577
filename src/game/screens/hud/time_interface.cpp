/*
 * Runs the panel of the level's time bar, minute bar, score and ice. Load builds the children and
 * remembers where the sliding ones belong; StartLevel must follow it, as it resets the state of
 * the last level and subscribes to the events. OnEvent mostly starts timers and effects, which
 * Update then carries forward frame by frame. The time bar first plays a fill animation; once that
 * ends, or OnLevelStarted cuts it short, it follows the level's real timer. SetTimeBar turns a
 * phase into visible bars and announces each phase entered.
 */
#include "game/screens/hud/time_interface.h"

#include <cmath>

#include "engine/ui/screen_layout.h"
#include "game/levels/level_build.h"
#include "game/levels/model/game_model.h"
#include "game/rules/game_sounds.h"
#include "game/rules/level_balance.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"

namespace Interface {

namespace {

constexpr char kFillSound[] = "GameTimeBarFill";

// One row per child window. Load hands offset on to LoadChildWindow as 1 or 0, and a child marked
// slides is moved along whenever the time bar slides in or out.
struct ChildLayout {
  const char* name;
  bool offset;
  bool hidden;
  float value;  // < 0: none set
  bool slides;
};

// The panel's children in the order they are made; the sliding ones in the
// order they slide.
constexpr ChildLayout kTimeChildren[] = {
    {"ScoresNum", true, false, -1.0f, false},  {"ScoresImg", true, false, -1.0f, false},
    {"MinClaw90", false, true, -1.0f, false},  {"MinClaw80", false, true, -1.0f, false},
    {"MinuteBar", true, false, 0.0f, false},   {"TimeBarFrozen", true, false, 0.0f, true},
    {"ClawGold", true, false, -1.0f, true},    {"ClawSilver", true, false, -1.0f, true},
    {"TimeBarRed", true, true, 1.0f, true},    {"TimeBarYellow", true, true, 1.0f, true},
    {"TimeBarGreen", true, false, 1.0f, true}, {"LeftUpBack", false, false, -1.0f, false},
    {"TimeBoard", false, false, -1.0f, true},
};

// Indexed by effect slot. A slot with a null name never gets an effect object, and the helpers and
// loops below skip it.
constexpr const char* kEffectNames[UIGameTimeInterface::kFxCount] = {
    "TimeBarFill",        nullptr, nullptr, "TimeIceFillUp", "TimeIce", "TimeIceBreak",
    "MinuteBarClawAppear"};

constexpr int kListenedEvents[] = {kEventActivateTimeStopBonus, kEventTimeStopEnding,
                                   kEventMinuteTimeChanged};

// The colour phase events, by the phase entered.
constexpr int kPhaseEvents[] = {0,
                                kEventGoldTimeEnding,
                                kEventGoldStarLost,
                                kEventSilverTimeEnding,
                                kEventSilverStarLost,
                                kEventLevelTimeEnding};

// The share clamped to 0..1, with 0 for a zero whole: 30 of 120 gives 0.25, 150 of 120 gives 1.
float Fraction(int part, int whole) {
  if (whole == 0) return 0.0f;
  const float f = static_cast<float>(part) / static_cast<float>(whole);
  if (!(f > 0.0f)) return 0.0f;
  return f < 1.0f ? f : 1.0f;
}

// A missing timer or a zero period counts as 0, which avoids the division; unlike Fraction the
// result is not clamped.
float TimerFraction(const cPeriodTimer* timer) {
  if (!timer || timer->period == 0) return 0.0f;
  return static_cast<float>(timer->current) / static_cast<float>(timer->period);
}

// The nearest integer, halves to the even one.
float RoundHalfEven(float v) {
  const float down = std::floor(v);
  const float rest = v - down;
  if (rest > 0.5f) return down + 1.0f;
  if (rest < 0.5f) return down;
  // The half case: 2.5 gives 2 and 3.5 gives 4.
  return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

}  // namespace

// Starting the pulse sets its period and its range, about one full turn in radians for the sine in
// PulseAlpha. It is then stopped at once, and SetTimeBar restarts it in the phases that blink.
UIGameTimeInterface::UIGameTimeInterface() {
  pulse.Start(kPulseMs, 0.0f, 6.28f);
  pulse.timer.Stop();
}

UIGameTimeInterface::~UIGameTimeInterface() {
  // The event manager holds a plain pointer to this panel, so it must be dropped here; the manager
  // itself may already be gone.
  if (GameEventManager* events = GetGameEventManager()) events->RemoveObserver(this);
}

// Appends to slideWindows and slideHomeX without clearing them, so it should run once per panel.
void UIGameTimeInterface::Load(const char* iniFile, const char* /*section*/) {
  for (const ChildLayout& layout : kTimeChildren) {
    UIWnd* child = LoadChildWindow(this, iniFile, layout.name, layout.offset ? 1 : 0);
    if (!child) continue;
    if (layout.hidden) child->SetHidden(true);
    if (layout.value >= 0.0f) child->SetValue(layout.value);
    if (layout.slides) {
      // The two lists are parallel: index i in slideHomeX is the resting x of window i, so both
      // must grow together.
      slideWindows.push_back(child);
      slideHomeX.push_back(child->x);
    }
  }
  minuteBar = FindChild("MinuteBar");
  // The full width is kept because OnEvent shortens the strip and StartLevel has to restore it. It
  // must be read before PlaceMinuteClaws, which measures from it.
  if (UIWnd* strip = minuteBar ? minuteBar->PeekChild(1) : nullptr) minuteStripWidth = strip->xs;
  PlaceMinuteClaws();
  const UIWnd* frozen = FindChild("TimeBarFrozen");
  for (int i = 0; i < kFxCount; ++i) {
    // Without the frozen bar just the fill effect is made; the other slots stay empty.
    if (!kEffectNames[i] || (i != kFxFill && !frozen)) continue;
    effects[i] = std::make_unique<FxManager::cSimplePyro>(kEffectNames[i]);
  }
  if (frozen) {
    const float fx = static_cast<float>(frozen->x + frozen->xs / 4);
    const float fy = static_cast<float>(frozen->y + frozen->ys / 2);
    PlaceEffect(kFxIce, fx, fy);
    PlaceEffect(kFxIceBreak, fx, fy);
  }
}

// Centres each claw on 90 % or 80 % of the full strip. With a strip of 100, the bar at x 20 and a
// claw 10 wide, the 90 % claw goes to 90 + 20 - 5 = 105.
void UIGameTimeInterface::PlaceMinuteClaws() {
  if (!minuteBar || !minuteBar->PeekChild(1)) return;
  const float w = static_cast<float>(minuteStripWidth);
  if (UIWnd* claw = FindChild("MinClaw90"))
    claw->MoveTo(static_cast<int>(w * 0.9f + minuteBar->x - claw->xs / 2), claw->y);
  if (UIWnd* claw = FindChild("MinClaw80"))
    claw->MoveTo(static_cast<int>(w * 0.8f + minuteBar->x - claw->xs / 2), claw->y);
}

// Like the other effect and bar helpers here, does nothing when its target does not exist, so
// callers need no check of their own.
void UIGameTimeInterface::PlaceEffect(int slot, float px, float py) {
  if (effects[slot]) effects[slot]->SetPosition(px, py);
}

void UIGameTimeInterface::StartEffect(int slot) {
  if (effects[slot]) effects[slot]->Start();
}

void UIGameTimeInterface::StopEffect(int slot, bool immediate) {
  if (effects[slot]) effects[slot]->Stop(immediate);
}

void UIGameTimeInterface::ShowBar(const char* name, bool shown) {
  if (UIWnd* bar = FindChild(name)) bar->SetHidden(!shown);
}

void UIGameTimeInterface::SetBarValue(const char* name, float value) {
  if (UIWnd* bar = FindChild(name)) bar->SetValue(value);
}

void UIGameTimeInterface::SetBarAlpha(const char* name, int alpha) {
  if (UIWnd* bar = FindChild(name)) bar->SetAlpha(alpha);
}

// Swings around 127 with the sine of the pulse; the amplitude must not exceed 127, or the alpha
// would leave the range 0 to 255.
int UIGameTimeInterface::PulseAlpha() const {
  return static_cast<int>(std::sin(pulse.value) * pulseAmplitude + 127.0f);
}

void UIGameTimeInterface::StartLevel() {
  // A slide left running would make the SlideDown below count as a repeat or a reversal instead of
  // a fresh slide.
  slideTimer.Stop();
  for (auto& effect : effects) {
    if (effect) effect->Stop(true);
  }
  SetBarValue("TimeBarFrozen", 0.0f);
  float gold = 0.0f, silver = 0.0f;
  if (const LevelBalance* balance = GetLevelBalance()) {
    gold = Fraction(balance->tGoldTime, balance->tLevelTime);
    silver = Fraction(balance->tSilverTime, balance->tLevelTime);
  }
  noTime = GetPlayerProfile().mode == kGameModeNoTime;
  // The bar starts from its place out of the screen whatever the last level
  // left it at (a pause still running when it was closed).
  for (size_t i = 0; i < slideWindows.size(); ++i) {
    UIWnd* window = slideWindows[i];
    // Without a time limit no slide follows, so the windows go straight to their resting place.
    const int home = slideHomeX[i] - (noTime ? 0 : kSlideDistance);
    window->MoveBy(home - window->x, 0);
  }
  if (!noTime) SlideDown();
  for (const char* name : {"TimeBarGreen", "ClawGold", "ClawSilver", "TimeBoard"})
    ShowBar(name, !noTime);
  // The claws mark the medal times down from the top of the green bar. A gold share of 0.4 on a
  // bar 200 high at y 50 gives 80 + 50 - 7 = 123.
  if (const UIWnd* green = FindChild("TimeBarGreen")) {
    if (UIWnd* claw = FindChild("ClawGold"))
      claw->MoveTo(claw->x, static_cast<int>(gold * green->ys + green->y - 7.0f));
    if (UIWnd* claw = FindChild("ClawSilver"))
      claw->MoveTo(claw->x, static_cast<int>(silver * green->ys + green->y - 7.0f));
  }
  ShowBar("MinClaw90", false);
  ShowBar("MinClaw80", false);
  if (minuteBar) {
    minuteBar->SetValue(0.0f);
    if (UIWnd* strip = minuteBar->PeekChild(1)) strip->xs = static_cast<int16_t>(minuteStripWidth);
  }
  if (!noTime) {
    fillTimer.StartPeriod(kFillMs);
    if (UIWnd* green = FindChild("TimeBarGreen")) {
      PlaceEffect(kFxFill, green->x + green->GetValue() * green->xs,
                  static_cast<float>(green->y + green->ys / 2));
    }
    StartEffect(kFxFill);
    // Also sets phase back to 0, so that the later step to phase 1 counts as entered.
    SetTimeBar(0.0f, 0);
  } else {
    fillTimer.Stop();
    // No bar at all: one shown by the last level goes too.
    SetTimeBar(0.0f, -1);
  }
  shownScore = targetScore = scoreStep = 0.0f;
  // The score appears in three states: 1 waits invisible, 2 fades in, 3 is fully shown.
  // UpdateScore moves from one to the next as the timer ends.
  scoreAppearState = 1;
  scoreAppearTimer.StartPeriod(kScoreHiddenMs);
  SetBarAlpha("ScoresImg", 0);
  SetBarAlpha("ScoresNum", 0);
  fillSoundPlayed = 0;
  minuteCuts = 0;
  if (GameEventManager* events = GetGameEventManager()) {
    for (int id : kListenedEvents) {
      // The subscription outlives the level, so the check keeps a second level from subscribing
      // the panel twice.
      if (!events->IsSubscribed(id, this)) events->Subscribe(id, this);
    }
  }
}

// With the fill timer stopped, the next UpdateTimeBar reads the real level timer, even if the fill
// had not reached the top.
void UIGameTimeInterface::OnLevelStarted() {
  fillTimer.Stop();
  for (auto& effect : effects) {
    if (effect) effect->Stop(false);
  }
}

void UIGameTimeInterface::SlideUp() {
  Slide(-kSlideStep);
}

void UIGameTimeInterface::SlideDown() {
  Slide(kSlideStep);
}

// A call in the direction already running is ignored and an opposite one turns the slide round.
// Once a slide has finished either direction is accepted, so callers must alternate up and down or
// the windows drift from their places.
void UIGameTimeInterface::Slide(int step) {
  if (slideTimer.IsFinished()) {
    slideTimer.StartPeriod(kSlideMs);
    slideStep = step;
    return;
  }
  if ((slideStep > 0) == (step > 0) && slideStep != 0) return;
  // Back the way it came: as many moves as it has made. The step that
  // completes a slide does not move, so the reversed slide runs one step
  // longer than the time already run.
  slideTimer.StartPeriod(slideTimer.current + 25);
  slideStep = step;
}

// Bars are switched and events sent only when the phase rises by exactly one, so phases 1 to 5
// must be passed in order. Repeated calls within a phase update just the value and the pulsing
// alpha.
void UIGameTimeInterface::SetTimeBar(float value, int newPhase) {
  const bool entered = newPhase == phase + 1;
  switch (newPhase) {
    case 0:
      ShowBar("TimeBarRed", false);
      ShowBar("TimeBarYellow", false);
      ShowBar("TimeBarGreen", true);
      SetBarValue("TimeBarGreen", value);
      break;
    case 1:
      if (entered) {
        ShowBar("TimeBarRed", false);
        ShowBar("TimeBarYellow", true);
        ShowBar("TimeBarGreen", true);
        pulse.Restart();
      }
      SetBarValue("TimeBarYellow", value);
      SetBarValue("TimeBarGreen", value);
      SetBarAlpha("TimeBarYellow", PulseAlpha());
      break;
    case 2:
      if (entered) {
        pulse.timer.Stop();
        // The pulse may have stopped at any alpha, so the bar is made opaque again for the steady
        // phase.
        SetBarAlpha("TimeBarYellow", 255);
        ShowBar("TimeBarRed", false);
        ShowBar("TimeBarYellow", true);
        ShowBar("TimeBarGreen", false);
      }
      SetBarValue("TimeBarYellow", value);
      break;
    case 3:
      if (entered) {
        ShowBar("TimeBarRed", true);
        ShowBar("TimeBarYellow", true);
        ShowBar("TimeBarGreen", false);
        pulse.Restart();
      }
      SetBarValue("TimeBarYellow", value);
      SetBarValue("TimeBarRed", value);
      SetBarAlpha("TimeBarRed", PulseAlpha());
      break;
    case 4:
      if (entered) {
        pulse.timer.Stop();
        ShowBar("TimeBarRed", true);
        SetBarAlpha("TimeBarRed", 255);
        ShowBar("TimeBarYellow", false);
        ShowBar("TimeBarGreen", false);
      }
      SetBarValue("TimeBarRed", value);
      break;
    case 5:
      if (entered) {
        ShowBar("TimeBarRed", true);
        ShowBar("TimeBarYellow", false);
        ShowBar("TimeBarGreen", false);
        pulse.Restart();
      }
      SetBarValue("TimeBarRed", value);
      SetBarAlpha("TimeBarRed", PulseAlpha());
      break;
    default:
      // Reached with -1, which StartLevel uses for a level without a time limit.
      pulse.timer.Stop();
      ShowBar("TimeBarRed", false);
      ShowBar("TimeBarYellow", false);
      ShowBar("TimeBarGreen", false);
      break;
  }
  // Phase 0 has no event, and the bounds also keep the index inside kPhaseEvents.
  if (entered && newPhase >= 1 && newPhase <= 5) SendGameEvent(GameEvent(kPhaseEvents[newPhase]));
  // Stored last, because entered compares the new phase with the previous one.
  phase = newPhase;
}

void UIGameTimeInterface::UpdateScore(int dt) {
  const Game::cGameModel* model = Game::GetLevelModel();
  targetScore = model ? static_cast<float>(model->score.score) : 0.0f;
  const float distance = std::fabs(shownScore - targetScore);
  // A tenth of the distance per call, at least 1, so the count slows as it nears the target: 250
  // away moves by 25, then 225 away by 22. The step is taken per Update call and does not depend
  // on dt.
  float step = RoundHalfEven(std::floor(distance) / 10.0f);
  if (step < 1.0f) step = 1.0f;
  scoreStep = step;
  // Landing on the target when it is within one step prevents overshooting and swinging around it.
  if (distance <= step) {
    shownScore = targetScore;
  } else {
    shownScore += shownScore < targetScore ? step : -step;
  }
  if (UIWnd* number = FindChild("ScoresNum"))
    number->SetTextF("%d", static_cast<int>(std::lround(shownScore)));
  // When state 2 begins here, the block below already runs in the same call with the restarted
  // timer.
  if (scoreAppearTimer.Update(dt)) {
    if (scoreAppearState == 1) {
      scoreAppearState = 2;
      scoreAppearTimer.StartPeriod(kScoreFadeMs);
    } else if (scoreAppearState == 2) {
      scoreAppearState = 3;
      SetBarAlpha("ScoresImg", 255);
      SetBarAlpha("ScoresNum", 255);
    }
  }
  if (scoreAppearState == 2) {
    const int alpha = static_cast<int>(scoreAppearTimer.GetProgress() * 255.0f);
    SetBarAlpha("ScoresImg", alpha);
    SetBarAlpha("ScoresNum", alpha);
  }
}

void UIGameTimeInterface::UpdateTimeBar(int dt) {
  if (!slideTimer.IsFinished()) {
    slideTimer.Update(dt);
    // Checked again after the update because the call that ends the slide must not move; Slide
    // counts on this when it turns a slide round. Each move is one slideStep whatever dt was, and
    // nothing snaps the windows to their places at the end.
    if (!slideTimer.IsFinished()) {
      for (UIWnd* window : slideWindows) window->MoveBy(slideStep, 0);
    }
  }
  if (!fillTimer.IsFinished()) {
    // The bar fills from the bottom, and the effect rides on its upper edge: at p 0.25 on a bar
    // 200 high at y 50 it sits at y 200.
    const float p = fillTimer.GetProgress();
    SetTimeBar(p, 0);
    if (const UIWnd* green = FindChild("TimeBarGreen"))
      PlaceEffect(kFxFill, static_cast<float>(green->x + green->xs / 2),
                  green->y + (1.0f - p) * green->ys);
    if (!fillSoundPlayed) {
      PlayGameSound(kFillSound);
      fillSoundPlayed = 1;
    }
  } else {
    int medal = 0;
    const cPeriodTimer* levelTimer = Game::GetTimeMedal(medal);
    SetTimeBar(TimerFraction(levelTimer), medal);
  }
  if (fillTimer.Update(dt)) StopEffect(kFxFill, false);
}

// Called in levels without a time limit too, unlike UpdateTimeBar. While the ice grows, its effect
// follows the rising edge; when the growth ends, the steady ice effect takes over.
void UIGameTimeInterface::UpdateIce(int dt) {
  UIWnd* frozen = FindChild("TimeBarFrozen");
  if (iceFillTimer.Update(dt)) {
    StartEffect(kFxIce);
    StopEffect(kFxIceFillUp, false);
  } else if (!iceFillTimer.IsFinished() && frozen) {
    const float p = iceFillTimer.GetProgress();
    frozen->SetValue(p);
    PlaceEffect(kFxIceFillUp, static_cast<float>(frozen->x + frozen->xs / 4),
                frozen->y + (1.0f - p) * frozen->ys);
  }
  // The ice keeps its value while the break effect plays and is cleared only at the end of that
  // time.
  if (iceBreakTimer.Update(dt) && frozen) frozen->SetValue(0.0f);
}

int UIGameTimeInterface::Update(int dt) {
  UpdateScore(dt);
  if (!noTime) UpdateTimeBar(dt);
  UpdateIce(dt);
  for (auto& effect : effects) {
    if (effect) effect->Update(static_cast<float>(dt));
  }
  if (minuteBar) minuteBar->SetValue(TimerFraction(GetMinuteTimer()));
  // Advanced after the bars were set, so they show the pulse value of the previous update.
  if (!pulse.timer.IsFinished()) pulse.Update(dt);
  return UIWnd::Update(dt);
}

int UIGameTimeInterface::Draw() {
  if (IsHidden()) return 0;
  const int result = UIWnd::Draw();
  // Effects are drawn after the children, so they lie on top of the bars.
  for (auto& effect : effects) {
    if (effect) effect->Draw();
  }
  return result;
}

int UIGameTimeInterface::OnMouseMove(uint64_t wParam, int64_t lParam) {
  SelectChildAt(lParam);
  return UIWnd::OnMouseMove(wParam, lParam);
}

void UIGameTimeInterface::OnEvent(const GameEvent& event) {
  switch (event.id) {
    case kEventActivateTimeStopBonus:
      iceFillTimer.StartPeriod(kIceFillMs);
      StartEffect(kFxIceFillUp);
      break;
    case kEventTimeStopEnding:
      StartEffect(kFxIceBreak);
      StopEffect(kFxIce, false);
      iceBreakTimer.StartPeriod(kIceBreakMs);
      break;
    case kEventMinuteTimeChanged: {
      // The first shortening of the level shows the 90 % claw, any later one
      // the 80 % claw.
      const int k = minuteCuts++ > 0 ? 1 : 0;
      // Computed from the full width, not the current one, so cuts do not add up: a strip of 200
      // becomes 180, then 160, and stays at 160 for later cuts. Its end thus meets the claw placed
      // by PlaceMinuteClaws.
      if (UIWnd* strip = minuteBar ? minuteBar->PeekChild(1) : nullptr)
        strip->xs = static_cast<int16_t>((9 - k) * minuteStripWidth / 10);
      if (UIWnd* claw = FindChild(k ? "MinClaw80" : "MinClaw90")) {
        claw->SetHidden(false);
        PlaceEffect(kFxClawAppear, static_cast<float>(claw->x + claw->xs / 2),
                    static_cast<float>(claw->y + claw->ys / 2));
        StartEffect(kFxClawAppear);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace Interface
