#pragma once
// Blocks of memory whose size comes from data: a decoded picture, a
// texture's texels, a device buffer, a sound buffer's staging. The system
// may refuse them (an address-space limit, a full machine): they come back
// null, never as an exception, so that the caller refuses what needed the
// block with a line and the program goes on without it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace platform {

// Uninitialised (or zeroed) memory of `bytes` bytes (at least one), aligned
// for any object; null when refused. Free it with std::free. Under an
// address-space limit (ulimit -v) a block is also refused when it would
// leave less than a few tens of megabytes of it: the graphics driver and
// the libraries, which end the process where memory runs out, keep room.
void* TryAllocateBlock(size_t bytes, bool zeroed = false);

struct BlockFree {
  void operator()(void* block) const noexcept { std::free(block); }
};
template <class T>
using Block = std::unique_ptr<T[], BlockFree>;

// `count` objects of a trivial type T in one block; null when refused or
// when the size does not fit in memory at all.
template <class T>
Block<T> TryAllocateArray(size_t count, bool zeroed = false) {
  if (count > SIZE_MAX / sizeof(T)) return nullptr;
  return Block<T>(static_cast<T*>(TryAllocateBlock(count * sizeof(T), zeroed)));
}

// How many blocks have been refused since the program started: a caller
// whose work failed can tell memory that ran out from bad data by whether
// this moved meanwhile.
uint64_t RefusedBlockCount();

// Tests: while one lives, every block of more than `bytes` bytes is refused
// as if memory had run out (the previous limit comes back at its end).
class RefuseBlocksAbove {
 public:
  explicit RefuseBlocksAbove(size_t bytes);
  ~RefuseBlocksAbove();
  RefuseBlocksAbove(const RefuseBlocksAbove&) = delete;
  RefuseBlocksAbove& operator=(const RefuseBlocksAbove&) = delete;

 private:
  size_t previous_;
};

}  // namespace platform
