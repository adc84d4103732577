// Small-buffer arrays: the move to the heap, growth, and reads out of range.
#include "game/rules/small_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pushes, removes and copies elements around the point where a SmallArray outgrows its inner
// buffer, and checks order, count and capacity. The first N elements live inside the object; one
// more moves them to a heap block for 2 * N, which doubles when it is full. Items copies the
// contents into a vector so that two lists can be compared whole.
template <class T, int N>
std::vector<T> Items(const SmallArray<T, N>& array) {
  return std::vector<T>(array.begin(), array.end());
}

TEST(SmallArray, MovesToTheHeapOnceAndThenDoubles) {
  SmallArray<int, 10> array;
  for (int i = 0; i < 10; ++i) array.PushBack(i);
  EXPECT_FALSE(array.OnHeap());
  array.PushBack(10);
  EXPECT_TRUE(array.OnHeap());
  EXPECT_EQ(array.HeapCapacity(), 20);
  EXPECT_EQ(array.Count(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(array.At(i), i);
  // Ten more make 21 elements, one too many for 20, so the block doubles to 40.
  for (int i = 11; i < 21; ++i) array.PushBack(i);
  EXPECT_EQ(array.HeapCapacity(), 40);

  // Removal never moves the list back.
  while (array.Count() > 1) array.RemoveAt(0);
  EXPECT_TRUE(array.OnHeap());
  // Removing at the front moves the others down, so the last value pushed, 20, ends up first.
  EXPECT_EQ(array.At(0), 20);
  array.Clear();
  // Clear, unlike removal, does return the array to its inner buffer.
  EXPECT_FALSE(array.OnHeap());
  EXPECT_EQ(array.Count(), 0);
}

TEST(SmallArray, ReadsOutOfRangeGiveTheEmptyElement) {
  SmallArray<int, 10> array;
  for (int i = 1; i <= 10; ++i) array.PushBack(i);
  EXPECT_EQ(array.At(10), 0);
  EXPECT_EQ(array.At(-1), 0);
  // Ptr gives null where At gives an empty element, so its callers have to check before they
  // write.
  EXPECT_EQ(array.Ptr(10), nullptr);

  // The operations queue's entries are empty as {-1, 0}.
  struct Entry {
    int objectId = -1;
    unsigned char flags = 0;
  };
  SmallArray<Entry, 30> queue;
  // The empty element is a default-constructed T, so the -1 comes from Entry's own initialiser;
  // zeroed memory would give 0.
  EXPECT_EQ(queue.At(0).objectId, -1);
  SmallArray5<std::string> texts;
  EXPECT_EQ(texts.At(3), "");
}

TEST(SmallArray, RemoveFindAndPushFront) {
  SmallArray5<int> array;
  for (int v : {5, 6, 7}) array.PushBack(v);
  // The array holds indexes 0 to 2. A bad index returns -1 and removes nothing.
  EXPECT_EQ(array.RemoveAt(3), -1);
  EXPECT_EQ(array.RemoveAt(-1), -1);
  EXPECT_EQ(array.RemoveAt(0), 0);
  EXPECT_EQ(Items(array), (std::vector<int>{6, 7}));
  EXPECT_EQ(array.Find(7), 1);
  EXPECT_EQ(array.Find(5), -1);

  SmallArray<int, 30> queue;
  for (int i = 1; i <= 30; ++i) queue.PushBack(i);
  // The array is exactly full, so this has to grow to 2 * 30 as well as move every element up by
  // one.
  queue.PushFront(0);
  EXPECT_TRUE(queue.OnHeap());
  EXPECT_EQ(queue.HeapCapacity(), 60);
  ASSERT_EQ(queue.Count(), 31);
  for (int i = 0; i <= 30; ++i) EXPECT_EQ(queue.At(i), i);
  if (int* first = queue.Ptr(0)) *first = 99;
  EXPECT_EQ(queue.At(0), 99);

  // Copied while on the heap, so all 31 elements must come across, the changed first one included.
  SmallArray<int, 30> copy = queue;
  EXPECT_EQ(Items(copy), Items(queue));
}

}  // namespace
