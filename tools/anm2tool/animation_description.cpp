/*
 * Turns keyframe animation trees into XML and back. ReadAnimationDescription parses the text with
 * pugixml and lets Reader fill an N_Animation recursively from the <animation> element;
 * DescribeAnimation lets Writer walk a tree and append the matching elements. Both directions
 * share the tables of names and member pointers below, so a row added there is read and written
 * alike. Writer leaves out most values that equal a new object's and Reader leaves absent ones
 * untouched, so a description reads back correctly only into a newly made tree.
 */
#include "animation_description.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// The position decides the channel: numbers start at 1, so channel n has the name at n - 1 and
// "Phase", at index 5, is channel 6. Reordering the names would silently move the keys of existing
// descriptions to other channels.
const char* const kChannelNames[kChannelCount] = {
    "PosX",     "PosY",     "Width",    "Height",   "ScaleX",   "Phase",    "Rotation",
    "Alpha",    "Colour",   "Sound",    "PivotX",   "PivotY",   "ScaleY",   "Corner0X",
    "Corner1X", "Corner2X", "Corner3X", "Corner0Y", "Corner1Y", "Corner2Y", "Corner3Y"};

using Field = std::variant<int32_t N_AnimationFields::*, float N_AnimationFields::*,
                           uint8_t N_AnimationFields::*, std::string N_AnimationFields::*>;

// Ties an XML attribute to a member. The type the variant holds decides how the text is parsed and
// checked.
struct NodeAttribute {
  const char* name;
  Field field;
};

// The order here is the order in which attributes are written. A property without a row would be
// dropped on writing and refused on reading.
const NodeAttribute kNodeAttributes[] = {
    {"name", &N_AnimationFields::name},
    {"image", &N_AnimationFields::imageFile},
    {"font", &N_AnimationFields::fontFile},
    {"textId", &N_AnimationFields::textId},
    {"objectCounter", &N_AnimationFields::objectCounter},
    {"frameCount", &N_AnimationFields::frameCount},
    {"alignH", &N_AnimationFields::alignH},
    {"alignV", &N_AnimationFields::alignV},
    {"kind", &N_AnimationFields::kind},
    {"copyCount", &N_AnimationFields::copyCount},
    {"loopLength", &N_AnimationFields::loopLength},
    {"blendNormal", &N_AnimationFields::blendNormal},
    {"visible", &N_AnimationFields::visible},
    {"clipChildren", &N_AnimationFields::clipChildren},
    {"wrap", &N_AnimationFields::wrap},
    {"lineCountFactor", &N_AnimationFields::lineCountFactor},
    {"loop", &N_AnimationFields::loop},
    {"insetBorder", &N_AnimationFields::insetBorder},
    {"hasSymbol", &N_AnimationFields::hasSymbol},
    {"symbolStart", &N_AnimationFields::symbolStart},
    {"symbolDelay", &N_AnimationFields::symbolDelay},
    {"ignoreParentScaleX", &N_AnimationFields::ignoreParentScaleX},
    {"ignoreParentScaleY", &N_AnimationFields::ignoreParentScaleY},
    {"scaleLineAdvance", &N_AnimationFields::scaleLineAdvance},
    {"reserved17", &N_AnimationFields::reserved17},
    {"reserved25", &N_AnimationFields::reserved25},
    {"reserved26", &N_AnimationFields::reserved26},
};

using KeyFloat = std::variant<float N_Key::*, float C_FilterDesc::*>;

// The first three belong to the key itself, the others to its desc; KeyFloatRef hides the
// difference.
const struct {
  const char* name;
  KeyFloat field;
} kKeyFloats[] = {
    {"time", &N_Key::time},
    {"value", &N_Key::value},
    {"spread", &N_Key::spread},
    {"endTimeTangent", &C_FilterDesc::endTimeTangent},
    {"endValueTangent", &C_FilterDesc::endValueTangent},
    {"startTimeTangent", &C_FilterDesc::startTimeTangent},
    {"startValueTangent", &C_FilterDesc::startValueTangent},
};

// The index is the value of desc.kind. Reader::Key and Writer::Key both use a fixed bound of 3, so
// a further word needs a change in both.
const char* const kKindNames[] = {"linear", "hold", "curve"};

// Numbers are read and written the same way in every locale.
template <class T>
bool ParseNumber(std::string_view text, T* out) {
  const char* end = text.data() + text.size();
  // Takes no leading space or plus sign, and empty text is an error.
  const auto result = std::from_chars(text.data(), end, *out);
  // The whole text must be used up: "1,5" parses as 1 and stops at the comma, so it is refused. By
  // then 1 is already stored in *out, so a caller must not rely on *out after false.
  return result.ec == std::errc() && result.ptr == end;
}

// Without a precision, to_chars gives the shortest text that reads back to exactly the same value,
// which is what lets floats such as 1.0f / 3 survive a round trip. The buffer has ample room for
// any int or float in that form.
template <class T>
std::string FormatNumber(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Resolves a table row to the float it stands for, in the key or in its desc, so that reading and
// writing need no cases of their own.
float& KeyFloatRef(N_Key& key, const KeyFloat& field) {
  if (const auto* own = std::get_if<float N_Key::*>(&field)) return key.**own;
  return key.desc.*std::get<float C_FilterDesc::*>(field);
}

float KeyFloatValue(const N_Key& key, const KeyFloat& field) {
  // The cast only lets this share KeyFloatRef; the value is copied out and the key is not changed.
  return KeyFloatRef(const_cast<N_Key&>(key), field);
}

// Stops at the first mistake: the method that finds it fills the error string, and each caller
// passes false upwards. The string belongs to the caller and must outlive the reader.
class Reader {
 public:
  explicit Reader(std::string* error) : error_(error) {}

  // Reads the attributes before the children, then calls itself for nested nodes and symbols.
  // `root` is true for the outermost element alone, the only place where tracks are accepted.
  bool Node(const pugi::xml_node& element, N_Animation* node, bool root) {
    const std::string where = Describe(element);
    for (const pugi::xml_attribute& attribute : element.attributes()) {
      if (!NodeValue(attribute, node)) {
        return Fail(where + ": the attribute " + attribute.name() + "=\"" + attribute.value() +
                    "\" is not a property or not a number");
      }
    }
    for (const pugi::xml_node& child : element.children()) {
      // Passes over XML comments and stray text between the elements.
      if (child.type() != pugi::node_element) continue;
      const std::string_view tag = child.name();
      if (tag == "node") {
        auto made = std::make_unique<N_Animation>();
        // The child joins the tree only after it has been read whole; on failure it is freed here.
        // Moving the unique_ptr later does not move the node, so parent pointers set further down
        // stay valid.
        if (!Node(child, made.get(), false)) return false;
        made->parent = node;
        node->children.push_back(std::move(made));
      } else if (tag == "symbol") {
        // Checked before the assignment below, which would otherwise replace the first symbol.
        if (node->symbol) return Fail(where + ": a second symbol");
        node->symbol = std::make_unique<N_Animation>();
        if (!Node(child, node->symbol.get(), false)) return false;
        node->symbol->parent = node;
        if (!child.attribute("hasSymbol") && !node->hasSymbol) node->hasSymbol = 1;
      } else if (tag == "channel") {
        if (!Channel(child, node)) return false;
      } else if (tag == "track" && root) {
        if (!Track(child, node)) return false;
      } else {
        return Fail(where + ": <" + std::string(tag) + "> does not belong here");
      }
    }
    return true;
  }

 private:
  // Returns false so that a caller can report and leave in one statement.
  bool Fail(const std::string& message) {
    *error_ = message;
    return false;
  }

  // Names an element for messages, as "<node a>" or, without a name, "<node>". pugixml gives an
  // empty string for a missing attribute, so name[0] can be read either way.
  static std::string Describe(const pugi::xml_node& element) {
    const char* name = element.attribute("name").value();
    return std::string("<") + element.name() + (name[0] ? std::string(" ") + name : "") + ">";
  }

  // False means either an unknown attribute or a value that does not parse; Node words its message
  // to cover both.
  static bool NodeValue(const pugi::xml_attribute& attribute, N_Animation* node) {
    for (const NodeAttribute& known : kNodeAttributes) {
      if (std::strcmp(known.name, attribute.name()) != 0) continue;
      const std::string_view text = attribute.value();
      N_AnimationFields& fields = *node;
      if (const auto* s = std::get_if<std::string N_AnimationFields::*>(&known.field)) {
        fields.** s = text;
        return true;
      }
      if (const auto* i = std::get_if<int32_t N_AnimationFields::*>(&known.field)) {
        return ParseNumber(text, &(fields.**i));
      }
      if (const auto* f = std::get_if<float N_AnimationFields::*>(&known.field)) {
        return ParseNumber(text, &(fields.**f));
      }
      // Bytes are read through an int so that the range can be checked: 256 is refused here, where
      // a plain cast would turn it into 0.
      int value = 0;
      if (!ParseNumber(text, &value) || value < 0 || value > 255) return false;
      fields.*std::get<uint8_t N_AnimationFields::*>(known.field) = static_cast<uint8_t>(value);
      return true;
    }
    return false;
  }

  // A name takes precedence, and the number is looked at only without one. A misspelt name thus
  // leaves 0, for which GetChannel gives no list.
  bool Channel(const pugi::xml_node& element, N_Animation* node) {
    int32_t number = 0;
    const std::string_view name = element.attribute("name").value();
    for (int32_t c = 1; c <= kChannelCount; ++c) {
      if (name == kChannelNames[c - 1]) number = c;
    }
    if (name.empty() &&
        !ParseNumber(std::string_view(element.attribute("number").value()), &number)) {
      // ParseNumber may have stored the digits before the point where it stopped, so "5x" would
      // otherwise select channel 5.
      number = 0;
    }
    std::vector<N_Key>* keys = node->GetChannel(number);
    if (!keys) return Fail(Describe(element) + ": no such channel");
    for (const pugi::xml_node& child : element.children()) {
      if (child.type() != pugi::node_element) continue;
      if (std::string_view(child.name()) != "key") {
        return Fail(Describe(element) + ": <" + child.name() + "> is not a key");
      }
      N_Key key;
      if (!Key(child, &key)) {
        // Keys are counted from 1. The message Key left in *error_ is copied into the longer one
        // before Fail overwrites it, giving for example: <channel Alpha>: key 1: time="a" is not
        // understood.
        return Fail(Describe(element) + ": key " + std::to_string(keys->size() + 1) + ": " +
                    *error_);
      }
      // Keys stay in the order of the description; nothing here sorts them by time.
      keys->push_back(std::move(key));
    }
    return true;
  }

  bool Key(const pugi::xml_node& element, N_Key* key) {
    for (const pugi::xml_attribute& attribute : element.attributes()) {
      const std::string_view name = attribute.name();
      const std::string_view text = attribute.value();
      // Stays false unless a branch below knows the attribute and accepts its value, so unknown
      // names are refused too.
      bool ok = false;
      for (const auto& known : kKeyFloats) {
        if (name == known.name) ok = ParseNumber(text, &KeyFloatRef(*key, known.field));
      }
      if (name == "text") {
        key->text = text;
        ok = true;
      } else if (name == "kind") {
        // Tries a plain number first, then the words. "curve" fails as a number and is then found
        // at index 2, while "7" is kept although it has no word.
        ok = ParseNumber(text, &key->desc.kind);
        for (int32_t k = 0; k < 3; ++k) {
          if (text == kKindNames[k]) {
            key->desc.kind = k;
            ok = true;
          }
        }
      } else if (name == "colour") {
        std::istringstream parts{std::string(text)};
        std::string part;
        size_t n = 0;
        ok = true;
        while (parts >> part) {
          int value = 0;
          // The count is tested first, so a fifth number is refused before it could be stored past
          // the end of the colour.
          if (n >= 4 || !ParseNumber(std::string_view(part), &value) || value < 0 || value > 255) {
            ok = false;
            break;
          }
          key->colour[n++] = static_cast<uint8_t>(value);
        }
        // Three numbers are enough; the fourth then keeps the value of a new key.
        ok = ok && n >= 3;
      }
      if (!ok) return Fail(std::string(name) + "=\"" + std::string(text) + "\" is not understood");
    }
    return true;
  }

  bool Track(const pugi::xml_node& element, N_Animation* node) {
    PlayTrack track;
    track.name = element.attribute("name").value();
    track.text2 = element.attribute("text2").value();
    track.text3 = element.attribute("text3").value();
    const std::string_view start = element.attribute("start").value();
    const std::string_view end = element.attribute("end").value();
    // A missing or empty time leaves the default of PlayTrack in place; only text that is no
    // number is an error.
    if ((!start.empty() && !ParseNumber(start, &track.start)) ||
        (!end.empty() && !ParseNumber(end, &track.end))) {
      return Fail(Describe(element) + ": start and end are numbers of seconds");
    }
    node->tracks.push_back(std::move(track));
    return true;
  }

  std::string* error_;
};

class Writer {
 public:
  void Node(const N_Animation& node, pugi::xml_node element) {
    // One untouched animation, shared by all calls, supplies the defaults to compare with.
    // Changing a default of N_AnimationFields therefore also changes what existing descriptions
    // mean wherever they leave that property out.
    static const N_Animation kNew;
    for (const NodeAttribute& known : kNodeAttributes) {
      const N_AnimationFields& fields = node;
      const N_AnimationFields& defaults = kNew;
      std::string text;
      std::visit(
          [&](auto member) {
            // Leaves only the lambda, so the loop goes on with the next property.
            if (fields.*member == defaults.*member) return;
            if constexpr (std::is_same_v<decltype(member), std::string N_AnimationFields::*>) {
              text = fields.*member;
            } else {
              // The plus promotes a byte to int, so it is formatted like any other whole number.
              text = FormatNumber(+(fields.*member));
            }
            element.append_attribute(known.name) = text.c_str();
          },
          known.field);
    }
    for (const PlayTrack& track : node.tracks) {
      pugi::xml_node t = element.append_child("track");
      t.append_attribute("name") = track.name.c_str();
      if (!track.text2.empty()) t.append_attribute("text2") = track.text2.c_str();
      if (!track.text3.empty()) t.append_attribute("text3") = track.text3.c_str();
      // Both times are written even when they equal the defaults, so reading them back does not
      // depend on what PlayTrack starts with.
      t.append_attribute("start") = FormatNumber(track.start).c_str();
      t.append_attribute("end") = FormatNumber(track.end).c_str();
    }
    if (node.symbol) Node(*node.symbol, element.append_child("symbol"));
    for (int32_t c = 1; c <= kChannelCount; ++c) {
      const std::vector<N_Key>& keys = *node.GetChannel(c);
      // A channel without keys needs no element, since a new node's lists are empty as well.
      if (keys.empty()) continue;
      pugi::xml_node channel = element.append_child("channel");
      channel.append_attribute("name") = kChannelNames[c - 1];
      for (const N_Key& key : keys) Key(key, channel.append_child("key"));
    }
    for (const auto& child : node.children) Node(*child, element.append_child("node"));
  }

 private:
  static void Key(const N_Key& key, pugi::xml_node element) {
    const N_Key kNew;
    for (const auto& known : kKeyFloats) {
      const float value = KeyFloatValue(key, known.field);
      // Time and value always; the rest where they differ from a new key's.
      const bool always =
          known.field == KeyFloat(&N_Key::time) || known.field == KeyFloat(&N_Key::value);
      if (always || value != KeyFloatValue(kNew, known.field)) {
        element.append_attribute(known.name) = FormatNumber(value).c_str();
      }
    }
    // Kind 0 is left out and read back as a new key's kind. The bounds keep the table index valid:
    // 2 becomes "curve", while -4 or 7 is written in digits.
    if (key.desc.kind != 0) {
      element.append_attribute("kind") = key.desc.kind > 0 && key.desc.kind < 3
                                             ? kKindNames[key.desc.kind]
                                             : FormatNumber(key.desc.kind).c_str();
    }
    if (key.colour != kNew.colour) {
      std::string colour = FormatNumber(+key.colour[0]) + " " + FormatNumber(+key.colour[1]) + " " +
                           FormatNumber(+key.colour[2]);
      if (key.colour[3]) {
        // A fourth number of 0 is left out, so {1, 2, 3, 0} becomes "1 2 3". This reads back right
        // only while a new key's fourth number is 0.
        colour += ' ';
        colour += FormatNumber(+key.colour[3]);
      }
      element.append_attribute("colour") = colour.c_str();
    }
    if (!key.text.empty()) element.append_attribute("text") = key.text.c_str();
  }
};

}  // namespace

// Expects a new root: attributes overwrite its fields, while children, keys and tracks are
// appended to what it holds. After false it may be partly filled and should be discarded; *error
// is set only then.
bool ReadAnimationDescription(const std::string& xml, N_Animation* root, std::string* error) {
  pugi::xml_document doc;
  // pugixml parses a copy of its own, so the text is left unchanged.
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    *error = std::string("not XML: ") + parsed.description() + " at byte " +
             std::to_string(parsed.offset);
    return false;
  }
  const pugi::xml_node element = doc.child("animation");
  if (!element) {
    *error = "the description has no <animation> element";
    return false;
  }
  return Reader(error).Node(element, root, true);
}

// The outermost element is named "animation" because ReadAnimationDescription looks for that name;
// all nodes below it are "node" or "symbol".
std::string DescribeAnimation(const N_Animation& root) {
  pugi::xml_document doc;
  Writer().Node(root, doc.append_child("animation"));
  std::ostringstream out;
  // Indents by two spaces a level. pugixml puts an XML declaration in front by default, which the
  // reader's parser accepts.
  doc.save(out, "  ");
  return out.str();
}
