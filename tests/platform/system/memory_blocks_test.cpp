#include "platform/system/memory_blocks.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A refused block is null, counted, and the refusal ends with its scope;
// a size no memory can hold is null without counting as memory that ran out.
TEST(MemoryBlocks, RefusalsAreNullAndCounted) {
  const uint64_t before = platform::RefusedBlockCount();
  {
    const platform::RefuseBlocksAbove refuse(100);
    EXPECT_EQ(platform::TryAllocateBlock(101), nullptr);
    void* fits = platform::TryAllocateBlock(100);
    EXPECT_NE(fits, nullptr);
    std::free(fits);
    EXPECT_EQ(platform::TryAllocateArray<uint32_t>(26), nullptr);
  }
  EXPECT_EQ(platform::RefusedBlockCount(), before + 2);
  EXPECT_EQ(platform::TryAllocateArray<uint64_t>(SIZE_MAX / 4), nullptr);
  EXPECT_EQ(platform::RefusedBlockCount(), before + 2);
  const platform::Block<uint8_t> zeroed = platform::TryAllocateArray<uint8_t>(4096, true);
  ASSERT_NE(zeroed, nullptr);
  for (size_t i = 0; i < 4096; ++i) ASSERT_EQ(zeroed[i], 0) << i;
}

size_t AddressSpaceUsed() {
  unsigned long pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
  std::fclose(statm);
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Under an address-space limit (ulimit -v) a block that would leave the rest
// of the process (the graphics driver, which ends the process where memory
// runs out) too little room is refused, though the system would give it.
TEST(MemoryBlocks, UnderAnAddressSpaceLimitRoomIsLeftForTheRest) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    constexpr size_t kMiB = size_t{1} << 20;
    const size_t used = AddressSpaceUsed();
    if (used == 0) _exit(2);
    const rlimit limit{used + 64 * kMiB, RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    // Far from the limit: given.
    void* small = platform::TryAllocateBlock(8 * kMiB);
    if (!small) _exit(4);
    // What is left after it (48 MiB less what the process made meanwhile)
    // holds 24 MiB, but not 24 MiB and the room kept.
    if (platform::TryAllocateBlock(24 * kMiB)) _exit(5);
    void* system = std::malloc(24 * kMiB);
    if (!system) _exit(6);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
