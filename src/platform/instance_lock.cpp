/*
 * Lets one holder at a time own an instance id, and lets another process signal whoever listens
 * for that id. InstanceLock owns an open descriptor whose flock marks the ownership, while
 * RaiseChannel owns a listening Unix socket. A bare connection is the whole signal, so no bytes
 * are exchanged and the listener polls TakeRequest.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <stddef.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/folders.h"

namespace platform {

// An earlier lock is given up first, so a failed call leaves nothing held.
LockResult InstanceLock::TryAcquire(const std::string& folder, const std::string& instanceId) {
  Release();
  // The id names a file: refuse anything that could leave the folder.
  if (instanceId.empty() || instanceId.find('/') != std::string::npos || instanceId == "." ||
      instanceId == "..") {
    errno = EINVAL;
    return LockResult::kFailed;
  }
  CreateFolderTree(folder);
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += instanceId + ".lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return LockResult::kFailed;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close may overwrite errno, so the flock error is kept for the test below and for the caller.
    const int error = errno;
    close(fd);
    errno = error;
    return error == EWOULDBLOCK ? LockResult::kHeldElsewhere : LockResult::kFailed;
  }
  fd_ = fd;
  return LockResult::kAcquired;
}

void InstanceLock::Release() {
  if (fd_ >= 0) {
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace platform

namespace platform {
namespace {

// An abstract socket address (Linux): a leading 0 byte, then the name.
socklen_t RaiseAddress(const std::string& instanceId, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string name = "qvengine-raise-" + instanceId;
  const size_t n = name.size() < sizeof addr.sun_path - 1 ? name.size() : sizeof addr.sun_path - 1;
  std::memcpy(addr.sun_path + 1, name.data(), n);
  // Abstract names are not zero-terminated, so the length marks their end: id "ab" gives 17 name
  // bytes and 2 + 1 + 17 = 20.
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

}  // namespace

bool RaiseChannel::Listen(const std::string& instanceId) {
  Close();
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr;
  const socklen_t length = RaiseAddress(instanceId, addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool RaiseChannel::TakeRequest() {
  if (fd_ < 0) return false;
  bool any = false;
  // The listening socket is non-blocking, so accept4 fails once the queue is empty and ends the
  // loop; three waiting connections yield one true.
  for (;;) {
    const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) break;
    any = true;
    close(client);
  }
  return any;
}

void RaiseChannel::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool RaiseChannel::SendRequest(const std::string& instanceId) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr;
  const socklen_t length = RaiseAddress(instanceId, addr);
  // Success means the connection was made or queued, not that TakeRequest has seen it.
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), length) == 0;
  close(fd);
  return ok;
}

}  // namespace platform
