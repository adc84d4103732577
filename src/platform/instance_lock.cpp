#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/folders.h"

namespace platform {

bool InstanceLock::TryAcquire(const std::string& folder, const std::string& instanceId) {
  Release();
  // The id names a file: refuse anything that could leave the folder.
  if (instanceId.empty() || instanceId.find('/') != std::string::npos || instanceId == "." ||
      instanceId == "..") {
    return false;
  }
  CreateFolderTree(folder);
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += instanceId + ".lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void InstanceLock::Release() {
  if (fd_ >= 0) {
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace platform
