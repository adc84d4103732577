#include "engine/core/files/ini_file.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/base/app_messages.h"
#include "engine/core/base/utf.h"
#include "engine/core/files/ini_dialect.h"
#include "engine/core/files/ini_file_io.h"
#include "engine/core/files/log.h"
#include "platform/system/large_blocks.h"
#include "platform/system/paths.h"

// Reading a file: its bytes, their encoding, then the lines of the dialect.

using ini_dialect::ClassOf;
using ini_dialect::IsUtf16Text;
using ini_dialect::kBlank;
using ini_dialect::kEquals;
using ini_dialect::kLineEnd;
using ini_dialect::Utf8Lenient;
using ini_dialect::Utf8SignaturesSize;
using ini_dialect::WideText;

namespace {

void ReportKeyWithoutValue(const char* name, const char* nameEnd) {
  VerbosePrintf(4, "(gIniKey): Key wihout a value (%.*s)!\n", static_cast<int>(nameEnd - name),
                name);
}
void ReportKeyWithoutValue(const char16_t*, const char16_t*) {
  VerbosePrintf(4, "Warning (gIniKey): Key wihout a value (QV)!\n");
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
  if (IsUtf16Text(bytes)) return std::string::npos;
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

bool gINI::Load() {
  readState_ = ReadState::kWhole;
  keptAside_.clear();
  if (memoryOnly_) {
    Clear();
    return false;
  }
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
  // A user file's repairs: its lines before the parse (a line cut short at
  // its end among them), its repeated keys after; one copy of the file as
  // it was, one log line, one save.
  const bool repairable = userFile_ && read == FileLoadError::kNone && !empty;
  if (read == FileLoadError::kNone && !empty && !repairable) ReportCutShort(bytes);
  std::string original;
  std::vector<std::string> repairs;
  bool linesLeftOut = false;
  if (repairable) {
    original = bytes;
    linesLeftOut = LeaveOutDamagedLines(bytes, repairs);
  }
  const bool parsed = LoadFromBytes(std::move(bytes));
  repairs.insert(repairs.end(), repeatsSaid_.begin(), repeatsSaid_.end());
  if (!repairs.empty()) KeepAsideAndSaveRepairs(std::move(original), repairs, linesLeftOut);
  if (read == FileLoadError::kUnreadable || read == FileLoadError::kTooLarge) {
    readState_ = ReadState::kUnreadable;
    LogAndDebugOutPrintf("Ini file %s is there but could not be read; it is not saved over",
                         platform::NativePath(fileName_).c_str());
  } else if (read == FileLoadError::kUnreachable) {
    readState_ = ReadState::kUnreachable;
    LogAndDebugOutPrintf("Ini file %s cannot be reached; it is not saved over",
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
  const size_t size = bytes.size();
  if (size == 0) return false;
  if (IsUtf16Text(bytes)) {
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
  if (userFile_ && (!repeatedKeys_.empty() || !repeatedHeaders_.empty() || !movedKeys_.empty()))
    ResolveRepeats();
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
                         const char* keyEnd, const char* valueBegin, const char* valueEnd,
                         int64_t line) {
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
    // A key repeated in its section: the last line wins, its name's case too
    // (a user file's key then keeps the value its rule chooses).
    if (userFile_) NoteRepeat(section, found, line);
    PointKeyAt(keys_[static_cast<size_t>(found)], text, nameSize, valueSize);
  }
  return text + nameSize + valueSize;
}

void gINI::AddParsedKey(gIniSection& section, const char16_t* keyBegin, const char16_t* keyEnd,
                        const char16_t* valueBegin, const char16_t* valueEnd, int64_t line) {
  const std::string name = Utf8Lenient(keyBegin, keyEnd);
  const std::string value = Utf8Lenient(valueBegin, valueEnd);
  const int32_t found = FindKey(section, name);
  if (found < 0) {
    AddKey(section, name, value);
    return;
  }
  gIniKey& key = keys_[static_cast<size_t>(found)];
  if (userFile_) NoteRepeat(section, found, line);
  std::memcpy(const_cast<char*>(key.text_), name.data(), name.size());
  SetKeyValue(key, value);
}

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
      std::string_view name;
      if constexpr (std::is_same_v<Unit, char>) {
        const auto size = static_cast<size_t>(nameEnd - nameBegin);
        std::memmove(packed, nameBegin, size);
        name = std::string_view(packed, size);
        packed += size;
      } else {
        name = Stored(arena_, nameBegin, nameEnd);
      }
      current = userFile_ ? UserFileSection(name, 1 + lineEnds) : AddSection(name, true);
      continue;
    }
    if (!current) current = DefaultSectionForKeys();
    if (valueBegin == valueEnd) ReportKeyWithoutValue(keyBegin, keyEnd);
    gIniSection* into = current;
    if (userFile_ && misplacedKeyRule_) {
      if constexpr (std::is_same_v<Unit, char>) {
        into = OwnSection(*current, std::string_view(keyBegin, keyEnd - keyBegin), 1 + lineEnds);
      } else {
        into = OwnSection(*current, Utf8Lenient(keyBegin, keyEnd), 1 + lineEnds);
      }
    }
    if constexpr (std::is_same_v<Unit, char>) {
      packed = AddParsedKey(*into, packed, keyBegin, keyEnd, valueBegin, valueEnd, 1 + lineEnds);
    } else {
      AddParsedKey(*into, keyBegin, keyEnd, valueBegin, valueEnd, 1 + lineEnds);
    }
  }
}

template void gINI::ParseLines<char>(const char*, size_t);
template void gINI::ParseLines<char16_t>(const char16_t*, size_t);

gIniSection* gINI::UserFileSection(std::string_view name, int64_t line) {
  gIniSection* section = FindSection(name);
  if (!section) return AddSection(name, true);
  // A section a key standing under another made: this is its first header.
  if (const auto made = std::find(madeForMovedKeys_.begin(), madeForMovedKeys_.end(), section->id_);
      made != madeForMovedKeys_.end()) {
    madeForMovedKeys_.erase(made);
    return section;
  }
  repeatedHeaders_.push_back({line, std::string(name)});
  return section;
}

gIniSection* gINI::OwnSection(gIniSection& current, std::string_view key, int64_t line) {
  const std::string_view own = misplacedKeyRule_(fileName_, current.GetName(), key);
  if (own.empty() || IniNameEquals(own, current.GetName())) return &current;
  gIniSection* section = FindSection(own);
  if (!section) {
    section = AddSection(own, false);
    madeForMovedKeys_.push_back(section->id_);
  }
  movedKeys_.push_back(
      {line, std::string(current.GetName()), std::string(key), std::string(section->GetName())});
  return section;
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
