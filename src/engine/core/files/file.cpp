/*
 * Opens, reads, writes and probes plain disk files over stdio. The reader keeps no state: a call
 * turns the engine path into a disk path, gives up when that comes out empty, and then asks the
 * platform layer or stdio. Opening hands out a heap object that owns one stream. Once closed, that
 * object still takes calls until it is deleted, and answers them with zero, false or end of file.
 */
#include "engine/core/files/file.h"

#include <sys/types.h>

#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/base/utf.h"
#include "platform/system/memory_files.h"
#include "platform/system/paths.h"

namespace {

// The Linux path for an engine path, or an empty text for one that is not
// valid UTF-8 (such a name cannot stand for any file of the engine's).
std::string DiskPath(const char* path) {
  if (!path || !path[0]) return {};
  if (!UTF8IsAscii(path) && !UTF8IsValid(path, std::char_traits<char>::length(path))) return {};
  return platform::NativePath(path);
}

// ftello reports failure as -1, which becomes 0 here. A 3 GiB file gives INT_MAX, not a wrapped
// negative number.
int ClampToInt(off_t value) {
  if (value < 0) return 0;
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

// The sum is made in 64 bits so that it cannot overflow: 2147483000 + 1000 is past INT_MAX and
// fails with the position unmoved. A sum of -10 passes this range check, and cFileUsual::Seek then
// refuses it.
bool cFileBaseImpl::SeekRelative(int delta) {
  const int64_t target = static_cast<int64_t>(Tell()) + delta;
  if (target < INT_MIN || target > INT_MAX) return false;
  return Seek(static_cast<int>(target));
}

void cFileBaseImpl::Release() {
  Close();
  delete this;
}

// After an earlier Close the stream is null, so closing again here does nothing and the stream is
// never closed twice.
cFileUsual::~cFileUsual() {
  Close();
}

bool cFileUsual::Close() {
  if (!stream_) return false;
  std::fclose(stream_);
  stream_ = nullptr;
  return true;
}

int cFileUsual::Read(void* buffer, int count) {
  if (!stream_ || !buffer || count <= 0) return 0;
  return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), stream_));
}

int cFileUsual::Write(const void* buffer, int count) {
  if (!stream_ || !buffer || count <= 0) return 0;
  const size_t written = std::fwrite(buffer, 1, static_cast<size_t>(count), stream_);
  // Pushes each write out of the stdio buffer at once, so the last log lines survive if the
  // program then crashes.
  std::fflush(stream_);
  return static_cast<int>(written);
}

// Measures by moving to the end and back, so reading goes on where it was. The seeks also clear
// the stream's end-of-file mark.
int cFileUsual::GetSize() {
  if (!stream_) return 0;
  const off_t here = ftello(stream_);
  if (fseeko(stream_, 0, SEEK_END) != 0) return 0;
  const off_t end = ftello(stream_);
  fseeko(stream_, here, SEEK_SET);
  return ClampToInt(end);
}

bool cFileUsual::Seek(int position) {
  return stream_ && position >= 0 && fseeko(stream_, position, SEEK_SET) == 0;
}

int cFileUsual::Tell() {
  return stream_ ? ClampToInt(ftello(stream_)) : 0;
}

bool cFileUsual::IsEof() {
  return !stream_ || std::feof(stream_) != 0;
}

void cFileUsual::Flush() {
  if (stream_) std::fflush(stream_);
}

cFileUsual* cFileReader::Open(const char* path, int mode) const {
  const std::string disk = DiskPath(path);
  if (disk.empty() || (mode != kFileModeRead && mode != kFileModeWrite)) return nullptr;
  // Directories open under Linux stdio; they are not files of the engine's.
  if (platform::IsDirectory(disk)) return nullptr;
  FILE* stream = platform::OpenFileStream(disk, mode == kFileModeRead ? "rb" : "wb");
  if (!stream) return nullptr;
  // A new file changes its folder's listing.
  if (mode != kFileModeRead) platform::InvalidatePathCache();
  return new cFileUsual(stream);
}

bool cFileReader::Exists(const char* path) const {
  const std::string disk = DiskPath(path);
  return !disk.empty() && platform::IsRegularFile(disk);
}

bool cFileReader::Present(const char* path) const {
  const std::string disk = DiskPath(path);
  return !disk.empty() && platform::PathPresent(disk);
}

platform::PathKind cFileReader::Kind(const char* path, int* error) const {
  const std::string disk = DiskPath(path);
  return disk.empty() ? platform::PathKind::kNothing : platform::KindOfPath(disk, error);
}

int cFileReader::Size(const char* path) const {
  cFileUsual* file = Open(path, kFileModeRead);
  if (!file) return 0;
  const int size = file->GetSize();
  file->Release();
  return size;
}

bool cFileReader::Remove(const char* path) const {
  const std::string disk = DiskPath(path);
  if (disk.empty()) return false;
  const bool removed = std::remove(disk.c_str()) == 0;
  if (removed) platform::InvalidatePathCache();
  return removed;
}
