#pragma once
// Memory for large tables that are filled right after they are made (a parsed
// file's key table, a decoded image). Touching fresh memory costs a page fault
// per 4 KiB page, and on virtual machines a fault is dear: a block of 2 MiB or
// more is aligned to 2 MiB and asks the kernel for huge pages, which take one
// fault each. Smaller blocks come from the ordinary heap.
#include <cstddef>

namespace platform {

// Blocks from this size on are mapped on their own with huge pages: from half
// a huge page on, one fault beats the hundreds of 4 KiB faults the block
// would take, which on a virtual machine cost far more than the memory. So a
// block is rounded up to a whole huge page when its last part is at least
// half of one; a shorter last part stays on 4 KiB pages, and only the pages
// touched count.
inline constexpr size_t kLargeBlockBytes = size_t{1} << 20;

// `bytes` of uninitialised memory aligned for any object; null when none is
// left. Free it with FreeLargeBlock and the same size.
void* AllocateLargeBlock(size_t bytes);
void FreeLargeBlock(void* block, size_t bytes);

// Gives the whole pages inside [begin, begin + bytes) of a block the caller
// owns back to the system; what they held is lost (they read as zeros when
// touched again). For memory a long pass has emptied behind it.
void ReleasePages(void* begin, size_t bytes);

}  // namespace platform
