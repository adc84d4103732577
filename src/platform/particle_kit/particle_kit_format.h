#pragma once
// The particle kit's effect files: a small ini-style text format of our own.
//
//   ; comment lines start with ';' or '#'
//   [effect]
//   name = Sparkles                 ; optional, for log lines
//   version = 1                     ; optional, only 1 is known
//
//   [emitter Glow]                  ; one section per emitter, kept in file order
//   start = 0.2                     ; seconds after the effect's time 0
//   duration = 1.5                  ; seconds of emission, or "infinite"
//   rate = 40                       ; particles per second while emitting
//   burst = 12                      ; particles at once when emission starts
//   life = 0.6, 1.2                 ; seconds, a range (one number: fixed)
//   speed = 40, 90                  ; pixels per second, a range
//   angle = -90, 60                 ; direction in degrees (0 right, 90 down), spread
//   gravity = 0, 120                ; pixels per second squared, x and y
//   size = 0:4 0.3:24 1:0           ; diameter in pixels over life (keys at 0..1)
//   colour = 0:FFFFFFFF 1:00FF8000  ; AARRGGBB (or RRGGBB) over life
//   spin = -180, 180                ; degrees per second, a range
//   rotation = 0, 360               ; starting angle in degrees, a range
//   shape = circle 20               ; point | circle R | ring R | rect W H | line W
//   blend = additive                ; normal | additive | multiply | two factors
//   follow = no                     ; yes: particles move with the effect
//   sprite = star 32                ; dot | disc | ring | star | square, side in pixels
//   texture = fx\spark.png          ; or a texture the graphics device loads
//
// Keys and section words are matched without regard to letter case. Blend
// factors count from 0 (zero, one, source colour, ...): one less than the
// renderer's Blend numbering. A texture is a data file name below the working
// folder: names that start at a root or a drive, or climb with "..", are
// refused. Anything unknown, malformed or out of range is an error naming the
// line: a file is taken whole or not at all.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Limits that keep a hostile or broken file from costing more than an effect
// should: a file is read whole into memory and every particle is simulated.
inline constexpr size_t kPyroKitMaxFileBytes = 256 * 1024;
inline constexpr size_t kPyroKitMaxEmitters = 32;
inline constexpr size_t kPyroKitMaxKeys = 16;
inline constexpr int32_t kPyroKitMaxBurst = 4096;
inline constexpr double kPyroKitMaxRate = 10000.0;
inline constexpr double kPyroKitMaxLife = 60.0;
inline constexpr double kPyroKitMaxTime = 3600.0;  // start and duration
inline constexpr double kPyroKitMaxMagnitude = 100000.0;
inline constexpr int32_t kPyroKitMaxSpriteSide = 256;
inline constexpr size_t kPyroKitMaxNameBytes = 255;

// Blend factor numbers as the kit counts them (the renderer's Blend - 1).
inline constexpr uint32_t kPyroKitBlendZero = 0;
inline constexpr uint32_t kPyroKitBlendOne = 1;
inline constexpr uint32_t kPyroKitBlendSrcAlpha = 4;
inline constexpr uint32_t kPyroKitBlendInvSrcAlpha = 5;
inline constexpr uint32_t kPyroKitBlendDestColor = 8;
inline constexpr uint32_t kPyroKitBlendLast = 12;

struct PyroKitRange {
  double low = 0.0, high = 0.0;
};
struct PyroKitSizeKey {
  float time = 0.0f;  // fraction of the particle's life
  float size = 0.0f;
};
struct PyroKitColourKey {
  float time = 0.0f;
  uint32_t argb = 0;
};

enum class PyroKitShape { Point, Circle, Ring, Rect, Line };
enum class PyroKitSprite { Dot, Disc, Ring, Star, Square };

// One emitter of an effect file as read. Owned by its file.
struct PyroKitEmitterInfo {
  std::string name;
  uint32_t id = 0;  // its place in the file; what PyroKitFile::CreateEmitter takes
  double start = 0.0;
  double duration = 1.0;
  bool infinite = false;
  double rate = 0.0;
  int32_t burst = 0;
  PyroKitRange life{1.0, 1.0};
  PyroKitRange speed{0.0, 0.0};
  double angle = -90.0;   // degrees
  double spread = 360.0;  // degrees, centred on the angle
  double gravityX = 0.0, gravityY = 0.0;
  std::vector<PyroKitSizeKey> size{{0.0f, 16.0f}};
  std::vector<PyroKitColourKey> colour{{0.0f, 0xFFFFFFFFu}};
  PyroKitRange spin;
  PyroKitRange rotation;
  PyroKitShape shape = PyroKitShape::Point;
  double shapeWidth = 0.0, shapeHeight = 0.0;  // radius for circle and ring
  uint32_t blendSource = kPyroKitBlendSrcAlpha;
  uint32_t blendDestination = kPyroKitBlendInvSrcAlpha;
  bool follow = false;
  std::string texture;  // empty: the procedural sprite below
  PyroKitSprite sprite = PyroKitSprite::Dot;
  int32_t spriteSide = 32;

  uint32_t Id() const { return id; }
  const std::string& Name() const { return name; }
};

struct PyroKitEffectInfo {
  std::string name;
  std::vector<PyroKitEmitterInfo> emitters;  // file order, at least one
};

struct PyroKitParseError {
  int line = 0;  // 1-based; 0 for the file as a whole
  std::string message;
};

// Reads an effect file's bytes. On failure `effect` is left empty and `error`
// says why; nothing is logged here.
bool ParsePyroKitEffect(std::string_view text, PyroKitEffectInfo* effect, PyroKitParseError* error);

}  // namespace platform
