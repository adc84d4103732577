#pragma once
// Names in the ini tables (files, sections, keys) are found without regard to
// ASCII letter case. This index maps such a name to the slot of the item that
// holds it; the items stay in the caller's own array, in the order added.
#include <cstdint>
#include <string_view>
#include <vector>

// 32-bit FNV-1a over the name with ASCII letters lowered.
uint32_t IniNameHash(std::string_view name);
// Equal when the names differ at most in the case of ASCII letters.
bool IniNameEquals(std::string_view a, std::string_view b);
inline char IniLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// A chained hash table of slot numbers: 8 buckets to start, doubled whenever
// there are more slots than buckets.
class IniNameIndex {
 public:
  IniNameIndex() { Clear(); }

  // The first slot entered under `hash` for which `matches(slot)` holds, or -1.
  template <class Matches>
  int32_t Find(uint32_t hash, Matches matches) const {
    for (int32_t slot = heads_[hash & (heads_.size() - 1)]; slot >= 0; slot = next_[slot]) {
      if (hashes_[slot] == hash && matches(slot)) return slot;
    }
    return -1;
  }
  // Enters the next slot (number Size()) under `hash`.
  void Add(uint32_t hash);
  void Clear();
  int32_t Size() const { return static_cast<int32_t>(hashes_.size()); }
  void Reserve(size_t slots);

 private:
  void Link(int32_t slot);

  std::vector<int32_t> heads_;
  std::vector<int32_t> next_;
  std::vector<uint32_t> hashes_;
};
