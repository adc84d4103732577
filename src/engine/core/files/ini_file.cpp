/*
 * Each key of the file takes a slot in one flat table, and a section finds its own through runs of
 * neighbouring slots. Past 16 keys a section's lookups go through a hash table that all such
 * sections share. Setting a value looks the key up first, then overwrites its text in place where
 * it fits, or stores new text in the arena, while a missing key is appended as a new slot. Slots
 * are not given back before Clear, and a removed section is only marked, so slot numbers and
 * section ids keep their meaning as the tables grow.
 */
#include "engine/core/files/ini_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/base/utf.h"
#include "engine/core/files/ini_dialect.h"

// The file's tables: its sections, its keys and their texts in the arena,
// and the names that read back. Reading is in ini_file_read.cpp, the repair
// of damaged user files in ini_file_repair.cpp, saving in ini_file_write.cpp.

using ini_dialect::ClassOf;
using ini_dialect::kBlank;
using ini_dialect::kEquals;
using ini_dialect::Utf8Lenient;

namespace {

// The key table hashes a key by its section and its name.
uint32_t KeyHash(int32_t section, std::string_view name) {
  // Mixing in the section id spreads a name that many sections share over the table. Hashes can
  // still collide, so FindKey compares the section and name too. Names equal but for letter case
  // must hash alike, or lookups would miss them.
  return IniNameHash(name) ^ (static_cast<uint32_t>(section) * 0x9E3779B1u);
}

// CR and LF carry kBlank as well, so a name that would break its line is caught here too.
bool HasBlankOrEquals(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return (ClassOf(c) & (kBlank | kEquals)) != 0; });
}

}  // namespace

bool IniSectionNameReadsBack(std::string_view name) {
  return !HasBlankOrEquals(name) && name.find(']') == std::string_view::npos;
}

// "[" and ";" matter only in first place: "a;b" passes, ";ab" does not.
bool IniKeyNameReadsBack(std::string_view name) {
  return !name.empty() && name[0] != '[' && name[0] != ';' && !HasBlankOrEquals(name);
}

std::string EncodeIniName(std::string_view name) {
  // What would not read back at position i of a section name or a key's head.
  const auto unreadable = [name](size_t i) {
    // The "[" and ";" test holds for the first byte alone: "[x" becomes "%5Bx", while "x[" is
    // kept.
    const char c = name[i];
    return (ClassOf(c) & (kBlank | kEquals)) != 0 || c == ']' || (i == 0 && (c == '[' || c == ';'));
  };
  // A "%" does not stop this scan, so it is encoded only when something else must be: "50%" stays
  // as it is, but "50% a" becomes "50%25%20a".
  size_t i = 0;
  while (i < name.size() && !unreadable(i)) ++i;
  if (i == name.size()) return std::string(name);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size() + 8);
  for (i = 0; i < name.size(); ++i) {
    if (unreadable(i) || name[i] == '%') {
      // Unsigned, because a negative char shifted right would index in front of kHex.
      const auto byte = static_cast<unsigned char>(name[i]);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += name[i];
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// gIniKey

std::u16string gIniKey::GetValueW() const {
  std::u16string out;
  const std::string_view value = GetValue();
  AppendUTF8ToWideLenient(out, value.data(), value.size());
  return out;
}

gIniKey::Sizes gIniKey::LongSizes() const {
  Sizes sizes;
  // Copied bytewise, since the text may start at any address and the sizes in front of it need not
  // be aligned. Valid only for a key whose IsLong is true.
  std::memcpy(&sizes, text_ - sizeof(Sizes), sizeof(Sizes));
  return sizes;
}

// The key's present word decides where the sizes go, so a caller giving a key new text must set
// sizes_ to 0 or to the long mark first. A name of 5 bytes and a value of 2 give 0x05000002. A
// long key whose value shrinks stays long.
void gIniKey::SetSizes(size_t name, size_t value) {
  if (IsLong()) {
    const Sizes sizes{name, value};
    std::memcpy(const_cast<char*>(text_) - sizeof(Sizes), &sizes, sizeof(Sizes));
    return;
  }
  sizes_ = static_cast<uint32_t>(name) << kValueBits | static_cast<uint32_t>(value);
}

// ---------------------------------------------------------------------------
// gIniSection

const gIniKey* gIniSection::FindKey(std::string_view name) const {
  const int32_t k = owner_->FindKey(*this, name);
  return k < 0 ? nullptr : &owner_->keys_[static_cast<size_t>(k)];
}

gIniKey& gIniSection::SetKey(std::string_view name) {
  const int32_t k = owner_->FindKey(*this, name);
  if (k < 0) return owner_->AddKey(*this, name, {});
  gIniKey& key = owner_->keys_[static_cast<size_t>(k)];
  // The names differ at most in letter case, so the new one fits in place.
  if (!name.empty()) std::memmove(const_cast<char*>(key.text_), name.data(), name.size());
  return key;
}

// Neither this nor SetKey marks the file modified; a caller that wants an unforced Save to write
// the change calls SetModified.
void gIniSection::SetValue(std::string_view key, std::string_view value) {
  const int32_t k = owner_->FindKey(*this, key);
  if (k < 0) {
    owner_->AddKey(*this, key, value);
    return;
  }
  gIniKey& found = owner_->keys_[static_cast<size_t>(k)];
  if (!key.empty()) std::memmove(const_cast<char*>(found.text_), key.data(), key.size());
  owner_->SetKeyValue(found, value);
}

void gIniSection::SetValueW(std::string_view key, std::u16string_view value) {
  SetValue(key, Utf8Lenient(value.data(), value.data() + value.size()));
}

std::vector<const gIniKey*> gIniSection::Keys() const {
  std::vector<const gIniKey*> keys;
  keys.reserve(keyCount_);
  owner_->VisitKeys(*this, [&](int32_t k) {
    keys.push_back(&owner_->keys_[static_cast<size_t>(k)]);
    return true;
  });
  return keys;
}

// ---------------------------------------------------------------------------
// gINI: its tables

void gINI::Clear() {
  // Only what was read or added goes; the file name, the user-file and memory-only flags and the
  // rules stay for the next parse. Section pointers handed out earlier are no longer valid.
  arena_.Clear();
  sections_.clear();
  sectionCount_ = 0;
  sectionIndex_.Clear();
  saveOrder_.clear();
  keys_.clear();
  moreRuns_.clear();
  keyIndex_.clear();
  indexedKeys_ = 0;
  replaced_.clear();
  repeatedKeys_.clear();
  repeatedHeaders_.clear();
  repeatsSaid_.clear();
  movedKeys_.clear();
  madeForMovedKeys_.clear();
  modified_ = false;
  readState_ = ReadState::kWhole;
}

int32_t gINI::FindKey(const gIniSection& section, std::string_view name) const {
  if (!section.indexed_) {
    // A section without index entries has at most 16 keys, so a walk over its runs is enough.
    int32_t found = -1;
    VisitKeys(section, [&](int32_t k) {
      const gIniKey& key = keys_[static_cast<size_t>(k)];
      const std::string_view keyName = key.GetName();
      if (keyName.size() != name.size() || !IniNameEquals(keyName, name)) return true;
      found = k;
      return false;
    });
    return found;
  }
  const uint32_t hash = KeyHash(section.id_, name);
  // Works as a remainder only because the table's size is a power of two: it starts at 64 and
  // doubles.
  const size_t mask = keyIndex_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const IndexSlot& slot = keyIndex_[i];
    // An empty slot ends the search, and the table, at most half full, has one. For the same
    // reason entries of removed sections stay in place until the next rebuild: emptying one would
    // cut off keys stored behind it.
    if (slot.key < 0) return -1;
    if (slot.hash == hash && slot.section == section.id_ &&
        IniNameEquals(keys_[static_cast<size_t>(slot.key)].GetName(), name)) {
      return slot.key;
    }
  }
}

void gINI::IndexKey(int32_t section, int32_t k) {
  // At most half full: the table doubles first when needed, keeping the
  // entries of sections not removed.
  if ((indexedKeys_ + 1) * 2 > keyIndex_.size()) {
    // With 64 slots the 32nd entry still fits (32 * 2 = 64); the 33rd needs 66 and doubles the
    // table to 128.
    size_t size = keyIndex_.empty() ? 64 : keyIndex_.size();
    while ((indexedKeys_ + 1) * 2 > size) size *= 2;
    std::vector<IndexSlot> old(size);
    old.swap(keyIndex_);
    indexedKeys_ = 0;
    for (const IndexSlot& slot : old) {
      if (slot.key < 0 || sections_[static_cast<size_t>(slot.section)].removed_) continue;
      // The hash kept in the slot places the entry anew without reading the key's text.
      size_t i = slot.hash & (keyIndex_.size() - 1);
      while (keyIndex_[i].key >= 0) i = (i + 1) & (keyIndex_.size() - 1);
      keyIndex_[i] = slot;
      ++indexedKeys_;
    }
  }
  // No check for a key already entered: LinkKey must enter each slot number once.
  const uint32_t hash = KeyHash(section, keys_[static_cast<size_t>(k)].GetName());
  size_t i = hash & (keyIndex_.size() - 1);
  while (keyIndex_[i].key >= 0) i = (i + 1) & (keyIndex_.size() - 1);
  keyIndex_[i] = {k, section, hash};
  ++indexedKeys_;
}

gIniKey& gINI::AddKey(gIniSection& section, std::string_view name, std::string_view value) {
  if (!gIniKey::FitsWord(name.size(), value.size())) {
    // LinkKey stores it with its sizes in front.
    std::string joined(name);
    // A local string will do here, because PointKeyAt makes the same FitsWord test and copies a
    // text that fails it into the arena.
    joined += value;
    return LinkKey(section, joined.data(), name.size(), value.size());
  }
  char* text = arena_.Allocate(name.size() + value.size());
  if (!name.empty()) std::memcpy(text, name.data(), name.size());
  if (!value.empty()) std::memcpy(text + name.size(), value.data(), value.size());
  return LinkKey(section, text, name.size(), value.size());
}

// Slots 0, 1, 2 for section A, 3 for B, then 4 and 5 for A leave A with a first run of 3 keys from
// slot 0 and a further run {4, 2}. Once a further run exists, only the last one can grow. Text
// that fits the word is not copied, so it must live as long as the key.
gIniKey& gINI::LinkKey(gIniSection& section, const char* text, size_t nameSize, size_t valueSize) {
  const auto k = static_cast<int32_t>(keys_.size());
  PointKeyAt(keys_.emplace_back(), text, nameSize, valueSize);
  if (section.keyCount_ == 0) {
    section.firstKey_ = k;
    section.firstRunKeys_ = 1;
  } else if (section.moreRuns_ < 0) {
    if (section.firstKey_ + static_cast<int32_t>(section.firstRunKeys_) == k) {
      ++section.firstRunKeys_;
    } else {
      section.moreRuns_ = static_cast<int32_t>(moreRuns_.size());
      moreRuns_.push_back({{k, 1}});
    }
  } else {
    std::vector<KeyRun>& runs = moreRuns_[static_cast<size_t>(section.moreRuns_)];
    if (runs.back().first + static_cast<int32_t>(runs.back().count) == k) {
      ++runs.back().count;
    } else {
      runs.push_back({k, 1});
    }
  }
  ++section.keyCount_;
  if (section.indexed_) {
    IndexKey(section.id_, k);
  } else if (section.keyCount_ > kKeysWithoutIndex) {
    // The 17th key brings the whole section into the hash table. The walk includes the new key, as
    // its run was extended above.
    section.indexed_ = true;
    VisitKeys(section, [&](int32_t i) {
      IndexKey(section.id_, i);
      return true;
    });
  }
  return keys_[static_cast<size_t>(k)];
}

void gINI::SetKeyValue(gIniKey& key, std::string_view value) {
  const std::string_view name = key.GetName();
  // Measured against the present value, not the room it once had: after shrinking from 10 bytes to
  // 2, a value of 5 moves to new arena text.
  if (value.size() <= key.GetValue().size()) {
    // The old value is this key's own: overwrite it.
    if (!value.empty()) {
      std::memmove(const_cast<char*>(name.data()) + name.size(), value.data(), value.size());
    }
    key.SetSizes(name.size(), value.size());
  } else {
    StoreKeyText(key, name, value);
  }
}

void gINI::StoreKeyText(gIniKey& key, std::string_view name, std::string_view value) {
  const bool fits = gIniKey::FitsWord(name.size(), value.size());
  const size_t front = fits ? 0 : sizeof(gIniKey::Sizes);
  char* text = arena_.Allocate(front + name.size() + value.size()) + front;
  if (!name.empty()) std::memcpy(text, name.data(), name.size());
  if (!value.empty()) std::memcpy(text + name.size(), value.data(), value.size());
  key.text_ = text;
  // The long mark must be in place before SetSizes, which otherwise would pack the sizes into the
  // word. No short key can look long, since a name of 255 bytes or more fails FitsWord.
  key.sizes_ = fits ? 0 : gIniKey::kLongName << gIniKey::kValueBits;
  key.SetSizes(name.size(), value.size());
}

void gINI::PointKeyAt(gIniKey& key, const char* text, size_t nameSize, size_t valueSize) {
  if (!gIniKey::FitsWord(nameSize, valueSize)) {
    StoreKeyText(key, {text, nameSize}, {text + nameSize, valueSize});
    return;
  }
  key.text_ = text;
  key.sizes_ = 0;
  key.SetSizes(nameSize, valueSize);
}

// Copies the value the key holds now, so it has to run before the repeated line's value is set.
void gINI::NoteRepeat(const gIniSection& section, int32_t k, int64_t line) {
  repeatedKeys_.push_back(
      {section.id_, k, line, std::string(keys_[static_cast<size_t>(k)].GetValue())});
}

std::vector<std::pair<std::string, std::string>> gINI::ReplacedKeys(
    const gIniSection& section) const {
  std::vector<std::pair<std::string, std::string>> found;
  // Matched by id, so a section added again after its removal does not inherit the old one's
  // entries.
  for (const ReplacedKey& key : replaced_)
    if (key.section == section.id_) found.emplace_back(key.name, key.value);
  return found;
}

gIniSection* gINI::AddSection(std::string_view name) {
  return AddSection(name, false);
}

gIniSection* gINI::AddSection(std::string_view name, bool stored) {
  if (name.empty()) name = kIniDefaultSection;
  gIniSection* section = FindSection(name);
  if (!section) {
    // The id is the section's place in sections_, and sectionIndex_ must gain exactly one entry
    // for each section so that its slots give the same number.
    const auto id = static_cast<int32_t>(sections_.size());
    section = &sections_.emplace_back(this, id, stored ? name : arena_.Store(name));
    sectionIndex_.Add(IniNameHash(name));
    ++sectionCount_;
  }
  saveOrder_.push_back(section);
  return section;
}

gIniSection* gINI::FindSection(std::string_view name) {
  if (name.empty()) name = kIniDefaultSection;
  const int32_t slot = sectionIndex_.Find(IniNameHash(name), [this, name](int32_t s) {
    const gIniSection& section = sections_[static_cast<size_t>(s)];
    // A removed section still has its entry in the index; skipping it here lets AddSection make a
    // fresh section of the same name.
    return !section.removed_ && IniNameEquals(section.name_, name);
  });
  return slot < 0 ? nullptr : &sections_[static_cast<size_t>(slot)];
}

gIniSection* gINI::FindSection(const char* name) {
  return FindSection(std::string_view(name ? name : ""));
}

gIniSection* gINI::DefaultSectionForKeys() {
  // Looked up first, because AddSection on an existing section would put it in the save order once
  // more.
  gIniSection* section = FindSection(kIniDefaultSection);
  return section ? section : AddSection(kIniDefaultSection);
}

bool gINI::RemoveSection(const char* name) {
  modified_ = true;
  gIniSection* section = FindSection(name);
  if (!section) return false;
  // Its keys stay in the key table under its id, which no section has again.
  section->removed_ = true;
  // Only the count of live sections drops; sections_ keeps its size, from which the next id is
  // taken.
  --sectionCount_;
  saveOrder_.erase(std::remove(saveOrder_.begin(), saveOrder_.end(), section), saveOrder_.end());
  return true;
}
