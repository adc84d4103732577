#include "engine/core/files/ini_text_arena.h"

#include <cstring>

char* IniTextArena::Allocate(size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes <= left_) {
    char* out = free_;
    free_ += bytes;
    left_ -= bytes;
    return out;
  }
  // Large texts (a whole parsed file) get a block of their own, so the open
  // block keeps its room for the small texts that follow.
  if (bytes > nextBlockBytes_ / 4) {
    blocks_.emplace_back(new char[bytes]);  // not zeroed: written at once
    return blocks_.back().get();
  }
  const size_t blockBytes = nextBlockBytes_;
  if (nextBlockBytes_ < kLargestBlockBytes) nextBlockBytes_ *= 2;
  blocks_.emplace_back(new char[blockBytes]);
  free_ = blocks_.back().get() + bytes;
  left_ = blockBytes - bytes;
  return blocks_.back().get();
}

std::string_view IniTextArena::Store(std::string_view text) {
  if (text.empty()) return {};
  char* out = Allocate(text.size());
  std::memcpy(out, text.data(), text.size());
  return {out, text.size()};
}

char* IniTextArena::Adopt(std::string&& text) {
  adopted_.push_back(std::make_unique<std::string>(std::move(text)));
  return adopted_.back()->data();
}

void IniTextArena::Clear() {
  blocks_.clear();
  adopted_.clear();
  free_ = nullptr;
  left_ = 0;
  nextBlockBytes_ = kFirstBlockBytes;
}
