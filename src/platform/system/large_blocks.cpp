#include "platform/system/large_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

constexpr size_t kHugePageBytes = size_t{2} << 20;

size_t RoundUp(size_t bytes, size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

}  // namespace

void* AllocateLargeBlock(size_t bytes) {
  if (bytes < kLargeBlockBytes) return std::malloc(bytes ? bytes : 1);
  const size_t size = RoundUp(bytes, kHugePageBytes);
  if (size < bytes) return nullptr;  // overflow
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
  munmap(block, RoundUp(bytes, kHugePageBytes));
}

}  // namespace platform
