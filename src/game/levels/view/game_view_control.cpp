#include "game/levels/view/game_view_control.h"

#include "engine/anim/fx/fx_manager.h"
#include "engine/core/app/app_input.h"
#include "engine/core/files/ini_cache.h"
#include "engine/ui/ui_wnd.h"
#include "game/levels/level_controllers.h"
#include "game/levels/view/tips.h"
#include "game/levels/view/view_common.h"
#include "game/levels/workers/workers_controller.h"
#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_log.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/text_buffers.h"

namespace Game {

using view::kFlagClickable;
using view::PointOf;

namespace {

constexpr uint32_t kMouseLeft = 1, kMouseRight = 2;
constexpr char kStatisticsFile[] = "statistics.ini";

Map::cObject* ObjectAtPoint(IntPair point) {
  cMap* map = GetMap();
  return map ? map->HitTest(point) : nullptr;
}

}  // namespace

cGameViewControl::cGameViewControl() {
  barsTimer.SetFlags(cPeriodTimer::kHold, true);
  barsTimer.SetPeriod(kBarsSlideMs);
}

bool cGameViewControl::TipShown() const {
  return tips_ && tips_->IsShown();
}

bool cGameViewControl::TipRequiresClick() const {
  return tips_ && tips_->RequiresClick();
}

bool cGameViewControl::HudTakesPoint(IntPair point) const {
  return hudWindow_ && hudWindow_->HitTest(point.x, point.y);
}

bool cGameViewControl::CanStep() const {
  if (hud_ && (hud_->IsBookOpen() || hud_->IsGameMenuOpen() || hud_->IsResultOpen())) return false;
  return bookOpen == 0;
}

void cGameViewControl::RestartClickTimer() {
  if (clickTimer.IsFinished()) clickTimer.StartPeriod(0);
}

void cGameViewControl::ApplyAction(UserAction action) {
  action.time = clock;
  if (action.kind == kActionBook && BlocksInput()) bookOpen = action.flag;
  if (IsDeveloperFlagSet(Game_Log_On_Playback))
    GameLog("[Action]:%d - action %d", action.time, action.kind);
  if (model_) model_->ApplyAction(action);
}

int cGameViewControl::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (BlocksInput()) return 0;
  if (TipShown() && CanStep()) tips_->OnMouseMove(wParam, lParam);
  const IntPair point = PointOf(lParam);
  if (HudTakesPoint(point) || !model_ || !GetMap()) return 0;
  if (!model_->AcceptsInput() && model_->State() != kLevelReady) return 0;
  // Only what a press here would reach is highlighted, and a highlight
  // never stays behind on an object the pointer has left for another.
  Map::cObject* object = ObjectAtPoint(point);
  if (object && !PressReaches(*object, point)) object = nullptr;
  if (!object) {
    if (hoveredId != -1) ApplyAction({kActionHoverLeave, 0, point.x, point.y, -1, 0});
    hoveredId = -1;
    cursor = 0;
    if (hud_) hud_->SetCursorNumber(cursor);
    return 0;
  }
  if (object->GetId() != hoveredId) {
    ApplyAction({kActionHoverEnter, 0, point.x, point.y, object->GetId(), 0});
    hoveredId = object->GetId();
    hoverPoint = point;
  }
  cursor = object->GetCursor();
  if (hud_) hud_->SetCursorNumber(cursor);
  return 0;
}

bool cGameViewControl::PressReaches(const Map::cObject& object, IntPair point) const {
  if (!TipShown()) return true;
  if (TipRequiresClick()) return object.GetTag() == tips_->Target();
  return !tips_->PanelContains(point);
}

void cGameViewControl::LetGoOfUnclickableHover() {
  if (hoveredId == -1) return;
  cMap* map = GetMap();
  const Map::cObject* object = map ? map->FindById(hoveredId) : nullptr;
  if (object && (object->GetFlags() & kFlagClickable) && !object->IsHidden()) return;
  // An object under a resting pointer that stops taking clicks (its one
  // order taken for good, or gone) lets go of its highlight as if the
  // pointer had left it: a highlight promises an answer to a click.
  ApplyAction({kActionHoverLeave, 0, hoverPoint.x, hoverPoint.y, -1, 0});
  hoveredId = -1;
  cursor = 0;
  if (hud_) hud_->SetCursorNumber(cursor);
}

Map::cObject* cGameViewControl::ObjectForClick(IntPair point) const {
  if (HudTakesPoint(point)) return nullptr;
  Map::cObject* object = ObjectAtPoint(point);
  return object && (object->GetFlags() & kFlagClickable) ? object : nullptr;
}

int cGameViewControl::ClickOnMap(uint32_t code, IntPair point) {
  const uint8_t left = code == kMouseLeft ? 1 : 0;
  if (Map::cObject* object = ObjectForClick(point)) {
    const UserAction order{kActionOrder, 0, point.x, point.y, object->GetId(), left};
    if (!TipShown()) {
      ApplyAction(order);
    } else if (TipRequiresClick() && object->GetTag() == tips_->Target()) {
      if (model_->State() != kLevelRunning) {
        ApplyAction({kActionStart, 0, point.x, point.y, -1, 0});
        RestartClickTimer();
      }
      ApplyAction(order);
    }
  } else {
    ApplyAction({kActionClickNothing, 0, point.x, point.y, -1, left});
  }
  SendGameEvent(GameEvent(kEventMapClicked));
  RestartClickTimer();
  return 0;
}

int cGameViewControl::OnKeyDown(uint32_t code, int64_t lParam) {
  if (BlocksInput()) return 0;
  const IntPair point = PointOf(lParam);
  // A tip that takes no click on its object closes on any press, and a
  // press on an object outside its panel is still the object's: the person
  // aimed at the object, past the tip, which may even have opened after the
  // frame they last saw (at a slow frame pace a whole frame's steps pass
  // before a press is read).
  if (TipShown() && !TipRequiresClick() && (code == kMouseLeft || code == kMouseRight) && model_ &&
      model_->AcceptsInput()) {
    if (const Map::cObject* object = ObjectForClick(point); object && PressReaches(*object, point))
      tips_->CloseTip();
  }
  if (model_ && !storeProgress && !HudBookOpen() && (!TipShown() || TipRequiresClick()) &&
      model_->State() != kLevelRunning) {
    ApplyAction({kActionStart, 0, point.x, point.y, -1, 0});
    RestartClickTimer();
  }
  if (tips_) tips_->enabled = GetPlayerProfile().tipsOn ? 1 : 0;
  // A tip that opened mid-play a moment ago has not been seen yet: the
  // click closes it and goes on to what lies under it. One that waits for a
  // click on its object keeps its own rule.
  if (TipShown() && !TipRequiresClick() && IsMidPlayClick(code) &&
      tips_->ShownWithin(view::kUnseenWindowMs))
    tips_->CloseTip();
  if ((!TipShown() || CanStep()) && tips_ && tips_->OnKeyDown(code, lParam)) return 0;
  if (code == kKeyEscape && hud_) {
    if (!hud_->IsGameMenuOpen()) {
      hud_->OpenGameMenu();
      return 0;
    }
    return kViewPassKey;
  }
  if (HudBookOpen()) return kViewPassKey;
  if (code != kMouseLeft && code != kMouseRight) {
    if (IsDeveloperFlagSet(Game_Chit)) {
      if (appMatchTypedWord("levelu")) ApplyAction({kActionCheatWin, 0, 0, 0, -1, 0});
      if (appMatchTypedWord("loose")) ApplyAction({kActionCheatLose, 0, 0, 0, -1, 0});
      if (appMatchTypedWord("achiev")) ApplyAction({kActionCheatAchievement, 0, 0, 0, -1, 0});
    }
    return 1;
  }
  if (!HudTakesPoint(point) && model_ && model_->AcceptsInput() && GetMap())
    return ClickOnMap(code, point);
  return kViewPassKey;
}

bool cGameViewControl::IsMidPlayClick(uint32_t code) const {
  return (code == kMouseLeft || code == kMouseRight) && model_ &&
         model_->State() == kLevelRunning && model_->AcceptsInput() && !BlocksInput();
}

int cGameViewControl::Update(int dt) {
  clock += dt;
  if (delayTimer.Update(dt)) {
    if (model_ && model_->State() != kLevelRunning) {
      // A scripted scene may have taken every worker: one comes out again.
      auto* workers = dynamic_cast<cWorkersController*>(GetWorkersController());
      if (workers && workers->Persons().Count() == 0) workers->SpawnWorkerAtBarn(true);
      if (hud_ && workers && workers->CountFreePersons(0, false) > 0) hud_->SetMessageVisible(true);
      if (const auto playMusic = GetLevelControllerMakers().playLevelMusic) playMusic();
    }
    if (barsState != 0) EndBars(0);
  }
  if (barsState != 0 && barsTimer.Update(dt)) {
    if (barsState == 1) {
      barsState = 2;
    } else if (barsState == 3) {
      barsState = 0;
      SendGameEvent(GameEvent(kEventResume));
      if (hud_) hud_->ShowAchievements();
    }
  }
  if (!model_) return 0;
  if (resultShown && hud_ && !hud_->IsResultOpen()) {
    // The player closed the result window.
    if (const auto leave = GetViewFlow().leaveFinishedLevel)
      leave(model_->Result().won != 0, model_->Level());
    return kViewLevelLeft;
  }
  if (!CanStep() && !HudResultOpen()) return 0;
  if (TipShown()) return 0;
  if (clickTimer.Update(dt)) SendGameEvent(GameEvent(kEventClickHandled));
  const int result = model_->Step(dt);
  LetGoOfUnclickableHover();
  if (result == kStepLevelWon && hud_) hud_->ShowLevelUp();
  if (result == kStepShowResult) ShowLevelResult();
  return result;
}

void cGameViewControl::OnEvent(const GameEvent& event) {
  PlayerProfile& profile = GetPlayerProfile();
  switch (event.id) {
    case kEventTaskCompleted:
    case kEventTaskRowAdvanced: {
      // A flare flies from where the task progressed to its row's dot.
      IntPair dot{};
      if (hud_ && hud_->GetTaskAnchor(event.value1, &dot)) {
        FxManager::LaunchTaskFlare({static_cast<float>(event.x), static_cast<float>(event.y)},
                                   {static_cast<float>(dot.x), static_cast<float>(dot.y)});
      }
      break;
    }
    case kEventAllTasksDone:
      if (const auto completed = GetViewFlow().levelCompleted; model_ && completed)
        completed(model_->Level());
      storeProgress = 1;
      clickTimer.Stop();
      break;
    case kEventSelectionCleared: {
      const int level = profile.Current().level;
      if (IsLevelNumber(level)) profile.tips[level - 1] = 1;
      break;
    }
    case kEventBookToggled:
      ApplyAction({kActionBook, 0, 0, 0, -1, static_cast<uint8_t>(event.value1 != 0)});
      [[fallthrough]];
    case kEventTipClosed:
      if (event.value2 != 0) profile.tipsOn = false;
      break;
    case kEventCinematicBarsBegin:
      StartBars(event.value1, event.value2 != 0);
      break;
    case kEventCinematicBarsEnd:
      EndBars(event.value1);
      break;
    default:
      break;
  }
}

void cGameViewControl::StartBars(int duration, bool keep) {
  if (barsState == 0 || barsState == 3) {
    SendGameEvent(GameEvent(kEventPause));
    barsTimer.SetFlags(cPeriodTimer::kCountDown, false);
    barsTimer.StartPeriod(kBarsSlideMs);
    barsState = 1;
    if (hud_) hud_->SlideTimePanel(true);
  }
  if (!keep) delayTimer.StartPeriod(duration);
  if (model_) {
    model_->HoverLeave({0, 0});
    model_->SetViewPaused(true);
  }
  if (hud_) hud_->HideAchievements();
}

void cGameViewControl::EndBars(int delay) {
  if (barsState == 0) return;
  if (delay > 0) {
    delayTimer.StartPeriod(delay);
    return;
  }
  delayTimer.Stop();
  barsState = 3;
  // The bars open again: the timer counts down from its full period.
  barsTimer.SetFlags(cPeriodTimer::kCountDown, true);
  barsTimer.StartPeriod(kBarsSlideMs);
  if (hud_) hud_->SlideTimePanel(false);
  if (model_) model_->SetViewPaused(false);
}

void cGameViewControl::ShowLevelResult() {
  if (!model_) return;
  const LevelStatistics& result = model_->Result();
  const int level = model_->Level();
  const int total = result.resourceBonus + result.timeBonus + result.levelScore;
  PlayerProfile& profile = GetPlayerProfile();
  if (result.won) {
    profile.SetLevelScore(level, total);
    profile.SetLevelTime(level, result.elapsed / 1000);
    profile.SetLevelStars(level, result.stars);
  }
  // What the level earned is on disk before its result shows: a run killed
  // while the statistics count up (a crash, a power cut) keeps it.
  profile.SaveProfile(kProfileModeProgress);
  const int totalScore = profile.GetTotalScore();
  const char* player = profile.name.c_str();
  if (hud_) {
    if (result.won) {
      hud_->ShowStatistics(level, profile.Current().levelMax - 1, player, result);
    } else {
      hud_->ShowLoseScreen(player);
    }
  }
  resultShown = 1;
  if (result.won && IsDeveloperFlagSet(Game_Write_Statistics)) {
    LabelBuffer stars, scores;
    stars.AppendFormat("%dStars", level);
    scores.AppendFormat("%dscores", level);
    SetIniInt(kStatisticsFile, "Main", stars.c_str(), result.stars, false);
    SetIniInt(kStatisticsFile, "Main", scores.c_str(), totalScore, true);
  }
}

void cGameViewControl::LeaveLevel() {
  if (storeProgress) {
    PlayerProfile& profile = GetPlayerProfile();
    ModeProgress& mode = profile.Current();
    if (mode.returnLevel <= kLevelCount) profile.SetLevel(mode.returnLevel, false);
    profile.SetLevelLabel(mode.returnLevelLabel, false);
  }
  ApplyAction({kActionLeave, 0, 0, 0, -1, 0});
}

}  // namespace Game
