/*
 * Turns an ini file's bytes into sections and keys and writes them back as UTF-8. Loading picks
 * the encoding from the first bytes; narrow and wide text then pass through one templated line
 * parser that fills the tables through AddSection and SetKey. Each table pairs a vector with a
 * name index whose slots are vector positions, so the two must change together. The save order is
 * a separate list of section pointers, and Serialize walks that list rather than the table. An
 * invalid header sets a flag that makes Save refuse until the next load clears it.
 */
#include "engine/core/ini_file.h"

#include <algorithm>
#include <cstring>

#include "engine/core/app_messages.h"
#include "engine/core/ini_file_io.h"
#include "engine/core/log.h"
#include "engine/core/utf.h"

namespace {

// Character classes of the dialect. Only the classic blanks count as white
// space (never a byte of 128 or more, whatever the encoding).
enum : uint8_t { kBlank = 1, kLineEnd = 2, kEquals = 4 };

struct ClassTable {
  uint8_t cls[256] = {};
  constexpr ClassTable() {
    for (const int c : {' ', '\t', '\v', '\f'}) cls[c] = kBlank;
    // CR and LF carry both bits, so skipping blanks also crosses empty lines; a loop that must
    // stay on its line has to test kLineEnd as well.
    cls['\r'] = cls['\n'] = kBlank | kLineEnd;
    cls['='] = kEquals;
  }
};
constexpr ClassTable kClasses;

inline uint8_t ClassOf(char c) {
  return kClasses.cls[static_cast<unsigned char>(c)];
}
inline uint8_t ClassOf(char16_t c) {
  return c < 256 ? kClasses.cls[c] : 0;
}

// UTF-16 to UTF-8 that keeps going over a lone surrogate (written as U+FFFD),
// so that a damaged UTF-16 file still loads and saves every other character.
void AppendUTF8Lenient(std::string& out, const char16_t* p, const char16_t* end) {
  while (p < end) {
    uint32_t cp = *p++;
    // A valid pair makes one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    // A high surrogate without its partner consumes only itself, so the unit after it is still
    // converted.
    if (cp >= 0xD800 && cp <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (*p++ - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
}

// Names are kept in UTF-8 whatever the file's encoding.
std::string_view NameText(const char* b, const char* e, std::string&) {
  return {b, static_cast<size_t>(e - b)};
}
// The result views `scratch`, so it holds only until the next call with the same buffer; the
// narrow overload views the parsed text itself and leaves the buffer alone.
std::string_view NameText(const char16_t* b, const char16_t* e, std::string& scratch) {
  scratch.clear();
  AppendUTF8Lenient(scratch, b, e);
  return scratch;
}

void StoreValue(gIniKey& key, const char* b, const char* e) {
  key.SetValue({b, static_cast<size_t>(e - b)});
}
void StoreValue(gIniKey& key, const char16_t* b, const char16_t* e) {
  key.SetValueW({b, static_cast<size_t>(e - b)});
}

void ReportKeyWithoutValue(std::string_view name, const char*) {
  VerbosePrintf(4, "(gIniKey): Key wihout a value (%.*s)!\n", static_cast<int>(name.size()),
                name.data());
}
void ReportKeyWithoutValue(std::string_view, const char16_t*) {
  VerbosePrintf(4, "Warning (gIniKey): Key wihout a value (QV)!\n");
}

}  // namespace

// ---------------------------------------------------------------------------
// gIniKey

const std::string& gIniKey::GetValue() const {
  if (narrow_.empty() && !wide_.empty()) {
    AppendUTF8Lenient(narrow_, wide_.data(), wide_.data() + wide_.size());
  }
  return narrow_;
}

const std::u16string& gIniKey::GetValueW() const {
  if (wide_.empty() && !narrow_.empty()) UTF8ToWideN(wide_, narrow_.data(), narrow_.size());
  return wide_;
}

void gIniKey::SetValue(std::string_view value) {
  narrow_.assign(value.data(), value.size());
  wide_.clear();
}

void gIniKey::SetValueW(std::u16string_view value) {
  wide_.assign(value.data(), value.size());
  narrow_.clear();
}

void gIniKey::Write(std::string& out) const {
  out += name_;
  out += '=';
  out += GetValue();
  out += "\r\n";
}

// ---------------------------------------------------------------------------
// gIniSection

gIniKey* gIniSection::FindKey(std::string_view name) {
  const int32_t slot = index_.Find(name, IniNameHash(name), [this](int32_t s) {
    return std::string_view(keys_[static_cast<size_t>(s)].GetName());
  });
  return slot < 0 ? nullptr : &keys_[static_cast<size_t>(slot)];
}

const gIniKey* gIniSection::FindKey(std::string_view name) const {
  return const_cast<gIniSection*>(this)->FindKey(name);
}

// The returned reference holds until the next key is added, since growing `keys_` may move every
// key.
gIniKey& gIniSection::SetKey(std::string_view name) {
  const uint32_t hash = IniNameHash(name);
  const int32_t slot = index_.Find(name, hash, [this](int32_t s) {
    return std::string_view(keys_[static_cast<size_t>(s)].GetName());
  });
  if (slot >= 0) {
    gIniKey& key = keys_[static_cast<size_t>(slot)];
    key.SetName(name);
    return key;
  }
  keys_.emplace_back(name);
  index_.Add(hash);
  return keys_.back();
}

void gIniSection::Write(std::string& out) const {
  out += '[';
  out += name_;
  out += "]\r\n";
  for (const gIniKey& key : keys_) key.Write(out);
}

// ---------------------------------------------------------------------------
// gINI

void gINI::Clear() {
  sections_.clear();
  index_.Clear();
  saveOrder_.clear();
  modified_ = false;
  incomplete_ = false;
}

bool gINI::Load() {
  std::string bytes;
  // The result can be ignored: a failed read leaves `bytes` empty, and LoadFromBytes turns that
  // into an emptied object and false.
  ReadIniFileBytes(fileName_, bytes);
  return LoadFromBytes(bytes.data(), bytes.size());
}

bool gINI::LoadFromBytes(const char* data, size_t size) {
  Clear();
  const auto* u = reinterpret_cast<const unsigned char*>(data);
  if (size == 0 || !data) {
    VerbosePrintf(0, "Cannot load ini from file (%s)", fileName_.c_str());
    return false;
  }
  // An odd last byte is dropped: a file of 7 bytes gives (7 - 2) / 2 = 2 units.
  if (size >= 2 && u[0] == 0xFF && u[1] == 0xFE) {
    // Copied out: the bytes need not be aligned for 16-bit access.
    std::u16string wide((size - 2) / 2, u'\0');
    std::memcpy(wide.data(), data + 2, wide.size() * sizeof(char16_t));
    ParseQVBufferW(wide.data(), wide.size());
  } else if (size >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
    ParseQVBuffer(data + 3, size - 3);
  } else {
    VerbosePrintf(1, "Performance warning: please use utf-8 or utf-16 files with signatures (%s)\n",
                  fileName_.c_str());
    if (UTF8IsValid(data, size)) {
      ParseQVBuffer(data, size);
    } else {
      std::string utf8;
      CP1251ToUTF8(utf8, data, size);
      ParseQVBuffer(utf8.data(), utf8.size());
    }
  }
  modified_ = false;
  // True even when an invalid header cut the parse short; IsIncomplete tells the two apart.
  return true;
}

void gINI::ParseQVBuffer(const char* text, size_t size) {
  if (text) ParseLines(text, size);
}

void gINI::ParseQVBufferW(const char16_t* text, size_t count) {
  if (text) ParseLines(text, count);
}

// Every call starts with no current section, so keys at the top of an added text go to the default
// section, not to the one parsed last. For `width = 10 ; px` the key ends at the first blank, the
// run ` = ` is skipped and the value is `10 ; px`.
template <class Unit>
void gINI::ParseLines(const Unit* p, size_t count) {
  const Unit* const end = p + count;
  gIniSection* current = nullptr;
  std::string scratch;
  while (true) {
    // Blanks, and with them the line ends of empty lines.
    while (p < end && (ClassOf(*p) & kBlank)) ++p;
    if (p == end) return;
    if (*p == ';') {
      while (p < end && !(ClassOf(*p) & kLineEnd)) ++p;
      continue;
    }
    const Unit* const keyBegin = p;
    while (p < end && !(ClassOf(*p) & (kBlank | kEquals))) ++p;
    const Unit* const keyEnd = p;
    while (p < end && (ClassOf(*p) & (kBlank | kEquals)) && !(ClassOf(*p) & kLineEnd)) ++p;
    // The skip above stops at a line end although CR and LF are blanks; otherwise `name=` with
    // nothing after it would take the next line as its value.
    const Unit* const valueBegin = p;
    while (p < end && !(ClassOf(*p) & kLineEnd)) ++p;
    const Unit* valueEnd = p;
    while (valueEnd > valueBegin && (ClassOf(valueEnd[-1]) & kBlank)) --valueEnd;
    if (keyBegin == keyEnd) continue;  // the line starts with "="

    // The key ended at the first blank or "=", so `[ menu ]` arrives as `[` and `[a=b]` as `[a`:
    // both lack the closing bracket and stop the parse. In `[menu]x=1` everything after the
    // bracket is ignored.
    if (*keyBegin == '[') {
      const Unit* close = std::find(keyBegin, keyEnd, static_cast<Unit>(']'));
      const Unit* nameBegin = keyBegin + 1;
      const Unit* nameEnd = close;
      while (nameBegin < nameEnd && (ClassOf(*nameBegin) & kBlank)) ++nameBegin;
      while (nameEnd > nameBegin && (ClassOf(nameEnd[-1]) & kBlank)) --nameEnd;
      if (close == keyEnd || nameBegin == nameEnd) {
        InvalidHeader(NameText(keyBegin, keyEnd, scratch));
        return;
      }
      current = AddSection(NameText(nameBegin, nameEnd, scratch));
      continue;
    }
    if (!current) current = DefaultSectionForKeys();
    const std::string_view name = NameText(keyBegin, keyEnd, scratch);
    StoreValue(current->SetKey(name), valueBegin, valueEnd);
    if (valueBegin == valueEnd) ReportKeyWithoutValue(name, keyBegin);
  }
}

template void gINI::ParseLines<char>(const char*, size_t);
template void gINI::ParseLines<char16_t>(const char16_t*, size_t);

void gINI::InvalidHeader(std::string_view header) {
  incomplete_ = true;
  const std::string text(header);
  const std::string caption = "gINI::ParseQVBuffer::Invalid section detected in file " + fileName_;
  LogPrintf(
      "Invalid section header %s in %s: the rest of the file is not read, and the file "
      "is not saved over",
      text.c_str(), fileName_.c_str());
  appPrompt(caption.c_str(), text.c_str(), "Continue", 0, nullptr);
}

gIniSection* gINI::AddSection(std::string_view name) {
  if (name.empty()) name = kIniDefaultSection;
  gIniSection* section = FindSection(name);
  if (!section) {
    // Sections are held by pointer so their addresses survive growth of the vector; the save order
    // and the parser's current section keep raw pointers to them.
    sections_.push_back(std::make_unique<gIniSection>(name));
    index_.Add(IniNameHash(name));
    section = sections_.back().get();
  }
  // After `[a]` with x=1, `[b]`, then `[a]` with y=2, the order is a, b, a with one shared section
  // a, so both of its copies are written with x and y.
  saveOrder_.push_back(section);
  return section;
}

gIniSection* gINI::FindSection(std::string_view name) {
  if (name.empty()) name = kIniDefaultSection;
  const int32_t slot = index_.Find(name, IniNameHash(name), [this](int32_t s) {
    return std::string_view(sections_[static_cast<size_t>(s)]->GetName());
  });
  return slot < 0 ? nullptr : sections_[static_cast<size_t>(slot)].get();
}

gIniSection* gINI::FindSection(const char* name) {
  return FindSection(std::string_view(name ? name : ""));
}

gIniSection* gINI::DefaultSectionForKeys() {
  gIniSection* section = FindSection(kIniDefaultSection);
  // AddSection is reached only when the section is missing, since calling it for an existing one
  // would list it for saving a second time.
  return section ? section : AddSection(kIniDefaultSection);
}

void gINI::RebuildIndex() {
  index_.Clear();
  // Removing a section shifts the positions of those behind it, so every slot is numbered anew in
  // table order.
  for (const auto& section : sections_) index_.Add(IniNameHash(section->GetName()));
}

bool gINI::RemoveSection(const char* name) {
  modified_ = true;
  gIniSection* section = FindSection(name);
  if (!section) return false;
  // Pointers leave the save order first, all of them because of repeated headers; erasing from
  // `sections_` then destroys the section, after which a left-over pointer would dangle.
  saveOrder_.erase(std::remove(saveOrder_.begin(), saveOrder_.end(), section), saveOrder_.end());
  sections_.erase(std::find_if(sections_.begin(), sections_.end(),
                               [section](const auto& s) { return s.get() == section; }));
  RebuildIndex();
  return true;
}

std::string gINI::Serialize() const {
  std::string out = "\xEF\xBB\xBF";
  for (const gIniSection* section : saveOrder_) section->Write(out);
  return out;
}

size_t gINI::Save(bool force) {
  if (!modified_ && !force) return 0;
  if (incomplete_) {
    LogPrintf("Ini file %s was not read to its end; it is not saved over", fileName_.c_str());
    return 0;
  }
  const std::string bytes = Serialize();
  if (!SaveIniFileBytes(fileName_, bytes)) {
    LogPrintf("Cannot save ini file %s", fileName_.c_str());
    return 0;
  }
  // Cleared only after a successful write, so a later Save without `force` tries again after a
  // failure.
  modified_ = false;
  return bytes.size();
}
