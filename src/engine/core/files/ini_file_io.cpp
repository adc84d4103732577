#include "engine/core/files/ini_file_io.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/files/file_names.h"
#include "platform/system/atomic_file.h"
#include "platform/system/paths.h"

FileLoadError ReadIniFileBytes(std::string_view fileName, std::string& out) {
  out.clear();
  if (fileName.empty()) return FileLoadError::kMissing;
  // Through the file manager: language overlay, resource pack, then the disk.
  char* bytes = nullptr;
  FileLoadError error = FileLoadError::kNone;
  const int size = GetFileManager()->LoadFile(std::string(fileName).c_str(), &bytes, &error);
  if (size <= 0 || !bytes) {
    std::free(bytes);
    return error == FileLoadError::kNone ? FileLoadError::kMissing : error;
  }
  out.assign(bytes, static_cast<size_t>(size));
  std::free(bytes);
  return FileLoadError::kNone;
}

bool SaveIniFileBytes(std::string_view fileName, std::string_view bytes, int* error) {
  if (fileName.empty() || ClimbsOutOfFolder(fileName)) {
    if (error) *error = EINVAL;
    return false;
  }
  return platform::WriteFileAtomic(platform::NativePath(fileName), bytes.data(), bytes.size(),
                                   error);
}

namespace {

// Whether the regular file at the native path holds exactly `bytes` (a
// folder, a pipe or a device holds no copy, and is never opened).
bool HoldsBytes(const std::string& native, std::string_view bytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(native, error) ||
      std::filesystem::file_size(native, error) != bytes.size() || error)
    return false;
  std::ifstream in(native, std::ios::binary);
  std::string held(bytes.size(), '\0');
  return in.read(held.data(), static_cast<std::streamsize>(held.size())) && held == bytes;
}

}  // namespace

std::string KeepFileBytesAside(std::string_view fileName, std::string_view bytes) {
  if (fileName.empty() || ClimbsOutOfFolder(fileName)) return std::string();
  const std::string native = platform::NativePath(fileName);
  // A handful of earlier copies is plenty: past that the user's folder is
  // not filled any further. A damage that comes back at every start (a
  // program of the user's writing the same bytes) keeps its one copy.
  constexpr int kMaxCopies = 100;
  for (int n = 1; n <= kMaxCopies; ++n) {
    const std::string aside = native + ".damaged" + (n == 1 ? std::string() : std::to_string(n));
    std::error_code error;
    if (std::filesystem::exists(aside, error) || error) {
      if (HoldsBytes(aside, bytes)) return aside;
      continue;
    }
    if (!platform::WriteFileAtomic(aside, bytes.data(), bytes.size(), nullptr)) break;
    platform::InvalidatePathCache();
    return aside;
  }
  return std::string();
}
