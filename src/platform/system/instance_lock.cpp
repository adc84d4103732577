#include "platform/system/instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <stddef.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/system/folders.h"

namespace platform {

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

// The channel's address for this user: a socket file in $XDG_RUNTIME_DIR when
// there is one (and the path fits), else an abstract address (a leading 0
// byte, then the name) that holds the user id. `file` gets the socket file's
// path, empty for an abstract address.
socklen_t RaiseAddress(const std::string& instanceId, sockaddr_un& addr, std::string* file) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  file->clear();
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    std::string path = runtime;
    if (path.back() != '/') path += '/';
    path += "qvengine-raise-" + instanceId;
    if (path.size() < sizeof addr.sun_path) {
      std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
      *file = path;
      return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    }
  }
  const std::string name =
      "qvengine-raise-" + std::to_string(static_cast<unsigned long>(geteuid())) + "-" + instanceId;
  const size_t n = name.size() < sizeof addr.sun_path - 1 ? name.size() : sizeof addr.sun_path - 1;
  std::memcpy(addr.sun_path + 1, name.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// Whether the process at the other end of a connected socket is this user's.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

}  // namespace

bool RaiseChannel::Listen(const std::string& instanceId) {
  Close();
  // The id names the socket file: nothing that could leave the folder.
  if (instanceId.empty() || instanceId.find('/') != std::string::npos) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr;
  std::string file;
  const socklen_t length = RaiseAddress(instanceId, addr, &file);
  bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), length) == 0;
  if (!bound && errno == EADDRINUSE && !file.empty() && !SendRequest(instanceId)) {
    // Nobody answers on the file: an instance that ended without closing
    // left it.
    unlink(file.c_str());
    bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), length) == 0;
  }
  if (!bound || listen(fd, 4) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  socketFile_ = file;
  return true;
}

bool RaiseChannel::TakeRequest() {
  if (fd_ < 0) return false;
  bool any = false;
  for (;;) {
    const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) break;
    // Another user's process cannot raise this user's window.
    if (PeerIsThisUser(client)) any = true;
    close(client);
  }
  return any;
}

void RaiseChannel::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!socketFile_.empty()) unlink(socketFile_.c_str());
  socketFile_.clear();
}

namespace {

// A connection to this user's listener for `instanceId`; -1 when none.
int ConnectToListener(const std::string& instanceId) {
  if (instanceId.empty() || instanceId.find('/') != std::string::npos) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr;
  std::string file;
  const socklen_t length = RaiseAddress(instanceId, addr, &file);
  // A listener of another user is not this user's instance.
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0 || !PeerIsThisUser(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool RaiseChannel::SendRequest(const std::string& instanceId) {
  const int fd = ConnectToListener(instanceId);
  if (fd < 0) return false;
  close(fd);
  return true;
}

RaiseChannel::Answer RaiseChannel::SendRequestAndWait(const std::string& instanceId, int waitMs) {
  const int fd = ConnectToListener(instanceId);
  if (fd < 0) return Answer::kNobody;
  // The listener takes a request by accepting it and closing it at once:
  // the end of the stream. A listener that closes before it took the
  // request resets it instead.
  pollfd answer{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&answer, 1, waitMs);
  } while (ready < 0 && errno == EINTR);
  Answer result = Answer::kNoAnswer;
  if (ready > 0) {
    char byte = 0;
    result = recv(fd, &byte, 1, MSG_DONTWAIT) == 0 ? Answer::kTaken : Answer::kNobody;
  }
  close(fd);
  return result;
}

}  // namespace platform
