#pragma once
// Storage for the names and values of one ini file. A parsed text is kept
// whole and its names and values point into it, so loading a file copies
// nothing per key; texts set later are appended. Everything is freed with the
// arena. Each stored text belongs to one name or value alone, so its owner may
// overwrite it in place.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IniTextArena {
 public:
  // A copy of `text` that lives as long as the arena.
  std::string_view Store(std::string_view text);
  // Room for `bytes` bytes.
  char* Allocate(size_t bytes);
  // Takes a whole text over without copying it; returns where it now lies.
  char* Adopt(std::string&& text);
  void Clear();

 private:
  // Blocks start small (most files are small) and double up to the largest.
  static constexpr size_t kFirstBlockBytes = 1024;
  static constexpr size_t kLargestBlockBytes = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  // Held through pointers: a short text lives inside its string object.
  std::vector<std::unique_ptr<std::string>> adopted_;
  size_t nextBlockBytes_ = kFirstBlockBytes;
  char* free_ = nullptr;
  size_t left_ = 0;
};
