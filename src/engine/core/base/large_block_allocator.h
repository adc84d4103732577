#pragma once
// A standard-library allocator over the platform's large blocks: containers
// that grow to megabytes in one go (an ini file's key table) get huge pages
// and so far fewer page faults on first touch.
#include <cstddef>
#include <new>
#include <vector>

#include "platform/system/large_blocks.h"

template <class T>
struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) {}  // NOLINT: converting, as allocators are
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void* block = platform::AllocateLargeBlock(n * sizeof(T));
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, size_t n) { platform::FreeLargeBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const LargeBlockAllocator<U>&) const {
    return true;
  }
  template <class U>
  bool operator!=(const LargeBlockAllocator<U>&) const {
    return false;
  }
};

template <class T>
using LargeBlockVector = std::vector<T, LargeBlockAllocator<T>>;
