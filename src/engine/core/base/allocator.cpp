/*
 * Serves memory from the heap or from an arena that fills fixed blocks front to back. The arena
 * chains its blocks in a list, hands out space from the tail block only, and frees them all in its
 * destructor.
 */
#include "engine/core/base/allocator.h"

#include <cstdlib>
#include <new>

void* cAllocator::Alloc(size_t size) {
  // malloc(0) may return null, which callers would take for exhaustion.
  return std::malloc(size ? size : 1);
}

void cAllocator::Free(void* memory) {
  std::free(memory);
}

cArenaAllocator::~cArenaAllocator() {
  while (head_) {
    Node* next = head_->next;
    std::free(head_->block);
    delete head_;
    head_ = next;
  }
  tail_ = nullptr;
}

bool cArenaAllocator::AddBlock() {
  // malloc's blocks are aligned for max_align_t, which is the arena alignment.
  auto* block = static_cast<unsigned char*>(std::malloc(kBlockSize));
  if (!block) return false;
  Node* node = new (std::nothrow) Node{nullptr, block};
  if (!node) {
    std::free(block);
    return false;
  }
  if (tail_) {
    tail_->next = node;
  } else {
    head_ = node;
  }
  tail_ = node;
  return true;
}

void* cArenaAllocator::Alloc(size_t size) {
  if (!tail_ && !AddBlock()) return nullptr;
  // Refusing large sizes here also keeps the rounding below from overflowing.
  if (size >= static_cast<size_t>(kBlockSize)) return nullptr;
  const size_t aligned = (size + kAlignment - 1) / kAlignment * kAlignment;
  // Rounding can reach the block size: with an alignment of 16, 49990 becomes 50000 and is
  // refused.
  if (aligned >= static_cast<size_t>(kBlockSize)) return nullptr;
  const auto request = static_cast<int32_t>(aligned);
  if (used_ + request < kBlockSize) {
    void* memory = tail_->block + used_;
    used_ += request;
    return memory;
  }
  // The old block's remaining space is given up; if no block can be had, the tail and its fill
  // level stay as they were.
  if (!AddBlock()) return nullptr;
  used_ = request;
  return tail_->block;
}

int32_t cArenaAllocator::BlockCount() const {
  int32_t n = 0;
  for (const Node* node = head_; node; node = node->next) ++n;
  return n;
}
