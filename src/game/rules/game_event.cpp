/*
 * Delivers numbered events to observers through one list of pointers per event number. Send walks
 * a list by index while observers may subscribe, unsubscribe or send again, so removals during a
 * send only blank slots and the lists are closed up when the outermost send returns. The depth
 * counter sending_ and the hole flags tie Send, Remove, Clear and Compact together. The free
 * functions at the end work on the single current manager.
 */
#include "game/rules/game_event.h"

#include <memory>

#include "game/rules/developer_flags.h"
#include "game/rules/game_log.h"

namespace {

constexpr int32_t kInitialListCapacity = 10;

std::unique_ptr<GameEventManager> gManager;

}  // namespace

namespace Game {

void cObserver::OnEvent(const GameEvent& event) {
  if (IsDeveloperFlagSet(Game_Log_On_Playback)) GameLog("[OnEvent] %d", event.id);
  // The count is read anew before each call: a handler may add handlers.
  for (int i = 0; i < handlers_.Count(); ++i)
    if (cObserver* handler = handlers_.At(i)) handler->OnEvent(event);
}

void cObserver::AddHandler(cObserver* handler) {
  if (handler) handlers_.PushBack(handler);
}

}  // namespace Game

GameEventManager::GameEventManager() {
  for (auto& list : lists_) list.Reserve(kInitialListCapacity);
}

GameEventManager::~GameEventManager() = default;

void GameEventManager::Clear() {
  for (int id = 0; id < kGameEventCount; ++id) {
    if (sending_) {
      // A send in progress is still indexing these lists, so the slots are blanked and the count
      // stays. An observer subscribed later in the same send lands behind the blanks and is still
      // reached.
      for (int32_t i = 0; i < lists_[id].count; ++i) lists_[id].data[i] = nullptr;
      holes_[id] = lists_[id].count > 0;
      anyHoles_ |= holes_[id];
    } else {
      lists_[id].Free();
    }
  }
}

void GameEventManager::Subscribe(int id, Game::cObserver* observer) {
  if (!observer || !ValidId(id)) return;
  lists_[id].Push(observer);
}

void GameEventManager::Unsubscribe(int id, Game::cObserver* observer) {
  if (!observer || !ValidId(id)) return;
  Remove(id, observer, false);
}

void GameEventManager::RemoveObserver(Game::cObserver* observer) {
  if (!observer) return;
  for (int id = 0; id < kGameEventCount; ++id) Remove(id, observer, true);
}

// Both callers have ruled out a null observer, so a slot that is already blank can't match. For a
// list A, B, A and `every` false, removing A gives B, A when idle and null, B, A during a send;
// with `every` true only B remains.
void GameEventManager::Remove(int id, const Game::cObserver* observer, bool every) {
  gArray<Game::cObserver*>& list = lists_[id];
  int32_t kept = 0;
  bool removed = false;
  for (int32_t i = 0; i < list.count; ++i) {
    Game::cObserver* entry = list.data[i];
    // `removed` still holds the state before this entry, which is what limits a single removal to
    // the first match.
    const bool drop = entry == observer && (every || !removed);
    removed |= drop;
    if (sending_) {
      if (drop) list.data[i] = nullptr;
    } else if (!drop) {
      // Survivors move down in place and keep their order; `kept` can't pass `i`, so no unread
      // entry is overwritten.
      list.data[kept++] = entry;
    }
  }
  if (sending_) {
    holes_[id] |= removed;
    anyHoles_ |= removed;
  } else {
    list.count = kept;
  }
}

// Moves entries to lower indices, so it may run only when no send is walking a list. The flags let
// it skip lists without blanks.
void GameEventManager::Compact() {
  if (!anyHoles_) return;
  anyHoles_ = false;
  for (int id = 0; id < kGameEventCount; ++id) {
    if (!holes_[id]) continue;
    holes_[id] = false;
    gArray<Game::cObserver*>& list = lists_[id];
    int32_t kept = 0;
    for (int32_t i = 0; i < list.count; ++i)
      if (list.data[i]) list.data[kept++] = list.data[i];
    list.count = kept;
  }
}

void GameEventManager::Send(const GameEvent& event) {
  if (IsDeveloperFlagSet(Game_Log_On_Playback)) GameLog("[Event] %d", event.id);
  // Returning before the depth counter is raised keeps its increments and decrements paired.
  if (!ValidId(event.id)) return;
  const gArray<Game::cObserver*>& list = lists_[event.id];
  ++sending_;
  // The count and the block are read anew before each call: an observer may
  // subscribe more observers (which may move the block).
  for (int32_t i = 0; i < list.count; ++i)
    if (Game::cObserver* observer = list.data[i]) observer->OnEvent(event);
  // A nested send brings the depth from 2 to 1 and leaves the blanks alone, because the outer
  // loop's index would skip an observer if entries shifted under it.
  if (--sending_ == 0) Compact();
}

int GameEventManager::ObserverCount(int id) const {
  if (!ValidId(id)) return 0;
  int count = 0;
  for (int32_t i = 0; i < lists_[id].count; ++i) count += lists_[id].data[i] != nullptr;
  return count;
}

bool GameEventManager::IsSubscribed(int id, const Game::cObserver* observer) const {
  // Without the null test, a null observer would match a blank slot during a send.
  if (!observer || !ValidId(id)) return false;
  for (int32_t i = 0; i < lists_[id].count; ++i)
    if (lists_[id].data[i] == observer) return true;
  return false;
}

std::vector<Game::cObserver*> GameEventManager::Observers(int id) const {
  std::vector<Game::cObserver*> observers;
  if (!ValidId(id)) return observers;
  for (int32_t i = 0; i < lists_[id].count; ++i)
    if (lists_[id].data[i]) observers.push_back(lists_[id].data[i]);
  return observers;
}

GameEventManager* GetGameEventManager() {
  return gManager.get();
}

GameEventManager* CreateGameEventManager() {
  // The new manager starts with empty lists: subscriptions made on an earlier one are gone, and
  // pointers to it no longer hold.
  gManager = std::make_unique<GameEventManager>();
  return gManager.get();
}

void DestroyGameEventManager() {
  gManager.reset();
}

void SendGameEvent(const GameEvent& event) {
  // With no manager the event isn't logged either, since the log line is written inside Send.
  if (gManager) gManager->Send(event);
}
