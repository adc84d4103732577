#include "platform/system/large_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

constexpr size_t kPageBytes = size_t{4} << 10;

size_t RoundUp(size_t bytes, size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

}  // namespace

void* AllocateLargeBlock(size_t bytes) {
  if (bytes < kLargeBlockBytes) return std::malloc(bytes ? bytes : 1);
  const size_t size = RoundUp(bytes, kPageBytes);
  if (size < bytes) return nullptr;  // overflow
  // One call makes every page, instead of a fault for each on first touch.
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void FreeLargeBlock(void* block, size_t bytes) {
  if (!block) return;
  if (bytes < kLargeBlockBytes) {
    std::free(block);
    return;
  }
  munmap(block, RoundUp(bytes, kPageBytes));
}

}  // namespace platform
