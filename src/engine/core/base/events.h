#pragma once
// The engine event queue: typed events are posted as copies, kept in order and
// handed to the subscribers that asked for their type.
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace QVEngine {

class CEvent {
 public:
  CEvent(int32_t typeId, uint32_t p0 = 0, uint32_t p1 = 0, uint32_t p2 = 0)
      : typeId(typeId), payload{p0, p1, p2} {}
  virtual ~CEvent() = default;
  // A heap copy of the event (the queue owns it).
  virtual CEvent* Clone() const = 0;

  int32_t typeId;
  uint32_t payload[3];
};

// Posted by the main loop once per pass.
class CGameMessageEvent : public CEvent {
 public:
  static constexpr int32_t kTypeId = 0x20100;
  CGameMessageEvent() : CEvent(kTypeId) {}
  CEvent* Clone() const override { return new CGameMessageEvent(*this); }
};

class IEventHandler {
 public:
  virtual ~IEventHandler() = default;
  // True when the event is consumed: later subscribers do not see it.
  virtual bool HandleEvent(const CEvent& event) = 0;
  // True when an unsubscription with this key names this handler.
  virtual bool Matches(const void* key) const = 0;
};

class IEventManager {
 public:
  virtual ~IEventManager() = default;
  // The manager takes ownership of the handler. Type id 0 means every type.
  virtual void Subscribe(IEventHandler* handler, int32_t typeId) = 0;
  // Removes (and deletes) every handler that matches the key.
  virtual void Unsubscribe(const void* key) = 0;
};

class CEventQueue : public IEventManager {
 public:
  class CEventSubscriber {
   public:
    CEventSubscriber(IEventHandler* handler, int32_t typeId) : handler(handler), typeId(typeId) {}
    virtual ~CEventSubscriber() { delete handler; }
    CEventSubscriber(const CEventSubscriber&) = delete;
    CEventSubscriber& operator=(const CEventSubscriber&) = delete;
    IEventHandler* handler;
    int32_t typeId;
  };

  CEventQueue() = default;
  CEventQueue(const CEventQueue&) = delete;
  CEventQueue& operator=(const CEventQueue&) = delete;
  ~CEventQueue() override;

  void Subscribe(IEventHandler* handler, int32_t typeId) override;
  // A handler may unsubscribe (itself or others) while events are delivered:
  // the entry is emptied at once, and the subscriber is deleted once no
  // delivery is running any more.
  void Unsubscribe(const void* key) override;
  // Hooks around every list change, for a queue shared between threads.
  virtual void Lock() {}
  virtual void Unlock() {}
  // Queues a copy of the event; the caller keeps its own.
  virtual void Post(const CEvent& event);
  // Delivers pending events oldest first until none is left, including
  // events posted by handlers meanwhile.
  virtual void Dispatch();
  void Deliver(const CEvent& event);

  size_t PendingCount() const { return pending_.size(); }
  size_t SubscriberCount() const;

 private:
  std::list<CEventSubscriber*> subscribers_;  // null = unsubscribed entry
  std::list<CEvent*> pending_;
  std::vector<CEventSubscriber*> retired_;  // deleted after delivery ends
  int deliveryDepth_ = 0;
};

// The engine's one event queue.
CEventQueue& GetEventQueue();

}  // namespace QVEngine
