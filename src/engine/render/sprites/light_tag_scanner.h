#pragma once
// The light tag scanner: reads the small XML-like sprite descriptions without
// an XML library. It knows elements and attributes and tells attributes apart
// only by their position: an element's name is its attribute 0 and the
// attributes after it count from 1. Quotes are skipped like blanks, a closing
// tag ends its whole line, and text between tags becomes further attributes of
// the enclosing element, so that the hand-written descriptions of the data
// read the same as they always have.
//
// Nodes live in one list owned by the document and name their children by
// index, so that neither parsing nor freeing a deeply nested file recurses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Offsets into the document's bytes. No name or value starts at offset 0 (the
// first byte of an element is its '<'), so 0 means "none".
struct LightXmlAttribute {
  uint32_t name = 0;
  uint32_t value = 0;  // 0: the attribute has no '=' or nothing follows it
};

struct LightXmlNode {
  std::vector<LightXmlAttribute> attributes;  // [0] is the element's name
  std::vector<uint32_t> children;             // node indices, in document order
};

class LightXmlDoc {
 public:
  // Reads the whole file through the file manager. False for an empty name,
  // a file that reads nothing, or one whose first byte after blanks is not
  // '<' (such a file is not a description).
  bool Load(const char* fileName);
  // The same on bytes in memory (`name` only for the log line).
  bool LoadFromBytes(const char* data, size_t size, const char* name = "");

  // The first element of the file. Empty before a successful load.
  const LightXmlNode& Root() const { return nodes_.front(); }
  const LightXmlNode& Node(uint32_t index) const { return nodes_[index]; }
  size_t NodeCount() const { return nodes_.size(); }
  const std::string& Bytes() const { return bytes_; }
  size_t Count() const { return bytes_.size(); }

  // The name of attribute `index` of the node (index 0 is the element's
  // name); empty when the node has fewer attributes.
  std::string AttributeName(const LightXmlNode& node, size_t index) const;
  // The token of the value of attribute `index` (LightXmlToken); empty when
  // the attribute is missing or has no value.
  std::string AttributeToken(const LightXmlNode& node, size_t index) const;
  // The value of attribute `index` read as an integer (LightXmlInt); 0 when
  // the attribute is missing or has no value.
  int32_t AttributeInt(const LightXmlNode& node, size_t index) const;

 private:
  // Parses the root element's contents from `pos` (just after its '<').
  void Parse(size_t pos);
  // Reads attributes from `pos` into node `node` until the list ends; true
  // when it ended with "/>" (the element itself ends).
  bool ParseAttributes(uint32_t node, size_t* pos);

  std::string bytes_;
  std::vector<LightXmlNode> nodes_ = std::vector<LightXmlNode>(1);  // [0] is the root
};

// The value text at `offset` up to its first space, tab, '=', double quote,
// '/', '>', NUL or the end of the bytes. Offset 0 (no value) gives "". Because
// '/' ends a token, paths in descriptions name their folders with '\'.
std::string LightXmlToken(std::string_view bytes, uint32_t offset);

// An integer as descriptions write them: optional blanks (space, tab), an
// optional '+' or '-', then decimal digits up to the first other character;
// no digits read 0. Values beyond 32 bits wrap rather than fault.
int32_t LightXmlInt(std::string_view text);
