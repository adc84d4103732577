#pragma once
// TinyXML parses, walks and deletes a document recursively, one level of the
// stack per level of elements, and checks each attribute of an element
// against all the ones before it. A deeply nested file would overflow the
// stack, and an element with tens of thousands of attributes would take
// minutes. PrepareTinyXmlText follows the document the way TinyXML's parser
// reads it (its encodings, entities and multi-byte characters included) and
// ends the text where the parser would go beyond the limits, or where it
// would stop anyway; TinyXML then reports an error there and keeps what it
// read before, as it does for any malformed file.
#include <cstddef>
#include <string>

struct TinyXmlLimits {
  int maxDepth = 256;       // elements inside one another
  int maxAttributes = 256;  // attributes of one element
};

// What the parser would read of the prepared text.
struct TinyXmlScan {
  size_t end = 0;      // where the text now ends
  bool cut = false;    // the limits ended it
  int depth = 0;       // deepest element level reached
  int elements = 0;    // elements begun
  int attributes = 0;  // most attributes begun in one element
};

// The bytes up to the first 0 byte (as TinyXML reads a C string), ended at
// the limits, followed by zero bytes: a multi-byte character at the very end
// makes TinyXML step a few bytes past the terminator, which then still lie
// inside the text. Parse the result's c_str().
std::string PrepareTinyXmlText(const char* bytes, size_t size, const TinyXmlLimits& limits = {},
                               TinyXmlScan* scan = nullptr);

class TiXmlNode;

// What TinyXML built, walked without recursion: the deepest element level,
// the elements, and the most attributes of one element. With the text from
// PrepareTinyXmlText these never exceed the scan's figures.
struct TinyXmlTree {
  int depth = 0;
  int elements = 0;
  int attributes = 0;
};
TinyXmlTree MeasureTinyXmlTree(const TiXmlNode& root);
