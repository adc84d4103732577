#include "platform/system/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "platform/system/paths.h"

namespace platform {
namespace {

constexpr char kTempMark[] = ".qvsave-";
constexpr char kTempSuffix[] = ".tmp";

std::atomic<unsigned> gTempCounter{0};

// The temporary files this process is writing at the moment (full paths).
std::mutex gInFlightMutex;
std::set<std::string> gInFlight;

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

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The file a save of `path` replaces: `path` itself, or the end of its chain
// of symbolic links (also a link to a file that does not exist yet). Empty for
// a chain that does not end within 40 links (a loop).
std::string SaveTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char link[PATH_MAX];
    const ssize_t n = readlink(current.c_str(), link, sizeof link - 1);
    if (n <= 0) return current;
    const std::string to(link, static_cast<size_t>(n));
    current = to[0] == '/' ? to : Join(FolderOf(current), to);
  }
  return {};
}

bool ProcessAlive(long pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool IsStale(const std::string& tempPath, long pid) {
  if (pid == static_cast<long>(getpid())) {
    std::lock_guard<std::mutex> lock(gInFlightMutex);
    return gInFlight.count(tempPath) == 0;
  }
  return !ProcessAlive(pid);
}

// Removes the stale temporary files in `folder`: of the target named
// `targetName`, or of every target when it is empty.
int RemoveStale(const std::string& folder, const std::string& targetName) {
  DIR* d = opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return 0;
  int removed = 0;
  while (const dirent* e = readdir(d)) {
    std::string target;
    long pid = 0;
    if (!ParseSaveTempName(e->d_name, &target, &pid)) continue;
    if (!targetName.empty() && target != targetName) continue;
    const std::string path = Join(folder, e->d_name);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (IsStale(path, pid) && unlink(path.c_str()) == 0) ++removed;
  }
  closedir(d);
  if (removed) InvalidatePathCache();
  return removed;
}

// A name beside the target that no other writer (another process or thread)
// picks at the same moment; it is registered as in flight.
int CreateTemp(const std::string& target, std::string& tempPath) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    tempPath = target + kTempMark + std::to_string(getpid()) + "-" +
               std::to_string(gTempCounter.fetch_add(1)) + kTempSuffix;
    {
      std::lock_guard<std::mutex> lock(gInFlightMutex);
      gInFlight.insert(tempPath);
    }
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    const int error = errno;
    {
      std::lock_guard<std::mutex> lock(gInFlightMutex);
      gInFlight.erase(tempPath);
    }
    errno = error;
    if (error != EEXIST) return -1;
  }
  return -1;
}

void DoneWith(const std::string& tempPath) {
  std::lock_guard<std::mutex> lock(gInFlightMutex);
  gInFlight.erase(tempPath);
}

}  // namespace

bool ParseSaveTempName(const std::string& fileName, std::string* target, long* pid) {
  const size_t suffixLength = sizeof kTempSuffix - 1;
  if (fileName.size() <= suffixLength ||
      fileName.compare(fileName.size() - suffixLength, suffixLength, kTempSuffix) != 0) {
    return false;
  }
  const size_t mark = fileName.rfind(kTempMark);
  if (mark == std::string::npos || mark == 0) return false;
  // "<pid>-<n>" between the mark and the suffix, both decimal.
  const std::string numbers = fileName.substr(
      mark + sizeof kTempMark - 1, fileName.size() - suffixLength - mark - (sizeof kTempMark - 1));
  const size_t dash = numbers.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == numbers.size()) return false;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i != dash && (numbers[i] < '0' || numbers[i] > '9')) return false;
  }
  if (dash > 9) return false;
  if (target) *target = fileName.substr(0, mark);
  if (pid) *pid = std::strtol(numbers.substr(0, dash).c_str(), nullptr, 10);
  return true;
}

int RemoveStaleSaveTemps(const std::string& folder) {
  return RemoveStale(folder, std::string());
}

bool WriteFileAtomic(const std::string& nativePath, const void* data, size_t size, int* error) {
  int ignored = 0;
  int& failure = error ? *error : ignored;
  failure = 0;
  if (nativePath.empty() || (size > 0 && !data)) {
    failure = EINVAL;
    return false;
  }
  // A link stays a link: its target gets the new bytes.
  const std::string target = SaveTarget(nativePath);
  if (target.empty()) {
    failure = ELOOP;
    return false;
  }
  // The rename would put a file in place of a named pipe or a device (one a
  // link points at, /dev/zero say), and fails on a folder: neither is saved
  // over.
  if (struct stat st{}; stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    failure = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  RemoveStale(FolderOf(target), NameOf(target));

  std::string tempPath;
  const int fd = CreateTemp(target, tempPath);
  if (fd < 0) {
    failure = errno;
    return false;
  }
  struct stat old {};
  if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    fchmod(fd, old.st_mode & 07777);
  }
  bool ok = WriteAll(fd, static_cast<const char*>(data), size);
  if (ok && fsync(fd) != 0) ok = false;
  if (!ok) failure = errno;
  if (close(fd) != 0 && ok) {
    failure = errno;
    ok = false;
  }
  if (ok && rename(tempPath.c_str(), target.c_str()) != 0) {
    failure = errno;
    ok = false;
  }
  if (!ok) unlink(tempPath.c_str());
  DoneWith(tempPath);
  if (!ok) return false;
  // Without this the rename itself may not survive a power cut.
  const int dir = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  InvalidatePathCache();
  return true;
}

}  // namespace platform
