/*
 * Brings file names to one spelling, so that they can serve as map keys and hash input, and splits
 * paths at either kind of separator.
 */
#include "engine/render/graphics/texture_names.h"

#include <cstring>

#include "engine/core/files/file_names.h"

void NormalizeFileName(char* text) {
  if (!text) return;
  for (char* p = text; *p; ++p) {
    // Each change swaps one byte for one byte, so the text keeps its length and can be rewritten
    // in place.
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    if (*p == '/') *p = '\\';
  }
}

std::string NormalizedFileName(std::string_view text) {
  return WithBackslashes(LowerAscii(text));
}

NameId GetPathId(const char* path) {
  if (!path || !*path) return 0;
  const std::string normal = NormalizedFileName(path);
  return HashNameId(normal.data(), normal.size());
}

std::string ExtractFileName(std::string_view path) {
  const size_t cut = path.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool CopyFolderPart(const char* path, std::string* out) {
  // Cleared before `path` is read, so `path` must not point into `out`. A bare "a.png" succeeds
  // with an empty folder.
  out->clear();
  if (!path) return false;
  const std::string_view p(path);
  if (!p.empty() && (p.back() == '\\' || p.back() == '/')) return false;
  const size_t cut = p.find_last_of("\\/");
  if (cut != std::string_view::npos) out->assign(p.substr(0, cut));
  return true;
}
