/*
 * Parses the text form of a particle effect into a PyroKitEffectInfo, checking syntax, ranges and
 * limits on the way. Parser::Run takes the text line by line; Line skips comments and sends
 * headers to Section and key = value pairs to EffectKey or EmitterKey, depending on whether an
 * emitter has been opened yet. The value helpers below them split and check numbers, keys and
 * words. The first failure stops the parse, with its message and line number recorded by Fail, and
 * the caller receives either a complete effect or a default one.
 */
#include "platform/particle_kit/particle_kit_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>

namespace platform {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Only ASCII letters are folded, so the result does not depend on the locale and other bytes pass
// through unchanged.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string LowerCopy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

// Splits a value at commas and blanks; empty pieces are dropped.
std::vector<std::string_view> Tokens(std::string_view value) {
  // The pieces are views into value, not copies, so they are valid only while its text is. Both
  // "1, 2" and "1 2" give two pieces.
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && (IsSpace(value[i]) || value[i] == ',')) ++i;
    const size_t begin = i;
    while (i < value.size() && !IsSpace(value[i]) && value[i] != ',') ++i;
    if (i > begin) out.push_back(value.substr(begin, i - begin));
  }
  return out;
}

// Numbers are read the same in every locale: from_chars never consults one.
bool ParseDouble(std::string_view token, double* out) {
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  // The end check refuses trailing text such as "12px", and the finite check is needed because
  // from_chars also reads "inf" and "nan".
  if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value))
    return false;
  *out = value;
  return true;
}

// Six digits mean an opaque colour, so FF8000 becomes 0xFFFF8000; eight digits carry their own
// alpha in front. Eight hex digits exactly fill 32 bits, so the value cannot overflow. A "0x"
// prefix is not accepted.
bool ParseHexColour(std::string_view token, uint32_t* out) {
  if (token.size() != 6 && token.size() != 8) return false;
  uint32_t value = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value, 16);
  if (ec != std::errc() || end != token.data() + token.size()) return false;
  *out = token.size() == 6 ? (0xFF000000u | value) : value;
  return true;
}

// A texture is named as a data file below the working folder; a name that
// could reach elsewhere is refused rather than handed to the file reader.
bool IsRelativeDataName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find(':') != std::string_view::npos) return false;
  size_t begin = 0;
  // Checks each part between slashes, so "a/../b" is refused while "a..b" passes. When no slash is
  // left, end becomes the size and begin moves one past it, which ends the loop.
  while (begin <= name.size()) {
    size_t end = name.find_first_of("/\\", begin);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(begin, end - begin) == "..") return false;
    begin = end + 1;
  }
  return true;
}

class Parser {
 public:
  Parser(PyroKitEffectInfo* effect, PyroKitParseError* error) : effect_(effect), error_(error) {}

  bool Run(std::string_view text) {
    if (text.size() > kPyroKitMaxFileBytes) return Fail(0, "file too large");
    // Drops a UTF-8 byte order mark, which would otherwise sit before the first header and keep it
    // from being recognised as one.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNumber = 0;
    while (!text.empty()) {
      ++lineNumber;
      size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      // Strips the carriage return of a CRLF ending before the control character check below,
      // which would refuse it.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
          return Fail(lineNumber, "control character (not a text file)");
      if (!Line(lineNumber, Trim(line))) return false;
    }
    if (!sawEffect_) return Fail(0, "no [effect] section");
    if (effect_->emitters.empty()) return Fail(0, "no emitter");
    return true;
  }

 private:
  // Always returns false, so a caller can record the error and leave in one statement.
  bool Fail(int line, std::string message) {
    error_->line = line;
    error_->message = std::move(message);
    return false;
  }

  bool Line(int n, std::string_view line) {
    // Comment marks count only at the start of a line. In "rate = 5 # fast" the mark belongs to
    // the value, which then fails as having too many numbers.
    if (line.empty() || line.front() == ';' || line.front() == '#') return true;
    if (line.front() == '[') return Section(n, line);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return Fail(n, "expected key = value");
    const std::string key = LowerCopy(Trim(line.substr(0, equals)));
    const std::string_view value = Trim(line.substr(equals + 1));
    if (!sawEffect_) return Fail(n, "key before the [effect] section");
    // The key is recorded before its value is read, and in lower case, so "Rate" and "rate" clash.
    // EmitterKey relies on this set to detect a sprite and a texture in one section.
    if (!keys_.insert(key).second) return Fail(n, "key '" + key + "' given twice");
    // An [effect] section cannot come back after an emitter, so a non-empty list means the key
    // belongs to the emitter added last.
    if (effect_->emitters.empty()) return EffectKey(n, key, value);
    return EmitterKey(n, key, value, &effect_->emitters.back());
  }

  bool Section(int n, std::string_view line) {
    // A lone "[" fails here too, so the line holds at least two characters and the size() - 2
    // below cannot wrap around.
    if (line.back() != ']') return Fail(n, "unterminated section header");
    const std::string_view inside = Trim(line.substr(1, line.size() - 2));
    // Keys must be unique within one section only; the next emitter may use the same ones again.
    keys_.clear();
    if (SameWord(inside, "effect")) {
      if (sawEffect_) return Fail(n, "second [effect] section");
      sawEffect_ = true;
      return true;
    }
    if (!sawEffect_) return Fail(n, "the first section must be [effect]");
    const size_t blank = inside.find_first_of(" \t");
    // An emitter needs a name: "[emitter]" alone has no blank inside and is refused as an unknown
    // section.
    if (blank == std::string_view::npos || !SameWord(inside.substr(0, blank), "emitter"))
      return Fail(n, "unknown section");
    const std::string_view name = Trim(inside.substr(blank));
    if (name.size() > kPyroKitMaxNameBytes) return Fail(n, "emitter name too long");
    // Names are compared without regard to ASCII case but stored as written.
    if (!names_.insert(LowerCopy(name)).second) return Fail(n, "emitter name given twice");
    if (effect_->emitters.size() >= kPyroKitMaxEmitters) return Fail(n, "too many emitters");
    PyroKitEmitterInfo emitter;
    emitter.name = std::string(name);
    // The id is the emitter's index in the list, in file order; the emitter's Render uses it to
    // look up its texture.
    emitter.id = static_cast<uint32_t>(effect_->emitters.size());
    effect_->emitters.push_back(std::move(emitter));
    return true;
  }

  bool EffectKey(int n, const std::string& key, std::string_view value) {
    if (key == "name") {
      if (value.size() > kPyroKitMaxNameBytes) return Fail(n, "name too long");
      effect_->name = std::string(value);
      return true;
    }
    if (key == "version") {
      double version = 0;
      // The version is compared as a number, so "1" and "1.0" are both accepted.
      if (!ParseDouble(value, &version) || version != 1.0) return Fail(n, "unknown version");
      return true;
    }
    return Fail(n, "unknown key '" + key + "'");
  }

  // Numbers of a value: `min` to `max` of them, each within [low, high].
  bool Numbers(int n, std::string_view value, size_t min, size_t max, double low, double high,
               std::vector<double>* out) {
    const auto tokens = Tokens(value);
    if (tokens.size() < min || tokens.size() > max) return Fail(n, "wrong number of values");
    // Results are collected from scratch, and a failure may leave some of them behind, so callers
    // use the list only after success.
    out->clear();
    for (std::string_view token : tokens) {
      double v = 0;
      if (!ParseDouble(token, &v)) return Fail(n, "not a number: '" + std::string(token) + "'");
      if (v < low || v > high) return Fail(n, "value out of range: '" + std::string(token) + "'");
      out->push_back(v);
    }
    return true;
  }

  bool Scalar(int n, std::string_view value, double low, double high, double* out) {
    std::vector<double> v;
    if (!Numbers(n, value, 1, 1, low, high, &v)) return false;
    *out = v[0];
    return true;
  }

  // One number (fixed) or two (low, high; either order).
  bool Range(int n, std::string_view value, double low, double high, PyroKitRange* out) {
    std::vector<double> v;
    if (!Numbers(n, value, 1, 2, low, high, &v)) return false;
    // With a single number front and back are the same element, so "5" gives 5 to 5, while "9 3"
    // is sorted into 3 to 9.
    out->low = std::min(v.front(), v.back());
    out->high = std::max(v.front(), v.back());
    return true;
  }

  // "time:value" pairs in rising time order within [0, 1].
  template <typename Key>
  bool Keys(int n, std::string_view value, std::vector<Key>* out,
            const std::function<bool(std::string_view, Key*)>& parseValue) {
    const auto tokens = Tokens(value);
    if (tokens.empty() || tokens.size() > kPyroKitMaxKeys) return Fail(n, "wrong number of keys");
    std::vector<Key> keys;
    for (std::string_view token : tokens) {
      Key key;
      const size_t colon = token.find(':');
      double time = 0.0;
      if (colon == std::string_view::npos) {
        // A single bare value such as "12" is allowed and gets time 0. With only that key, the
        // emitter's lookup returns it for the whole life, which makes it a constant.
        if (tokens.size() != 1) return Fail(n, "key without a time: '" + std::string(token) + "'");
      } else {
        if (!ParseDouble(token.substr(0, colon), &time) || time < 0.0 || time > 1.0)
          return Fail(n, "bad key time: '" + std::string(token) + "'");
        token.remove_prefix(colon + 1);
      }
      // Equal times are let through, which is how a sudden jump is written; only a step backwards
      // is refused. The emitter's interpolation depends on this order.
      if (!keys.empty() && time < keys.back().time) return Fail(n, "key times go backwards");
      key.time = static_cast<float>(time);
      if (!parseValue(token, &key)) return Fail(n, "bad key value: '" + std::string(token) + "'");
      keys.push_back(key);
    }
    *out = std::move(keys);
    return true;
  }

  bool Blend(int n, std::string_view value, PyroKitEmitterInfo* e) {
    struct Named {
      const char* word;
      uint32_t source, destination;
    };
    static constexpr Named kNamed[] = {
        {"normal", kPyroKitBlendSrcAlpha, kPyroKitBlendInvSrcAlpha},
        {"additive", kPyroKitBlendSrcAlpha, kPyroKitBlendOne},
        {"multiply", kPyroKitBlendDestColor, kPyroKitBlendZero},
    };
    for (const Named& named : kNamed) {
      if (SameWord(value, named.word)) {
        e->blendSource = named.source;
        e->blendDestination = named.destination;
        return true;
      }
    }
    // Anything but the three words is read as two numeric factors, source first and destination
    // second.
    std::vector<double> v;
    if (!Numbers(n, value, 2, 2, 0, kPyroKitBlendLast, &v)) return false;
    // Numbers are parsed as doubles, so a factor such as 1.5 has to be refused here; the casts
    // below would silently cut it to 1.
    if (v[0] != std::floor(v[0]) || v[1] != std::floor(v[1])) return Fail(n, "bad blend factor");
    e->blendSource = static_cast<uint32_t>(v[0]);
    e->blendDestination = static_cast<uint32_t>(v[1]);
    return true;
  }

  bool Shape(int n, std::string_view value, PyroKitEmitterInfo* e) {
    const auto tokens = Tokens(value);
    if (tokens.empty()) return Fail(n, "missing shape");
    struct Named {
      const char* word;
      PyroKitShape shape;
      size_t sizes;
    };
    static constexpr Named kNamed[] = {{"point", PyroKitShape::Point, 0},
                                       {"circle", PyroKitShape::Circle, 1},
                                       {"ring", PyroKitShape::Ring, 1},
                                       {"rect", PyroKitShape::Rect, 2},
                                       {"line", PyroKitShape::Line, 1}};
    for (const Named& named : kNamed) {
      if (!SameWord(tokens[0], named.word)) continue;
      // The shape word counts as a token, so "rect 40 20" must have three and "point" just one.
      if (tokens.size() != named.sizes + 1) return Fail(n, "wrong number of shape sizes");
      double sizes[2] = {0.0, 0.0};
      for (size_t i = 0; i < named.sizes; ++i) {
        if (!ParseDouble(tokens[i + 1], &sizes[i]) || sizes[i] < 0.0 ||
            sizes[i] > kPyroKitMaxMagnitude)
          return Fail(n, "bad shape size");
      }
      // The emitter is changed only once all sizes have passed, and sizes the shape does not use
      // are stored as 0.
      e->shape = named.shape;
      e->shapeWidth = sizes[0];
      e->shapeHeight = sizes[1];
      return true;
    }
    return Fail(n, "unknown shape");
  }

  bool Sprite(int n, std::string_view value, PyroKitEmitterInfo* e) {
    const auto tokens = Tokens(value);
    if (tokens.empty() || tokens.size() > 2) return Fail(n, "expected a sprite kind and side");
    struct Named {
      const char* word;
      PyroKitSprite sprite;
    };
    static constexpr Named kNamed[] = {{"dot", PyroKitSprite::Dot},
                                       {"disc", PyroKitSprite::Disc},
                                       {"ring", PyroKitSprite::Ring},
                                       {"star", PyroKitSprite::Star},
                                       {"square", PyroKitSprite::Square}};
    const Named* found = nullptr;
    for (const Named& named : kNamed)
      if (SameWord(tokens[0], named.word)) found = &named;
    if (!found) return Fail(n, "unknown sprite");
    // The side is optional: "star" alone gets 32, "star 64" sets it. A given side must be a whole
    // number from 1 up to the limit.
    double side = 32.0;
    if (tokens.size() == 2 && (!ParseDouble(tokens[1], &side) || side != std::floor(side) ||
                               side < 1.0 || side > kPyroKitMaxSpriteSide))
      return Fail(n, "bad sprite side");
    e->sprite = found->sprite;
    e->spriteSide = static_cast<int32_t>(side);
    return true;
  }

  bool EmitterKey(int n, const std::string& key, std::string_view value, PyroKitEmitterInfo* e) {
    std::vector<double> v;
    if (key == "start") return Scalar(n, value, 0.0, kPyroKitMaxTime, &e->start);
    if (key == "duration") {
      if (SameWord(value, "infinite")) {
        e->infinite = true;
        return true;
      }
      // A numeric duration has to clear the flag, because ScheduledAt and Finished ignore the
      // duration while infinite is set.
      e->infinite = false;
      return Scalar(n, value, 0.0, kPyroKitMaxTime, &e->duration);
    }
    if (key == "rate") return Scalar(n, value, 0.0, kPyroKitMaxRate, &e->rate);
    if (key == "burst") {
      double burst = 0;
      if (!Scalar(n, value, 0.0, kPyroKitMaxBurst, &burst)) return false;
      if (burst != std::floor(burst)) return Fail(n, "burst is a whole number");
      e->burst = static_cast<int32_t>(burst);
      return true;
    }
    if (key == "life") {
      if (!Range(n, value, 0.0, kPyroKitMaxLife, &e->life)) return false;
      // Range has already put the smaller number in low, so this one test covers both. The emitter
      // divides age by life when drawing.
      if (e->life.low <= 0.0) return Fail(n, "life must be above 0");
      return true;
    }
    if (key == "speed")
      return Range(n, value, -kPyroKitMaxMagnitude, kPyroKitMaxMagnitude, &e->speed);
    if (key == "angle") {
      // The second number is a spread around the angle, not an upper bound, so Range with its
      // sorting would be wrong here. "90 20" lets Spawn pick directions from 80 to 100 degrees.
      if (!Numbers(n, value, 1, 2, -3600.0, 3600.0, &v)) return false;
      e->angle = v[0];
      e->spread = v.size() > 1 ? v[1] : 0.0;
      return true;
    }
    if (key == "gravity") {
      if (!Numbers(n, value, 2, 2, -kPyroKitMaxMagnitude, kPyroKitMaxMagnitude, &v)) return false;
      e->gravityX = v[0];
      e->gravityY = v[1];
      return true;
    }
    if (key == "spin")
      return Range(n, value, -kPyroKitMaxMagnitude, kPyroKitMaxMagnitude, &e->spin);
    if (key == "rotation") return Range(n, value, -3600.0, 3600.0, &e->rotation);
    if (key == "size") {
      return Keys<PyroKitSizeKey>(n, value, &e->size, [](std::string_view t, PyroKitSizeKey* k) {
        double size = 0;
        if (!ParseDouble(t, &size) || size < 0.0 || size > kPyroKitMaxMagnitude) return false;
        k->size = static_cast<float>(size);
        return true;
      });
    }
    if (key == "colour") {
      return Keys<PyroKitColourKey>(
          n, value, &e->colour,
          [](std::string_view t, PyroKitColourKey* k) { return ParseHexColour(t, &k->argb); });
    }
    if (key == "shape") return Shape(n, value, e);
    if (key == "blend") return Blend(n, value, e);
    if (key == "follow") {
      if (SameWord(value, "yes") || SameWord(value, "true") || value == "1") {
        e->follow = true;
      } else if (SameWord(value, "no") || SameWord(value, "false") || value == "0") {
        e->follow = false;
      } else {
        return Fail(n, "follow is yes or no");
      }
      return true;
    }
    if (key == "sprite") {
      // The current key is already in keys_, so looking for the other one catches the pair in
      // either order.
      if (keys_.count("texture")) return Fail(n, "both sprite and texture given");
      return Sprite(n, value, e);
    }
    if (key == "texture") {
      if (keys_.count("sprite")) return Fail(n, "both sprite and texture given");
      // The whole value is taken as the name without splitting it into tokens, so it may contain
      // blanks and commas.
      if (value.size() > kPyroKitMaxNameBytes || !IsRelativeDataName(value))
        return Fail(n, "bad texture name");
      e->texture = std::string(value);
      return true;
    }
    return Fail(n, "unknown key '" + key + "'");
  }

  PyroKitEffectInfo* effect_;
  PyroKitParseError* error_;
  bool sawEffect_ = false;
  std::set<std::string> keys_;   // of the current section
  std::set<std::string> names_;  // emitter names, lowered
};

}  // namespace

// Parses into a local effect and moves it out only on success. On failure *effect is reset to a
// default one, so no half-read emitters or earlier contents remain. The error pointer may be null,
// and it is left untouched when parsing succeeds.
bool ParsePyroKitEffect(std::string_view text, PyroKitEffectInfo* effect,
                        PyroKitParseError* error) {
  PyroKitEffectInfo parsed;
  PyroKitParseError failure;
  if (!Parser(&parsed, &failure).Run(text)) {
    *effect = PyroKitEffectInfo();
    if (error) *error = std::move(failure);
    return false;
  }
  *effect = std::move(parsed);
  return true;
}

}  // namespace platform
