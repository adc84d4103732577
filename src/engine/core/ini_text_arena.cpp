#include "engine/core/ini_text_arena.h"

#include <cstdint>
#include <cstring>

char* IniTextArena::Allocate(size_t bytes, size_t align) {
  if (bytes == 0) bytes = 1;
  const size_t pad = (align - (reinterpret_cast<uintptr_t>(free_) & (align - 1))) & (align - 1);
  if (free_ && pad + bytes <= left_) {
    char* out = free_ + pad;
    free_ += pad + bytes;
    left_ -= pad + bytes;
    return out;
  }
  // Large texts (a whole parsed file) get a block of their own, so the open
  // block keeps its room for the small texts that follow.
  if (bytes > kBlockBytes / 4) {
    blocks_.emplace_back(new char[bytes]);  // not zeroed: written at once
    return blocks_.back().get();
  }
  blocks_.emplace_back(new char[kBlockBytes]);
  free_ = blocks_.back().get() + bytes;
  left_ = kBlockBytes - bytes;
  return blocks_.back().get();
}

std::string_view IniTextArena::Store(std::string_view text) {
  if (text.empty()) return {};
  char* out = Allocate(text.size(), 1);
  std::memcpy(out, text.data(), text.size());
  return {out, text.size()};
}

void IniTextArena::Clear() {
  blocks_.clear();
  free_ = nullptr;
  left_ = 0;
}
