#pragma once
// A mutex with a timed wait: the engine's one lock shared between threads
// (the sound library's). Like the system mutex it stands for, it may be taken
// again by the thread that holds it; each Wait that succeeded needs a Release.
#include <mutex>
#include <string>

enum class WaitResult { Signalled, Abandoned, TimedOut };

class gSynchObject {
 public:
  explicit gSynchObject(const char* name) : name_(name ? name : "") {}
  virtual ~gSynchObject() = default;
  // Waits at most `milliseconds` (-1 waits without limit).
  virtual WaitResult Wait(int milliseconds) = 0;
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

class gSynchMutex : public gSynchObject {
 public:
  // A name only labels the mutex: it is shared between the threads of this
  // process, never with other processes.
  explicit gSynchMutex(const char* name = nullptr) : gSynchObject(name) {}
  WaitResult Wait(int milliseconds) override;
  void Release() { mutex_.unlock(); }

 private:
  std::recursive_timed_mutex mutex_;
};

// Holds a gSynchMutex for a scope (waiting without limit).
class gSynchLock {
 public:
  explicit gSynchLock(gSynchMutex& m) : mutex_(m) { mutex_.Wait(-1); }
  ~gSynchLock() { mutex_.Release(); }
  gSynchLock(const gSynchLock&) = delete;
  gSynchLock& operator=(const gSynchLock&) = delete;

 private:
  gSynchMutex& mutex_;
};
