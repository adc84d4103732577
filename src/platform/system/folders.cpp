/*
 * Finds the user's data and cache folders from the environment, and creates or empties folders on
 * disk. The lookups report failure as an empty string, the folder operations through a bool or a
 * count. No state is kept here between calls.
 */
#include "platform/system/folders.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/system/paths.h"

namespace platform {
namespace {

std::string XdgFolder(const char* variable, const char* homeSuffix) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;  // relative values are invalid per XDG
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) return {};
  std::string path = home;
  if (path.back() != '/') path += '/';
  return path + homeSuffix;
}

}  // namespace

std::string RoamingAppDataFolder() {
  return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string LocalAppDataFolder() {
  return XdgFolder("XDG_CACHE_HOME", ".cache");
}

std::string AbsoluteWorkingFolder() {
  char buffer[PATH_MAX];
  const char* got = getcwd(buffer, sizeof buffer);
  return got && got[0] == '/' ? std::string(got) : std::string();
}

bool CreateFolderTree(const std::string& nativePath) {
  if (nativePath.empty()) return false;
  std::string path = nativePath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (IsDirectory(path)) return false;

  // Make each missing parent in turn, shortest first.
  bool created = false;
  // For "/a/b" this makes "/a" at pos 2 and the whole path at pos 4. Starting at 1 skips the
  // leading slash, which would give an empty prefix. EEXIST is accepted because upper parents
  // usually exist.
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    const std::string prefix = path.substr(0, pos);
    if (mkdir(prefix.c_str(), 0755) == 0) {
      created = true;
    } else if (errno != EEXIST) {
      return false;
    }
  }
  if (created) InvalidatePathCache();
  return created && IsDirectory(path);
}

int ClearFolder(const std::string& nativePath) {
  DIR* d = opendir(nativePath.c_str());
  if (!d) return 0;
  int deleted = 0;
  const int dirFd = dirfd(d);
  while (const dirent* e = readdir(d)) {
    struct stat st {};
    // Links are not followed: a link to a folder counts as a file and is itself removed, its
    // target untouched. The folder test below also skips "." and "..".
    if (fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) continue;
    if (unlinkat(dirFd, e->d_name, 0) == 0) ++deleted;
  }
  closedir(d);
  if (deleted) InvalidatePathCache();
  return deleted;
}

}  // namespace platform
