#include "engine/core/ini_file_io.h"

#include <sys/stat.h>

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
  // Read to the end rather than trusting the size taken here: the file may
  // change meanwhile. The size only saves regrowing the buffer.
  struct stat st {};
  if (fstat(fileno(file), &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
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
