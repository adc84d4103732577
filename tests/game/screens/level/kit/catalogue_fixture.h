#pragma once
// What the tests of the sample's catalogue levels share: the game's entry in
// a copy of the sample folder, started straight into a level by its flags
// (a fixed seed and the game log), logic steps of 25 ms drawn or not, clicks
// on the pictures of objects as they are drawn (and at map points), a
// journal of game events with the step each came in, and pictures of the
// window kept in build/artifacts.
//
// A plan's run looks as a person does (LookAsAPerson), at its start, before
// each click and after its last move, on the finished frame: everything a
// person is to click is seen and answers a click anywhere on its picture,
// the task panel's rows read right, nothing of the HUD covers a button or a
// text of it, and each tip covers nothing to click; each click's sign is seen, and by
// the end the level has shown every task. (The sanitizer build looks at the
// plan's start and end only, and at the signs in their own test.)
//
// A run may also go at a frame pace (PlayAtFramePace): pass by pass of the
// engine's main loop, its clicks through the engine's window procedure,
// each press read only after the steps of the pass that followed the frame
// the person looked at.
//
// A catalogue level's test: its files checked (sample_files::CheckSample), a
// scripted run whose game log is the same twice and once drawn
// (ScriptedRunLog), or whose log and map are the same at every frame pace
// (ExpectSameRunAtEveryFramePace), what the level shows, and its pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "campaign_plan.h"
#include "engine/anim/period_timer.h"
#include "engine/core/app/app_input.h"
#include "engine/core/app/app_state.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_input.h"
#include "frame_sight.h"
#include "game/entry/entry_fixture.h"
#include "game/entry/game_entry.h"
#include "game/entry/logic_step.h"
#include "game/entry/map_digest.h"
#include "game/levels/level_controllers.h"
#include "game/levels/model/game_model.h"
#include "game/levels/model/model_links.h"
#include "game/levels/tasks/level_task_container.h"
#include "game/levels/view/game_view.h"
#include "game/levels/workers/workers_controller.h"
#include "game/map/map.h"
#include "game/map/path_finder.h"
#include "game/objects/bonuses/bonus_place.h"
#include "game/objects/creatures/obstacle_creature.h"
#include "game/objects/fire/fire.h"
#include "game/objects/fire/well.h"
#include "game/objects/persons/person.h"
#include "game/objects/subject_object.h"
#include "game/rules/game_event.h"
#include "game/rules/level_balance.h"
#include "game/rules/resource_store.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/hud/quest_window.h"
#include "game/screens/level/kit/packed_point.h"
#include "hud_sight.h"
#include "platform/window/input_codes.h"
#include "support/picture_checks.h"
#include "support/png_image.h"
#include "support/test_support.h"
#include "task_row_checks.h"
#include "window_sight.h"

namespace catalogue_test {

// The end of a scripted run: every obstacle that moved or went left the
// path grid as a fresh marking of the obstacles standing has it.
inline void ExpectFreshPathGrid() {
  for (const PathPoint& cell : StaleObstacleCells())
    ADD_FAILURE() << "path grid cell " << cell.x << "," << cell.y << " level " << cell.z
                  << " is not as a fresh marking of the obstacles standing has it";
}

// The orders the level took that wait for workers while a worker who could
// serve them is free, each named by its object's tag: a worked-on object
// whose work is paid and waits for its workers while a free person of its
// kind (in the barn, when its workers start out together) can walk to it;
// a fire handed to the well that the well no longer holds, or holds unserved
// while it draws no water, the store pays the water and a worker is free.
inline std::vector<std::string> OrdersWaitingBesideAFreeWorker() {
  std::vector<std::string> waiting;
  cMap* map = GetMap();
  Game::cWorkersController* workers = Game::GetLevelWorkers();
  if (!map || !workers) return waiting;
  const auto name = [](const Map::cObject& object) {
    return std::string(*object.GetTagName() ? object.GetTagName() : "an object without a tag") +
           " (" + std::to_string(object.GetId()) + ")";
  };
  const Map::cWell* well = nullptr;
  for (int32_t i = 0; i < map->Count() && !well; ++i)
    well = dynamic_cast<const Map::cWell*>(map->ObjectAt(i));
  const bool freeWorker = workers->CountFreePersons(0, false) > 0;
  for (int32_t i = 0; i < map->Count(); ++i) {
    auto* subject = dynamic_cast<Map::cSubjectObject*>(map->ObjectAt(i));
    if (!subject || subject->IsDeleted()) continue;
    if (subject->operation.state == Game::PersonOperation::kRequested) {
      const NameId kind = subject->workerType;
      const int needed = subject->needsFreeWorkers ? std::max(subject->workersNeeded, 1) : 1;
      if (workers->CountFreePersons(kind, subject->TakesWorkersTogether()) >= needed &&
          workers->IsReachable(subject->GetId(), false, kind, true))
        waiting.push_back(name(*subject) + " waits for its workers");
    }
    const auto* fire = dynamic_cast<const Map::cFire*>(subject);
    if (!well || !fire || !fire->finished || !fire->AwaitsWater() ||
        fire->operation.state != Game::PersonOperation::kIdle)
      continue;
    const auto holds = [&](const auto& requests) {
      for (int32_t id : requests)
        if (id == fire->GetId()) return true;
      return false;
    };
    const ResourceStore* store = GetResourceStore();
    const bool paid = store && ResourceAmountsCover(store->amounts,
                                                    fire->operationTimes.GetCost(kOperationRepair));
    if (!holds(well->waitingRequests) && !holds(well->requestsInProgress))
      waiting.push_back(name(*fire) + ": the well lost its request for water");
    else if (!well->busy && paid && freeWorker)
      waiting.push_back(name(*fire) + " waits for the well");
  }
  return waiting;
}

// Every event of the numbers, with the logic step it came in.
class Journal : public Game::cObserver {
 public:
  struct Seen {
    GameEvent event;
    int step;
  };
  void OnEvent(const GameEvent& e) override { seen.push_back({e, *step}); }
  // The first of the id (and object id, unless -2), or null.
  const Seen* First(int id, int objectId = -2) const {
    for (const Seen& s : seen)
      if (s.event.id == id && (objectId == -2 || s.event.objectId == objectId)) return &s;
    return nullptr;
  }
  int Count(int id) const {
    int n = 0;
    for (const Seen& s : seen) n += s.event.id == id;
    return n;
  }
  std::vector<Seen> seen;
  const int* step = nullptr;
};

// --- What a person sees and clicks ---

// Where clicks go: straight to the windows' dispatch (a press alone), or,
// in a run at a frame pace (CatalogueLevelTest::PlayAtFramePace), through
// the engine's window procedure as the main loop hands it a pass's
// messages: the pointer's move, the press and the release together, no
// frame between them.
inline bool gClicksThroughTheWindow = false;

// A left click at a map point.
inline void LeftClick(int x, int y) {
  if (gClicksThroughTheWindow) {
    const int64_t at = platform::PackPoint(x, y);
    gApp().loopStarted = true;
    for (const auto& [message, held] : {std::pair{platform::kWmMouseMove, 0u},
                                        std::pair{platform::kWmLButtonDown, platform::kMkLButton},
                                        std::pair{platform::kWmLButtonUp, 0u}})
      appWndProcAt(entry_test::gNowMs, message, held, at);
    return;
  }
  UIDispatchKeyDown(1, level_test::At(x, y));
}

// The object's own picture as the frame's pass draws it now (its look, or
// all its sprites but its signs), whatever is drawn over it.
inline CapturedPicture PictureOf(const Map::cObject& object) {
  const FrameSight frame;
  return frame.Of(object).picture;
}

// The middle of what shows of the object's picture on the finished frame,
// where a person clicks it: empty when a click there reaches it, else what
// is wrong.
inline std::string ClickPointOf(Map::cObject& object, IntPair* at) {
  const FrameSight frame;
  const CapturedSight sight = frame.Of(object);
  if (!sight.picture.Shown()) return Named(&object) + " is not drawn";
  if (!ClickPointOn(sight, at))
    return "nothing of " + Named(&object) + " shows: it is under " +
           frame.MostlyUnder(sight, &object);
  Map::cObject* reached = ObjectForClick(*at);
  if (reached == &object) return "";
  const bool underHud = !reached && GetMap()->HitTest(*at);
  const CapturedPicture& picture = sight.picture;
  return "a click on " + Named(&object) + " at " + std::to_string(at->x) + "," +
         std::to_string(at->y) + " (its picture " +
         Rect(picture.left, picture.top, picture.right, picture.bottom) + ") reaches " +
         (underHud ? HudPartAt(*at) + " over it" : Named(reached));
}

// A left click on the middle of what shows of the object's picture now, as
// a person clicks it; none, and a failure saying why, when a click there
// would not reach it.
inline ::testing::AssertionResult ClickOn(Map::cObject& object) {
  IntPair at;
  if (const std::string fault = ClickPointOf(object, &at); !fault.empty())
    return ::testing::AssertionFailure() << fault;
  LeftClick(at.x, at.y);
  return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult ClickOn(const char* tag) {
  cMap* map = GetMap();
  Map::cObject* object = map ? map->FindByTag(tag) : nullptr;
  if (!object) return ::testing::AssertionFailure() << "no object " << tag;
  return ClickOn(*object);
}

class CatalogueLevelTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    UseSample();
  }
  void TearDown() override {
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
    PlayAtFramePace(0);
    EntryTest::TearDown();
  }
  // Runs from now on pass by pass of the engine's main loop, a frame every
  // `ms` of wall time, and clicks reach the game through its window
  // procedure (0: logic steps one by one, clicks straight to the windows).
  void PlayAtFramePace(int ms) {
    frameMs = ms;
    gClicksThroughTheWindow = ms > 0;
    if (ms > 0) UseRecordingGraphics();
  }

  // Straight into the level, with a fixed seed and the game log.
  void Flags(int level, const std::string& more = "") {
    Put("data/test.ini", "[main]\nGame_No_Menu=1\nGame_Test_Level=" + std::to_string(level) +
                             "\nGame_Log_On_Playback=1\nGame_Random_Seed=7\n" + more);
  }
  // Logic steps of 25 ms, each followed by the frames of the run's pace,
  // until the condition holds; false when it did not within `limit` steps. A
  // story dialog that waits for a key gets one, as a player gives it.
  template <class Condition>
  bool StepUntil(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      PassStoryDialog();
      const bool story = StoryShown();
      const int before = step;
      EXPECT_TRUE(Advance());
      if (story) storySteps += step - before;
    }
    return condition();
  }
  // One logic step and what follows it, or at a frame pace one pass of the
  // main loop: the engine's clock moves on by the frame's time, and the
  // game's frame takes the steps due and draws once (on the run's
  // graphics). False when the game ended.
  bool Advance() {
    if (frameMs <= 0) {
      ++step;
      const bool running = GameLogicStep();
      AfterStep();
      return running;
    }
    gApp().loopStarted = true;
    const int32_t before = Random::GetStepTime();
    entry_test::gNowMs += static_cast<uint64_t>(frameMs);
    const bool running = GameFrame() == 0;
    step += (Random::GetStepTime() - before) / kLogicStepMs;
    WatchOrders();
    if (afterStep) afterStep();
    if (!pendingSigns.empty()) LookAtPendingSigns(false);
    return running;
  }
  // After each logic step: the map's digest when a run at every pace
  // records it; when `draw` is set, a picture run's frames or a drawn run's,
  // else those of `pace`.
  void AfterStep() {
    WatchOrders();
    WatchMessages();
    if (afterStep) afterStep();
    if (recordPaceDigest) paceDigest.Record();
    if (draw && pictureRun) {
      DrawFrames(step, kPictureRunPace);
    } else if (draw) {
      DrawStep(step);
    } else {
      DrawFrames(step, pace);
    }
    if (!pendingSigns.empty()) LookAtPendingSigns(false);
  }
  void Steps(int count) {
    StepUntil([] { return false; }, count);
  }
  // The journal hears events of the id from now on (once, however often
  // asked).
  void Listen(int id) {
    GameEventManager* bus = GetGameEventManager();
    if (!bus || std::find(listened.begin(), listened.end(), id) != listened.end()) return;
    bus->Subscribe(id, &journal);
    listened.push_back(id);
  }
  // Plays a campaign plan's moves as a player would: each click, then logic
  // steps until its condition holds (an event counts from the move's click,
  // or from the last click for a move without one). A tutorial tip that opens meanwhile is
  // closed with a click beside it, or on the object it points at when it
  // asks for that; a story dialog waiting for a key gets one. A person's
  // `pause` (logic steps) passes before each click, once what is open is
  // closed. A click the game refuses (its object shows the refusal sign: in
  // the Normal mode, say, while no worker is free) is given again after the
  // pause, as a person who sees the sign does.
  ::testing::AssertionResult RunPlan(const std::vector<campaign::Move>& moves, int pause = 0) {
    for (const campaign::Move& move : moves)
      if (move.untilEvent) Listen(move.untilEvent);
    ForgetLooks();
    LookAsAPerson("at the plan's start");
    // A wait without a click also sees what the last click brought about.
    size_t from = journal.seen.size();
    for (size_t i = 0; i < moves.size(); ++i) {
      const campaign::Move& move = moves[i];
      if (move.Clicks()) {
        // A player reads and closes what is open before clicking the map,
        // then takes a moment to find where to click.
        Pause waited{step};
        if (!StepUntil([&] { return PauseOver(waited, pause); }, pause + 800))
          return ::testing::AssertionFailure() << "move " << i << ": a tip or dialog stays open";
        // The sanitizer build looks at the plan's start and end only.
        if (!testing_support::kSanitizedBuild) LookAsAPerson("before move " + std::to_string(i));
        from = journal.seen.size();
        refusals.Snap();
        if (::testing::AssertionResult clicked = ClickMove(move); !clicked)
          return ::testing::AssertionFailure() << "move " << i << ": " << clicked.message();
        for (int again = 0; again < kRefusedClickSteps && refusals.Rose();) {
          const int before = step;
          waited = Pause{step};
          StepUntil([&] { return PauseOver(waited, std::max(pause, 10)); }, 800);
          again += step - before;
          refusals.Snap();
          if (::testing::AssertionResult clicked = ClickMove(move); !clicked)
            return ::testing::AssertionFailure() << "move " << i << ": " << clicked.message();
        }
        if (refusals.Rose())
          return ::testing::AssertionFailure() << "move " << i << ": the click stays refused";
      }
      const NameId tag = move.untilTag.empty() ? 0 : GetNameId(move.untilTag.c_str());
      const bool waits = move.untilEvent != 0 || move.untilResource >= 0;
      int taken = 0;
      const auto holds = [&] {
        for (size_t k = from; move.untilEvent && k < journal.seen.size(); ++k) {
          const GameEvent& e = journal.seen[k].event;
          const NameId named = move.untilTask ? static_cast<NameId>(e.value1) : e.tag;
          if (e.id == move.untilEvent && (!tag || named == tag)) return true;
        }
        const ResourceStore* store = GetResourceStore();
        return move.untilResource >= 0 && move.untilResource < 4 && store &&
               store->amounts[move.untilResource] >= move.untilAmount;
      };
      while (waits ? !holds() : taken < move.steps) {
        if (taken >= (waits ? move.limit : move.steps))
          return ::testing::AssertionFailure()
                 << "move " << i << " of the plan: no event " << move.untilEvent << " "
                 << move.untilTag << " nor resource " << move.untilResource
                 << " >= " << move.untilAmount << " within " << move.limit << " steps";
        PassTipsAndDialogs();
        const int before = step;
        if (!Advance()) return ::testing::AssertionFailure() << "the game ended";
        taken += std::max(step - before, 1);
      }
    }
    LookAsAPerson("after the last move");
    LookAtPendingSigns(true);
    // Every task the level has showed while it was played.
    for (const std::string& fault : panel.NeverShown()) {
      const Game::cGameModel* model = Game::GetLevelModel();
      ADD_FAILURE() << "level " << (model ? model->level : 0) << ": " << fault;
    }
    return ::testing::AssertionSuccess();
  }
  // A person's pause before a click: the logic steps that passed while
  // nothing was open to read, each look counting those since the last (the
  // first look one).
  struct Pause {
    int seen = 0;
    int waited = 0;
  };
  bool PauseOver(Pause& count, int pause) {
    const int passed = std::max(step - count.seen, 1);
    count.seen = step;
    if (PassTipsAndDialogs()) return false;
    count.waited += passed;
    return count.waited > pause;
  }
  // The move's click: on the middle of its object's picture as drawn now
  // (when that reaches the object), or at its map point.
  ::testing::AssertionResult ClickMove(const campaign::Move& move) {
    if (move.object.empty()) {
      Click(move.x, move.y);
      return ::testing::AssertionSuccess();
    }
    Map::cObject* object = Tagged(move.object.c_str());
    if (object && move.placeBonus) {
      auto* place = dynamic_cast<Map::cBonusPlace*>(object);
      object = place ? GetMap()->FindById(place->GetCurrentBonusId()) : nullptr;
    }
    if (!object)
      return ::testing::AssertionFailure()
             << "no object " << (move.placeBonus ? "on the place " : "") << move.object;
    // At a slow frame pace the loop takes in the messages of a pass before
    // its steps: a press made while a frame shows is handled only after the
    // next pass's steps, which the person has not seen.
    if (frameMs > 0) {
      const int32_t id = object->GetId();
      for (int pass = 0; pass <= kReactionMs / frameMs; ++pass)
        if (!Advance()) return ::testing::AssertionFailure() << "the game ended";
      object = GetMap()->FindById(id);
      if (!object || object->IsDeleted())
        return ::testing::AssertionFailure() << move.object << " went before the press";
    }
    const ClickAnswer before = AnswerOf(*object);
    if (::testing::AssertionResult clicked = ClickOn(*object); !clicked) return clicked;
    const ClickAnswer after = AnswerOf(*object);
    if (!Answered(before, after))
      return ::testing::AssertionFailure()
             << "a click on " << Named(object) << " gives neither its order nor its refusal sign";
    // The sanitizer build looks at the signs in their own test. A sign
    // hidden at its first frame (the witch flying over the fire just then)
    // is looked at again while it shows, as a person's eye stays on it.
    if (const std::string fault =
            testing_support::kSanitizedBuild ? std::string() : SignFault(*object, before, after);
        !fault.empty())
      pendingSigns.push_back({object->GetId(), step, fault, before, after});
    return ::testing::AssertionSuccess();
  }
  // The signs a click started that were not seen at once. A sign shows a
  // while (the yes sign's end frame stays until a worker comes, the refusal
  // sign's 400 ms after its animation), and what passes over its object
  // may hide it a moment: the witch's smoke stays over the fires she lit
  // until she leaves. Each is seen while it shows, within the two seconds a
  // person's eye stays on what a passing cover hides (as for the objects
  // themselves, kUnseenGraceSteps); one that goes unseen, or is still
  // unseen then or when play stops (`atEnd`), is a fault a person meets.
  void LookAtPendingSigns(bool atEnd) {
    std::vector<PendingSign> waiting;
    for (PendingSign& sign : pendingSigns) {
      cMap* map = GetMap();
      auto* object =
          dynamic_cast<Map::cSubjectObject*>(map ? map->FindById(sign.objectId) : nullptr);
      if (!object) continue;
      if (SignFault(*object, sign.before, sign.after).empty()) continue;
      const bool shows = SignShows(*object, sign.before, sign.after);
      if (!atEnd && shows && step - sign.since < kUnseenGraceSteps) {
        waiting.push_back(sign);
        continue;
      }
      if (faultsSeen.insert("sign of " + Named(object)).second) {
        const Game::cGameModel* model = Game::GetLevelModel();
        ADD_FAILURE() << "level " << (model ? model->level : 0) << ": " << sign.fault
                      << " (at the click; nor is a third of it seen in the "
                      << (step - sign.since) * 25 << " ms after"
                      << (shows ? ")" : ", till it goes)");
      }
    }
    pendingSigns.swap(waiting);
  }
  // What a person sees of an object's answer to a click: its order in the
  // queue, its yes and no signs. No step passes between two of these around
  // a click, so a sign that differs was started by it.
  struct ClickAnswer {
    bool subject = false;
    bool queued = false;
    cPeriodTimer yes, no;
  };
  static ClickAnswer AnswerOf(const Map::cObject& object) {
    ClickAnswer answer;
    if (Game::IModelOperationsQueue* queue = Game::GetModelOperationsQueue())
      answer.queued = queue->Contains(object.GetId());
    if (const auto* worked = dynamic_cast<const Map::cSubjectObject*>(&object)) {
      answer.subject = true;
      answer.yes = worked->yesSign.Timer();
      answer.no = worked->noSign.Timer();
    }
    return answer;
  }
  // The click gave an order (queued, or taken by the object's own way with
  // its yes sign), took one back, or showed the refusal sign; an object that
  // is not worked on answers in its own way.
  static bool Differ(const cPeriodTimer& a, const cPeriodTimer& b) {
    return a.current != b.current || a.flags != b.flags || a.period != b.period;
  }
  static bool Answered(const ClickAnswer& before, const ClickAnswer& after) {
    return !after.subject || before.queued != after.queued || Differ(before.yes, after.yes) ||
           Differ(before.no, after.no);
  }
  // Whether the sign a click started (as SignFault tells it) still shows.
  static bool SignShows(const Map::cSubjectObject& object, const ClickAnswer& before,
                        const ClickAnswer& after) {
    using Sign = Map::cSubjectObject::Sign;
    const Sign now = object.GetSignToDraw();
    if (Differ(before.no, after.no)) return now == Sign::kNoAnimated || now == Sign::kNoHeld;
    return now == Sign::kYesAnimated || now == Sign::kYesHeld;
  }
  // The sign a click started, as the finished frame shows it at once (its
  // first, smallest frame): drawn, and a third of it at least seen through
  // what is drawn after it (a sign is a bold mark: a third of it tells yes
  // from no, a fire's thin smoke drifting over it leaves that much). Empty
  // when no sign started or it is seen.
  static std::string SignFault(const Map::cObject& object, const ClickAnswer& before,
                               const ClickAnswer& after) {
    const auto* worked = dynamic_cast<const Map::cSubjectObject*>(&object);
    if (!worked) return "";
    const bool no = Differ(before.no, after.no);
    if (!no && !Differ(before.yes, after.yes)) return "";
    const char* kind = no ? "refusal" : "yes";
    const CSprite* sprite = no ? worked->noSign.GetSprite() : worked->yesSign.GetSprite();
    if (!sprite)
      return "the " + std::string(kind) + " sign of " + Named(&object) + " has no picture";
    const FrameSight frame;
    const CapturedSight sight = frame.OfSign(object, sprite);
    if (!sight.picture.Shown())
      return "a click on " + Named(&object) + " starts its " + kind + " sign, which is not drawn";
    if (sight.seen * 3 < sight.picture.pixels)
      return "a person sees only " + std::to_string(sight.seen * 100 / sight.picture.pixels) +
             "% of the " + kind + " sign of " + Named(&object) + ": it is under " +
             frame.MostlyUnder(sight, &object);
    return "";
  }
  // The objects a person is to click now, neither hidden nor going: every
  // one that takes orders (a worked-on object the map's click may reach,
  // its work not all done) and every one an unfinished task names.
  static std::vector<Map::cObject*> ObjectsToClick() {
    std::vector<Map::cObject*> found;
    cMap* map = GetMap();
    if (!map) return found;
    auto* tasks = dynamic_cast<Task::cLevelTaskContainer*>(GetLevelTaskContainer());
    const auto named = [&](const Map::cObject& object) {
      for (int i = 0; tasks && i < tasks->Count(); ++i) {
        const Task::cLevelTask* task = tasks->At(i);
        if (task->isFinished || task->isHidden) continue;
        if (task->objectTagId != 0 && task->objectTagId == object.GetTag()) return true;
        if (task->objectTypeId != 0 &&
            (task->objectTypeId == object.GetType() || task->objectTypeId == object.GetSubType()))
          return true;
      }
      return false;
    };
    for (int32_t i = 0; i < map->Count(); ++i) {
      Map::cObject* object = map->ObjectAt(i);
      if (object->HasFlag(Map::kFlagHidden | Map::kFlagDeleted) || object->IsFading()) continue;
      // Workers, places (their bonuses take the orders) and what is done
      // with take none; plain objects take none either.
      const auto* worked = dynamic_cast<const Map::cSubjectObject*>(object);
      if (worked && (worked->finished || dynamic_cast<const Map::cPerson*>(object) ||
                     dynamic_cast<const Map::cBonusPlace*>(object)))
        continue;
      // A creature on its way is not there yet.
      const auto* creature = dynamic_cast<const Map::cObstacleCreature*>(object);
      if (creature && !creature->AppearTimer().IsFinished()) continue;
      if ((worked && object->HasFlag(Map::kFlagClickable)) || named(*object))
        found.push_back(object);
    }
    return found;
  }
  // What is wrong now with what a person is to click, as the finished frame
  // shows it (SightFault): each object not drawn, too little of it seen or
  // too small, part of it under the HUD, a part of it a click does not
  // reach, or a hit area far past it; `unseen` tells the faults of what
  // shows.
  struct PictureFault {
    const Map::cObject* object;
    std::string text;
    bool unseen;
  };
  static std::vector<PictureFault> PictureFaults(const FrameSight& frame) {
    std::vector<PictureFault> faults;
    for (Map::cObject* object : ObjectsToClick()) {
      IntPair at;
      bool unseen = false;
      if (std::string fault = SightFault(frame, *object, &at, &unseen); !fault.empty())
        faults.push_back({object, std::move(fault), unseen});
    }
    return faults;
  }
  static std::vector<PictureFault> PictureFaults() {
    const FrameSight frame;
    return PictureFaults(frame);
  }
  // What a person sees now, unless a tip or a story window is open (the
  // next look sees it): everything a person is to click is seen and a click
  // anywhere on it reaches it, and the task panel reads right
  // (TaskPanelWatch). Each fault once a run, with the moment it was first
  // seen; what shows of an object counts once it has stayed unseen for two
  // seconds (the witch flying over a fire hides it only for a moment).
  void LookAsAPerson(const std::string& when) {
    auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
    if (!view || view->Tips().IsShown() || StoryShown()) return;
    const Game::cGameModel* model = Game::GetLevelModel();
    const std::string at = "level " + std::to_string(model ? model->level : 0) + ", " + when + ": ";
    const FrameSight frame;
    std::map<std::string, int> stillUnseen;
    for (const PictureFault& fault : PictureFaults(frame)) {
      const std::string name = Named(fault.object);
      if (fault.unseen) {
        const auto since = unseenSince.find(name);
        const int first = since == unseenSince.end() ? step : since->second;
        stillUnseen[name] = first;
        if (step - first < kUnseenGraceSteps) continue;
      }
      if (faultsSeen.insert(name).second) ADD_FAILURE() << at << fault.text;
    }
    unseenSince.swap(stillUnseen);
    for (const std::string& fault : panel.Look(frame, step, kUnseenGraceSteps))
      ADD_FAILURE() << at << fault;
    for (const std::string& fault : TimeFlagFaults(frame))
      if (faultsSeen.insert("the time bar's flags").second) ADD_FAILURE() << at << fault;
    for (const std::string& fault : hudCover.Look(frame)) ADD_FAILURE() << at << fault;
    // Told once a run, whatever the pixels it counts at each look.
    for (const std::string& fault : HudWindowFaults()) {
      std::string key = "the HUD: " + fault;
      key.erase(std::remove_if(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }),
                key.end());
      if (faultsSeen.insert(key).second) ADD_FAILURE() << at << fault;
    }
  }
  // The flying messages a person reads, looked at four times a second (the
  // sanitizer build looks at them in their own test).
  void WatchMessages() {
    if (testing_support::kSanitizedBuild || step % 10 != 0) return;
    for (const MessageSeen& message : MessageFaults())
      if (faultsSeen.insert("message " + std::to_string(message.id)).second) {
        const Game::cGameModel* model = Game::GetLevelModel();
        ADD_FAILURE() << "level " << (model ? model->level : 0) << ", step " << step << ": "
                      << message.fault;
      }
  }
  void ForgetLooks() {
    faultsSeen.clear();
    tipsLooked.clear();
    pendingSigns.clear();
    unseenSince.clear();
    panel.Forget();
    hudCover.Forget();
  }
  // The tasks done, the level ends won inside the gold time, with a quarter
  // of it to spare.
  void ExpectWonWithRoom() {
    EXPECT_NE(journal.First(kEventAllTasksDone), nullptr);
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(StepUntil([&] { return model->state == Game::kLevelOver; }, 800));
    EXPECT_EQ(model->result.won, 1);
    const LevelBalance* balance = GetLevelBalance();
    ASSERT_NE(balance, nullptr);
    EXPECT_LE(model->result.elapsed * 4, balance->tGoldTime * 3)
        << "won in " << model->result.elapsed << " ms, gold time " << balance->tGoldTime;
  }
  // The level played by its plan from its start, in task order and then in
  // reverse (when the plan has one): each run won, the path grid at its end
  // as a fresh marking of the obstacles standing has it.
  void ExpectWonInEitherOrder(const campaign::LevelPlan& plan) {
    for (const auto* moves : {&plan.taskOrder, &plan.reverseOrder}) {
      if (moves->empty()) continue;
      SCOPED_TRACE(moves == &plan.taskOrder ? "task order" : "reverse order");
      journal.seen.clear();
      step = 0;
      ForgetOrders();
      EnterLevel({kEventAllTasksDone});
      WaitUntilReady();
      EXPECT_TRUE(RunPlan(*moves));
      ExpectWonWithRoom();
      ExpectFreshPathGrid();
      ExpectNoOrderWaitedBesideAFreeWorker();
      if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
      StopGame();
    }
  }
  // Orders that wait beside a free worker longer than a moment, since the
  // run's start (ForgetOrders).
  void WatchOrders() {
    std::map<std::string, int> now;
    for (const std::string& order : OrdersWaitingBesideAFreeWorker()) {
      const auto before = orderWaits.find(order);
      const int steps = before == orderWaits.end() ? 1 : before->second + 1;
      now[order] = steps;
      if (steps == kOrderWaitSteps)
        orderFaults.push_back(order + " from step " + std::to_string(step - steps + 1));
    }
    orderWaits.swap(now);
  }
  void ForgetOrders() {
    orderWaits.clear();
    orderFaults.clear();
  }
  // The end of a scripted run: no order the level took waited beside a
  // worker free to serve it, nor waits so now.
  void ExpectNoOrderWaitedBesideAFreeWorker() {
    for (const std::string& fault : orderFaults) ADD_FAILURE() << fault;
    for (const std::string& order : OrdersWaitingBesideAFreeWorker())
      ADD_FAILURE() << order << " at the end, step " << step;
    ForgetOrders();
  }

  // A shown tip closed and a story dialog waiting for a key moved on, as a
  // player does; true while either is open.
  bool PassTipsAndDialogs() {
    auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
    if (!view) return false;
    Game::cTips& tips = view->Tips();
    const bool tipShown = tips.IsShown();
    if (tipShown) {
      LookAtTip(tips);
      if (!tips.RequiresClick()) {
        Click(2, 2);
      } else if (Map::cObject* target = GetMap() ? GetMap()->FindByTagId(tips.Target()) : nullptr) {
        IntPair at;
        if (const std::string fault = ClickPointOf(*target, &at); !fault.empty()) {
          ADD_FAILURE() << "the tip's object: " << fault;
          at = target->GetIntPosition();
        }
        Click(at.x, at.y);
      }
    }
    const bool questShown = StoryShown();
    PassStoryDialog();
    return tipShown || questShown;
  }
  // A tip as a person reads it, once each (TipFaults).
  void LookAtTip(const Game::cTips& tips) {
    if (!tipsLooked.insert(tips.state).second) return;
    const Game::cGameModel* model = Game::GetLevelModel();
    const std::string at = "level " + std::to_string(model ? model->level : 0) + ", tip " +
                           std::to_string(tips.state + 1) + ": ";
    const FrameSight frame;
    for (const std::string& fault : TipFaults(frame, tips, ObjectsToClick()))
      ADD_FAILURE() << at << fault;
  }
  // The tips looked at in this run, by number.
  std::set<int> tipsLooked;
  void PassStoryDialog() {
    Interface::UIQuestWnd* quest = QuestWindow();
    if (quest && !quest->IsHidden() && quest->waitingForKey) {
      UIDispatchKeyDown(' ', 0);
      UIDispatchKeyUp(' ', 0);
    }
  }
  static Interface::UIQuestWnd* QuestWindow() {
    auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
    return view ? dynamic_cast<Interface::UIQuestWnd*>(view->QuestWindow()) : nullptr;
  }
  static bool StoryShown() {
    const Interface::UIQuestWnd* quest = QuestWindow();
    return quest && !quest->IsHidden();
  }
  // Steps StepUntil took while a story dialog was shown.
  int storySteps = 0;

  // The level built and its view current; the journal listens to `ids`.
  void EnterLevel(std::initializer_list<int> ids) {
    StartGame();
    ASSERT_TRUE(StepUntil([] { return IsLevelViewShown(); }, 400));
    journal.step = &step;
    GameEventManager* bus = GetGameEventManager();
    ASSERT_NE(bus, nullptr);
    listened.clear();
    for (int id : ids) Listen(id);
  }
  // Until the workers are out and the level waits for the player.
  void WaitUntilReady() {
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelReady; }, 400));
  }
  // The same, the level's story dialog and tips read and closed meanwhile.
  void PassUntilReady() {
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(StepUntil(
        [&] {
          PassTipsAndDialogs();
          return model->state == Game::kLevelReady;
        },
        800));
  }
  // How often each worked-on object has refused an order, as of the last
  // snapshot; whether one has refused since.
  struct Refusals {
    std::map<int32_t, int32_t> counts;
    void Snap() {
      counts.clear();
      for (auto* subject : All<Map::cSubjectObject>())
        counts[subject->GetId()] = subject->refusalCount;
    }
    bool Rose() const {
      for (auto* subject : All<Map::cSubjectObject>()) {
        const auto seen = counts.find(subject->GetId());
        if (subject->refusalCount > (seen == counts.end() ? 0 : seen->second)) return true;
      }
      return false;
    }
  };
  Refusals refusals;
  // How long a person goes on clicking a refused object.
  static constexpr int kRefusedClickSteps = 2400;
  // A left click at a map point.
  static void Click(int x, int y) { LeftClick(x, y); }
  static Map::cObject* Tagged(const char* tag) {
    cMap* map = GetMap();
    return map ? map->FindByTag(tag) : nullptr;
  }
  // Every object of the class in the map, in list order.
  template <class T>
  static std::vector<T*> All() {
    std::vector<T*> found;
    if (cMap* map = GetMap())
      for (int32_t i = 0; i < map->Count(); ++i)
        if (auto* object = dynamic_cast<T*>(map->ObjectAt(i))) found.push_back(object);
    return found;
  }

  // A fresh game through the scripted `run`, drawn or not; the game log it
  // wrote. At the run's end the path grid is what a fresh marking of the
  // obstacles standing gives.
  std::string ScriptedRunLog(bool drawn, const std::function<void()>& run) {
    draw = drawn;
    pace = entry_test::kNoFrames;
    return FreshRunLog(run);
  }
  // The same at a frame pace, on the graphics the pace asks for.
  std::string ScriptedRunLog(const entry_test::FramePace& framePace,
                             const std::function<void()>& run) {
    UseGraphicsOf(framePace);
    draw = false;
    pace = framePace;
    return FreshRunLog(run);
  }
  // The scripted `run` from a fresh game at every frame pace (headless, a
  // frame each step, one every fifth step drawn, three each step): the game
  // log and the map's digest after every logic step, from the game's start,
  // equal the headless run's at each. The headless run's log.
  std::string ExpectSameRunAtEveryFramePace(const std::function<void()>& run) {
    std::string first;
    entry_test::MapDigest firstDigest;
    recordPaceDigest = true;
    for (const entry_test::FramePace& framePace : entry_test::kFramePaces) {
      SCOPED_TRACE(framePace.name);
      paceDigest.Clear();
      const std::string log = ScriptedRunLog(framePace, run);
      if (framePace.every == 0) {
        first = log;
        firstDigest = paceDigest;
        continue;
      }
      EXPECT_TRUE(log == first);
      EXPECT_EQ(entry_test::MapDigest::FirstDifference(firstDigest, paceDigest), -1);
    }
    recordPaceDigest = false;
    EXPECT_GT(firstDigest.Steps().size(), 100u);
    return first;
  }
  std::string FreshRunLog(const std::function<void()>& run) {
    step = 0;
    journal.seen.clear();
    ForgetOrders();
    run();
    ExpectFreshPathGrid();
    ExpectNoOrderWaitedBesideAFreeWorker();
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
    StopGame();
    return testing_support::ReadFile(Path("log.txt"));
  }

  // Graphics in the offscreen window, frames kept for reading back (before
  // StartGame); between the pictures, which draw their own frames, a frame
  // once a second of game time.
  void StartPictures() {
    KeepPicturesForReadBack();
    draw = true;
    pictureRun = true;
  }
  // The frame now (after StartPictures), as build/artifacts/<name> and in
  // `last`: the window must be the map's 1024 x 768, and the frame not a
  // fill. `last` is empty when the frame was not read.
  void SavePicture(const char* name) {
    last = SaveFrame(QV_ARTIFACT_DIR, name);
    ASSERT_FALSE(last.empty()) << name;
  }
  // A pixel of the last picture (0xAARRGGBB).
  uint32_t PixelAt(int x, int y) const {
    return last.empty() ? 0 : last[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)];
  }

  Journal journal;
  // The objects whose fault a plan's run has told; since when each object
  // has been unseen (its step); what the task panel showed.
  std::set<std::string> faultsSeen;
  // A sign a click started, not seen at its first frame.
  struct PendingSign {
    int objectId;
    int since;
    std::string fault;
    ClickAnswer before, after;
  };
  std::vector<PendingSign> pendingSigns;
  std::map<std::string, int> unseenSince;
  static constexpr int kUnseenGraceSteps = 80;
  TaskPanelWatch panel;
  HudCoverWatch hudCover;
  // Each order waiting beside a free worker, and the steps it has waited so
  // in a row; those that waited so longer than a moment.
  static constexpr int kOrderWaitSteps = 2;
  std::map<std::string, int> orderWaits;
  std::vector<std::string> orderFaults;
  std::vector<int> listened;
  int step = 0;
  bool draw = false;
  // The wall time between frames of a run at a frame pace (0: logic steps
  // one by one, each followed by the frames of `pace`).
  int frameMs = 0;
  // How long after the frame they looked at a person's press comes.
  static constexpr int kReactionMs = 250;
  // Called after every logic step (a map digest's record, say).
  std::function<void()> afterStep;
  entry_test::FramePace pace;
  static constexpr entry_test::FramePace kPictureRunPace{40, 1, true, "a frame a second"};
  bool pictureRun = false;
  bool recordPaceDigest = false;
  entry_test::MapDigest paceDigest;
  std::vector<uint32_t> last;
};

}  // namespace catalogue_test
