#pragma once
// Short lists kept inside the records that own them: N elements in place, so
// that the usual case allocates nothing, moved once to a heap block of 2N when
// the list outgrows them; later growth doubles the block. A list that has moved
// stays on the heap until cleared. Reads outside the list give an empty element
// (T{}) by value, so a bad index never reaches foreign memory.
#include <cstdint>
#include <memory>
#include <utility>

template <class T, int N>
class SmallArray {
  static_assert(N > 0);

 public:
  SmallArray() = default;
  SmallArray(const SmallArray& other) { *this = other; }
  SmallArray& operator=(const SmallArray& other) {
    if (this == &other) return *this;
    Clear();
    for (const T& value : other) PushBack(value);
    return *this;
  }

  int Count() const { return onHeap_ ? heapCount_ : count_; }
  bool Empty() const { return Count() == 0; }
  bool OnHeap() const { return onHeap_; }
  int HeapCapacity() const { return heapCapacity_; }

  // The element, or T{} when the index is not in 0 .. Count() - 1.
  T At(int index) const { return InRange(index) ? Data()[index] : T{}; }
  // The element to change in place, or null outside the list.
  T* Ptr(int index) { return InRange(index) ? Data() + index : nullptr; }

  void PushBack(T value) { Insert(Count(), std::move(value)); }
  void PushFront(T value) { Insert(0, std::move(value)); }
  // Removes the element (later ones move down); returns the index, or -1
  // when it is outside the list.
  int RemoveAt(int index) {
    if (!InRange(index)) return -1;
    T* data = Data();
    const int count = Count();
    for (int i = index; i + 1 < count; ++i) data[i] = std::move(data[i + 1]);
    data[count - 1] = T{};
    SetCount(count - 1);
    return index;
  }
  // The index of the first element equal to value, or -1.
  int Find(const T& value) const {
    const T* data = Data();
    for (int i = 0, count = Count(); i < count; ++i)
      if (data[i] == value) return i;
    return -1;
  }
  // Empties the list and frees the heap block; the list is in place again.
  void Clear() {
    heap_.reset();
    heapCapacity_ = heapCount_ = 0;
    onHeap_ = false;
    for (int i = 0; i < count_; ++i) items_[i] = T{};
    count_ = 0;
  }

  T* begin() { return Data(); }
  T* end() { return Data() + Count(); }
  const T* begin() const { return Data(); }
  const T* end() const { return Data() + Count(); }

 private:
  bool InRange(int index) const { return index >= 0 && index < Count(); }
  T* Data() { return onHeap_ ? heap_.get() : items_; }
  const T* Data() const { return onHeap_ ? heap_.get() : items_; }
  void SetCount(int count) { (onHeap_ ? heapCount_ : count_) = count; }

  void Insert(int index, T value) {
    const int count = Count();
    if (!onHeap_ && count == N) MoveToHeap(2 * N);
    if (onHeap_ && heapCount_ == heapCapacity_) MoveToHeap(heapCapacity_ ? heapCapacity_ * 2 : 1);
    T* data = Data();
    for (int i = count; i > index; --i) data[i] = std::move(data[i - 1]);
    data[index] = std::move(value);
    SetCount(count + 1);
  }

  void MoveToHeap(int capacity) {
    auto block = std::make_unique<T[]>(static_cast<size_t>(capacity));
    T* data = Data();
    const int count = Count();
    for (int i = 0; i < count; ++i) block[i] = std::move(data[i]);
    if (!onHeap_) {
      for (int i = 0; i < N; ++i) items_[i] = T{};
      count_ = 0;
      heapCount_ = count;
      onHeap_ = true;
    }
    heap_ = std::move(block);
    heapCapacity_ = capacity;
  }

  T items_[N] = {};
  int32_t count_ = 0;
  bool onHeap_ = false;
  std::unique_ptr<T[]> heap_;
  int32_t heapCapacity_ = 0;
  int32_t heapCount_ = 0;
};

// The five-element lists: observer handlers, person lists, profiler nodes.
template <class T>
using SmallArray5 = SmallArray<T, 5>;
