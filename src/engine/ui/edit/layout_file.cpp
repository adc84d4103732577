#include "engine/ui/edit/layout_file.h"

#include <cstring>
#include <string_view>

#include "engine/core/base/utf.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/ini_file_io.h"
#include "engine/core/files/log.h"

namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

char16_t LowerAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Whether the units equal the ASCII name without regard to ASCII case.
template <class Unit>
bool SameName(const std::basic_string<Unit>& line, size_t at, size_t length,
              std::string_view name) {
  if (length != name.size()) return false;
  for (size_t i = 0; i < length; ++i) {
    if (LowerAscii(static_cast<char16_t>(line[at + i])) !=
        LowerAscii(static_cast<char16_t>(static_cast<unsigned char>(name[i])))) {
      return false;
    }
  }
  return true;
}

template <class Unit>
std::basic_string<Unit> Widen(std::string_view ascii) {
  std::basic_string<Unit> out;
  for (char c : ascii) out.push_back(static_cast<Unit>(static_cast<unsigned char>(c)));
  return out;
}

// One line of the text: where it starts, its length without the line end.
struct Line {
  size_t start = 0, length = 0;
};

// Edits the text (without a byte-order mark) as the dialect reads it: a
// header "[name]" opens a section, "key=value" or "key value" sets a key, a
// line that starts with ";" is a comment; keys before any header belong to
// the default section.
template <class Unit>
std::basic_string<Unit> Patch(std::basic_string<Unit> text,
                              const std::vector<LayoutKeyEdit>& edits) {
  const std::basic_string<Unit> crlf = Widen<Unit>("\r\n");
  const std::basic_string<Unit> newline =
      text.find(crlf) != std::basic_string<Unit>::npos || text.empty() ? crlf : Widen<Unit>("\n");
  for (const LayoutKeyEdit& edit : edits) {
    const std::string section = edit.section.empty() ? kIniDefaultSection : edit.section;
    std::vector<Line> lines;
    for (size_t at = 0; at <= text.size();) {
      size_t end = at;
      while (end < text.size() && text[end] != Unit('\r') && text[end] != Unit('\n')) ++end;
      lines.push_back({at, end - at});
      if (end >= text.size()) break;
      at = end + ((text[end] == Unit('\r') && end + 1 < text.size() && text[end + 1] == Unit('\n'))
                      ? 2
                      : 1);
    }
    // The default section starts the file; any other starts at its first
    // header. New keys go after the last key line of the section's first
    // block (for the default section: before everything when it has none).
    bool inSection = section == kIniDefaultSection;
    int blocks = inSection ? 1 : 0;
    long anchor = -1;  // the line a new key follows; -1: the file's start
    bool found = false;
    struct Value {
      size_t start = 0, length = 0;
      bool bare = false;  // a key alone on its line: the "=" is added too
    };
    std::vector<Value> values;
    for (size_t n = 0; n < lines.size(); ++n) {
      size_t i = lines[n].start;
      const size_t end = lines[n].start + lines[n].length;
      while (i < end && IsBlank(static_cast<char16_t>(text[i]))) ++i;
      if (i == end || text[i] == Unit(';')) continue;
      if (text[i] == Unit('[')) {
        size_t close = i + 1;
        while (close < end && text[close] != Unit(']')) ++close;
        inSection = close < end && SameName(text, i + 1, close - i - 1, section);
        if (inSection && ++blocks == 1) anchor = static_cast<long>(n);
        continue;
      }
      if (!inSection) continue;
      if (blocks == 1) anchor = static_cast<long>(n);
      size_t keyEnd = i;
      while (keyEnd < end && !IsBlank(static_cast<char16_t>(text[keyEnd])) &&
             text[keyEnd] != Unit('=')) {
        ++keyEnd;
      }
      if (!SameName(text, i, keyEnd - i, edit.key)) continue;
      size_t value = keyEnd;
      while (value < end &&
             (IsBlank(static_cast<char16_t>(text[value])) || text[value] == Unit('='))) {
        ++value;
      }
      values.push_back({value, end - value, value == keyEnd});
      found = true;
    }
    const std::basic_string<Unit> newValue = Widen<Unit>(edit.value);
    if (found) {
      // Every assignment of the key takes the new value: the last one read
      // is the one that counts. From the end, so that earlier positions stay.
      for (auto it = values.rbegin(); it != values.rend(); ++it) {
        text.replace(it->start, it->length, it->bare ? Unit('=') + newValue : newValue);
      }
      continue;
    }
    const std::basic_string<Unit> keyLine = Widen<Unit>(edit.key) + Unit('=') + newValue;
    if (blocks == 0) {
      // A new section at the end.
      if (!text.empty() && text.back() != Unit('\n') && text.back() != Unit('\r')) text += newline;
      text += Unit('[') + Widen<Unit>(section) + Unit(']') + newline + keyLine + newline;
    } else if (anchor < 0) {
      text.insert(0, keyLine + newline);
    } else {
      const Line& after = lines[static_cast<size_t>(anchor)];
      const size_t at = after.start + after.length;
      text.insert(at, newline + keyLine);
    }
  }
  return text;
}

}  // namespace

std::string PatchIniText(const std::string& bytes, const std::vector<LayoutKeyEdit>& edits) {
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() >= 2 && u[0] == 0xFF && u[1] == 0xFE) {
    std::u16string wide((bytes.size() - 2) / 2, u'\0');
    std::memcpy(wide.data(), bytes.data() + 2, wide.size() * sizeof(char16_t));
    wide = Patch(std::move(wide), edits);
    std::string out = bytes.substr(0, 2);
    out.append(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t));
    // An odd trailing byte (a cut file) stays where it was.
    if ((bytes.size() - 2) % 2 != 0) out.push_back(bytes.back());
    return out;
  }
  const size_t mark = bytes.size() >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF ? 3 : 0;
  return bytes.substr(0, mark) + Patch(bytes.substr(mark), edits);
}

bool WriteLayoutKeys(const char* iniFile, const std::vector<LayoutKeyEdit>& edits) {
  if (!iniFile || !iniFile[0]) return false;
  cFileManager* files = GetFileManager();
  const std::string path(files->FindFile(iniFile).view());
  if (path.empty()) {
    DebugOutPrintf("Layout %s was not written: the file was not found", iniFile);
    return false;
  }
  if (files->IsInResourcePack(path.c_str())) {
    DebugOutPrintf("Layout %s was not written: it was read from the resource pack", iniFile);
    return false;
  }
  std::string bytes;
  const FileLoadError readError = ReadIniFileBytes(path, bytes);
  if (readError != FileLoadError::kNone && readError != FileLoadError::kEmpty) {
    DebugOutPrintf("Layout %s was not written: %s cannot be read", iniFile, path.c_str());
    return false;
  }
  const std::string patched = PatchIniText(bytes, edits);
  if (!SaveIniFileBytes(path, patched)) {
    DebugOutPrintf("Layout %s was not written: %s cannot be replaced", iniFile, path.c_str());
    return false;
  }
  if (gINI* cached = FindIni(iniFile)) cached->LoadFromBytes(std::string(patched));
  return true;
}
