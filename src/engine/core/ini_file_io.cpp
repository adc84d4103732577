#include "engine/core/ini_file_io.h"

#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/paths.h"

bool ReadIniFileBytes(std::string_view fileName, std::string& out) {
  out.clear();
  if (fileName.empty()) return false;
  const std::string path = platform::NativePath(fileName);
  if (!platform::IsRegularFile(path)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // Read to the end rather than trusting a size taken beforehand: the file
  // may change between the two.
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) out.append(chunk, n);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  if (!ok) out.clear();
  return ok;
}

bool SaveIniFileBytes(std::string_view fileName, std::string_view bytes) {
  if (fileName.empty()) return false;
  return platform::WriteFileAtomic(platform::NativePath(fileName), bytes.data(), bytes.size());
}
