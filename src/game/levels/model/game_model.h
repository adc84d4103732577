#pragma once
// Game::cGameModel, the rules of one running level: its state, the level time
// and the minute tick, the step of every level controller, the player's
// actions, the end of the level (won when every task is done, lost when the
// level time runs out), the result with stars and bonuses, and the reactions
// to game events that score points, count achievements, raise flying
// messages and point the player to what is missing.
//
// One model exists per level: the level build makes it in stage 1 (through
// the maker InstallLevelModel sets), subscribes it in stage 5, starts it at
// the level start and destroys it at the teardown. The game view turns input
// into user actions (ApplyAction) and calls Step once per logic step while
// no tutorial tip shows. Main thread only.
//
// Level states:
//   6 created          -> StartLevel -> 0 or 1
//   0 started, no free worker yet -> 1 when one is free (event 17)
//   1 waiting for the player's first action -> 2 on the start action
//   2 running: the level and minute timers run -> 3 on event 6
//   3 all tasks done, the end timer runs -> 4 when it ends (won)
//   4 over (won or lost); the end timer runs until the result is shown
// Any state goes to 4 on GameOver (the level time ran out, or a cheat).
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "engine/core/base/int_pair.h"
#include "engine/core/base/name_id.h"
#include "game/levels/level_controllers.h"
#include "game/rules/progress/scores.h"
#include "game/rules/resource_values.h"

struct LevelBalance;

namespace Game {

enum LevelState : int32_t {
  kLevelStarted = 0,
  kLevelReady = 1,
  kLevelRunning = 2,
  kLevelTasksDone = 3,
  kLevelOver = 4,
  kLevelCreated = 6,
};

enum UserActionKind : int32_t {
  kActionStart = 1,              // first click or key while the level is not running
  kActionOrder = 2,              // click on a clickable map object
  kActionClickNothing = 4,       // click on no object
  kActionHoverEnter = 5,         // the pointer enters a map object
  kActionHoverLeave = 6,         // the pointer leaves the objects
  kActionCheatWin = 7,           // "levelu": every task done
  kActionLeave = 9,              // leaving the level (logged only)
  kActionCheatLose = 10,         // "loose": game over
  kActionBook = 11,              // the HUD's book opened or closed
  kActionCheatAchievement = 12,  // "achiev": one achievement reached
  // The player's input on the HUD, logged only: the HUD's panels act on it
  // themselves.
  kActionBonus = 13,           // a click on a lit bonus button (objectId: the bonus)
  kActionAchievementPad = 14,  // a click that sends an achievement's pad away
  kActionTaskRowHover = 15     // the pointer onto a collect task's row (objectId: the kind)
};

// One input of the player, as the view logs and applies it.
struct UserAction {
  int32_t kind = 0;
  int32_t time = 0;  // the view's clock in ms when applied
  int32_t x = 0;     // the pointer
  int32_t y = 0;
  int32_t objectId = -1;  // -1: none
  uint8_t flag = 0;       // the left button (orders), the open state (book)
};

// What Step asks of the view.
enum ModelStepResult : int {
  kStepNothing = 0,
  kStepLevelWon = 1,    // show the level-completed banner
  kStepShowResult = 2,  // the end timer of a finished level ran out
};

class cGameModel : public ILevelModel {
 public:
  static constexpr int32_t kLossDelayMs = 2500;
  static constexpr int32_t kResultDelayMs = 5000;
  // The wait from all tasks done to the win without an all-tasks controller.
  static constexpr int32_t kDefaultEndDelayMs = 1000;

  cGameModel();
  ~cGameModel() override;
  cGameModel(const cGameModel&) = delete;
  cGameModel& operator=(const cGameModel&) = delete;

  // --- ILevelModel ---
  // The model's 71 events, in the order that decides who hears them first.
  void SubscribeEvents(GameEventManager& events) override;
  // Stores the level and mode and the score values, sets the level time
  // (still stopped) and the fog from the balance, goes to state 1 when a
  // worker is free (else 0), and sends event 1 and, on story levels, 20.
  void StartLevel(int level, int mode) override;
  LevelStatistics& Statistics() override { return result; }
  cPeriodTimer& MinuteTimer() override { return minuteTimer; }

  // Direct reactions first, then for every event its flying message, score
  // and achievements.
  void OnEvent(const GameEvent& event) override;

  // One logic step of dt ms. Inputs: the timers and the level controllers.
  // State: the minute and level timers (scaled by the bonus and pause
  // scales), the level state, the end timer; the map and every controller
  // take their step. Output: kStepNothing, kStepLevelWon or kStepShowResult.
  int Step(int32_t dt);
  // In states 1 and 2 orders and hovers act; the start, the cheats and the
  // rest in every state.
  void ApplyAction(const UserAction& action);

  // The player's first action: the minute timer starts, Workers still
  // leaving the barn are let out, the level time starts (not in NoTime)
  // and event 73; state 2.
  void Start();
  void GameOver();
  // Event 6: the end timer waits the all-tasks controller's delay.
  void OnLevelDone();
  // Fills the result: stars and time bonus from the time used, the score,
  // the resource bonus from the store.
  void ComputeResult(bool won);
  // The win: every order that has not taken effect is taken back as the
  // player's take-back does, refunded: those waiting in the queue and those
  // whose workers walk to them (at the tasks' end), with `workUnderWay`
  // also work not yet done (when the result is counted), where work that
  // has taken effect ends as done instead: such work finishes in its
  // object's own update (FinishCutWork), once the level is over too.
  void TakeBackOrdersNotInEffect(bool workUnderWay);
  // Empties the operations queue (nothing cancelled), deselects every
  // selected object, event 14.
  void ClearSelection();
  // A queued object leaves the queue; otherwise an object that accepts the
  // order is queued (a worked-on object needing several workers in front).
  void ToggleOrder(int32_t objectId);
  // A click on a child icon: the parent, when it accepts, is queued as by
  // ToggleOrder, never twice and never taken out.
  void IconOrder(int32_t iconId, int32_t parentId, bool byPlayer);
  void HoverEnter(int32_t objectId, IntPair point);
  void HoverLeave(IntPair point);

  // The view takes clicks on the map only in states 1 and 2 while input is
  // enabled.
  bool AcceptsInput() const;
  // The view's cinematic bars: no first-worker event while they show.
  void SetViewPaused(bool paused) { viewPaused = paused ? 1 : 0; }
  // The time left in ms (never below 0).
  int32_t TimeLeft() const;

  int32_t mode = 0;
  int32_t state = kLevelCreated;
  uint8_t inputEnabled = 1;
  int32_t level = 0;
  cPeriodTimer levelTimer;   // counts down and holds: the level time left
  cPeriodTimer minuteTimer;  // repeats with the minute once the level runs
  float minuteScale = 1.0f;
  float levelTimeScale = 1.0f;  // 0 while a TimeStop bonus runs
  float pauseScale = 1.0f;      // 0 while the game is paused
  cPeriodTimer endTimer;
  ScoreValues scoreValues;
  ScoreCounter score;
  LevelStatistics result;
  uint8_t viewPaused = 0;

 private:
  int StepOver(int32_t dt);
  // Once the level is over only the map's idle pass runs, but an object
  // whose work the end of play ended as done (Map::cSubjectObject::
  // finishesCutWork) takes its own update too, so that the work ends done
  // rather than stopped half way.
  void FinishCutWork(int32_t dt);
  void ReactDirectly(const GameEvent& event);
  void ShowMessageFor(const GameEvent& event);
  void ScoreEvent(const GameEvent& event);
  void CountAchievements(const GameEvent& event);
  void AddScore(int valueIndex);
  void Enqueue(int32_t objectId);
};

// The level's model (null while no level or another model runs).
cGameModel* GetLevelModel();

// The medal phase of the time panel from the level time left: 0 while the
// gold time lasts beyond its last 10 s, 1 in those 10 s, 2 and 3 the same
// for the silver time, then 4, and 5 in the last 10 s of the level.
int TimeMedalPhase(const LevelBalance& balance, int32_t timeLeft);
// The level model's level timer with the phase filled; null (phase 0)
// without a model or a balance.
const cPeriodTimer* GetTimeMedal(int& phase);

// --- Hints: objects pointed out to the player (also used by the tips) ---

// The hint arrow points at the object.
void MarkWithHint(int32_t objectId);
// With a tag, every object of that tag blinks; else, with a name ID, every
// object whose type or subType it is.
void HighlightTaskObjects(NameId typeOrSubType, NameId tag);
// For each good the cost lacks: its bonuses and producing buildings blink
// (event 78 with the kind), and the nearest reachable one from the barn is
// marked.
void HighlightResourceSources(const ResourceAmounts& cost);
// Of the objects, the first `firstCount` are tried first: the one with the
// shortest path from the point is marked; when none is reachable, the rest.
void HighlightNearestReachable(IntPair point, const int32_t* objectIds, int count, int firstCount);
void HighlightUpgradeCost(int32_t objectId);
void HighlightOperationCost(int32_t objectId);
void HighlightWorkerHut(NameId workerType);
// The obstacle nearest to both the barn and the unreachable object blinks
// and is marked.
void HighlightBlockingObstacle(int32_t objectId);
// A flying message at the point: "+amount" with the kind's "_Flying"
// animation, or with amount 0 the key's text of data/translation.ini.
void ShowFlyingMessage(const char* key, IntPair point, int kind, int amount);

// The flying witch that crosses the screen when a level is lost; its class
// installs the adder (null: none).
void SetFlyingWitchAdder(void (*adder)());

}  // namespace Game
