#pragma once
// The game event bus. Map objects, level tasks, the HUD and the level
// controllers tell each other what happens through numbered events: a sender
// fills a GameEvent on its stack and hands it to the level's one
// GameEventManager, which calls every observer of that number at once, in the
// order they subscribed. Sends are synchronous and nest: events sent from a
// reaction are delivered completely before the outer send goes on.
//
// The manager stores observers as pointers and does not own them; an observer
// that goes away before the manager calls RemoveObserver first. Main thread
// only.
#include <cstdint>
#include <vector>

#include "engine/core/base/containers.h"
#include "engine/core/base/name_id.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/small_array.h"

struct GameEvent {
  int32_t id = 0;         // 0 .. 215
  int32_t objectId = -1;  // map object id of the sender or subject
  int32_t otherId = -1;   // a second object (a worker, a parent, a target)
  int32_t thirdId = -1;
  NameId tag = 0;     // tag of the object concerned
  int32_t extra = 0;  // a further name ID or value
  NameId type = 0;
  NameId subType = 0;
  int32_t x = 0;  // position in logical pixels
  int32_t y = 0;
  int32_t kind = 4;  // resource kind: 0 Worker, 1 Food, 2 Ore, 3 Gold, 4 none
  int32_t amount = 0;
  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;
  int32_t value4 = 0;
  int32_t value5 = 0;

  GameEvent() = default;
  explicit GameEvent(int eventId) : id(eventId) {}
  // The id and every other field at its creation value.
  void Init(int eventId) { *this = GameEvent(eventId); }
};

namespace Game {

// The base of everything that receives game events. The base OnEvent hands
// the event to the handlers (further observers, in the order added); derived
// classes replace OnEvent and call the base only where they forward.
class cObserver {
 public:
  virtual ~cObserver() = default;
  // With Game_Log_On_Playback logs "[OnEvent] %d" first.
  virtual void OnEvent(const GameEvent& event);
  // Appends a handler; null is ignored.
  void AddHandler(cObserver* handler);
  int HandlerCount() const { return handlers_.Count(); }

 private:
  SmallArray5<cObserver*> handlers_;
};

}  // namespace Game

class GameEventManager {
 public:
  GameEventManager();
  ~GameEventManager();
  GameEventManager(const GameEventManager&) = delete;
  GameEventManager& operator=(const GameEventManager&) = delete;

  // Empties every list (level teardown).
  void Clear();
  // Appends the observer to the number's list, with no duplicate check (an
  // observer subscribed twice is called twice). Nothing for a null observer or
  // a number outside 0 .. 215.
  void Subscribe(int id, Game::cObserver* observer);
  // Removes the first occurrence of the observer from the number's list.
  void Unsubscribe(int id, Game::cObserver* observer);
  // Removes every occurrence of the observer from every list.
  void RemoveObserver(Game::cObserver* observer);

  // With Game_Log_On_Playback logs "[Event] %d" (also for a number out of
  // range); a number outside 0 .. 215 then goes nowhere. Otherwise each
  // observer of the list is called in order; observers subscribed during the
  // send are called in the same send. An observer removed during a send is
  // not called from then on, and the others are still each called once: the
  // removal leaves an empty slot, compacted when the outermost send ends.
  void Send(const GameEvent& event);

  // Observers of the number (empty slots of a running send not counted).
  int ObserverCount(int id) const;
  bool IsSubscribed(int id, const Game::cObserver* observer) const;
  // The number's observers in the order they are called.
  std::vector<Game::cObserver*> Observers(int id) const;

 private:
  static bool ValidId(int id) { return id >= 0 && id < kGameEventCount; }
  // Removes the occurrences at once, or leaves empty slots during a send.
  void Remove(int id, const Game::cObserver* observer, bool every);
  void Compact();

  gArray<Game::cObserver*> lists_[kGameEventCount];
  bool holes_[kGameEventCount] = {};  // the list has empty slots
  bool anyHoles_ = false;
  int sending_ = 0;
};

// The level's event manager: null while no level exists.
GameEventManager* GetGameEventManager();
// Creates the level's manager (replacing any earlier one) and returns it.
GameEventManager* CreateGameEventManager();
void DestroyGameEventManager();
// Sends through the level's manager; dropped while there is none.
void SendGameEvent(const GameEvent& event);
