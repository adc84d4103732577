#pragma once
// Growable pointer array, singly linked list of owned items, intrusive doubly
// linked list, and a byte buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// Array of pointer-sized elements. Callers grow it by doubling (at least 1)
// through Push; Reserve and Free are the primitives.
template <class T>
struct gArray {
  static_assert(sizeof(T) == sizeof(void*), "gArray holds pointer-sized elements");
  T* data = nullptr;
  int32_t capacity = 0;
  int32_t count = 0;

  gArray() = default;
  gArray(const gArray&) = delete;
  gArray& operator=(const gArray&) = delete;
  ~gArray() { Free(); }

  // Grows the block to n elements when smaller; keeps the count elements.
  void Reserve(int32_t n) {
    if (n <= capacity) return;
    T* block = static_cast<T*>(std::malloc(static_cast<size_t>(n) * sizeof(T)));
    if (!block) throw std::bad_alloc();
    if (count) std::memcpy(static_cast<void*>(block), data, static_cast<size_t>(count) * sizeof(T));
    std::free(data);
    data = block;
    capacity = n;
  }
  void Free() {
    std::free(data);
    data = nullptr;
    capacity = count = 0;
  }
  void Push(T value) {
    if (count == capacity) Reserve(capacity ? capacity * 2 : 1);
    data[count++] = value;
  }
  // An index out of range reads as a zero element.
  T At(int32_t i) const { return (i >= 0 && i < count) ? data[i] : T{}; }
};

// Singly linked list that owns its items (deleted with the list).
template <class T>
class gSList {
 public:
  struct Node {
    T* item;
    Node* next;
  };

  gSList() = default;
  gSList(const gSList&) = delete;
  gSList& operator=(const gSList&) = delete;
  ~gSList() { Clear(); }

  void PushBack(T* item) {
    Node* node = new Node{item, nullptr};
    Node** tail = &head_;
    while (*tail) tail = &(*tail)->next;
    *tail = node;
  }
  // Deletes every node and its item; the list becomes empty.
  void Clear() {
    while (head_) {
      Node* next = head_->next;
      delete head_->item;
      delete head_;
      head_ = next;
    }
  }
  // Same as Clear; kept for callers whose items are destroyed through their
  // virtual destructor (delete does that for polymorphic T).
  void DeleteObjects() { Clear(); }

  Node* Head() const { return head_; }
  bool Empty() const { return head_ == nullptr; }

 private:
  Node* head_ = nullptr;
};

// Intrusive doubly linked list: an item derives from gDblListItem<T> and is
// linked into at most one list, which does not own it. An item unlinks itself
// when destroyed, so a list never holds a dead item.
template <class T>
class gDblList;

template <class T>
class gDblListItem {
 public:
  gDblListItem() = default;
  gDblListItem(const gDblListItem&) = delete;
  gDblListItem& operator=(const gDblListItem&) = delete;
  ~gDblListItem() {
    if (list_) list_->Remove(static_cast<T*>(this));
  }
  T* Next() const { return next_; }
  T* Prev() const { return prev_; }
  bool IsLinked() const { return list_ != nullptr; }

 private:
  friend class gDblList<T>;
  gDblList<T>* list_ = nullptr;
  T* prev_ = nullptr;
  T* next_ = nullptr;
};

template <class T>
class gDblList {
 public:
  gDblList() = default;
  gDblList(const gDblList&) = delete;
  gDblList& operator=(const gDblList&) = delete;
  ~gDblList() {
    while (head_) Remove(head_);
  }

  T* Head() const { return head_; }
  T* Tail() const { return tail_; }
  int32_t Count() const { return count_; }

  // Links the item at the tail, first unlinking it from wherever it is.
  void PushBack(T* item) {
    gDblListItem<T>* link = item;
    if (link->list_) link->list_->Remove(item);
    link->list_ = this;
    link->prev_ = tail_;
    link->next_ = nullptr;
    if (tail_)
      static_cast<gDblListItem<T>*>(tail_)->next_ = item;
    else
      head_ = item;
    tail_ = item;
    ++count_;
  }
  void Remove(T* item) {
    gDblListItem<T>* link = item;
    if (link->list_ != this) return;
    if (link->prev_)
      static_cast<gDblListItem<T>*>(link->prev_)->next_ = link->next_;
    else
      head_ = link->next_;
    if (link->next_)
      static_cast<gDblListItem<T>*>(link->next_)->prev_ = link->prev_;
    else
      tail_ = link->prev_;
    link->list_ = nullptr;
    link->prev_ = link->next_ = nullptr;
    --count_;
  }

 private:
  T* head_ = nullptr;
  T* tail_ = nullptr;
  int32_t count_ = 0;
};

// Owned bytes and their count.
struct gBuffer {
  uint8_t* data = nullptr;
  size_t count = 0;

  gBuffer() = default;
  gBuffer(const gBuffer&) = delete;
  gBuffer& operator=(const gBuffer&) = delete;
  gBuffer(gBuffer&& other) noexcept : data(other.data), count(other.count) {
    other.data = nullptr;
    other.count = 0;
  }
  ~gBuffer() { Free(); }

  // Replaces the content with `n` zeroed bytes; false when memory runs out.
  bool Allocate(size_t n) {
    Free();
    if (n == 0) return true;
    data = static_cast<uint8_t*>(std::calloc(n, 1));
    if (!data) return false;
    count = n;
    return true;
  }
  void Free() {
    std::free(data);
    data = nullptr;
    count = 0;
  }
};
