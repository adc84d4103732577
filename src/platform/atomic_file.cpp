#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/paths.h"

namespace platform {
namespace {

std::atomic<unsigned> gTempCounter{0};

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The folder part of a path, for flushing the renamed entry.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A name beside the target that no other writer (another process or thread)
// picks at the same moment.
int CreateTemp(const std::string& target, std::string& tempPath) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    tempPath = target + ".tmp" + std::to_string(getpid()) + "_" +
               std::to_string(gTempCounter.fetch_add(1));
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool WriteFileAtomic(const std::string& nativePath, const void* data, size_t size) {
  if (nativePath.empty() || (size > 0 && !data)) return false;
  std::string tempPath;
  const int fd = CreateTemp(nativePath, tempPath);
  if (fd < 0) return false;

  struct stat old {};
  if (stat(nativePath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    fchmod(fd, old.st_mode & 07777);
  }
  bool ok = WriteAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (ok) ok = rename(tempPath.c_str(), nativePath.c_str()) == 0;
  if (!ok) {
    unlink(tempPath.c_str());
    return false;
  }
  // Without this the rename itself may not survive a power cut.
  const int dir = open(FolderOf(nativePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  InvalidatePathCache();
  return true;
}

}  // namespace platform
