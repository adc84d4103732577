// The game event bus: delivery order, sends from within sends, changes of the
// lists during a send, and the log lines.
#include "game/rules/game_event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules_fixture.h"

namespace {

// Records each event it receives as "name:id" in a shared journal, then runs
// its reaction.
class Recorder : public Game::cObserver {
 public:
  Recorder(std::string name, std::vector<std::string>* journal)
      : name_(std::move(name)), journal_(journal) {}
  // This replaces the base OnEvent without calling it, so a recorder neither passes events to
  // handlers nor logs them. The entry is written before the reaction runs, which puts an event
  // ahead of those its reaction sends.
  void OnEvent(const GameEvent& event) override {
    journal_->push_back(name_ + ":" + std::to_string(event.id));
    if (react) react(event);
  }
  std::function<void(const GameEvent&)> react;

 private:
  std::string name_;
  std::vector<std::string>* journal_;
};

// The three recorders share one journal, so it shows the order of calls across observers. The bus
// belongs to the test and is separate from the manager that SendGameEvent uses.
class GameEventTest : public rules_fixture::RulesTest {
 protected:
  using Journal = std::vector<std::string>;
  GameEventManager bus;
  Journal journal;
  Recorder a{"a", &journal}, b{"b", &journal}, c{"c", &journal};
};

TEST_F(GameEventTest, NewRecordHoldsCreationValues) {
  GameEvent event(kEventResourcesAdded);
  EXPECT_EQ(event.id, 76);
  EXPECT_EQ(event.objectId, -1);
  EXPECT_EQ(event.otherId, -1);
  EXPECT_EQ(event.thirdId, -1);
  // Creation values are not all zero: the ids start at -1 and this field at 4.
  EXPECT_EQ(event.kind, 4);
  EXPECT_EQ(event.tag, 0u);
  EXPECT_EQ(event.value5, 0);
  event.amount = 7;
  event.Init(3);
  EXPECT_EQ(event.id, 3);
  EXPECT_EQ(event.amount, 0);
  // Stops the build if a field is added or padding appears, since the record must stay 17
  // four-byte units.
  static_assert(sizeof(GameEvent) == 17 * 4);
}

TEST_F(GameEventTest, ObserversAreCalledInSubscriptionOrderAndDuplicatesTwice) {
  bus.Subscribe(5, &b);
  bus.Subscribe(5, &a);
  bus.Subscribe(5, &b);
  bus.Subscribe(6, &c);
  bus.Send(GameEvent(5));
  EXPECT_EQ(journal, (Journal{"b:5", "a:5", "b:5"}));

  journal.clear();
  bus.Unsubscribe(5, &b);  // the first of the two
  bus.Send(GameEvent(5));
  EXPECT_EQ(journal, (Journal{"a:5", "b:5"}));
}

TEST_F(GameEventTest, NumbersOutsideTheRangeGoNowhere) {
  // Valid numbers run from 0 to 215, so these are the nearest ones outside.
  for (int id : {-1, 216}) {
    bus.Subscribe(id, &a);
    EXPECT_EQ(bus.ObserverCount(id), 0);
    bus.Send(GameEvent(id));
  }
  bus.Subscribe(0, nullptr);
  bus.Subscribe(215, &a);
  bus.Send(GameEvent(215));
  EXPECT_EQ(journal, (Journal{"a:215"}));
}

TEST_F(GameEventTest, NestedSendsFinishBeforeTheOuterSendGoesOn) {
  bus.Subscribe(1, &a);
  bus.Subscribe(1, &b);
  bus.Subscribe(2, &c);
  a.react = [&](const GameEvent&) { bus.Send(GameEvent(2)); };
  c.react = [&](const GameEvent& e) {
    // c also listens to 3, so without this check event 3 would send itself again without end.
    if (e.id == 2) bus.Send(GameEvent(3));
  };
  bus.Subscribe(3, &c);
  bus.Send(GameEvent(1));
  // Event 2 and the event 3 it causes are both delivered before b hears of event 1.
  EXPECT_EQ(journal, (Journal{"a:1", "c:2", "c:3", "b:1"}));
}

TEST_F(GameEventTest, SubscribingDuringASendJoinsThatSend) {
  bus.Subscribe(9, &a);
  bus.Subscribe(9, &b);
  a.react = [&](const GameEvent&) {
    a.react = nullptr;
    // Enough subscriptions to move the list's block while it is being walked.
    for (int i = 0; i < 20; ++i) bus.Subscribe(9, &c);
  };
  bus.Send(GameEvent(9));
  // One call each for a and b, then the 20 copies of c added at the end of the list during the
  // send.
  ASSERT_EQ(journal.size(), 22u);
  EXPECT_EQ(journal[0], "a:9");
  EXPECT_EQ(journal[1], "b:9");
  EXPECT_EQ(journal[21], "c:9");
}

TEST_F(GameEventTest, RemovalDuringASendSkipsNobodyElse) {
  bus.Subscribe(4, &a);
  bus.Subscribe(4, &b);
  bus.Subscribe(4, &c);
  // b goes while a is being called: c is still called exactly once.
  a.react = [&](const GameEvent&) { bus.RemoveObserver(&b); };
  // c removes itself and a while it runs.
  c.react = [&](const GameEvent&) {
    bus.Unsubscribe(4, &c);
    bus.Unsubscribe(4, &a);
  };
  bus.Send(GameEvent(4));
  EXPECT_EQ(journal, (Journal{"a:4", "c:4"}));
  // The reactions have removed all three: b by a, then c and a by c.
  EXPECT_EQ(bus.ObserverCount(4), 0);

  // The lists are compacted after the send: new subscribers come in order.
  journal.clear();
  a.react = c.react = nullptr;
  bus.Subscribe(4, &c);
  bus.Subscribe(4, &a);
  bus.Send(GameEvent(4));
  EXPECT_EQ(journal, (Journal{"c:4", "a:4"}));
}

TEST_F(GameEventTest, RemoveObserverTakesEveryCopyFromEveryList) {
  // Number 7 comes twice to check that both copies go; 0 and 215 are the ends of the range.
  for (int id : {0, 7, 7, 215}) bus.Subscribe(id, &a);
  bus.Subscribe(7, &b);
  bus.RemoveObserver(&a);
  for (int id : {0, 7, 215}) EXPECT_FALSE(bus.IsSubscribed(id, &a)) << id;
  EXPECT_TRUE(bus.IsSubscribed(7, &b));
  bus.Send(GameEvent(7));
  EXPECT_EQ(journal, (Journal{"b:7"}));

  bus.Clear();
  bus.Send(GameEvent(7));
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(GameEventTest, ClearDuringASendStopsTheRest) {
  bus.Subscribe(8, &a);
  bus.Subscribe(8, &b);
  // b is still waiting its turn when the lists are emptied, so it must not be called.
  a.react = [&](const GameEvent&) { bus.Clear(); };
  bus.Send(GameEvent(8));
  EXPECT_EQ(journal, (Journal{"a:8"}));
  EXPECT_EQ(bus.ObserverCount(8), 0);
}

TEST_F(GameEventTest, HandlersReceiveWhatTheBaseObserverReceives) {
  Game::cObserver hud;
  hud.AddHandler(&a);
  // A null handler is ignored, so the count below is 2.
  hud.AddHandler(nullptr);
  hud.AddHandler(&b);
  EXPECT_EQ(hud.HandlerCount(), 2);
  bus.Subscribe(5, &hud);
  bus.Send(GameEvent(5));
  EXPECT_EQ(journal, (Journal{"a:5", "b:5"}));
}

TEST_F(GameEventTest, PlaybackFlagLogsSendsAndBaseDeliveries) {
  Game::cObserver plain;
  bus.Subscribe(5, &plain);
  bus.Subscribe(5, &a);
  // The log is opened before the flag is set, so the empty buffer below is due to the flag and not
  // to a closed log.
  StartLog();
  bus.Send(GameEvent(5));
  bus.Send(GameEvent(216));
  EXPECT_STREQ(GameLogBuffered(), "");

  SetDeveloperFlag(Game_Log_On_Playback, 1);
  bus.Send(GameEvent(5));
  bus.Send(GameEvent(216));
  // Event 5 reaches both observers but gives one [OnEvent] line, as only plain runs the base
  // OnEvent. Event 216 is out of range and reaches nobody, yet its send is logged.
  EXPECT_STREQ(GameLogBuffered(), "[Event] 5\n[OnEvent] 5\n[Event] 216\n");
}

TEST_F(GameEventTest, SendsWithoutALevelManagerAreDropped) {
  SendGameEvent(GameEvent(5));  // nothing to deliver to, nothing fails
  GameEventManager* manager = CreateGameEventManager();
  ASSERT_EQ(GetGameEventManager(), manager);
  manager->Subscribe(5, &a);
  SendGameEvent(GameEvent(5));
  DestroyGameEventManager();
  EXPECT_EQ(GetGameEventManager(), nullptr);
  SendGameEvent(GameEvent(5));
  // Of the three sends, only the one made while the manager existed arrives.
  EXPECT_EQ(journal, (Journal{"a:5"}));
}

}  // namespace
