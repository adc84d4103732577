/*
 * Runs one level as a state machine driven by Step. While the level is not over, each step
 * advances the minute and level timers, then the map, the workers, the bonuses, the queue, the
 * tasks and the sounds; once it is over, StepOver takes its place. Clicks and hovers come in
 * through ApplyAction and end as entries in the operations queue or as selected map objects. A win
 * passes through OnLevelDone and an end delay, a loss goes straight through GameOver; both fill
 * `result` once the outcome is decided, and `endTimer` then holds the result screen back.
 */
#include "game/levels/model/game_model.h"

#include <algorithm>
#include <vector>

#include "engine/anim/fx/fx_manager.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound_music.h"
#include "game/levels/model/all_tasks_controller.h"
#include "game/levels/model/bonus_controller.h"
#include "game/levels/model/model_links.h"
#include "game/levels/model/model_names.h"
#include "game/levels/model/score_actions.h"
#include "game/map/creature_sound_timer.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/objects/subject_object.h"
#include "game/rules/developer_flags.h"
#include "game/rules/level_balance.h"
#include "game/rules/profiler/profiler.h"
#include "game/rules/progress/achievements.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"
#include "game/rules/sounds_controller.h"

namespace Game {

using model::kWorkerKind;
namespace {

// The subscriptions, in the order that decides who hears an event first.
constexpr int kModelEvents[] = {
    27,  29,  30,  38,  33,  60,  62,  63,  105, 104, 80,  83,  85,  108, 109, 110, 111, 112,
    76,  77,  106, 2,   6,   140, 141, 41,  91,  82,  81,  73,  132, 133, 56,  113, 114, 13,
    115, 117, 118, 119, 72,  122, 121, 120, 130, 129, 79,  46,  96,  101, 92,  97,  87,  18,
    19,  123, 124, 125, 180, 176, 127, 126, 128, 203, 214, 210, 206, 207, 205, 215, 213};

// Levels that open with a story scene.
constexpr int kStoryLevels[] = {4, 5, 8, 10, 11, 13, 18, 22, 23, 35, 36, 47, 51, 52};

constexpr char kLossMusic[] = "musicWitch";
constexpr char kLevelDoneMusic[] = "OnLevelDone";

// Null until SetFlyingWitchAdder sets it; GameOver tests it before the call.
void (*gFlyingWitchAdder)() = nullptr;

void Send(int id) {
  SendGameEvent(GameEvent(id));
}

// A product of a step and its scales, truncated as the timers take it.
int32_t Scaled(int32_t dt, float a, float b) {
  // The fraction is dropped: 15 ms at a scale of 0.5 gives 7, not 7.5. A scale of 0 gives a step
  // of 0, which is how a pause or a TimeStop holds a timer still.
  return static_cast<int32_t>(static_cast<float>(dt) * a * b);
}

// Map objects take a point as one int, x in the low and y in the high half.
int32_t PackPoint(IntPair point) {
  // The work is done unsigned so that a negative coordinate shifts without trouble, and x is
  // masked so that its sign bits do not run into y: the point (-1, 2) becomes 0x0002FFFF.
  return static_cast<int32_t>((static_cast<uint32_t>(point.y) << 16) |
                              (static_cast<uint32_t>(point.x) & 0xFFFFu));
}

void DeselectAllBut(const Map::cObject* keep, int32_t argument) {
  cMap* map = GetMap();
  if (!map) return;
  for (int32_t i = 0; i < map->Count(); ++i) {
    Map::cObject* object = map->ObjectAt(i);
    if (!object || object == keep || !object->IsSelected()) continue;
    // The hook runs while the selected flag is still set; the flag is cleared only afterwards.
    object->OnDeselect(argument);
    object->SetFlag(Map::kFlagSelected, false);
  }
}

// The queue places a worked-on object that needs several workers in front.
bool NeedsFront(Map::cObject* object) {
  // An object that is no cSubjectObject casts to null and goes to the back of the queue like a
  // one-worker job.
  const auto* subject = dynamic_cast<Map::cSubjectObject*>(object);
  return subject && subject->workersNeeded > 1;
}

}  // namespace

cGameModel::cGameModel() {
  levelTimer.SetFlags(cPeriodTimer::kCountDown | cPeriodTimer::kHold, true);
}

cGameModel::~cGameModel() = default;

void cGameModel::SubscribeEvents(GameEventManager& events) {
  for (int id : kModelEvents) events.Subscribe(id, this);
}

void cGameModel::StartLevel(int number, int gameMode) {
  level = number;
  mode = gameMode;
  if (const ScoreValues* values = GetScoreValues()) scoreValues = *values;
  if (const LevelBalance* balance = GetLevelBalance()) {
    levelTimer.SetPeriod(balance->tLevelTime);
    // The timer counts down, so it is filled by hand; TimeLeft then reads the whole level time
    // before the player has started.
    levelTimer.current = balance->tLevelTime;
    // Marked as finished, the timer stands still although Step already updates it; Start sets it
    // going.
    levelTimer.SetFlags(cPeriodTimer::kFinished, true);
    if (Map::cFog* fog = GetFog()) {
      fog->SetHidden(balance->bIsFog == 0);
      // Such a fog still hides what stands in it from the level's objects,
      // but the player sees nothing there.
      if (balance->bIsFog != 0 && fog->HasFog() && !fog->Background())
        LogPrintf(
            "[cFog] level %d has fog but no picture data/maps/%d/backgray.jpg: it is not drawn",
            number, number);
    }
  }
  IModelWorkers* workers = GetModelWorkers();
  // The state is settled before event 1 goes out, so a listener that looks at the model finds 0 or
  // 1 and no longer kLevelCreated.
  state =
      workers && workers->CountFreePersons(kWorkerKind, false) > 0 ? kLevelReady : kLevelStarted;
  Send(kEventLevelStarted);
  if (std::find(std::begin(kStoryLevels), std::end(kStoryLevels), number) !=
      std::end(kStoryLevels)) {
    GameEvent story(kEventOpenDialog);
    // The level number tells the receiver of event 20 which scene to open.
    story.value1 = number;
    SendGameEvent(story);
  }
}

void cGameModel::Start() {
  // A start action can arrive more than once; the test keeps a minute timer that is already
  // running from being set up and started again.
  if (minuteTimer.IsFinished()) {
    const LevelBalance* balance = GetLevelBalance();
    minuteTimer.SetPeriod(balance ? balance->MinuteTime : LevelBalance::kDefaultMinuteTime);
    minuteTimer.SetFlags(cPeriodTimer::kRepeat, true);
    minuteTimer.Start(0);
  }
  // pauseScale is left alone here: it belongs to the pause and resume events.
  minuteScale = levelTimeScale = 1.0f;
  bool released = false;
  // In state 0 no worker is free yet, but some may be on their way out of the barn. Their exits
  // are completed at once, with one event for each, and a single released worker is enough for the
  // level to begin.
  if (state == kLevelStarted) {
    if (IModelWorkers* workers = GetModelWorkers()) {
      for (int32_t id : workers->FinishBarnExits()) {
        GameEvent left(kEventPersonLeftBarn);
        left.objectId = id;
        SendGameEvent(left);
        released = true;
      }
    }
  }
  // In state 0 with nobody released the level does not begin, and a later start action tries
  // again. A start in states 2 to 4 ends here as well, so the level time is not started twice.
  if (state != kLevelReady && !released) return;
  // In the NoTime mode the timer keeps its finished mark from StartLevel, so the time left stays
  // full and cannot run out.
  if (mode != kGameModeNoTime) levelTimer.Start(0);
  Send(kEventLevelRunning);
  state = kLevelRunning;
}

int cGameModel::Step(int32_t dt) {
  ProfilerScope scope(kProfileStep);
  // This comes before the test for a finished level, so the minute goes on during the wait after a
  // win; GameOver stops the timer for a loss.
  if (minuteTimer.Update(Scaled(dt, minuteScale, pauseScale))) Send(kEventMinuteTick);
  if (state == kLevelOver) return StepOver(dt);

  if (levelTimer.Update(Scaled(dt, levelTimeScale, pauseScale))) {
    // The time left never reads below 0, whatever the last step overshot.
    levelTimer.current = std::max(levelTimer.current, 0);
    // With the developer flag set the level simply goes on with 0 ms left.
    if (!IsDeveloperFlagSet(Game_No_Time)) {
      GameOver();
      // The rest of the step is skipped. The view hears of the loss later, when StepOver returns
      // kStepShowResult.
      return kStepNothing;
    }
  }

  if (cMap* map = GetMap()) {
    map->Animate(dt);
    map->Update(dt);
  }
  // The creatures' shared sound timer runs after the map's passes, so that
  // a creature hears it finished in the step after each completion.
  Map::StepCreatureSoundTimer(dt);
  cAllTaskCompletedController* allTasks = GetLevelAllTasksController();
  if (allTasks && allTasks->IsActive()) allTasks->Update(dt);
  if (IModelWorkers* workers = GetModelWorkers()) {
    workers->Update(dt);
    // Tested after the workers' update, so a worker who becomes free in this step counts at once.
    // While the view's bars show, the event is only held back: the test is made again in each step
    // and passes once they are gone.
    if (state == kLevelStarted && !viewPaused &&
        workers->CountFreePersons(kWorkerKind, false) > 0) {
      Send(kEventFirstWorkerOut);
      state = kLevelReady;
    }
  }
  if (cBonusController* bonus = GetLevelBonusController()) bonus->Update(dt);
  if (IModelOperationsQueue* queue = GetModelOperationsQueue()) queue->Update(dt);
  if (IModelLevelTasks* tasks = GetModelLevelTasks()) tasks->Update(dt);
  if (cSoundsController* sounds = GetSoundsController()) sounds->Update(dt);
  // The fireworks and the task flares take their step with the logic step
  // of the game entry, once for every screen.

  endTimer.Update(dt);
  // The state is tested too because a timer can read as finished when no end delay was begun;
  // OnLevelDone sets the state and starts the delay together.
  if (state == kLevelTasksDone && endTimer.IsFinished()) {
    state = kLevelOver;
    // Work still under way counts as not done: the store the result reads
    // holds what a take-back would give back.
    TakeBackOrdersNotInEffect(true);
    ComputeResult(true);
    // The same timer is used a second time, now for the wait between the banner and the result;
    // from the next step on StepOver counts it down.
    endTimer.StartPeriod(kResultDelayMs);
    return kStepLevelWon;
  }
  return kStepNothing;
}

int cGameModel::StepOver(int32_t dt) {
  if (cMap* map = GetMap()) map->IdleUpdate(dt);
  FinishCutWork(dt);
  if (cSoundsController* sounds = GetSoundsController()) sounds->Update(dt);
  // The end timer takes the plain dt, so pauseScale does not hold it. Its Update reports the end
  // of the period, and only that step asks for the result.
  if (!endTimer.Update(dt)) return kStepNothing;
  if (result.won)
    if (FxManager::cFireWorks* fireworks = FxManager::cFxManager::FireWorks()) fireworks->Start();
  return kStepShowResult;
}

// Reached from the level timer and from the cheat. Unlike a win, a loss takes no orders back:
// ClearSelection only empties the queue. The state changes near the end, so event listeners called
// before that still find the old one.
void cGameModel::GameOver() {
  ClearSelection();
  if (gFlyingWitchAdder) gFlyingWitchAdder();
  Send(kEventGameOver);
  ComputeResult(false);
  minuteTimer.Stop();
  endTimer.StartPeriod(kLossDelayMs);
  state = kLevelOver;
  sndPlayMusic(kLossMusic, kMusicFade, 1, nullptr);
}

// Called for event 6, after the orders were taken back. The finished mark on the level timer also
// keeps the time from running out during the end delay, which would turn the win into a loss.
void cGameModel::OnLevelDone() {
  state = kLevelTasksDone;
  const cAllTaskCompletedController* allTasks = GetLevelAllTasksController();
  endTimer.StartPeriod(allTasks ? allTasks->EndDelay() : kDefaultEndDelayMs);
  // The time left stays as it was: the result counts the time used.
  levelTimer.SetFlags(cPeriodTimer::kFinished, true);
  sndPlayMusic(kLevelDoneMusic, 0, 1, nullptr);
}

void cGameModel::ComputeResult(bool won) {
  // Sent before the fields below are filled, so a listener must not expect the new result yet.
  Send(kEventLevelResultDecided);
  result.won = won ? 1 : 0;
  if (mode == kGameModeNoTime) {
    // Without a time limit there is nothing to measure: three stars, and neither the time used nor
    // a time bonus is written.
    result.stars = 3;
  } else {
    // With a period of 300000 ms and 120000 ms left, 180000 ms were used. When the time has run
    // out, the time used equals the period, so none of the strict comparisons with tLevelTime or
    // less holds and there are no stars.
    result.elapsed = levelTimer.period - TimeLeft();
    if (const LevelBalance* balance = GetLevelBalance()) {
      // The limits are exclusive: using exactly tGoldTime already gives two stars.
      if (result.elapsed < balance->tGoldTime) {
        result.stars = 3;
        // Only whole seconds count, as the division comes first: 45900 ms left pay 45 times the
        // one-second value. The lower medals pay no seconds.
        result.timeBonus = scoreValues.Get(kScoreThreeStarsBonus) +
                           TimeLeft() / 1000 * scoreValues.Get(kScoreOneSecondBonus);
      } else if (result.elapsed < balance->tSilverTime) {
        result.stars = 2;
        result.timeBonus = scoreValues.Get(kScoreTwoStarsBonus);
      } else if (result.elapsed < balance->tLevelTime) {
        result.stars = 1;
        result.timeBonus = scoreValues.Get(kScoreOneStarBonus);
      } else {
        result.stars = 0;
      }
    }
  }
  // A copy: points scored after this do not reach the result.
  result.levelScore = score.score;
  if (const ResourceStore* store = GetResourceStore()) {
    const ResourceAmounts& amounts = store->amounts;
    // The three kinds share one value per unit, so 10 food, 5 ore and 2 gold give 17 times that
    // value. The loop below records the other kinds as well, but they earn nothing.
    result.resourceBonus +=
        scoreValues.Get(kScoreResourceAtTheEnd) *
        (amounts[kResourceFood] + amounts[kResourceOre] + amounts[kResourceGold]);
    for (int kind = 0; kind < kResourceKindCount; ++kind) result.storeAtEnd[kind] = amounts[kind];
  }
}

// A win calls this twice: with false when the tasks are done, and with true after the end delay,
// just before the store is counted.
void cGameModel::TakeBackOrdersNotInEffect(bool workUnderWay) {
  if (IModelOperationsQueue* queue = GetModelOperationsQueue()) queue->TakeBackAll();
  if (IModelWorkers* workers = GetModelWorkers()) workers->LetGoOfOrders(workUnderWay);
}

void cGameModel::FinishCutWork(int32_t dt) {
  cMap* map = GetMap();
  if (!map) return;
  // As the map's update pass: an object whose step says it is gone goes
  // with its descendants, after the pass.
  std::vector<int32_t> gone;
  for (int32_t i = 0; i < map->Count(); ++i) {
    auto* subject = dynamic_cast<Map::cSubjectObject*>(map->ObjectAt(i));
    if (!subject || !subject->finishesCutWork || subject->IsDeleted()) continue;
    // Only the IDs are collected, so the map's list is not changed by this pass while it is being
    // walked.
    if (subject->Update(dt) || subject->IsDeleted()) gone.push_back(subject->GetId());
  }
  for (int32_t id : gone) map->DeleteWithChildren(id);
  if (!gone.empty()) map->Purge();
}

void cGameModel::ClearSelection() {
  if (IModelOperationsQueue* queue = GetModelOperationsQueue()) queue->Clear();
  DeselectAllBut(nullptr, 0);
  Send(kEventSelectionCleared);
}

void cGameModel::Enqueue(int32_t objectId) {
  IModelOperationsQueue* queue = GetModelOperationsQueue();
  cMap* map = GetMap();
  Map::cObject* object = map ? map->FindById(objectId) : nullptr;
  // The queue holds an object once; a second request for it is dropped here, which is what makes
  // repeated icon clicks harmless to the order.
  if (!queue || !object || queue->Contains(objectId)) return;
  queue->Enqueue(objectId, NeedsFront(object), false);
}

void cGameModel::ToggleOrder(int32_t objectId) {
  IModelOperationsQueue* queue = GetModelOperationsQueue();
  cMap* map = GetMap();
  Map::cObject* object = map ? map->FindById(objectId) : nullptr;
  if (!queue || !object) return;
  // Removal comes first, so an object already queued is not asked to accept the work again.
  if (queue->Contains(objectId)) {
    queue->Remove(objectId);
    return;
  }
  if (object->RequestOperation(true)) Enqueue(objectId);
}

void cGameModel::IconOrder(int32_t iconId, int32_t parentId, bool byPlayer) {
  cMap* map = GetMap();
  Map::cObject* parent = map ? map->FindById(parentId) : nullptr;
  // The queue is looked for before the parent is asked, so no request is accepted that could not
  // be queued.
  if (!parent || !GetModelOperationsQueue()) return;
  const Map::cObject* icon = map->FindById(iconId);
  // An icon that is no longer on the map does not stop the order; the parent then gets a subType
  // of 0.
  const NameId iconSubType = icon ? icon->GetSubType() : 0;
  if (parent->RequestIconOperation(iconId, iconSubType, byPlayer)) Enqueue(parentId);
}

void cGameModel::HoverEnter(int32_t objectId, IntPair point) {
  cMap* map = GetMap();
  Map::cObject* object = map ? map->FindById(objectId) : nullptr;
  if (!object) return;
  const int32_t argument = PackPoint(point);
  object->Select(argument);
  object->OnSelectedAgain(argument);
  // The others are deselected after the new object is selected, and the new one is passed as the
  // exception so that it keeps its selection.
  DeselectAllBut(object, argument);
}

void cGameModel::HoverLeave(IntPair point) {
  DeselectAllBut(nullptr, PackPoint(point));
}

void cGameModel::ApplyAction(const UserAction& action) {
  // Start and the cheats below do not look at this; orders and hovers do.
  const bool playing = state == kLevelReady || state == kLevelRunning;
  const IntPair point{action.x, action.y};
  switch (action.kind) {
    case kActionStart:
      Start();
      break;
    case kActionOrder:
      if (playing) ToggleOrder(action.objectId);
      break;
    case kActionHoverEnter:
      if (playing) HoverEnter(action.objectId, point);
      break;
    case kActionHoverLeave:
      if (playing) HoverLeave(point);
      break;
    // The cheat sends the event a real completion uses, so taking back orders, clearing the
    // selection and the end delay all follow the normal path.
    case kActionCheatWin: {
      GameEvent done(kEventAllTasksDone);
      done.value1 = 1;
      SendGameEvent(done);
      break;
    }
    case kActionCheatLose:
      GameOver();
      break;
    case kActionCheatAchievement: {
      const int number = Random::getPeriod(0, kAchievementCount - 1);
      if (AchievementTable* table = GetAchievementTable()) table->AddProgress(number, 10000);
      break;
    }
    // The kinds that are only logged end here.
    default:
      break;
  }
}

bool cGameModel::AcceptsInput() const {
  return (state == kLevelReady || state == kLevelRunning) && inputEnabled;
}

int32_t cGameModel::TimeLeft() const {
  return std::max(levelTimer.current, 0);
}

// The cast gives null both when there is no model and when the running one is of another class.
cGameModel* GetLevelModel() {
  return dynamic_cast<cGameModel*>(GetGameModel());
}

// The limits are turned from time used into time left, in 64 bits so that the differences cannot
// overflow. With a level of 300 s, gold at 120 s and silver at 200 s, they are 180 s and 100 s
// left: 195 s gives phase 0, 185 s gives 1, 150 s gives 2, 105 s gives 3, 50 s gives 4 and 8 s
// gives 5. The strict comparisons agree with the stars in ComputeResult.
int TimeMedalPhase(const LevelBalance& balance, int32_t timeLeft) {
  const int64_t t = timeLeft;
  const int64_t gold = int64_t{balance.tLevelTime} - balance.tGoldTime;
  const int64_t silver = int64_t{balance.tLevelTime} - balance.tSilverTime;
  if (t > gold + 10000) return 0;
  if (t > gold) return 1;
  if (t > silver + 10000) return 2;
  if (t > silver) return 3;
  return t <= 10000 ? 5 : 4;
}

const cPeriodTimer* GetTimeMedal(int& phase) {
  phase = 0;
  const cGameModel* model = GetLevelModel();
  const LevelBalance* balance = GetLevelBalance();
  if (!model || !balance) return nullptr;
  phase = TimeMedalPhase(*balance, model->TimeLeft());
  // The pointer leads into the model itself and must not be kept beyond the level.
  return &model->levelTimer;
}

void SetFlyingWitchAdder(void (*adder)()) {
  gFlyingWitchAdder = adder;
}

}  // namespace Game
