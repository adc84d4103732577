#include "engine/core/files/ini_file_io.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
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

std::string KeepFileBytesAside(std::string_view fileName, std::string_view bytes) {
  if (fileName.empty() || ClimbsOutOfFolder(fileName)) return std::string();
  const std::string native = platform::NativePath(fileName);
  // A handful of earlier copies is plenty: past that the user's folder is
  // not filled any further.
  constexpr int kMaxCopies = 100;
  for (int n = 1; n <= kMaxCopies; ++n) {
    const std::string aside = native + ".damaged" + (n == 1 ? std::string() : std::to_string(n));
    std::error_code error;
    if (std::filesystem::exists(aside, error) || error) continue;
    if (!platform::WriteFileAtomic(aside, bytes.data(), bytes.size(), nullptr)) break;
    platform::InvalidatePathCache();
    return aside;
  }
  return std::string();
}
