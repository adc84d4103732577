#pragma once
// Memory for large tables that are filled right after they are made (a parsed
// file's key table and sections). Touching fresh memory costs a page fault
// per 4 KiB page, and on virtual machines a fault is dear, so a large block
// is mapped on its own with its pages made in the same call. Huge pages are
// not asked for: where the kernel compacts memory on such a fault (transparent
// huge pages with defrag "madvise"), a fresh process stalled there for tens of
// milliseconds. Smaller blocks come from the ordinary heap.
#include <cstddef>

namespace platform {

// Blocks from this size on are mapped on their own, their pages made at once.
inline constexpr size_t kLargeBlockBytes = size_t{256} << 10;

// `bytes` of uninitialised memory aligned for any object; null when none is
// left. Free it with FreeLargeBlock and the same size.
void* AllocateLargeBlock(size_t bytes);
void FreeLargeBlock(void* block, size_t bytes);

}  // namespace platform
