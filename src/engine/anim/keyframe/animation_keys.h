#pragma once
// What a keyframed animation node is made of besides its properties: the keys
// of its channels with the interpolation of the segment that ends at each
// key, the named play tracks of a root, and the one-bit mask that can lie
// beside a node's image.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Channel numbers as the animation files number them (1 to 21).
enum AnimChannel : int32_t {
  kChannelPosX = 1,
  kChannelPosY = 2,
  kChannelWidth = 3,
  kChannelHeight = 4,
  kChannelScaleX = 5,
  kChannelPhase = 6,  // sprite frame position, or the shown fraction of a text
  kChannelRotation = 7,
  kChannelAlpha = 8,
  kChannelColour = 9,  // the keys' colour bytes, not their values
  kChannelSound = 10,  // the keys' texts are sound names
  kChannelPivotX = 11,
  kChannelPivotY = 12,
  kChannelScaleY = 13,
  kChannelCorner0X = 14,  // to 17: x offsets of corners 0 to 3
  kChannelCorner0Y = 18,  // to 21: y offsets of corners 0 to 3
};
inline constexpr int32_t kChannelCount = 21;
// Files older than the vertical scale channel have fewer lists than this.
inline constexpr int32_t kChannelsWithScaleY = 13;

// How the segment that ends at a key is interpolated.
struct C_FilterDesc {
  int32_t kind = 0;  // 0 linear, 1 hold the previous key's value, other: Hermite curve
  float endTimeTangent = 1.0f;
  float endValueTangent = 0.0f;
  float startTimeTangent = 1.0f;
  float startValueTangent = 0.0f;

  // The Hermite segment from p0 to p1 at the fraction f of its time: the
  // time tangents bend the time axis, the value tangents the values.
  float EvaluateCurve(float p0, float p1, float f) const;

  bool operator==(const C_FilterDesc&) const = default;
};

struct N_Key {
  float value = 0;
  float savedValue = 0;             // the value before a random spread was applied (runtime only)
  float spread = 0;                 // 0: none
  float time = 0;                   // seconds
  std::string text;                 // the sound name of sound keys; empty for none
  std::array<uint8_t, 4> colour{};  // red, green, blue and a fourth byte kept as read
  C_FilterDesc desc;

  bool operator==(const N_Key&) const = default;
};

// A named time range of an animation, from its track list.
struct PlayTrack {
  std::string name;
  std::string text3;  // the record's third and second texts: kept and copied, never read
  std::string text2;
  float start = -1.0f;
  float end = -1.0f;

  bool operator==(const PlayTrack&) const = default;
};

// The one-bit mask of an image: `rows` rows of `width` bits, the frames
// stacked, read from the raw file beside the image.
struct C_MaskDesc {
  std::string path;
  std::vector<uint8_t> bits;  // empty until loaded
  int32_t width = 0;
  int32_t frameHeight = 0;
  int32_t rows = 0;  // frameHeight x frameCount
  uint32_t period = 1000;
  int32_t frameCount = 0;
};
