#include "engine/anim/tinyxml_guard.h"

#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Zero bytes after the terminator: the longest character is 4 bytes.
constexpr size_t kPadding = 8;

enum class Encoding { kUnknown, kUtf8, kLegacy };

// The byte classes TinyXML uses (the C library's, so the same locale).
bool IsSpace(unsigned char c) {
  return std::isspace(c) || c == '\n' || c == '\r';
}
bool IsAlpha(unsigned char c) {
  return c < 127 ? std::isalpha(c) != 0 : true;
}
bool IsAlphaNum(unsigned char c) {
  return c < 127 ? std::isalnum(c) != 0 : true;
}
bool IsNameChar(unsigned char c) {
  return IsAlphaNum(c) || c == '_' || c == '-' || c == '.' || c == ':';
}
bool IsHexDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
unsigned char Lower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Follows the parser over the text. Each step returns the position after
// what it read, or kStop where the parser stops with an error (or where the
// follower cannot be sure of it: the text is ended there).
class Follower {
 public:
  static constexpr size_t kStop = static_cast<size_t>(-1);

  Follower(const std::string& text, size_t length, const TinyXmlLimits& limits)
      : s_(reinterpret_cast<const unsigned char*>(text.data())), n_(length), limits_(limits) {}

  // Runs to the end, or to the first place the parser stops or the limits
  // are passed (scan.end, scan.cut).
  TinyXmlScan Run();

 private:
  unsigned char At(size_t q) const { return q < n_ ? s_[q] : 0; }
  // StringEqual: the text at q begins with tag.
  bool Begins(size_t q, const char* tag, bool ignoreCase = false) const;
  size_t SkipSpace(size_t q) const;
  size_t ReadName(size_t q) const;
  // One character of text, an entity included (GetChar).
  size_t Char(size_t q) const;
  size_t Entity(size_t q) const;
  // Characters up to and past endTag (ReadText); at the end of the text, the
  // end.
  size_t ReadText(size_t q, const char* endTag, std::string* value) const;
  // One attribute: name, '=' and value. `value` receives the raw value.
  size_t Attribute(size_t q, std::string* value) const;
  // A declaration; `encoding` receives the raw value of its (last) encoding.
  size_t Declaration(size_t q, std::string* encoding) const;
  // Whether the parser takes the declared encoding as UTF-8.
  static bool DeclaresUtf8(const std::string& value);

  const unsigned char* s_;
  size_t n_;
  TinyXmlLimits limits_;
  Encoding encoding_ = Encoding::kUnknown;
};

bool Follower::Begins(size_t q, const char* tag, bool ignoreCase) const {
  for (size_t i = 0; tag[i]; ++i) {
    const unsigned char c = At(q + i);
    const unsigned char t = static_cast<unsigned char>(tag[i]);
    if (c == 0 || (ignoreCase ? Lower(c) != Lower(t) : c != t)) return false;
  }
  return true;
}

size_t Follower::SkipSpace(size_t q) const {
  for (;;) {
    if (encoding_ == Encoding::kUtf8 && At(q) == 0xEF &&
        ((At(q + 1) == 0xBB && At(q + 2) == 0xBF) ||
         (At(q + 1) == 0xBF && (At(q + 2) == 0xBE || At(q + 2) == 0xBF)))) {
      q += 3;
    } else if (At(q) != 0 && IsSpace(At(q))) {
      ++q;
    } else {
      return q;
    }
  }
}

size_t Follower::ReadName(size_t q) const {
  if (!(IsAlpha(At(q)) || At(q) == '_')) return kStop;
  while (At(q) != 0 && IsNameChar(At(q))) ++q;
  return q;
}

size_t Follower::Char(size_t q) const {
  const int length = encoding_ == Encoding::kUtf8 ? TiXmlBase::utf8ByteTable[At(q)] : 1;
  if (length == 0) return kStop;
  if (length > 1) return q + static_cast<size_t>(length);
  return At(q) == '&' ? Entity(q) : q + 1;
}

size_t Follower::Entity(size_t q) const {
  if (At(q + 1) == '#' && At(q + 2) != 0) {
    // Numeric: the parser reads back from the first ';' to the last 'x' (or
    // '#') before it, and jumps past the ';' whatever lies between.
    const bool hex = At(q + 2) == 'x';
    if (hex && At(q + 3) == 0) return kStop;
    size_t semicolon = q + (hex ? 3 : 2);
    while (At(semicolon) != 0 && At(semicolon) != ';') ++semicolon;
    if (At(semicolon) == 0) return kStop;
    for (size_t r = semicolon - 1; At(r) != (hex ? 'x' : '#'); --r) {
      if (!(hex ? IsHexDigit(At(r)) : (At(r) >= '0' && At(r) <= '9'))) return kStop;
    }
    return semicolon + 1;
  }
  static const char* const kNamed[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
  for (const char* name : kNamed) {
    if (Begins(q, name)) return q + std::strlen(name);
  }
  return q + 1;
}

size_t Follower::ReadText(size_t q, const char* endTag, std::string* value) const {
  while (At(q) != 0 && !Begins(q, endTag)) {
    const size_t next = Char(q);
    if (next == kStop) return kStop;
    if (value) value->append(reinterpret_cast<const char*>(s_) + q, next - q);
    q = next;
  }
  return At(q) != 0 ? q + std::strlen(endTag) : q;
}

size_t Follower::Attribute(size_t q, std::string* value) const {
  q = ReadName(SkipSpace(q));
  if (q == kStop || At(q) == 0) return kStop;
  q = SkipSpace(q);
  if (At(q) != '=') return kStop;
  q = SkipSpace(q + 1);
  if (At(q) == 0) return kStop;
  if (At(q) == '\'' || At(q) == '"') {
    const char quote[2] = {static_cast<char>(At(q)), 0};
    return ReadText(q + 1, quote, value);
  }
  const size_t start = q;
  while (At(q) != 0 && !IsSpace(At(q)) && At(q) != '/' && At(q) != '>') {
    if (At(q) == '\'' || At(q) == '"') return kStop;
    ++q;
  }
  if (value) value->assign(reinterpret_cast<const char*>(s_) + start, q - start);
  return q;
}

size_t Follower::Declaration(size_t q, std::string* encoding) const {
  q += 5;  // "<?xml"
  while (At(q) != 0) {
    if (At(q) == '>') return q + 1;
    q = SkipSpace(q);
    if (At(q) == 0) break;
    if (Begins(q, "version", true) || Begins(q, "standalone", true)) {
      q = Attribute(q, nullptr);
    } else if (Begins(q, "encoding", true)) {
      encoding->clear();
      q = Attribute(q, encoding);
    } else {
      while (At(q) != 0 && At(q) != '>' && !IsSpace(At(q))) ++q;
    }
    if (q == kStop) return kStop;
  }
  return kStop;
}

bool Follower::DeclaresUtf8(const std::string& value) {
  auto begins = [&](const char* tag) {
    for (size_t i = 0; tag[i]; ++i) {
      if (i >= value.size() ||
          Lower(static_cast<unsigned char>(value[i])) != static_cast<unsigned char>(tag[i])) {
        return false;
      }
    }
    return true;
  };
  return value.empty() || begins("utf-8") || begins("utf8");
}

TinyXmlScan Follower::Run() {
  TinyXmlScan scan;
  // Elements begun and not yet ended: where their names lie.
  std::vector<std::pair<size_t, size_t>> open;
  auto stop = [&](size_t at, bool cut) {
    scan.end = at < n_ ? at : n_;
    scan.cut = cut;
    return scan;
  };

  if (At(0) == 0xEF && At(1) == 0xBB && At(2) == 0xBF) encoding_ = Encoding::kUtf8;
  size_t p = 0;
  for (;;) {
    p = SkipSpace(p);
    if (At(p) == 0) return stop(p, false);
    if (At(p) != '<') {
      // Text ends the document; inside an element it runs to the next '<',
      // which must not be the last byte.
      if (open.empty()) return stop(p, false);
      const size_t q = ReadText(p, "<", nullptr);
      if (q == kStop || At(q) == 0) return stop(p, false);
      p = q - 1;
      continue;
    }
    if (!open.empty() && Begins(p, "</")) {
      const auto [name, length] = open.back();
      for (size_t i = 0; i < length; ++i) {
        if (At(p + 2 + i) != At(name + i)) return stop(p, false);
      }
      const size_t q = SkipSpace(p + 2 + length);
      if (At(q) != '>') return stop(p, false);
      open.pop_back();
      p = q + 1;
      continue;
    }
    if (Begins(p, "<?xml", true)) {
      std::string value;
      const size_t q = Declaration(p, &value);
      if (q == kStop) return stop(p, false);
      p = q;
      // The first declaration of the document sets the encoding, from its
      // value with the entities replaced: one with entities is not followed.
      if (open.empty() && encoding_ == Encoding::kUnknown) {
        if (value.find('&') != std::string::npos) return stop(p, true);
        encoding_ = DeclaresUtf8(value) ? Encoding::kUtf8 : Encoding::kLegacy;
      }
      continue;
    }
    if (Begins(p, "<!--") || Begins(p, "<![CDATA[")) {
      const char* endTag = At(p + 2) == '-' ? "-->" : "]]>";
      size_t q = p + (At(p + 2) == '-' ? 4 : 9);
      while (At(q) != 0 && !Begins(q, endTag)) ++q;
      p = At(q) != 0 ? q + 3 : q;
      continue;
    }
    if (IsAlpha(At(p + 1)) || At(p + 1) == '_') {
      // An element one level below the open ones.
      const int level = static_cast<int>(open.size()) + 1;
      if (level > limits_.maxDepth) return stop(p, true);
      ++scan.elements;
      if (level > scan.depth) scan.depth = level;
      const size_t name = p + 1;
      size_t q = ReadName(name);
      const size_t nameLength = q - name;
      int attributes = 0;
      for (;;) {
        q = SkipSpace(q);
        if (At(q) == 0) return stop(q, false);
        if (At(q) == '/') {
          if (At(q + 1) != '>') return stop(q, false);
          p = q + 2;
          break;
        }
        if (At(q) == '>') {
          open.emplace_back(name, nameLength);
          p = q + 1;
          break;
        }
        if (++attributes > limits_.maxAttributes) return stop(q, true);
        if (attributes > scan.attributes) scan.attributes = attributes;
        const size_t next = Attribute(q, nullptr);
        if (next == kStop || At(next) == 0) return stop(q, false);
        q = next;
      }
      continue;
    }
    // Anything else, "<!" included, up to the next '>' (an unknown node).
    size_t q = p + 1;
    while (At(q) != 0 && At(q) != '>') ++q;
    p = At(q) != 0 ? q + 1 : q;
  }
}

}  // namespace

std::string PrepareTinyXmlText(const char* bytes, size_t size, const TinyXmlLimits& limits,
                               TinyXmlScan* scan) {
  size_t length = 0;
  while (bytes && length < size && bytes[length] != 0) ++length;
  std::string text(length + kPadding, '\0');
  if (length > 0) std::memcpy(text.data(), bytes, length);
  const TinyXmlScan result = Follower(text, length, limits).Run();
  if (result.cut) std::memset(text.data() + result.end, 0, length - result.end);
  if (scan) *scan = result;
  return text;
}

TinyXmlTree MeasureTinyXmlTree(const TiXmlNode& root) {
  TinyXmlTree tree;
  // Nodes still to visit, with the element level of their parent.
  std::vector<std::pair<const TiXmlNode*, int>> pending;
  for (const TiXmlNode* child = root.FirstChild(); child; child = child->NextSibling()) {
    pending.emplace_back(child, 0);
  }
  while (!pending.empty()) {
    const auto [node, parentLevel] = pending.back();
    pending.pop_back();
    const TiXmlElement* element = node->ToElement();
    if (!element) continue;
    const int level = parentLevel + 1;
    ++tree.elements;
    if (level > tree.depth) tree.depth = level;
    int attributes = 0;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++attributes;
    if (attributes > tree.attributes) tree.attributes = attributes;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
      pending.emplace_back(child, level);
    }
  }
  return tree;
}
