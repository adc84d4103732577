#pragma once
// The sections of one ini file. Sections never move once made (the save order
// and callers hold pointers to them), so they live in blocks: the first one
// sized for the sections a parse expects, each further block as large as all
// before it. Blocks come from the large-block allocator, so a file of tens of
// thousands of sections touches few fresh pages.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/system/large_blocks.h"

template <class T>
class IniStableStore {
 public:
  IniStableStore() = default;
  IniStableStore(const IniStableStore&) = delete;
  IniStableStore& operator=(const IniStableStore&) = delete;
  ~IniStableStore() { clear(); }

  // Room for `count` items in all without a further block, when nothing is
  // stored yet.
  void reserve(size_t count) {
    if (size_ == 0 && count > capacity_) {
      clear();
      AddBlock(count);
    }
  }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == capacity_) AddBlock(capacity_ ? capacity_ : kFirstBlock);
    T* place = Slot(size_);
    new (place) T(std::forward<Args>(args)...);
    ++size_;
    return *place;
  }
  T& operator[](size_t i) { return *Slot(i); }
  const T& operator[](size_t i) const { return *const_cast<IniStableStore*>(this)->Slot(i); }
  size_t size() const { return size_; }
  void clear() {
    for (size_t i = 0; i < size_; ++i) Slot(i)->~T();
    for (const Block& b : blocks_) platform::FreeLargeBlock(b.items, b.count * sizeof(T));
    blocks_.clear();
    size_ = capacity_ = 0;
  }

 private:
  static constexpr size_t kFirstBlock = 16;
  struct Block {
    T* items;
    size_t first;  // index of items[0]
    size_t count;
  };
  void AddBlock(size_t count) {
    void* memory = platform::AllocateLargeBlock(count * sizeof(T));
    if (!memory) throw std::bad_alloc();
    blocks_.push_back({static_cast<T*>(memory), capacity_, count});
    capacity_ += count;
  }
  // Blocks double, so the search is short; the last block is the likely one.
  T* Slot(size_t i) {
    for (size_t b = blocks_.size(); b-- > 0;) {
      if (i >= blocks_[b].first) return blocks_[b].items + (i - blocks_[b].first);
    }
    return nullptr;
  }

  std::vector<Block> blocks_;
  size_t size_ = 0, capacity_ = 0;
};
