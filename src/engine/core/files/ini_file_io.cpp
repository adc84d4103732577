#include "engine/core/files/ini_file_io.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

std::string WhyIniFileNotRead(std::string_view fileName, FileLoadError error) {
  switch (error) {
    case FileLoadError::kNone:
      return "was read";
    case FileLoadError::kMissing:
      return "is not there";
    case FileLoadError::kEmpty:
      return "is empty";
    case FileLoadError::kTooLarge:
      return "is too large to be read";
    case FileLoadError::kUnreadable:
      return "is there but could not be read";
    case FileLoadError::kUnreachable:
      break;
  }
  // Which folder on the way cannot be looked into is the file manager's
  // line; the reason fits here.
  int why = 0;
  platform::KindOfPath(platform::NativePath(fileName), &why);
  return why ? std::string("cannot be reached (") + std::strerror(why) + ")"
             : std::string("cannot be reached");
}

std::string KeepFileBytesAside(std::string_view fileName, std::string_view bytes,
                               std::string* whyNot) {
  std::string ignored;
  std::string& why = whyNot ? *whyNot : ignored;
  why.clear();
  if (fileName.empty() || ClimbsOutOfFolder(fileName)) {
    why = "its name leaves its folder";
    return std::string();
  }
  const std::string native = platform::NativePath(fileName);
  // A handful of earlier copies is plenty: past that the user's folder is
  // not filled any further. A damage that comes back at every start (a
  // program of the user's writing the same bytes) keeps its one copy.
  constexpr int kMaxCopies = 100;
  std::string lookedAt;  // why the last name could not be looked at
  for (int n = 1; n <= kMaxCopies; ++n) {
    const std::string aside = native + ".damaged" + (n == 1 ? std::string() : std::to_string(n));
    std::error_code error;
    if (std::filesystem::exists(aside, error) || error) {
      if (error) lookedAt = aside + " cannot be reached (" + error.message() + ")";
      if (HoldsBytes(aside, bytes)) return aside;
      continue;
    }
    int failure = 0;
    if (!platform::WriteFileAtomic(aside, bytes.data(), bytes.size(), &failure)) {
      why = "no copy could be written as " + aside + " (" + std::strerror(failure) + ")";
      return std::string();
    }
    platform::InvalidatePathCache();
    return aside;
  }
  if (!lookedAt.empty()) {
    why = "no copy could be made: " + lookedAt;
    return std::string();
  }
  why = std::to_string(kMaxCopies) + " earlier copies beside it hold other contents";
  return std::string();
}
