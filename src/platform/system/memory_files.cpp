#include "platform/system/memory_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {
namespace {

struct MemoryFile {
  std::string bytes;
  std::optional<size_t> readable;  // reads fail past this many bytes
  mutable std::atomic<size_t> bytesRead{0};
};

// Open streams hold their file: it outlives a removal while they read it.
using FilePtr = std::shared_ptr<const MemoryFile>;

std::mutex gMutex;
std::map<std::string, FilePtr> gFiles;

std::string Key(const std::string& path) {
  std::string key = path;
  for (char& c : key) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  while (key.size() > 2 && key[0] == '.' && key[1] == '/') key.erase(0, 2);
  return key;
}

FilePtr Find(const std::string& path) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gFiles.empty()) return nullptr;
  auto it = gFiles.find(Key(path));
  return it == gFiles.end() ? nullptr : it->second;
}

struct Cookie {
  FilePtr file;
  off64_t position = 0;
};

ssize_t CookieRead(void* cookie, char* buffer, size_t size) {
  auto* c = static_cast<Cookie*>(cookie);
  const MemoryFile& f = *c->file;
  const auto position = static_cast<size_t>(c->position);
  if (f.readable && position >= *f.readable) {
    errno = EIO;
    return -1;
  }
  size_t end = f.bytes.size();
  if (f.readable) end = std::min(end, *f.readable);
  if (position >= end) return 0;
  const size_t n = std::min(size, end - position);
  std::memcpy(buffer, f.bytes.data() + position, n);
  c->position += static_cast<off64_t>(n);
  f.bytesRead += n;
  return static_cast<ssize_t>(n);
}

int CookieSeek(void* cookie, off64_t* offset, int whence) {
  auto* c = static_cast<Cookie*>(cookie);
  off64_t base = 0;
  if (whence == SEEK_CUR) base = c->position;
  if (whence == SEEK_END) base = static_cast<off64_t>(c->file->bytes.size());
  const off64_t to = base + *offset;
  if (to < 0) {
    errno = EINVAL;
    return -1;
  }
  c->position = to;
  *offset = to;
  return 0;
}

int CookieClose(void* cookie) {
  delete static_cast<Cookie*>(cookie);
  return 0;
}

// A disk file as a stdio stream, only when it is a regular file: a named
// pipe would block the open (until a writer comes, maybe never) and a device
// gives endless or no bytes. The open itself does not wait (O_NONBLOCK),
// and what it opened is checked before any byte is read; errno says why
// nothing was opened (EINVAL for a file that is not a regular one).
FILE* OpenRegularFile(const std::string& path, const char* mode) {
  if (!mode || (mode[0] != 'r' && mode[0] != 'w')) {
    errno = EINVAL;
    return nullptr;
  }
  const bool write = mode[0] == 'w';
  const int flags = (write ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
  // O_TRUNC would empty a file that turns out to be no regular one (a
  // device): what stands there is looked at first.
  struct stat st {};
  if (write && stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* stream = fdopen(fd, mode);
  if (!stream) close(fd);
  return stream;
}

}  // namespace

void SetMemoryFile(const std::string& nativePath, std::string bytes) {
  auto file = std::make_shared<MemoryFile>();
  file->bytes = std::move(bytes);
  std::lock_guard<std::mutex> lock(gMutex);
  gFiles[Key(nativePath)] = std::move(file);
}

void SetMemoryFileReadError(const std::string& nativePath, size_t readableBytes) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto it = gFiles.find(Key(nativePath));
  if (it == gFiles.end()) return;
  auto file = std::make_shared<MemoryFile>();
  file->bytes = it->second->bytes;
  file->readable = readableBytes;
  it->second = std::move(file);
}

void RemoveMemoryFile(const std::string& nativePath) {
  std::lock_guard<std::mutex> lock(gMutex);
  gFiles.erase(Key(nativePath));
}

void ClearMemoryFiles() {
  std::lock_guard<std::mutex> lock(gMutex);
  gFiles.clear();
}

bool IsMemoryFile(const std::string& nativePath) {
  return Find(nativePath) != nullptr;
}

size_t MemoryFileBytesRead(const std::string& nativePath) {
  const FilePtr file = Find(nativePath);
  return file ? file->bytesRead.load() : 0;
}

FILE* OpenFileStream(const std::string& nativePath, const char* mode) {
  FilePtr file = Find(nativePath);
  if (!file) return OpenRegularFile(nativePath, mode);
  if (!mode || mode[0] != 'r' || std::strchr(mode, '+')) {
    errno = EROFS;
    return nullptr;
  }
  auto* cookie = new Cookie{std::move(file), 0};
  cookie_io_functions_t functions{};
  functions.read = CookieRead;
  functions.seek = CookieSeek;
  functions.close = CookieClose;
  FILE* stream = fopencookie(cookie, "r", functions);
  if (!stream) delete cookie;
  return stream;
}

}  // namespace platform
