/*
 * Parses a description into a flat list of nodes whose attributes are mere offsets into a copy of
 * the bytes. Loading skips the leading blanks and runs one loop over the rest with a stack of open
 * elements; attribute runs go to a helper that reports whether the element closed itself. Names
 * and values are cut out only when a reader asks, by scanning again from the stored offset, so a
 * node is of use only with the document it came from.
 */
#include "engine/render/sprites/light_tag_scanner.h"

#include <cstdlib>
#include <limits>

#include "engine/core/files/file_manager.h"
#include "engine/core/files/log.h"

namespace {

bool IsLeadingBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0;
}

// Between elements: blanks and the quotes of hand-written files.
bool IsNodeSkip(char c) {
  return c == ' ' || c == '"' || c == '\t' || c == '\r' || c == '\n';
}

bool IsAttributeSkip(char c) {
  return c == ' ' || c == '"' || c == '\t' || c == 0 || c == '\r' || c == '\n';
}

bool IsNameEnd(char c) {
  return c == ' ' || c == '=' || c == '>' || c == '/' || c == '"' || c == '\t' || c == '\r' ||
         c == '\n';
}

// A value runs over everything but these, so a token is cut again on reading.
bool IsValueDelimiter(char c) {
  return c == ' ' || c == '"' || c == '\t' || c == 0;
}

bool IsTokenEnd(char c) {
  return c == ' ' || c == '\t' || c == '=' || c == '"' || c == '/' || c == '>' || c == 0;
}

}  // namespace

bool LightXmlDoc::Load(const char* fileName) {
  if (!fileName || !fileName[0]) return false;
  char* data = nullptr;
  const int size = FileLoad(fileName, &data);
  if (size <= 0 || !data) return false;
  const bool loaded = LoadFromBytes(data, static_cast<size_t>(size), fileName);
  std::free(data);
  return loaded;
}

bool LightXmlDoc::LoadFromBytes(const char* data, size_t size, const char* name) {
  // Done before any check, so that Root() refers to an empty node after a refusal too.
  nodes_.assign(1, LightXmlNode{});
  bytes_.clear();
  // Offsets are 32-bit; no description comes near that size.
  if (!data || size == 0 || size > std::numeric_limits<uint32_t>::max()) return false;
  bytes_.assign(data, size);
  size_t pos = 0;
  while (pos < size && IsLeadingBlank(bytes_[pos])) ++pos;
  if (pos >= size || bytes_[pos] != '<') {
    LogPrintf("Description %s does not start with an element", name ? name : "");
    bytes_.clear();
    return false;
  }
  // Node 0 is there already, so its '<' is stepped over; Parse would otherwise open a child for
  // it.
  Parse(pos + 1);
  return true;
}

void LightXmlDoc::Parse(size_t pos) {
  const size_t size = bytes_.size();
  // The elements not yet closed, innermost last.
  std::vector<uint32_t> open{0};
  // Closing the root empties the stack and ends the loop, so whatever follows the first element is
  // ignored. Elements still open when the bytes run out keep what they have.
  while (!open.empty() && pos < size) {
    const char c = bytes_[pos];
    if (IsNodeSkip(c)) {
      ++pos;
    } else if (c == '<' && pos + 1 < size && bytes_[pos + 1] == '/') {
      // A closing tag closes the innermost element and the rest of its line.
      const size_t lineEnd = bytes_.find_first_of("\r\n", pos);
      pos = lineEnd == std::string::npos ? size : lineEnd;
      open.pop_back();
    } else if (c == '<') {
      // Appending may move every node, so the parent is reached by index afterwards and no
      // reference to it is held.
      const auto child = static_cast<uint32_t>(nodes_.size());
      nodes_.emplace_back();
      nodes_[open.back()].children.push_back(child);
      open.push_back(child);
      ++pos;
    } else if (ParseAttributes(open.back(), &pos)) {
      open.pop_back();
    }
  }
}

// Each pass takes at least one byte, which is what keeps the loop in Parse moving forward.
bool LightXmlDoc::ParseAttributes(uint32_t node, size_t* position) {
  const size_t size = bytes_.size();
  size_t pos = *position;
  bool elementEnds = false;
  while (pos < size) {
    const char c = bytes_[pos];
    if (IsAttributeSkip(c)) {
      ++pos;
      continue;
    }
    if (c == '>') {
      ++pos;
      break;
    }
    if (c == '/' && pos + 1 < size && bytes_[pos + 1] == '>') {
      pos += 2;
      elementEnds = true;
      break;
    }
    // The first character always belongs to the name, so that a stray
    // delimiter such as a lone '/' or '=' is taken up and the scan moves on.
    LightXmlAttribute attribute;
    attribute.name = static_cast<uint32_t>(pos);
    ++pos;
    while (pos < size && !IsNameEnd(bytes_[pos])) ++pos;
    // Only an '=' right after the name brings a value. In a = "5" the name a stays without one,
    // and = and 5 become two further attributes, shifting the positions of those that follow.
    if (pos < size && bytes_[pos] == '=') {
      ++pos;
      while (pos < size && IsValueDelimiter(bytes_[pos])) ++pos;
      if (pos < size) {
        attribute.value = static_cast<uint32_t>(pos);
        while (pos < size && !IsValueDelimiter(bytes_[pos])) ++pos;
      }
    }
    nodes_[node].attributes.push_back(attribute);
  }
  *position = pos;
  return elementEnds;
}

std::string LightXmlDoc::AttributeName(const LightXmlNode& node, size_t index) const {
  if (index >= node.attributes.size()) return {};
  const size_t start = node.attributes[index].name;
  // Starts past the first character to match ParseAttributes, so a stray delimiter taken as a name
  // comes back as itself and not as an empty text.
  size_t end = start + 1;
  while (end < bytes_.size() && !IsNameEnd(bytes_[end])) ++end;
  return bytes_.substr(start, end - start);
}

std::string LightXmlDoc::AttributeToken(const LightXmlNode& node, size_t index) const {
  if (index >= node.attributes.size()) return {};
  return LightXmlToken(bytes_, node.attributes[index].value);
}

int32_t LightXmlDoc::AttributeInt(const LightXmlNode& node, size_t index) const {
  return LightXmlInt(AttributeToken(node, index));
}

std::string LightXmlToken(std::string_view bytes, uint32_t offset) {
  if (offset == 0 || offset >= bytes.size()) return {};
  size_t end = offset;
  while (end < bytes.size() && !IsTokenEnd(bytes[end])) ++end;
  return std::string(bytes.substr(offset, end - offset));
}

int32_t LightXmlInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Unsigned, so that overflow wraps by definition: 4294967297 reads 1. For -12 the negation gives
  // 4294967284, which the cast turns into -12.
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}
