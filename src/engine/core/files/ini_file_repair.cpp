#include "engine/core/files/ini_file.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/base/utf.h"
#include "engine/core/files/ini_dialect.h"
#include "engine/core/files/ini_file_io.h"
#include "engine/core/files/log.h"
#include "engine/core/files/repair_tally.h"
#include "platform/system/paths.h"

// The repair of a damaged user file: before it is read, what the lines no
// save writes still say is read and the rest left out; after, each key given
// more than once keeps one value. Each repair is named in the log, and the
// file as it was is kept aside first.

using ini_dialect::ClassOf;
using ini_dialect::DecodedText;
using ini_dialect::kBlank;
using ini_dialect::kEquals;

namespace {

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
  enum Kind {
    kKeep,
    kLeaveOut,
    kHeaderBehindJunk,
    kSplitHeader,
    kSignatureInFront,
    kCutShortRead,
    kCutShortLeftOut,
    kKinds
  };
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

// What the log says of each kind of line repair: how many lines, and the
// first few of them by line number and name.
void SayRepairs(const RepairTally (&tallies)[LineRepair::kKinds],
                std::vector<std::string>& repairs) {
  static constexpr const char* kSaid[LineRepair::kKinds] = {
      nullptr,
      " lines no save writes are left out",
      " section headers behind stray bytes are read as headers",
      " section headers split by zero bytes are joined",
      " signatures in front of keys are dropped",
      " lines cut short at the file's end are read as they stand",
      " lines cut short at the file's end are left out",
  };
  for (int kind = LineRepair::kLeaveOut; kind < LineRepair::kKinds; ++kind)
    if (!tallies[kind].Empty()) repairs.push_back(tallies[kind].Said(kSaid[kind]));
}

// The values a key was given, as a log line names them: the first few.
std::string ShownValues(const std::vector<std::string>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i == RepairTally::kNamed) return out + ", ... (" + std::to_string(values.size()) + ")";
    if (i > 0) out += ", ";
    out += "\"" + Shown(values[i]) + "\"";
  }
  return out;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
  return out;
}

}  // namespace

bool gINI::LeaveOutDamagedLines(std::string& bytes, std::vector<std::string>& repairs) const {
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
    LineRepair repair = RepairOf(piece, headerSeen);
    // Every save ends its last line: a file that does not was cut short (a
    // copy or a save of another program stopped halfway). A key without its
    // "=" is a piece of a name, left out; any other line reads as it stands.
    if (end == text.size() && repair.kind == LineRepair::kKeep &&
        piece.find_first_not_of(std::string_view(" \t\v\f\0", 5)) != std::string_view::npos) {
      size_t at = 0;
      while (at < piece.size() && (ClassOf(piece[at]) & kBlank)) ++at;
      const std::string_view key = Token(piece, at);
      const std::string_view rest = piece.substr(at + key.size());
      const bool fragment =
          !key.empty() && key[0] != '[' &&
          rest.find_first_not_of(std::string_view(" \t\v\f\0", 5)) == std::string_view::npos;
      repair = {fragment ? LineRepair::kCutShortLeftOut : LineRepair::kCutShortRead,
                std::string(piece), Shown(piece)};
    }
    if (repair.kind != LineRepair::kKeep) {
      repaired = true;
      tallies[repair.kind].Add(line, repair.name);
    }
    if (repair.kind != LineRepair::kLeaveOut && repair.kind != LineRepair::kCutShortLeftOut) {
      const std::string_view read = repair.kind == LineRepair::kKeep ? piece : repair.text;
      size_t at = 0;
      while (at < read.size() && (ClassOf(read[at]) & kBlank)) ++at;
      if (at < read.size() && read[at] == '[') headerSeen = true;
      kept.append(read);
    }
    // Every line end stays, so that the parse numbers the lines as the file
    // does (a line left out is an empty one).
    if (end < text.size()) {
      kept += text[end];
      line += text[end] == '\n';
    }
    begin = end + 1;
  }
  if (!repaired) return false;
  SayRepairs(tallies, repairs);
  bytes = std::move(kept);
  return true;
}

void gINI::ResolveRepeats() {
  RepairTally headers, keys;
  for (const RepeatedHeader& header : repeatedHeaders_)
    headers.Add(header.line, "[" + Shown(header.name) + "]");
  // Each key's values in file order: the earlier lines' (noted as later
  // lines replaced them), then its value now, the last line's.
  std::vector<int32_t> order;
  std::vector<std::vector<size_t>> linesOf;  // by place in `order`
  std::unordered_map<int32_t, size_t> placeOf;
  for (size_t i = 0; i < repeatedKeys_.size(); ++i) {
    const auto [at, added] = placeOf.emplace(repeatedKeys_[i].key, order.size());
    if (added) {
      order.push_back(repeatedKeys_[i].key);
      linesOf.emplace_back();
    }
    linesOf[at->second].push_back(i);
  }
  std::vector<bool> replacedLine(repeatedKeys_.size(), true);
  std::vector<std::pair<int64_t, std::string>> agreeing;
  std::vector<ReplacedKey> replacedLast;
  for (size_t o = 0; o < order.size(); ++o) {
    gIniKey& key = keys_[static_cast<size_t>(order[o])];
    const RepeatedKeyLine& first = repeatedKeys_[linesOf[o].front()];
    const gIniSection& section = sections_[static_cast<size_t>(first.section)];
    std::vector<std::string> values;
    for (const size_t i : linesOf[o]) values.push_back(repeatedKeys_[i].value);
    values.emplace_back(key.GetValue());
    const std::string kept =
        repeatedKeyRule_ ? repeatedKeyRule_(fileName_, section.GetName(), key.GetName(), values)
                         : values.back();
    if (kept != key.GetValue()) SetKeyValue(key, kept);
    // The line whose value is kept: the last that gives it (none for a value
    // the rule joined from several).
    size_t keptAt = values.size();
    for (size_t v = values.size(); v-- > 0;) {
      if (values[v] == kept) {
        keptAt = v;
        break;
      }
    }
    if (keptAt < linesOf[o].size()) replacedLine[linesOf[o][keptAt]] = false;
    if (keptAt != values.size() - 1)
      replacedLast.push_back({section.id_, std::string(key.GetName()), values.back()});
    const std::string said = "[" + Shown(section.GetName()) + "] " + Shown(key.GetName()) +
                             " keeps \"" + Shown(kept) + "\" of " + ShownValues(values);
    // The keys whose lines disagree are the ones a person wants named.
    if (std::all_of(values.begin(), values.end(), [&](const std::string& v) { return v == kept; }))
      agreeing.emplace_back(first.line, said);
    else
      keys.Add(first.line, said);
  }
  for (const auto& [line, said] : agreeing) keys.Add(line, said);
  replaced_.clear();
  for (size_t i = 0; i < repeatedKeys_.size(); ++i) {
    if (!replacedLine[i]) continue;
    const RepeatedKeyLine& line = repeatedKeys_[i];
    replaced_.push_back(
        {line.section, std::string(keys_[static_cast<size_t>(line.key)].GetName()), line.value});
  }
  replaced_.insert(replaced_.end(), replacedLast.begin(), replacedLast.end());
  repeatsSaid_.clear();
  RepairTally moved;
  for (const MovedKey& key : movedKeys_) {
    moved.Add(key.line, "[" + Shown(key.from) + "] " + Shown(key.key) + " is read in [" +
                            Shown(key.to) + "]");
  }
  if (!moved.Empty())
    repeatsSaid_.push_back(
        moved.Said(" keys stand in a section not their own: each is read in its own"));
  if (!headers.Empty())
    repeatsSaid_.push_back(headers.Said(" section headers name a section again: read as one"));
  if (!keys.Empty())
    repeatsSaid_.push_back(keys.Said(" keys are given more than once: one value each is kept"));
}

void gINI::KeepAsideAndSaveRepairs(std::string&& original, const std::vector<std::string>& repairs,
                                   bool linesLeftOut) {
  const std::string what = Joined(repairs);
  const std::string path = platform::NativePath(fileName_);
  std::string whyNot;
  const std::string aside = KeepFileBytesAside(fileName_, original, &whyNot);
  if (aside.empty()) {
    // Read as it is (a key given twice still keeps its rule's value: that
    // is only in memory), and never saved over.
    if (linesLeftOut) LoadFromBytes(std::move(original));
    readState_ = ReadState::kUnreadable;
    LogAndDebugOutPrintf(
        "Ini file %s is damaged (%s) and could not be kept aside (%s): it is read as it is and "
        "not saved over",
        path.c_str(), what.c_str(), whyNot.c_str());
    return;
  }
  keptAside_ = aside;
  LogAndDebugOutPrintf("Ini file %s is damaged: %s; the file as it was is kept as %s", path.c_str(),
                       what.c_str(), aside.c_str());
  // The file on disk is the repaired one from now on (a failed save is
  // reported, and leaves the object modified).
  modified_ = true;
  Save(false);
}

void gINI::ReportCutShort(const std::string& bytes) const {
  // Most files end with a line end: only those that do not are decoded.
  const auto endsWith = [&bytes](char c) {
    const size_t n = bytes.size();
    if (!ini_dialect::IsUtf16Text(bytes)) return n > 0 && bytes[n - 1] == c;
    if (n % 2 != 0 || n < 4) return false;
    return bytes[0] == '\xFF' ? bytes[n - 2] == c && bytes[n - 1] == '\0'
                              : bytes[n - 2] == '\0' && bytes[n - 1] == c;
  };
  if (endsWith('\n') || endsWith('\r')) return;
  const std::string text = DecodedText(bytes);
  const size_t lineEnd = text.find_last_of("\r\n");
  const std::string_view tail =
      std::string_view(text).substr(lineEnd == std::string::npos ? 0 : lineEnd + 1);
  if (tail.find_first_not_of(std::string_view(" \t\v\f\0", 5)) == std::string_view::npos) return;
  // Which section the cut line stands in, and where.
  int64_t line = 1;
  std::string section;
  for (size_t begin = 0; begin < text.size() - tail.size();) {
    size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string::npos) end = text.size();
    std::string_view piece = std::string_view(text).substr(begin, end - begin);
    while (!piece.empty() && (ClassOf(piece.front()) & kBlank)) piece.remove_prefix(1);
    if (const std::string_view name = HeaderName(Token(piece, 0)); !name.empty())
      section = std::string(name);
    if (end < text.size() && text[end] == '\n') ++line;
    begin = end + 1;
  }
  static std::set<std::string> told;
  if (!told.insert(fileName_).second) return;
  LogAndDebugOutPrintf(
      "Ini file %s ends inside a line (line %lld, \"%s\"%s): it may have been cut short, and the "
      "line is read as it stands",
      platform::NativePath(fileName_).c_str(), static_cast<long long>(line), Shown(tail).c_str(),
      section.empty() ? "" : (" in section [" + Shown(section) + "]").c_str());
}
