/*
 * Pure text rules for file names: they read no disk and share no state. The two tests and
 * ChangeFileExtension accept either separator, so a name may be checked before or after
 * WithBackslashes has rewritten it.
 */
#include "engine/core/files/file_names.h"

bool IsAbsolutePath(const char* text) {
  if (!text || !text[0]) return false;
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  if (separator(text[0])) return true;
  const bool letter = (text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z');
  // Each test runs only when the one before matched a nonzero character, so a short text such as
  // "c" stops at its terminator.
  if (letter && text[1] == ':' && separator(text[2])) return true;
  return text[0] == '.' && separator(text[1]);
}

bool ClimbsOutOfFolder(std::string_view name) {
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  if (name.empty() || separator(name[0])) return false;
  const bool letter = (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z');
  if (letter && name.size() > 2 && name[1] == ':' && separator(name[2])) return false;
  int depth = 0;
  size_t start = 0;
  // Depth counts folders below the start: "data/../../x" goes 1, 0, -1 and stops there, while
  // "data/fx/../x" goes 1, 2, 1, 2.
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !separator(name[end])) ++end;
    const std::string_view part = name.substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string WithBackslashes(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

std::string ChangeFileExtension(std::string_view name, std::string_view extension) {
  const size_t lastSeparator = name.find_last_of("/\\");
  const size_t componentStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
  // A dot before the last separator belongs to a folder: "a.b\c" with "ini" becomes "a.b\c.ini".
  const size_t dot = name.rfind('.');
  std::string out(
      name.substr(0, dot != std::string_view::npos && dot >= componentStart ? dot : name.size()));
  out += '.';
  out += extension;
  return out;
}
