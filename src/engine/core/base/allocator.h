#pragma once
// Allocators: the heap, and an arena whose single frees cost nothing (a level's
// map objects come from one arena and go together when the level ends).
#include <cstddef>
#include <cstdint>

class cAllocator {
 public:
  virtual ~cAllocator() = default;
  virtual void* Alloc(size_t size);
  virtual void Free(void* memory);
};

class cArenaAllocator : public cAllocator {
 public:
  static constexpr int32_t kBlockSize = 50000;
  // Every block and every request is aligned for any object, so arena memory
  // can hold doubles, pointers and 64-bit values alike.
  static constexpr int32_t kAlignment = static_cast<int32_t>(alignof(std::max_align_t));

  cArenaAllocator() = default;
  cArenaAllocator(const cArenaAllocator&) = delete;
  cArenaAllocator& operator=(const cArenaAllocator&) = delete;
  // Frees every block: all memory handed out becomes invalid at once.
  ~cArenaAllocator() override;

  // Memory for `size` bytes, rounded up to the alignment. Null for requests
  // of the block size or more (and when the heap is exhausted); callers must
  // handle it. A request that would end exactly at the block's end starts a
  // new block.
  void* Alloc(size_t size) override;
  // Does nothing: arena memory lives until the arena goes.
  void Free(void*) override {}

  int32_t BlockCount() const;
  int32_t Used() const { return used_; }

 private:
  struct Node {
    Node* next;
    unsigned char* block;
  };
  bool AddBlock();

  int32_t used_ = 0;
  Node* tail_ = nullptr;
  Node* head_ = nullptr;
};
