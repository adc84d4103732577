/*
 * Moves whole ini files between memory and storage: reads go through the file manager and its
 * layers, while saves go straight to the native path on disk.
 */
#include "engine/core/ini_file_io.h"

#include <cstdlib>
#include <string>

#include "engine/core/file_manager.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

bool ReadIniFileBytes(std::string_view fileName, std::string& out) {
  out.clear();
  if (fileName.empty()) return false;
  // Through the file manager: language overlay, resource pack, then the disk.
  char* bytes = nullptr;
  const int size = GetFileManager()->LoadFile(std::string(fileName).c_str(), &bytes);
  // An empty file also counts as a failed read; freeing a null pointer does nothing.
  if (size <= 0 || !bytes) {
    std::free(bytes);
    return false;
  }
  out.assign(bytes, static_cast<size_t>(size));
  std::free(bytes);
  return true;
}

bool SaveIniFileBytes(std::string_view fileName, std::string_view bytes) {
  if (fileName.empty()) return false;
  return platform::WriteFileAtomic(platform::NativePath(fileName), bytes.data(), bytes.size());
}
