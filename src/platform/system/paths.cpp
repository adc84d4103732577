#include "platform/system/paths.h"

#include "platform/system/memory_files.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = FoldAscii(c);
  return out;
}

// A directory's entries keyed by their folded names. Where several entries fold
// to the same key, the one that sorts first (byte order) is kept, so the
// answer does not depend on readdir order.
struct Listing {
  // The folder's identity as well as its time: a relative name can mean
  // another folder after the working folder changed.
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec mtime {};
  std::map<std::string, std::string> byFolded;
};

std::mutex gCacheMutex;
std::map<std::string, Listing> gCache;

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Looks up `component` in directory `dir` without regard to case. Returns an
// empty string when nothing matches.
std::string FindNoCase(const std::string& dir, const std::string& component) {
  struct stat st {};
  const std::string dirPath = dir.empty() ? "." : dir;
  if (stat(dirPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};

  std::lock_guard<std::mutex> lock(gCacheMutex);
  Listing& listing = gCache[dirPath];
  if (!SameTime(listing.mtime, st.st_mtim) || listing.device != st.st_dev ||
      listing.inode != st.st_ino || listing.byFolded.empty()) {
    listing.byFolded.clear();
    listing.mtime = st.st_mtim;
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    if (DIR* d = opendir(dirPath.c_str())) {
      while (const dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        auto [it, inserted] = listing.byFolded.emplace(Folded(name), name);
        if (!inserted && name < it->second) it->second = name;
      }
      closedir(d);
    }
  }
  auto it = listing.byFolded.find(Folded(component));
  return it == listing.byFolded.end() ? std::string() : it->second;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string NativePath(std::string_view engineName) {
  std::string path(engineName);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.empty() || IsMemoryFile(path) || Exists(path)) return path;

  // Resolve component by component. Empty components (doubled separators) and
  // "." are kept as they are; ".." is passed through too.
  const bool absolute = path[0] == '/';
  std::vector<std::string> parts;
  size_t start = absolute ? 1 : 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }

  std::string resolved = absolute ? "/" : "";
  bool missing = false;  // once a component is missing, the rest cannot exist
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string actual = part;
    if (!missing && !part.empty() && part != "." && part != "..") {
      const std::string candidate = resolved + part;
      if (!Exists(candidate)) {
        std::string dir = resolved;
        if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        actual = FindNoCase(dir, part);
        if (actual.empty()) {
          actual = part;
          missing = true;
        }
      }
    }
    resolved += actual;
    if (i + 1 < parts.size()) resolved += '/';
  }
  return resolved;
}

void InvalidatePathCache() {
  std::lock_guard<std::mutex> lock(gCacheMutex);
  gCache.clear();
}

bool IsDirectory(const std::string& nativePath) {
  if (IsMemoryFile(nativePath)) return false;
  struct stat st {};
  return stat(nativePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& nativePath) {
  if (IsMemoryFile(nativePath)) return true;
  struct stat st {};
  return stat(nativePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathPresent(const std::string& nativePath) {
  struct stat st {};
  if (IsMemoryFile(nativePath) || lstat(nativePath.c_str(), &st) == 0) return true;
  return errno != ENOENT;
}

PathKind KindOfPath(const std::string& nativePath, int* error) {
  if (IsMemoryFile(nativePath)) return PathKind::kRegularFile;
  struct stat st {};
  if (stat(nativePath.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return PathKind::kRegularFile;
    if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
    if (S_ISFIFO(st.st_mode)) return PathKind::kNamedPipe;
    if (S_ISSOCK(st.st_mode)) return PathKind::kSocket;
    return PathKind::kDevice;
  }
  const int failed = errno;
  if (error) *error = failed;
  if (failed == ELOOP) return PathKind::kLinkLoop;
  if (failed == ENOENT) {
    // The name itself is there when it is a link to nothing.
    return lstat(nativePath.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? PathKind::kBrokenLink
                                                                      : PathKind::kNothing;
  }
  return PathKind::kUnreachable;
}

}  // namespace platform
