#include "platform/system/large_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

constexpr size_t kHugePageBytes = size_t{2} << 20;

size_t SmallPageBytes() {
  static const size_t bytes = [] {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t>(size) : size_t{4096};
  }();
  return bytes;
}

size_t RoundUp(size_t bytes, size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

// The length mapped for a block: whole huge pages, and a last part shorter
// than half of one on 4 KiB pages.
size_t MappedSize(size_t bytes) {
  const size_t tail = bytes % kHugePageBytes;
  if (tail >= kHugePageBytes / 2) return RoundUp(bytes, kHugePageBytes);
  return RoundUp(bytes, SmallPageBytes());
}

}  // namespace

void* AllocateLargeBlock(size_t bytes) {
  if (bytes < kLargeBlockBytes) return std::malloc(bytes ? bytes : 1);
  if (bytes > SIZE_MAX - 2 * kHugePageBytes) return nullptr;  // no such block
  const size_t size = MappedSize(bytes);
  // Mapped with room to move the start to a 2 MiB boundary, the rest given
  // back: huge pages need aligned addresses.
  const size_t mapped = size + kHugePageBytes;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto begin = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = RoundUp(begin, kHugePageBytes);
  if (aligned > begin) munmap(raw, aligned - begin);
  const uintptr_t end = begin + mapped, used = aligned + size;
  if (end > used) munmap(reinterpret_cast<void*>(used), end - used);
  // Only advice: without huge pages the block works all the same.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void FreeLargeBlock(void* block, size_t bytes) {
  if (!block) return;
  if (bytes < kLargeBlockBytes) {
    std::free(block);
    return;
  }
  munmap(block, MappedSize(bytes));
}

void ReleasePages(void* begin, size_t bytes) {
  const auto from = RoundUp(reinterpret_cast<uintptr_t>(begin), SmallPageBytes());
  const uintptr_t to =
      (reinterpret_cast<uintptr_t>(begin) + bytes) / SmallPageBytes() * SmallPageBytes();
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace platform
