/*
 * Hashes and compares names without regard to ASCII case, and links slot numbers into the chains
 * of a hash table. Add and Reserve enlarge the table and relink the slots through Link.
 */
#include "engine/core/files/ini_name_index.h"

uint32_t IniNameHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(IniLowerAscii(c));
    hash *= 16777619u;
  }
  return hash;
}

bool IniNameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && IniLowerAscii(a[i]) != IniLowerAscii(b[i])) return false;
  }
  return true;
}

void IniNameIndex::Clear() {
  heads_.assign(8, -1);
  next_.clear();
  hashes_.clear();
}

void IniNameIndex::Reserve(size_t slots) {
  next_.reserve(slots);
  hashes_.reserve(slots);
  // The buckets too, so that they are not doubled and relinked on the way.
  size_t buckets = heads_.size();
  while (buckets < slots) buckets *= 2;
  if (buckets == heads_.size()) return;
  heads_.assign(buckets, -1);
  for (int32_t s = 0; s < Size(); ++s) Link(s);
}

void IniNameIndex::Link(int32_t slot) {
  // The bucket count is a power of two, so the mask picks a bucket: with 8 buckets, hash 13 goes
  // to 13 & 7 = 5.
  int32_t& head = heads_[hashes_[slot] & (heads_.size() - 1)];
  next_[slot] = head;
  head = slot;
}

void IniNameIndex::Add(uint32_t hash) {
  hashes_.push_back(hash);
  next_.push_back(-1);
  const int32_t slot = Size() - 1;
  if (hashes_.size() > heads_.size()) {
    // A new bucket count changes the mask, so every slot is linked again, as when the ninth slot
    // turns 8 buckets into 16.
    heads_.assign(heads_.size() * 2, -1);
    for (int32_t s = 0; s <= slot; ++s) Link(s);
  } else {
    Link(slot);
  }
}
