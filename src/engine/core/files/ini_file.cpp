#include "engine/core/files/ini_file.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <type_traits>

#include "engine/core/base/app_messages.h"
#include "engine/core/base/utf.h"
#include "engine/core/files/file_names.h"
#include "engine/core/files/ini_file_io.h"
#include "engine/core/files/log.h"
#include "platform/system/large_blocks.h"
#include "platform/system/paths.h"

namespace {

// Character classes of the dialect. Only the classic blanks count as white
// space (never a byte of 128 or more, whatever the encoding).
enum : uint8_t { kBlank = 1, kLineEnd = 2, kEquals = 4 };

struct ClassTable {
  uint8_t cls[256] = {};
  constexpr ClassTable() {
    for (const int c : {' ', '\t', '\v', '\f'}) cls[c] = kBlank;
    cls[int{'\r'}] = cls[int{'\n'}] = kBlank | kLineEnd;
    cls[int{'='}] = kEquals;
  }
};
constexpr ClassTable kClasses;

inline uint8_t ClassOf(char c) {
  return kClasses.cls[static_cast<unsigned char>(c)];
}
inline uint8_t ClassOf(char16_t c) {
  return c < 256 ? kClasses.cls[c] : 0;
}

std::string Utf8Lenient(const char16_t* b, const char16_t* e) {
  std::string out;
  AppendWideToUTF8Lenient(out, b, static_cast<size_t>(e - b));
  return out;
}

// The key table hashes a key by its section and its name.
uint32_t KeyHash(int32_t section, std::string_view name) {
  return IniNameHash(name) ^ (static_cast<uint32_t>(section) * 0x9E3779B1u);
}

void ReportKeyWithoutValue(const char* name, const char* nameEnd) {
  VerbosePrintf(4, "(gIniKey): Key wihout a value (%.*s)!\n", static_cast<int>(nameEnd - name),
                name);
}
void ReportKeyWithoutValue(const char16_t*, const char16_t*) {
  VerbosePrintf(4, "Warning (gIniKey): Key wihout a value (QV)!\n");
}

bool HasBlankOrEquals(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return (ClassOf(c) & (kBlank | kEquals)) != 0; });
}

}  // namespace

bool IniSectionNameReadsBack(std::string_view name) {
  return !HasBlankOrEquals(name) && name.find(']') == std::string_view::npos;
}

bool IniKeyNameReadsBack(std::string_view name) {
  return !name.empty() && name[0] != '[' && name[0] != ';' && !HasBlankOrEquals(name);
}

std::string EncodeIniName(std::string_view name) {
  // What would not read back at position i of a section name or a key's head.
  const auto unreadable = [name](size_t i) {
    const char c = name[i];
    return (ClassOf(c) & (kBlank | kEquals)) != 0 || c == ']' || (i == 0 && (c == '[' || c == ';'));
  };
  size_t i = 0;
  while (i < name.size() && !unreadable(i)) ++i;
  if (i == name.size()) return std::string(name);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size() + 8);
  for (i = 0; i < name.size(); ++i) {
    if (unreadable(i) || name[i] == '%') {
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
  std::memcpy(&sizes, text_ - sizeof(Sizes), sizeof(Sizes));
  return sizes;
}

void gIniKey::SetSizes(size_t name, size_t value) {
  if (IsLong()) {
    const Sizes sizes{name, value};
    std::memcpy(const_cast<char*>(text_) - sizeof(Sizes), &sizes, sizeof(Sizes));
    return;
  }
  sizes_ = static_cast<uint32_t>(name) << kValueBits | static_cast<uint32_t>(value);
}

void gIniKey::Write(std::string& out) const {
  out += GetName();
  out += '=';
  out += GetValue();
  out += "\r\n";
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

void gIniSection::Write(std::string& out) const {
  out += '[';
  out += name_;
  out += "]\r\n";
  owner_->VisitKeys(*this, [&](int32_t k) {
    owner_->keys_[static_cast<size_t>(k)].Write(out);
    return true;
  });
}

// ---------------------------------------------------------------------------
// gINI

void gINI::Clear() {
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
  modified_ = false;
  readState_ = ReadState::kWhole;
}

template <class Visit>
void gINI::VisitKeys(const gIniSection& section, Visit visit) const {
  for (uint32_t i = 0; i < section.firstRunKeys_; ++i) {
    if (!visit(section.firstKey_ + static_cast<int32_t>(i))) return;
  }
  if (section.moreRuns_ < 0) return;
  for (const KeyRun& run : moreRuns_[static_cast<size_t>(section.moreRuns_)]) {
    for (uint32_t i = 0; i < run.count; ++i) {
      if (!visit(run.first + static_cast<int32_t>(i))) return;
    }
  }
}

int32_t gINI::FindKey(const gIniSection& section, std::string_view name) const {
  if (!section.indexed_) {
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
  const size_t mask = keyIndex_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const IndexSlot& slot = keyIndex_[i];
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
    size_t size = keyIndex_.empty() ? 64 : keyIndex_.size();
    while ((indexedKeys_ + 1) * 2 > size) size *= 2;
    std::vector<IndexSlot> old(size);
    old.swap(keyIndex_);
    indexedKeys_ = 0;
    for (const IndexSlot& slot : old) {
      if (slot.key < 0 || sections_[static_cast<size_t>(slot.section)].removed_) continue;
      size_t i = slot.hash & (keyIndex_.size() - 1);
      while (keyIndex_[i].key >= 0) i = (i + 1) & (keyIndex_.size() - 1);
      keyIndex_[i] = slot;
      ++indexedKeys_;
    }
  }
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
    joined += value;
    return LinkKey(section, joined.data(), name.size(), value.size());
  }
  char* text = arena_.Allocate(name.size() + value.size());
  if (!name.empty()) std::memcpy(text, name.data(), name.size());
  if (!value.empty()) std::memcpy(text + name.size(), value.data(), value.size());
  return LinkKey(section, text, name.size(), value.size());
}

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

namespace {

// The bytes of the run of UTF-8 signatures a text starts with: a file saved
// by a program that wrote its own signature in front of ours holds two, and
// a run is read as one.
size_t Utf8SignaturesSize(std::string_view bytes) {
  size_t size = 0;
  while (bytes.substr(size, 3) == "\xEF\xBB\xBF") size += 3;
  return size;
}

// The text of a UTF-16 file (signature FF FE) without its signature, nor the
// further signatures that may follow it. Copied out: the bytes need not be
// aligned for 16-bit access.
std::u16string WideText(const std::string& bytes) {
  std::u16string wide((bytes.size() - 2) / 2, u'\0');
  std::memcpy(wide.data(), bytes.data() + 2, wide.size() * sizeof(char16_t));
  size_t signatures = 0;
  while (signatures < wide.size() && wide[signatures] == 0xFEFF) ++signatures;
  wide.erase(0, signatures);
  return wide;
}

// Files named by a full path live in the user's folders (settings,
// profiles); data files are named relative to the game's folder.
bool IsUserFile(const std::string& fileName) {
  return !fileName.empty() && (fileName[0] == '/' || fileName[0] == '\\');
}

// The offset of the first byte no text holds (a control character other
// than the dialect's blanks and line ends), or npos. Files with a UTF-16
// signature are text of another width and are not looked at.
size_t FirstBinaryByte(const std::string& bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE)
    return std::string::npos;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return i;
    if (c == 0x7F) return i;
  }
  return std::string::npos;
}

// Says that Load found nothing: a log line for a user file, a terminal line
// for a missing data file.
void ReportNothingLoaded(const std::string& fileName, FileLoadError why) {
  const std::string path = platform::NativePath(fileName);
  // Files named by a full path live in the user's folders (settings,
  // profiles): on a first start none of them exists yet, and each is made
  // when first saved. Data files are named relative to the game's folder; one
  // missing there is a fault of the installation worth a line on the terminal.
  if (IsUserFile(fileName)) {
    if (why == FileLoadError::kEmpty)
      LogPrintf("Ini file %s is empty (written whole when next saved)", path.c_str());
    else
      LogPrintf("Ini file %s is not there yet (made when first saved)", path.c_str());
  } else {
    VerbosePrintf(0, "Cannot load ini from file (%s)\n", path.c_str());
  }
}
}  // namespace

namespace {

// A file's text as the parse reads it, in UTF-8 without its signature.
std::string DecodedText(const std::string& bytes) {
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  std::string text;
  if (size >= 2 && u[0] == 0xFF && u[1] == 0xFE) {
    const std::u16string wide = WideText(bytes);
    AppendWideToUTF8Lenient(text, wide.data(), wide.size());
  } else if (const size_t signatures = Utf8SignaturesSize(bytes); signatures > 0) {
    text.assign(bytes, signatures);
  } else if (UTF8IsValid(bytes.data(), size)) {
    text = bytes;
  } else {
    CP1251ToUTF8(text, bytes.data(), size);
  }
  return text;
}

bool HasControl(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < name.size()) {
      const auto next = static_cast<unsigned char>(name[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

// The name of a section header as the parse reads it ("[" name "]", blanks
// around the name dropped); empty when the header would stop the parse.
std::string_view HeaderName(std::string_view key) {
  const size_t close = key.find(']');
  if (key.empty() || key[0] != '[' || close == std::string_view::npos) return {};
  std::string_view name = key.substr(1, close - 1);
  while (!name.empty() && (ClassOf(name.front()) & kBlank)) name.remove_prefix(1);
  while (!name.empty() && (ClassOf(name.back()) & kBlank)) name.remove_suffix(1);
  return name;
}

// What a line of a user file is to its repair. Every save writes a section
// header first, and neither names nor headers with control characters (C0,
// DEL, or C1 in UTF-8), nor headers the parse would stop at; so such lines,
// and keys before any header, come of a crash's zeros or of junk and carry
// nothing the program wrote. A key that holds a whole header after stray
// bytes (a second signature, zeros, junk glued in front) is that header. A
// value is left to its reader.
struct LineRepair {
  enum Kind { kKeep, kLeaveOut, kHeaderBehindJunk } kind = kKeep;
  size_t headerAt = 0;  // kHeaderBehindJunk: where the header starts
};

LineRepair RepairOf(std::string_view line, bool headerSeen) {
  size_t p = 0;
  while (p < line.size() && (ClassOf(line[p]) & kBlank)) ++p;
  size_t keyEnd = p;
  while (keyEnd < line.size() && !(ClassOf(line[keyEnd]) & (kBlank | kEquals))) ++keyEnd;
  const std::string_view key = line.substr(p, keyEnd - p);
  if (key.empty() || key[0] == ';') return {};
  if (key[0] == '[') {
    const std::string_view name = HeaderName(key);
    return {name.empty() || HasControl(name) ? LineRepair::kLeaveOut : LineRepair::kKeep};
  }
  if (const size_t open = key.find('['); open != std::string_view::npos) {
    const std::string_view name = HeaderName(key.substr(open));
    if (!name.empty() && !HasControl(name)) return {LineRepair::kHeaderBehindJunk, p + open};
  }
  return {HasControl(key) || !headerSeen ? LineRepair::kLeaveOut : LineRepair::kKeep};
}

}  // namespace

bool gINI::LeaveOutDamagedLines(std::string& bytes) {
  const std::string text = DecodedText(bytes);
  std::string kept = "\xEF\xBB\xBF";
  size_t left = 0, headers = 0;
  int64_t line = 1;
  int64_t first = 0;
  bool headerSeen = false;
  for (size_t begin = 0; begin < text.size();) {
    size_t end = begin;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    std::string_view piece(text.data() + begin, end - begin);
    const LineRepair repair = RepairOf(piece, headerSeen);
    if (repair.kind != LineRepair::kKeep && first == 0) first = line;
    if (repair.kind == LineRepair::kLeaveOut) {
      ++left;
    } else {
      if (repair.kind == LineRepair::kHeaderBehindJunk) {
        ++headers;
        piece.remove_prefix(repair.headerAt);
      }
      if (!piece.empty()) {
        size_t at = 0;
        while (at < piece.size() && (ClassOf(piece[at]) & kBlank)) ++at;
        if (at < piece.size() && piece[at] == '[') headerSeen = true;
        kept.append(piece);
        kept += "\r\n";
      }
    }
    if (end < text.size() && text[end] == '\n') ++line;
    begin = end + 1;
  }
  if (left == 0 && headers == 0) return false;
  std::string what;
  if (left > 0) what = std::to_string(left) + " lines no save writes are left out";
  if (headers > 0) {
    if (!what.empty()) what += " and ";
    what += std::to_string(headers) + " section headers behind stray bytes are read as headers";
  }
  const std::string path = platform::NativePath(fileName_);
  const std::string aside = KeepFileBytesAside(fileName_, bytes);
  if (aside.empty()) {
    readState_ = ReadState::kUnreadable;
    LogAndDebugOutPrintf(
        "Ini file %s is damaged (%s, the first on line %lld) and could not be kept aside: it is "
        "read as it is and not saved over",
        path.c_str(), what.c_str(), static_cast<long long>(first));
    return false;
  }
  keptAside_ = aside;
  LogAndDebugOutPrintf(
      "Ini file %s is damaged: %s (the first on line %lld); the file as it was "
      "is kept as %s",
      path.c_str(), what.c_str(), static_cast<long long>(first), aside.c_str());
  bytes = std::move(kept);
  return true;
}

bool gINI::Load() {
  readState_ = ReadState::kWhole;
  keptAside_.clear();
  std::string bytes;
  const FileLoadError read = ReadIniFileBytes(fileName_, bytes);
  // A data file of binary junk would give keys and sections of garbage:
  // every value it holds reads as missing instead. (A user file is the
  // user's own, and the reader that owns it decides.)
  if (!IsUserFile(fileName_)) {
    if (const size_t at = FirstBinaryByte(bytes); at != std::string::npos) {
      // Once a run: the cache may read the file again.
      static std::set<std::string> told;
      if (told.insert(fileName_).second)
        LogAndDebugOutPrintf(
            "Ini file %s is not text (byte 0x%02X at offset %zu): it is read as "
            "empty, every key at its default",
            platform::NativePath(fileName_).c_str(),
            static_cast<unsigned>(static_cast<unsigned char>(bytes[at])), at);
      bytes.clear();
      Clear();
      modified_ = false;
      return false;
    }
  }
  const bool empty = bytes.empty();
  const bool repaired =
      userFile_ && read == FileLoadError::kNone && !empty && LeaveOutDamagedLines(bytes);
  const ReadState damaged = readState_;
  const bool parsed = LoadFromBytes(std::move(bytes));
  if (repaired) modified_ = true;
  if (damaged != ReadState::kWhole) readState_ = damaged;
  if (read == FileLoadError::kUnreadable || read == FileLoadError::kTooLarge) {
    readState_ = ReadState::kUnreadable;
    LogAndDebugOutPrintf("Ini file %s is there but could not be read; it is not saved over",
                         platform::NativePath(fileName_).c_str());
  } else if (empty) {
    ReportNothingLoaded(fileName_, read);
  }
  return parsed;
}

bool gINI::LoadFromBytes(const char* data, size_t size) {
  return LoadFromBytes(data ? std::string(data, size) : std::string());
}

bool gINI::LoadFromBytes(std::string&& bytes) {
  Clear();
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  if (size == 0) return false;
  if (size >= 2 && u[0] == 0xFF && u[1] == 0xFE) {
    const std::u16string wide = WideText(bytes);
    ParseQVBufferW(wide.data(), wide.size());
  } else {
    const size_t skip = Utf8SignaturesSize(bytes);
    if (skip == 0) {
      if (GetVerboseLevel() >= 1) {
        VerbosePrintf(
            1, "Performance warning: please use utf-8 or utf-16 files with signatures (%s)\n",
            platform::NativePath(fileName_).c_str());
      }
      if (!UTF8IsValid(bytes.data(), size)) {
        std::string utf8;
        CP1251ToUTF8(utf8, bytes.data(), size);
        bytes.swap(utf8);
      }
    }
    // The names and values point into the text itself.
    const size_t textSize = bytes.size() - skip;
    ParseLines(arena_.Adopt(std::move(bytes)) + skip, textSize);
  }
  modified_ = false;
  return true;
}

void gINI::ParseQVBuffer(const char* text, size_t size) {
  if (!text || size == 0) return;
  // The names and values point into this copy of the text.
  char* copy = arena_.Allocate(size);
  std::memcpy(copy, text, size);
  ParseLines(copy, size);
}

void gINI::ParseQVBufferW(const char16_t* text, size_t count) {
  if (text) ParseLines(text, count);
}

char* gINI::AddParsedKey(gIniSection& section, char* packed, const char* keyBegin,
                         const char* keyEnd, const char* valueBegin, const char* valueEnd) {
  // The name, then the value, move down to the packed end of the text (never
  // past the line being read) and the key points there.
  const auto nameSize = static_cast<size_t>(keyEnd - keyBegin);
  const auto valueSize = static_cast<size_t>(valueEnd - valueBegin);
  char* const text = packed;
  if (text != keyBegin) std::memmove(text, keyBegin, nameSize);
  if (valueSize != 0 && valueBegin != text + nameSize) {
    std::memmove(text + nameSize, valueBegin, valueSize);
  }
  const int32_t found = FindKey(section, std::string_view(text, nameSize));
  if (found < 0) {
    LinkKey(section, text, nameSize, valueSize);
  } else {
    // A key repeated in its section: the last line wins, its name's case too.
    if (userFile_) NoteReplaced(section, keys_[static_cast<size_t>(found)]);
    PointKeyAt(keys_[static_cast<size_t>(found)], text, nameSize, valueSize);
  }
  return text + nameSize + valueSize;
}

void gINI::AddParsedKey(gIniSection& section, const char16_t* keyBegin, const char16_t* keyEnd,
                        const char16_t* valueBegin, const char16_t* valueEnd) {
  const std::string name = Utf8Lenient(keyBegin, keyEnd);
  const std::string value = Utf8Lenient(valueBegin, valueEnd);
  const int32_t found = FindKey(section, name);
  if (found < 0) {
    AddKey(section, name, value);
    return;
  }
  gIniKey& key = keys_[static_cast<size_t>(found)];
  if (userFile_) NoteReplaced(section, key);
  std::memcpy(const_cast<char*>(key.text_), name.data(), name.size());
  SetKeyValue(key, value);
}

namespace {

// A section name as the tables keep it: the UTF-8 text is already the file's
// own copy; a UTF-16 one is converted into the arena.
std::string_view Stored(IniTextArena&, const char* b, const char* e) {
  return {b, static_cast<size_t>(e - b)};
}
std::string_view Stored(IniTextArena& arena, const char16_t* b, const char16_t* e) {
  return arena.Store(Utf8Lenient(b, e));
}

// A parsed UTF-8 text of this size or more gives back the pages its packing
// emptied, each time the parse has read this much further.
constexpr size_t kPackedReleaseBytes = size_t{4} << 20;
constexpr ptrdiff_t kPackedReleaseStep = ptrdiff_t{1} << 20;

// Room for the keys and sections of a text, guessed from its "=" and "["
// signs (a UTF-16 text, rarely large, from its length): the tables are made
// once at their size instead of growing step by step.
struct ExpectedCounts {
  size_t keys = 0, sections = 0;
};
ExpectedCounts Expect(const char* text, size_t size) {
  size_t equals = 0, brackets = 0;
  for (size_t i = 0; i < size; ++i) {
    equals += text[i] == '=';
    brackets += text[i] == '[';
  }
  return {equals + 1, brackets + 1};
}
ExpectedCounts Expect(const char16_t*, size_t count) {
  return {count / 16 + 1, count / 256 + 1};
}

}  // namespace

template <class Unit>
void gINI::ParseLines(const Unit* p, size_t count) {
  const Unit* const end = p + count;
  const ExpectedCounts expected = Expect(p, count);
  keys_.reserve(keys_.size() + expected.keys);
  sections_.reserve(expected.sections);
  saveOrder_.reserve(saveOrder_.size() + expected.sections);
  sectionIndex_.Reserve(static_cast<size_t>(sectionIndex_.Size()) + expected.sections);
  // A UTF-8 text is the file's own copy, and the parse packs it as it goes:
  // each section name and each key's name and value move down to `packed`,
  // side by side, over the blanks, "=", line ends and comments already read.
  // The pages between the packed text and the line being read then hold
  // nothing, and a large file gives them back now and then, so that the file
  // and its tables never take much more memory than the file alone.
  [[maybe_unused]] char* packed = nullptr;
  [[maybe_unused]] const char* released = nullptr;
  if constexpr (std::is_same_v<Unit, char>) {
    packed = const_cast<char*>(p);
    released = p;
  }
  int64_t lineEnds = 0;  // "\n" passed, for the line an invalid header is on
  gIniSection* current = nullptr;
  while (true) {
    // Blanks, and with them the line ends of empty lines.
    while (p < end && (ClassOf(*p) & kBlank)) {
      lineEnds += *p == '\n';
      ++p;
    }
    if (p == end) return;
    if constexpr (std::is_same_v<Unit, char>) {
      if (count >= kPackedReleaseBytes && p - released >= kPackedReleaseStep) {
        platform::ReleasePages(packed, static_cast<size_t>(p - packed));
        released = p;
      }
    }
    if (*p == ';') {
      while (p < end && !(ClassOf(*p) & kLineEnd)) ++p;
      continue;
    }
    const Unit* const keyBegin = p;
    while (p < end && !(ClassOf(*p) & (kBlank | kEquals))) ++p;
    const Unit* const keyEnd = p;
    while (p < end && (ClassOf(*p) & (kBlank | kEquals)) && !(ClassOf(*p) & kLineEnd)) ++p;
    const Unit* const valueBegin = p;
    while (p < end && !(ClassOf(*p) & kLineEnd)) ++p;
    const Unit* valueEnd = p;
    while (valueEnd > valueBegin && (ClassOf(valueEnd[-1]) & kBlank)) --valueEnd;
    if (keyBegin == keyEnd) continue;  // the line starts with "="

    if (*keyBegin == '[') {
      const Unit* close = std::find(keyBegin, keyEnd, static_cast<Unit>(']'));
      const Unit* nameBegin = keyBegin + 1;
      const Unit* nameEnd = close;
      while (nameBegin < nameEnd && (ClassOf(*nameBegin) & kBlank)) ++nameBegin;
      while (nameEnd > nameBegin && (ClassOf(nameEnd[-1]) & kBlank)) --nameEnd;
      if (close == keyEnd || nameBegin == nameEnd) {
        InvalidHeader(Stored(arena_, keyBegin, keyEnd), 1 + lineEnds);
        return;
      }
      if constexpr (std::is_same_v<Unit, char>) {
        const auto size = static_cast<size_t>(nameEnd - nameBegin);
        std::memmove(packed, nameBegin, size);
        current = AddSection(std::string_view(packed, size), true);
        packed += size;
      } else {
        current = AddSection(Stored(arena_, nameBegin, nameEnd), true);
      }
      continue;
    }
    if (!current) current = DefaultSectionForKeys();
    if (valueBegin == valueEnd) ReportKeyWithoutValue(keyBegin, keyEnd);
    if constexpr (std::is_same_v<Unit, char>) {
      packed = AddParsedKey(*current, packed, keyBegin, keyEnd, valueBegin, valueEnd);
    } else {
      AddParsedKey(*current, keyBegin, keyEnd, valueBegin, valueEnd);
    }
  }
}

template void gINI::ParseLines<char>(const char*, size_t);
template void gINI::ParseLines<char16_t>(const char16_t*, size_t);

void gINI::NoteReplaced(const gIniSection& section, const gIniKey& key) {
  replaced_.push_back({section.id_, std::string(key.GetName()), std::string(key.GetValue())});
}

std::vector<std::pair<std::string, std::string>> gINI::ReplacedKeys(
    const gIniSection& section) const {
  std::vector<std::pair<std::string, std::string>> found;
  for (const ReplacedKey& key : replaced_)
    if (key.section == section.id_) found.emplace_back(key.name, key.value);
  return found;
}

void gINI::InvalidHeader(std::string_view header, int64_t line) {
  readState_ = ReadState::kStoppedAtHeader;
  // The box says where, so that whoever made the file can mend it.
  const std::string text = "Invalid section header \"" + std::string(header) + "\" in " +
                           fileName_ + ", line " + std::to_string(line) +
                           ": the rest of the file is not read, and the file is not saved over";
  const std::string caption = "gINI::ParseQVBuffer::Invalid section detected in file " + fileName_;
  LogPrintf("%s", text.c_str());
  appPrompt(caption.c_str(), text.c_str(), "Continue", 0, nullptr);
}

gIniSection* gINI::AddSection(std::string_view name) {
  return AddSection(name, false);
}

gIniSection* gINI::AddSection(std::string_view name, bool stored) {
  if (name.empty()) name = kIniDefaultSection;
  gIniSection* section = FindSection(name);
  if (!section) {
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
    return !section.removed_ && IniNameEquals(section.name_, name);
  });
  return slot < 0 ? nullptr : &sections_[static_cast<size_t>(slot)];
}

gIniSection* gINI::FindSection(const char* name) {
  return FindSection(std::string_view(name ? name : ""));
}

gIniSection* gINI::DefaultSectionForKeys() {
  gIniSection* section = FindSection(kIniDefaultSection);
  return section ? section : AddSection(kIniDefaultSection);
}

bool gINI::RemoveSection(const char* name) {
  modified_ = true;
  gIniSection* section = FindSection(name);
  if (!section) return false;
  // Its keys stay in the key table under its id, which no section has again.
  section->removed_ = true;
  --sectionCount_;
  saveOrder_.erase(std::remove(saveOrder_.begin(), saveOrder_.end(), section), saveOrder_.end());
  return true;
}

std::string gINI::Serialize() const {
  std::string out = "\xEF\xBB\xBF";
  for (const gIniSection* section : saveOrder_) section->Write(out);
  return out;
}

size_t gINI::Save(bool force) {
  if (!modified_ && !force) return 0;
  if (readState_ == ReadState::kStoppedAtHeader) {
    ReportSaveFailure("it was not read to its end");
    return 0;
  }
  if (readState_ == ReadState::kUnreadable) {
    ReportSaveFailure("it could not be read");
    return 0;
  }
  const std::string bytes = Serialize();
  int error = 0;
  if (!SaveIniFileBytes(fileName_, bytes, &error)) {
    ReportSaveFailure(std::strerror(error));
    return 0;
  }
  modified_ = false;
  return bytes.size();
}

namespace {

std::set<std::string>& SaveFailureBoxes() {
  static std::set<std::string> files;
  return files;
}

}  // namespace

void gINI::ReportSaveFailure(const std::string& why) const {
  LogAndDebugOutPrintf("Ini file %s not saved: %s", platform::NativePath(fileName_).c_str(),
                       why.c_str());
  if (!SaveFailureBoxes().insert(LowerAscii(fileName_)).second) return;
  const std::string text = "Could not save " + platform::NativePath(fileName_) + " (" + why +
                           "). The file keeps what it held before; changes to it are lost "
                           "when the game ends.";
  appMessageBox(text.c_str(), "Save error", kMessageBoxOk);
}

void ForgetIniSaveFailureBoxes() {
  SaveFailureBoxes().clear();
}
