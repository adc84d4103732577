#include "engine/core/base/events.h"

namespace QVEngine {

CEventQueue::~CEventQueue() {
  for (CEventSubscriber* s : subscribers_) delete s;
  for (CEventSubscriber* s : retired_) delete s;
  for (CEvent* e : pending_) delete e;
}

void CEventQueue::Subscribe(IEventHandler* handler, int32_t typeId) {
  if (!handler) return;
  subscribers_.push_back(new CEventSubscriber(handler, typeId));
}

void CEventQueue::Unsubscribe(const void* key) {
  for (CEventSubscriber*& s : subscribers_) {
    if (!s || !s->handler->Matches(key)) continue;
    // A handler being called right now must outlive its own call.
    if (deliveryDepth_ > 0) {
      retired_.push_back(s);
    } else {
      delete s;
    }
    s = nullptr;
  }
}

void CEventQueue::Post(const CEvent& event) {
  Lock();
  pending_.push_back(event.Clone());
  Unlock();
}

void CEventQueue::Dispatch() {
  for (;;) {
    Lock();
    CEvent* event = nullptr;
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
    }
    Unlock();
    if (!event) return;
    Deliver(*event);
    delete event;
  }
}

void CEventQueue::Deliver(const CEvent& event) {
  ++deliveryDepth_;
  for (auto it = subscribers_.begin(); it != subscribers_.end();) {
    CEventSubscriber* s = *it;
    if (!s) {
      // Empty entries go at the next walk; only the outermost walk erases,
      // so that no walk further out is left holding an erased position.
      it = deliveryDepth_ == 1 ? subscribers_.erase(it) : std::next(it);
      continue;
    }
    if ((s->typeId == 0 || s->typeId == event.typeId) && s->handler->HandleEvent(event)) break;
    ++it;
  }
  if (--deliveryDepth_ == 0) {
    for (CEventSubscriber* s : retired_) delete s;
    retired_.clear();
  }
}

size_t CEventQueue::SubscriberCount() const {
  size_t n = 0;
  for (const CEventSubscriber* s : subscribers_) n += s != nullptr;
  return n;
}

CEventQueue& GetEventQueue() {
  static CEventQueue queue;
  return queue;
}

}  // namespace QVEngine
