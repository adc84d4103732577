#include "engine/core/files/ini_file.h"

#include <string>
#include <string_view>

#include "engine/core/base/utf.h"
#include "engine/core/files/ini_dialect.h"
#include "engine/core/files/ini_file_io.h"
#include "engine/core/files/log.h"
#include "platform/system/paths.h"

// The repair of a damaged user file before it is read: the lines no save
// writes are left out, the file as it was is kept aside first.

using ini_dialect::ClassOf;
using ini_dialect::kBlank;
using ini_dialect::kEquals;
using ini_dialect::Utf8SignaturesSize;
using ini_dialect::WideText;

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
