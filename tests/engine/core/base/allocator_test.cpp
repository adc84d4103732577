/*
 * Checks how the arena packs requests into blocks and when it opens another or refuses, then how
 * the mutex treats its holding thread and other threads. The arena tests infer the layout from
 * pointer distances and from the Used and BlockCount figures. The mutex test needs real threads,
 * since the holder's own waits succeed.
 */
#include "engine/core/base/allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>

#include "engine/core/base/synch.h"

namespace {

constexpr int32_t kAlign = cArenaAllocator::kAlignment;

ptrdiff_t Offset(const void* a, const void* b) {
  return static_cast<const char*>(a) - static_cast<const char*>(b);
}

TEST(ArenaAllocator, HandsOutAlignedOffsetsInOneBlock) {
  cArenaAllocator arena;
  static_assert(kAlign == alignof(std::max_align_t));
  void* first = arena.Alloc(1);
  void* second = arena.Alloc(1);
  // One byte over a unit takes two units: with an alignment of 16, the sizes 1, 1, 17 and 8 start
  // at 0, 16, 32 and 64.
  void* third = arena.Alloc(kAlign + 1);
  void* fourth = arena.Alloc(8);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % kAlign, 0u);
  EXPECT_EQ(Offset(second, first), kAlign);
  EXPECT_EQ(Offset(third, first), 2 * kAlign);
  EXPECT_EQ(Offset(fourth, first), 4 * kAlign);
  EXPECT_EQ(arena.BlockCount(), 1);
}

TEST(ArenaAllocator, OversizedRequestsAreNull) {
  cArenaAllocator arena;
  EXPECT_EQ(arena.Alloc(cArenaAllocator::kBlockSize), nullptr);
  EXPECT_EQ(arena.Alloc(cArenaAllocator::kBlockSize - 1), nullptr);  // rounds up to the block
  EXPECT_EQ(arena.Alloc(SIZE_MAX), nullptr);
  EXPECT_EQ(arena.Used(), 0);
}

TEST(ArenaAllocator, RequestEndingAtBlockEndStartsNewBlock) {
  cArenaAllocator arena;
  // The last whole unit is left free: a 64-byte block with 16-byte units would give 48.
  const int32_t largest = cArenaAllocator::kBlockSize / kAlign * kAlign - kAlign;
  void* big = arena.Alloc(static_cast<size_t>(largest));
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(arena.Used(), largest);
  // used + request would equal the block size: a new block starts.
  const size_t rest = static_cast<size_t>(cArenaAllocator::kBlockSize - largest);
  void* next = arena.Alloc(rest);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(arena.BlockCount(), 2);
  // Used covers the current block only, so it restarts here instead of adding to the first block's
  // figure.
  EXPECT_EQ(arena.Used(), static_cast<int32_t>(rest));
  // Free does nothing: earlier memory stays usable until the arena goes.
  std::memset(big, 0xAB, static_cast<size_t>(largest));
  arena.Free(big);
  std::memset(big, 0xCD, static_cast<size_t>(largest));
  EXPECT_EQ(static_cast<unsigned char*>(big)[largest - 1], 0xCD);
}

TEST(ArenaAllocator, HeapBaseAllocates) {
  cAllocator heap;
  void* p = heap.Alloc(32);
  ASSERT_NE(p, nullptr);
  heap.Free(p);
}

TEST(SynchMutex, WaitTimesOutWhileAnotherThreadHoldsIt) {
  gSynchMutex mutex("sound");
  EXPECT_EQ(mutex.Name(), "sound");
  ASSERT_EQ(mutex.Wait(-1), WaitResult::Signalled);
  // Both start at the result not expected, so a wait that stored nothing would fail the checks.
  WaitResult zero = WaitResult::Signalled;
  WaitResult timed = WaitResult::Signalled;
  std::thread other([&] {
    zero = mutex.Wait(0);
    timed = mutex.Wait(20);
  });
  other.join();
  EXPECT_EQ(zero, WaitResult::TimedOut);
  EXPECT_EQ(timed, WaitResult::TimedOut);

  // The holding thread may take it again; each wait needs its release.
  EXPECT_EQ(mutex.Wait(0), WaitResult::Signalled);
  // Two releases pair with Wait(-1) and Wait(0); after just one, the next thread would still find
  // the mutex held.
  mutex.Release();
  mutex.Release();
  WaitResult after = WaitResult::TimedOut;
  std::thread again([&] {
    after = mutex.Wait(1000);
    if (after == WaitResult::Signalled) mutex.Release();
  });
  again.join();
  EXPECT_EQ(after, WaitResult::Signalled);
}

}  // namespace
