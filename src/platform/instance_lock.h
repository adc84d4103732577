#pragma once
// Single-instance guard: an exclusive lock on a file named by the instance id.
// The kernel drops the lock when the holding process ends, however it ends, so
// a crashed game never blocks the next start.
#include <string>

namespace platform {

class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock() { Release(); }

  // Takes the lock for `instanceId` (a file "<id>.lock" in `folder`, which is
  // created when missing). False when another process holds it or the file
  // cannot be opened.
  bool TryAcquire(const std::string& folder, const std::string& instanceId);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
