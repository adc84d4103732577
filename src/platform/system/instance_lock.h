#pragma once
// Single-instance guard: an exclusive lock on a file named by the instance id.
// The kernel drops the lock when the holding process ends, however it ends, so
// a crashed game never blocks the next start.
#include <string>

namespace platform {

enum class LockResult {
  kAcquired,
  kHeldElsewhere,  // another process holds the lock: another instance runs
  kFailed,         // the lock file could not be made or opened (errno tells)
};

class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock() { Release(); }

  // Takes the lock for `instanceId` (a file "<id>.lock" in `folder`, which is
  // created when missing). Only kHeldElsewhere means another instance: an id
  // that is not a plain file name, or a folder that cannot be written, gives
  // kFailed.
  LockResult TryAcquire(const std::string& folder, const std::string& instanceId);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform

namespace platform {

// The request of a second start to the running one: restore and raise your
// window. It travels over a local socket that belongs to the user: a socket
// file in $XDG_RUNTIME_DIR (a folder only the user can enter), or, without
// one, an abstract socket whose name holds the user id. Either way requests
// from another user's processes are dropped (the peer's credentials are
// checked), and a listener of another user is never taken for our instance.
class RaiseChannel {
 public:
  RaiseChannel() = default;
  RaiseChannel(const RaiseChannel&) = delete;
  RaiseChannel& operator=(const RaiseChannel&) = delete;
  ~RaiseChannel() { Close(); }

  // Starts listening for requests for `instanceId`. False when it cannot. A
  // socket file left by an instance that ended without closing is replaced.
  bool Listen(const std::string& instanceId);
  // True when at least one request of this user arrived since the last call
  // (never blocks).
  bool TakeRequest();
  // The listening socket, readable when a request waits (for a wait to wake
  // on); -1 while not listening.
  int Fd() const { return fd_; }
  void Close();

  // Sends a request to this user's instance listening for `instanceId`;
  // false when none listens.
  static bool SendRequest(const std::string& instanceId);

  // Sends a request and waits up to `waitMs` for the instance to take it.
  // kNobody: none listens, or the listener ended without taking it (an
  // instance that is closing); kNoAnswer: it waits still (an instance busy
  // with its start takes it later).
  enum class Answer { kTaken, kNobody, kNoAnswer };
  static Answer SendRequestAndWait(const std::string& instanceId, int waitMs);

 private:
  int fd_ = -1;
  std::string socketFile_;  // the file this channel made, removed by Close
};

}  // namespace platform
