#include "platform/system/memory_blocks.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>

namespace platform {
namespace {

// Read on every thread that allocates (the sound streaming thread too).
std::atomic<size_t> gRefusedAbove{SIZE_MAX};
std::atomic<uint64_t> gRefused{0};

// Under an address-space limit, blocks leave this much of it to the rest of
// the process: the graphics driver's own copies of textures and its shader
// compiler (which ends the process when it finds no memory), the libraries'
// small allocations. A block that would eat into it is refused as if memory
// had run out.
constexpr size_t kHeadroomBytes = size_t{32} << 20;

// The process's address space in bytes, read without allocating; 0 when it
// cannot be read.
size_t AddressSpaceUsed() {
  const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[64];
  const ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  if (got <= 0) return 0;
  size_t pages = 0;
  for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i) {
    pages = pages * 10 + static_cast<size_t>(text[i] - '0');
  }
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

bool AddressSpaceAllows(size_t bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  const size_t used = AddressSpaceUsed();
  if (used == 0) return true;
  return used < limit.rlim_cur && limit.rlim_cur - used > bytes + kHeadroomBytes;
}

}  // namespace

void* TryAllocateBlock(size_t bytes, bool zeroed) {
  if (bytes == 0) bytes = 1;
  void* block = nullptr;
  if (bytes <= gRefusedAbove.load(std::memory_order_relaxed) && AddressSpaceAllows(bytes)) {
    // calloc's large blocks are fresh pages from the system, zero already:
    // nothing is written until the caller writes.
    block = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
  }
  if (!block) gRefused.fetch_add(1, std::memory_order_relaxed);
  return block;
}

uint64_t RefusedBlockCount() {
  return gRefused.load(std::memory_order_relaxed);
}

RefuseBlocksAbove::RefuseBlocksAbove(size_t bytes)
    : previous_(gRefusedAbove.exchange(bytes, std::memory_order_relaxed)) {}

RefuseBlocksAbove::~RefuseBlocksAbove() {
  gRefusedAbove.store(previous_, std::memory_order_relaxed);
}

}  // namespace platform
