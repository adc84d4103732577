/*
 * Exercises the event queue and the singleton registry, using small handlers and classes that
 * write what happens to them into a list of strings. Events are posted, wait in the queue and
 * reach the subscribers in Dispatch, so each test compares the recorded order with the expected
 * one. Subscribers are handed over with new and never deleted here: the queue owns them. The
 * singleton test shares one global list, which has to be cleared before use.
 */
#include "engine/core/base/events.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/singleton.h"

namespace {

using QVEngine::CEvent;
using QVEngine::CEventQueue;
using QVEngine::CGameMessageEvent;
using QVEngine::IEventHandler;

// Logs each delivery as "name:type", then runs the optional callback, and only then reads consume
// for its result. The object must therefore outlive its own callback, even when that callback
// unsubscribes it.
struct Recorder : IEventHandler {
  Recorder(std::vector<std::string>* log, std::string name, bool consume = false)
      : log(log), name(std::move(name)), consume(consume) {}
  bool HandleEvent(const CEvent& event) override {
    log->push_back(name + ":" + std::to_string(event.typeId));
    if (onEvent) onEvent(event);
    return consume;
  }
  // Unsubscribe passes a key: the handler's own address removes that one handler, a shared group
  // address removes the handlers that carry it.
  bool Matches(const void* key) const override { return key == this || key == group; }
  std::vector<std::string>* log;
  std::string name;
  bool consume;
  const void* group = nullptr;
  std::function<void(const CEvent&)> onEvent;
};

struct TypedEvent : CEvent {
  explicit TypedEvent(int32_t type) : CEvent(type, 1, 2, 3) {}
  // The tests post temporaries that are gone before Dispatch, so the queue needs a copy of its
  // own, and Clone keeps the derived type in it.
  CEvent* Clone() const override { return new TypedEvent(*this); }
};

TEST(EventQueue, ConsumingSubscriberHidesEventFromLaterOnes) {
  for (bool consume : {true, false}) {
    std::vector<std::string> log;
    CEventQueue queue;
    queue.Subscribe(new Recorder(&log, "first", consume), CGameMessageEvent::kTypeId);
    queue.Subscribe(new Recorder(&log, "second"), CGameMessageEvent::kTypeId);
    queue.Post(CGameMessageEvent());
    queue.Dispatch();
    const std::vector<std::string> expected =
        consume ? std::vector<std::string>{"first:131328"}
                : std::vector<std::string>{"first:131328", "second:131328"};
    EXPECT_EQ(log, expected);
  }
}

TEST(EventQueue, TypeZeroSeesEveryTypeInPostingOrder) {
  std::vector<std::string> log;
  CEventQueue queue;
  // Type 0 subscribes to all types. Both handlers get event 7 in the order they subscribed, and
  // event 8 reaches "all" alone.
  queue.Subscribe(new Recorder(&log, "all"), 0);
  queue.Subscribe(new Recorder(&log, "seven"), 7);
  TypedEvent seven(7), eight(8);
  queue.Post(seven);
  queue.Post(eight);
  EXPECT_EQ(queue.PendingCount(), 2u);
  queue.Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"all:7", "seven:7", "all:8"}));
  EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST(EventQueue, EventPostedDuringDeliveryArrivesInSameDispatch) {
  std::vector<std::string> log;
  CEventQueue queue;
  auto* poster = new Recorder(&log, "poster");
  // Event 2 is posted while 1 is being delivered and 3 is already waiting, so it joins the end: 1,
  // 3, 2.
  poster->onEvent = [&](const CEvent& e) {
    if (e.typeId == 1) queue.Post(TypedEvent(2));
  };
  queue.Subscribe(poster, 0);
  queue.Post(TypedEvent(1));
  queue.Post(TypedEvent(3));
  queue.Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"poster:1", "poster:3", "poster:2"}));
}

TEST(EventQueue, HandlerMayUnsubscribeDuringDelivery) {
  std::vector<std::string> log;
  CEventQueue queue;
  auto* self = new Recorder(&log, "self");
  auto* victim = new Recorder(&log, "victim");
  int group = 0;
  victim->group = &group;
  // Both removals happen while the queue is walking its subscribers. The victim must not get event
  // 5 any more, and "last" must not be skipped because two entries before it went away.
  self->onEvent = [&](const CEvent&) {
    queue.Unsubscribe(self);    // itself, while running
    queue.Unsubscribe(&group);  // and a later subscriber
  };
  queue.Subscribe(self, 0);
  queue.Subscribe(victim, 0);
  queue.Subscribe(new Recorder(&log, "last"), 0);
  queue.Post(TypedEvent(5));
  queue.Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"self:5", "last:5"}));
  EXPECT_EQ(queue.SubscriberCount(), 1u);
  queue.Post(TypedEvent(6));
  queue.Dispatch();
  EXPECT_EQ(log.back(), "last:6");
}

TEST(EventQueue, UndeliveredEventsAndSubscribersAreFreedWithTheQueue) {
  std::vector<std::string> log;
  auto queue = std::make_unique<CEventQueue>();
  // Nothing of type 99 is posted and Dispatch is not called, so freeing both events and the
  // handler is left to the queue's destructor.
  queue->Subscribe(new Recorder(&log, "x"), 99);
  queue->Post(CGameMessageEvent());
  queue->Post(CGameMessageEvent());
  queue.reset();  // AddressSanitizer reports anything left behind
  EXPECT_TRUE(log.empty());
}

// ---- singletons ----

std::vector<std::string> gDestroyed;

class Alpha : public cSingleton<Alpha> {
 public:
  ~Alpha() override { gDestroyed.push_back("alpha"); }
};

class IBeta {
 public:
  virtual ~IBeta() = default;
  virtual int Value() = 0;
};
// Registered under the interface, so callers ask for IBeta and only GetBeta has to name the class
// that is created.
class BetaImpl : public IBeta, public cSingleton<IBeta> {
 public:
  ~BetaImpl() override { gDestroyed.push_back("beta"); }
  int Value() override { return 42; }
};
IBeta* GetBeta() {
  return cSingleton<IBeta>::GetInstance<BetaImpl>();
}

TEST(Singletons, DestroyedInReverseOrderAndMadeAgainAfterwards) {
  DestroyAllSingletons();  // on an empty registry: nothing
  // Cleared after the call above, so that singletons left by earlier tests do not count below.
  gDestroyed.clear();
  Alpha* alpha = Alpha::GetInstance();
  EXPECT_EQ(Alpha::GetInstance(), alpha);
  EXPECT_EQ(GetBeta()->Value(), 42);
  EXPECT_EQ(SingletonCount(), 2);
  DestroyAllSingletons();
  // Alpha was made first and beta second, so beta goes first. A later singleton may thus still use
  // an earlier one while it is destroyed.
  EXPECT_EQ(gDestroyed, (std::vector<std::string>{"beta", "alpha"}));
  // PeekInstance looks without creating; GetInstance here would make a new Alpha and spoil the
  // count of 0.
  EXPECT_EQ(Alpha::PeekInstance(), nullptr);
  EXPECT_EQ(SingletonCount(), 0);

  EXPECT_NE(Alpha::GetInstance(), nullptr);  // created anew and registered again
  EXPECT_EQ(SingletonCount(), 1);
  DestroyAllSingletons();
  EXPECT_EQ(gDestroyed.back(), "alpha");
}

}  // namespace
