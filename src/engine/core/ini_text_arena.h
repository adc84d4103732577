#pragma once
// Storage for the names and values of one ini file. A parsed text is kept
// whole and its names and values point into it, so loading a file copies
// nothing per key; texts set later are appended. Everything is freed with the
// arena. Each stored text belongs to one name or value alone, so its owner may
// overwrite it in place.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class IniTextArena {
 public:
  // A copy of `text` that lives as long as the arena.
  std::string_view Store(std::string_view text);
  // Room for `bytes` bytes aligned for `align` (a power of two, at most 16).
  char* Allocate(size_t bytes, size_t align);
  void Clear();

 private:
  static constexpr size_t kBlockBytes = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  size_t left_ = 0;
};
