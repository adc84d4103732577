#include "engine/core/files/ini_file.h"

#include <string>
#include <string_view>

#include "engine/core/base/utf.h"
#include "engine/core/files/ini_dialect.h"
#include "engine/core/files/ini_file_io.h"
#include "engine/core/files/log.h"
#include "platform/system/paths.h"

// The repair of a damaged user file before it is read: what the lines no
// save writes still say is read, the rest left out, each repair named in the
// log; the file as it was is kept aside first.

using ini_dialect::ClassOf;
using ini_dialect::IsUtf16Text;
using ini_dialect::kBlank;
using ini_dialect::kEquals;
using ini_dialect::Utf8SignaturesSize;
using ini_dialect::WideText;

namespace {

// A file's text as the parse reads it, in UTF-8 without its signature.
std::string DecodedText(const std::string& bytes) {
  std::string text;
  if (IsUtf16Text(bytes)) {
    const std::u16string wide = WideText(bytes);
    AppendWideToUTF8Lenient(text, wide.data(), wide.size());
  } else if (const size_t signatures = Utf8SignaturesSize(bytes); signatures > 0) {
    text.assign(bytes, signatures);
  } else if (UTF8IsValid(bytes.data(), bytes.size())) {
    text = bytes;
  } else {
    CP1251ToUTF8(text, bytes.data(), bytes.size());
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

// The text from `at` to the next blank or "=" (the parse's key).
std::string_view Token(std::string_view line, size_t at) {
  size_t end = at;
  while (end < line.size() && !(ClassOf(line[end]) & (kBlank | kEquals))) ++end;
  return line.substr(at, end - at);
}

// A piece of a damaged file as a log line shows it: at most 40 bytes,
// control characters and bytes past ASCII as \xNN.
std::string Shown(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size() && i < 40; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > 40) out += "...";
  return out;
}

constexpr std::string_view kSignature = "\xEF\xBB\xBF";

// What a line of a user file is to its repair. Every save writes a section
// header first, and neither names nor headers with control characters (C0,
// DEL, or C1 in UTF-8), nor headers the parse would stop at, nor a signature
// anywhere but at the file's start; so such lines, and keys before any
// header, come of a crash's zeros or of junk and carry nothing the program
// wrote. What can be read of them is read:
// - a line holding a whole header after stray bytes (a second signature,
//   zeros, junk glued in front, blanks or "=" among them) is that header;
// - a header whose name zero bytes split is the name joined;
// - a signature in front of a key (a file glued behind another) is dropped.
// A value is left to its reader.
struct LineRepair {
  enum Kind { kKeep, kLeaveOut, kHeaderBehindJunk, kSplitHeader, kSignatureInFront, kKinds };
  Kind kind = kKeep;
  std::string text;  // the line as read, for the kinds that read something
  std::string name;  // what the log names: the header or the key
};

// The first whole header on the line at or after `from`, as the line reads
// it; empty when there is none.
std::string_view WholeHeaderIn(std::string_view line, size_t from) {
  for (size_t open = line.find('[', from); open != std::string_view::npos;
       open = line.find('[', open + 1)) {
    const std::string_view header = Token(line, open);
    const std::string_view name = HeaderName(header);
    if (!name.empty() && !HasControl(name)) return header.substr(0, header.find(']') + 1);
  }
  return {};
}

LineRepair RepairOf(std::string_view line, bool headerSeen) {
  size_t p = 0;
  while (p < line.size() && (ClassOf(line[p]) & kBlank)) ++p;
  const std::string_view key = Token(line, p);
  if (key.empty() || key[0] == ';') return {};
  if (key[0] == '[') {
    const std::string_view name = HeaderName(key);
    if (!name.empty() && !HasControl(name)) return {};
    // Zeros of a crash inside the name: the rest of it is the name.
    std::string joined(key.substr(0, key.find(']') + 1));
    std::erase(joined, '\0');
    const std::string_view rest = HeaderName(joined);
    if (joined.size() < key.size() && !rest.empty() && !HasControl(rest))
      return {LineRepair::kSplitHeader, joined, "[" + std::string(rest) + "]"};
    return {LineRepair::kLeaveOut, {}, Shown(line)};
  }
  // A key of a healthy line holds no whole header: every "]" of a name a
  // save writes is encoded (EncodeIniName).
  const bool damaged = HasControl(key) || !headerSeen || key.find('[') != std::string_view::npos;
  if (damaged) {
    if (const std::string_view header = WholeHeaderIn(line, p); !header.empty())
      return {LineRepair::kHeaderBehindJunk, std::string(header), std::string(header)};
  }
  if (key.substr(0, kSignature.size()) == kSignature) {
    std::string_view rest = line.substr(p);
    while (rest.substr(0, kSignature.size()) == kSignature) rest.remove_prefix(kSignature.size());
    const std::string_view restKey = Token(rest, 0);
    if (!restKey.empty() && !HasControl(restKey) && restKey[0] != '[' && headerSeen)
      return {LineRepair::kSignatureInFront, std::string(rest), std::string(restKey)};
  }
  if (HasControl(key) || !headerSeen) return {LineRepair::kLeaveOut, {}, Shown(line)};
  return {};
}

// What the log says of each kind of repair: how many lines, and the first
// few of them by line number and name.
struct RepairTally {
  size_t count = 0;
  std::string named;
  void Add(int64_t line, const std::string& name) {
    constexpr size_t kNamed = 3;
    if (count < kNamed) {
      if (count > 0) named += "; ";
      named += "line " + std::to_string(line) + ": " + name;
    } else if (count == kNamed) {
      named += "; ...";
    }
    ++count;
  }
};

std::string RepairsSaid(const RepairTally (&tallies)[LineRepair::kKinds]) {
  static constexpr const char* kSaid[LineRepair::kKinds] = {
      nullptr,
      " lines no save writes are left out",
      " section headers behind stray bytes are read as headers",
      " section headers split by zero bytes are joined",
      " signatures in front of keys are dropped",
  };
  std::string said;
  for (int kind = LineRepair::kLeaveOut; kind < LineRepair::kKinds; ++kind) {
    const RepairTally& tally = tallies[kind];
    if (tally.count == 0) continue;
    if (!said.empty()) said += ", ";
    said += std::to_string(tally.count) + kSaid[kind] + " (" + tally.named + ")";
  }
  return said;
}

}  // namespace

bool gINI::LeaveOutDamagedLines(std::string& bytes) {
  const std::string text = DecodedText(bytes);
  std::string kept(kSignature);
  RepairTally tallies[LineRepair::kKinds];
  bool repaired = false;
  int64_t line = 1;
  bool headerSeen = false;
  for (size_t begin = 0; begin < text.size();) {
    size_t end = begin;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view piece(text.data() + begin, end - begin);
    const LineRepair repair = RepairOf(piece, headerSeen);
    if (repair.kind != LineRepair::kKeep) {
      repaired = true;
      tallies[repair.kind].Add(line, repair.name);
    }
    if (repair.kind != LineRepair::kLeaveOut) {
      const std::string_view read = repair.kind == LineRepair::kKeep ? piece : repair.text;
      if (!read.empty()) {
        size_t at = 0;
        while (at < read.size() && (ClassOf(read[at]) & kBlank)) ++at;
        if (at < read.size() && read[at] == '[') headerSeen = true;
        kept.append(read);
        kept += "\r\n";
      }
    }
    if (end < text.size() && text[end] == '\n') ++line;
    begin = end + 1;
  }
  if (!repaired) return false;
  const std::string what = RepairsSaid(tallies);
  const std::string path = platform::NativePath(fileName_);
  const std::string aside = KeepFileBytesAside(fileName_, bytes);
  if (aside.empty()) {
    readState_ = ReadState::kUnreadable;
    LogAndDebugOutPrintf(
        "Ini file %s is damaged (%s) and could not be kept aside: it is read as it is and not "
        "saved over",
        path.c_str(), what.c_str());
    return false;
  }
  keptAside_ = aside;
  LogAndDebugOutPrintf("Ini file %s is damaged: %s; the file as it was is kept as %s", path.c_str(),
                       what.c_str(), aside.c_str());
  bytes = std::move(kept);
  return true;
}
